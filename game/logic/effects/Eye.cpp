/*
 * Draws a pupil picture as a child window of the layer's window and places it on a circle facing
 * the cursor. Update builds the pupil lazily when the layer becomes visible and releases it when
 * the layer fades out. Each rebuild loads the picture again and takes the centre afresh. The
 * picture's texture is shared through the shader manager with other eyes that use the same image
 * name.
 */
#include "game/logic/effects/Eye.h"

#include <cmath>
#include <memory>

#include "engine/core/ContentPath.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/RenderSystem.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/Image.h"
#include "engine/resources/Model.h"
#include "engine/resources/Shader.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/ShaderTextures.h"
#include "engine/resources/TextureManager.h"
#include "game/logic/effects/EffectAttributes.h"
#include "scenes/SceneLayer.h"

using namespace ZephraEngine;

namespace TheGame
{
namespace
{

constexpr const wchar_t* kNotFound = L"Eye image not found!";

} // namespace

Eye::Eye(SceneTools::SceneLayer& layer) : m_window(layer.GetControl())
{
    GameTools::XMLNode<char>& node = layer.GetNode();
    node.ReadStringAttribute("image", m_image);
    if (m_image.empty())
        MessageManager::instance->Abort(L"Eye images incorrect!");
    // Distance from the centre to the pupil's middle.
    m_radius = static_cast<float>(ReadEffectNumber(node, "radius", 10.0));
}

Eye::~Eye()
{
    ReleasePupil();
}

void Eye::Update(bool)
{
    // Releasing here means the next visible frame calls CreatePupil again, reloading the picture
    // and refreshing m_centre.
    if (m_window->GetEffectiveAlpha() < kMinAlpha)
    {
        ReleasePupil();
        return;
    }
    if (m_pupil == nullptr)
        CreatePupil();
    const Vector2 cursor = GUIManager::instance->GetCursorPosition();
    // Subtracting half the pupil size centres the pupil on the circle. For radius 10, a 20 x 20
    // pupil and the cursor straight to the right (angle 0), the position is (10 - 10, 0 - 10) =
    // (0, -10), relative to the layer's window.
    const float angle = std::atan2(cursor.y - m_centre.y, cursor.x - m_centre.x);
    m_pupil->SetPosition({m_radius * std::cos(angle) - m_pupilSize.x / 2.0f,
                          m_radius * std::sin(angle) - m_pupilSize.y / 2.0f});
}

void Eye::CreatePupil()
{
    // The image is made before the path check so it can be handed to the texture manager after
    // loading.
    auto image = std::make_unique<Image>();
    std::string path;
    try
    {
        // The picture stays inside the data.
        path = CheckContentPath(m_image);
    }
    catch (const FileError& error)
    {
        MessageManager::instance->Error(error.GetMessageText());
        MessageManager::instance->Abort(kNotFound);
    }
    if (!image->Load(path, true) || image->IsEmpty())
        MessageManager::instance->Abort(kNotFound);
    m_pupilSize = {static_cast<float>(image->GetWidth()), static_cast<float>(image->GetHeight())};

    GUIManager& gui = *GUIManager::instance;
    // A quad whose shader the picture's replaces.
    const ShaderDescriptor quad;
    // The pupil is created at the parent's origin with no text, as a child of the layer's window.
    m_pupil = gui.CreateGUIWindow({}, m_pupilSize, nullptr, &quad, m_window);
    // A quad made from a description starts with transparent black vertices.
    m_pupil->SetColor(Color{1.0f, 1.0f, 1.0f, 1.0f});
    m_pupil->SetVisible(true);

    ShaderManager& shaders = *ShaderManager::instance;
    TextureManager& textures = shaders.GetTextureManager();
    // The texture is registered under the image name; the same name is used as the shader's
    // texture key below.
    Texture2D* texture = textures.CreateTexture(std::move(image), m_image, false, false);
    ShaderDescriptor description;
    description.AddTexture(m_image, false, false);
    description.SetBlending(true, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    // Eyes of the same picture share its texture set by the key.
    Shader* shader = shaders.CreateShader(description, ShaderManager::kShared, false, true);
    ShaderTextures* set =
        shader->GetShaderLayers().empty() ? nullptr : shader->GetShaderLayers()[0].textures;
    // If another eye's set already holds texture 0, the new texture is released rather than stored
    // twice.
    if (set != nullptr && set->GetTexture(0) == nullptr)
        set->SetTexture(0, texture); // the set takes our reference
    else
        textures.ReleaseTexture(texture);
    if (Model* model = m_pupil->GetModel())
    {
        // After the shader is replaced, blending is set again on the model's own shader.
        model->ReplaceShader(*shader);
        if (Shader* own = model->GetShader())
            own->SetBlending(true, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    }
    // Gives back the reference that CreateShader returned.
    shaders.ReleaseShader(shader);
    m_pupil->SetSize(m_pupilSize);
    // The centre is the pupil's absolute position at its parent's origin, kept until the pupil is
    // made again.
    m_centre = m_pupil->GetAbsolutePosition();
}

void Eye::ReleasePupil()
{
    GUIManager* gui = GUIManager::instance;
    // The window is deleted only if the GUI manager's list still held it; with no GUI manager the
    // pointer is just cleared.
    if (m_pupil != nullptr && gui != nullptr && gui->GetWindows().Remove(m_pupil))
    {
        gui->RemoveModal(m_pupil);
        delete m_pupil;
    }
    m_pupil = nullptr;
}

} // namespace TheGame
