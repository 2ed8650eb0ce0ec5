/*
 * Sets up and tears down the GUI rendering services over the resource test system. It publishes
 * the texture info box, shader manager and model manager as instances and makes the orthographic
 * GUI camera that the font manager draws with. Draw renders whatever models exist into the back
 * buffer and reads the result back for pixel checks.
 */
#include "tests/gui/GuiTestSystem.h"

#include "engine/gui/GUITextLabelGroupManager.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/resources/Camera.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/GUIFontManager.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/TextureInfoBox.h"

using namespace ZephraEngine;

namespace TestSupport
{

GuiTestSystem::GuiTestSystem(const ResourceTestOptions& options) : m_resources(options)
{
    // If the resource system failed, every member stays null, which is why the destructor checks
    // the model manager before deleting models.
    if (!m_resources.Ok())
        return;
    m_textureInfo = std::make_unique<TextureInfoBox>(L"textures.tsf", MakeTsf({}));
    TextureInfoBox::instance = m_textureInfo.get();
    m_shaders = std::make_unique<ShaderManager>(m_resources.Render());
    ShaderManager::instance = m_shaders.get();
    m_models = std::make_unique<ModelManager>();
    ModelManager::instance = m_models.get();
    m_camera = m_resources.Cameras().CreateCamera(true);
    m_camera->SetWidth(static_cast<float>(options.width));
    m_camera->SetHeight(static_cast<float>(options.height));
    m_camera->SetNear(500.0f);
    m_camera->SetFar(-500.0f);
    // The camera is updated after its size and clip planes are set, and before the font manager
    // takes it.
    m_camera->Update();
    m_fonts = std::make_unique<GUIFontManager>(m_camera);
    m_groups = std::make_unique<GUITextLabelGroupManager>();
}

GuiTestSystem::~GuiTestSystem()
{
    // Fonts and label groups go first, and all models are deleted while the model manager is still
    // published.
    m_groups.reset();
    m_fonts.reset();
    if (m_models != nullptr)
        m_models->GetPool().DeleteAll();
    ModelManager::instance = nullptr;
    m_models.reset();
    ShaderManager::instance = nullptr;
    m_shaders.reset();
    TextureInfoBox::instance = nullptr;
    m_textureInfo.reset();
}

GUIFont* GuiTestSystem::LoadFont(const std::string& name, const Bytes& file,
                                 const std::string& texture)
{
    m_resources.Folder().WriteFile("fonts/" + name + ".fnt", std::string(file.begin(), file.end()));
    ShaderDescriptor description;
    description.AddTexture(texture, false, true);
    description.SetBlending(true, 4, 5);
    return m_fonts->LoadFont(false, name, "fonts\\" + name + ".fnt", description);
}

void GuiTestSystem::Draw(std::uint32_t clearColor)
{
    // Resets the state cache so no state cached by an earlier draw is assumed to be still set on
    // the device.
    m_resources.Render().ResetStateCache();
    IDirect3DDevice8* device = m_resources.Device();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clearColor, 1.0f, 0);
    m_models->BuildRenderLists();
    m_models->Render();
    m_resources.ReadBack();
}

} // namespace TestSupport
