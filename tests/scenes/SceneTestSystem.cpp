#include "tests/scenes/SceneTestSystem.h"

#include <algorithm>

#include "compat/win32/Win32Input.h"
#include "engine/gui/GUIManager.h"
#include "engine/platform/Controls_DI8.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/ShaderManager.h"
#include "scenes/ScenePlayer.h"
#include "tests/support/platform/SdlEvents.h"
#include "tests/support/resources/GuiPictures.h"
#include "tools/DataKeeper.h"
#include "tools/SpriteManager.h"

using namespace ZephraEngine;

namespace TestSupport
{

namespace
{
constexpr int kHeight = 600;
}

SceneTestSystem::SceneTestSystem()
{
    if (!m_sprites.Ok())
        return;
    FlushSdlEvents();
    m_controls = std::make_unique<Controls_DI8>();
    Controls::instance = m_controls.get();
}

SceneTestSystem::~SceneTestSystem()
{
    Controls::instance = nullptr;
    m_controls.reset();
}

void SceneTestSystem::Write(const SceneXml& scene, const std::string& enginePath)
{
    std::string relative = enginePath;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    m_sprites.Resources().Folder().WriteFile(relative, scene.Text());
}

std::unique_ptr<SceneTools::ScenePlayer>
SceneTestSystem::Load(const SceneXml& scene, SceneTools::SceneVariableManager* variables,
                      SceneTools::SceneEventManager* events, bool inGroup)
{
    Write(scene);
    return std::make_unique<SceneTools::ScenePlayer>(kScenePlayerFile, m_sprites.Keeper(), nullptr,
                                                     nullptr, nullptr, variables, events, inGroup);
}

void SceneTestSystem::MakeFlatShader(const std::string& name, std::uint32_t colour)
{
    const ShaderDescriptor description =
        RegisterFlatNet(ShaderManager::instance->GetTextureManager(), name, {colour});
    m_sprites.Keeper().AddShader(
        name, ShaderManager::instance->CreateShader(description, 0, true, false));
}

void SceneTestSystem::MoveTo(float x, float y)
{
    POINT point{static_cast<int>(x), kHeight - 1 - static_cast<int>(y)};
    ClientToScreen(m_sprites.Resources().Window().GetHandle(), &point);
    SetCursorPos(point.x, point.y);
}

void SceneTestSystem::Mouse(bool down)
{
    m_controls->SetKeyState("MOUSE1", down);
}

void SceneTestSystem::Frame(std::uint32_t milliseconds)
{
    m_sprites.Frame(milliseconds);
    m_controls->Update();
    m_sprites.Gui().Update();
    m_sprites.Sprites().Update();
}

void SceneTestSystem::EndFrame()
{
    m_controls->EndFrame();
}

void SceneTestSystem::Draw()
{
    m_sprites.Sprites().Render();
    m_sprites.Gui().Render();
    ResourceTestSystem& resources = m_sprites.Resources();
    resources.Cameras().Update();
    resources.Render().ResetStateCache();
    resources.Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    ModelManager::instance->BuildRenderLists();
    ModelManager::instance->Render();
    resources.ReadBack();
}

std::uint32_t SceneTestSystem::At(float x, float y)
{
    const Pixel pixel = m_sprites.Resources().At(static_cast<std::uint32_t>(x),
                                                 kHeight - 1 - static_cast<std::uint32_t>(y));
    return static_cast<std::uint32_t>(pixel.r << 16 | pixel.g << 8 | pixel.b);
}

} // namespace TestSupport
