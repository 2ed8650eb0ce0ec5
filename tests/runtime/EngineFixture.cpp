/*
 * Gives each test an engine in a fresh temporary folder. The constructor fills the settings,
 * points the XDG folders into that folder, and hands the compatibility layer a fixed desktop, a
 * fixed adapter and headless video. Start builds the engine from the settings. Frame advances the
 * fake clock, then runs BeginFrame, Update and EndFrame. The destructor stops the engine before
 * withdrawing the display descriptions.
 */
#include "tests/runtime/EngineFixture.h"

#include "compat/dsound/DirectSoundControl.h"
#include "engine/core/MessageManager.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Engine.h"
#include "tests/support/platform/SdlEvents.h"

using namespace ZephraEngine;

namespace TestSupport
{

EngineFixture::EngineFixture()
    : m_clock(1000000000ull), m_dataHome("XDG_DATA_HOME", (m_folder.Path() / "xdg-data").string()),
      m_configHome("XDG_CONFIG_HOME", (m_folder.Path() / "xdg-config").string())
{
    settings.applicationName = L"Engine test";
    settings.version = 101;
    settings.rootFolder = m_folder.EnginePath();
    settings.configFolder = m_folder.EnginePath();
    settings.configName = L"engine";
    settings.usePacks = false;
    settings.defaultVideoMode = "800x600x32";
    settings.forceDefaultVideoMode = true;
    settings.centreWindow = true;

    m_desktop.width = 1920;
    m_desktop.height = 1080;
    m_desktop.workArea = RECT{0, 0, 1920, 1040};
    compat::SetDisplayDescription(&m_desktop);
    m_adapter.desktop = {1920, 1080, 60, D3DFMT_X8R8G8B8};
    m_adapter.modes = {{800, 600, 60, D3DFMT_X8R8G8B8}, {1024, 768, 60, D3DFMT_X8R8G8B8}};
    compat::SetD3D8DisplayDescription(&m_adapter);
    UseHeadlessVideo();
    FlushSdlEvents();
}

EngineFixture::~EngineFixture()
{
    // The engine goes first; the compatibility layer was given the addresses of m_desktop and
    // m_adapter, which are cleared here before those members are destroyed.
    Stop();
    compat::ClearD3D8Failures();
    compat::SetDirectSoundCreateFailure(false);
    compat::SetD3D8DisplayDescription(nullptr);
    compat::SetDisplayDescription(nullptr);
}

Engine& EngineFixture::Start()
{
    m_engine = std::make_unique<Engine>(settings);
    // Drops events queued during start-up, so a test sees only the events it pushes.
    FlushSdlEvents();
    return *m_engine;
}

void EngineFixture::Stop()
{
    m_engine.reset();
}

std::uint32_t EngineFixture::WindowId() const
{
    return compat::WindowIdOf(ZephraEngine::Window::instance->GetHandle());
}

std::wstring EngineFixture::LogText() const
{
    std::wstring text;
    for (const LogMessage& message : MessageManager::instance->GetFrameMessages())
        text += L"[" + std::to_wstring(message.level) + L"]" + message.text;
    return text;
}

void EngineFixture::Frame(std::uint32_t milliseconds)
{
    m_clock.AdvanceMilliseconds(milliseconds);
    m_engine->BeginFrame();
    m_engine->Update();
    m_engine->EndFrame();
}

} // namespace TestSupport
