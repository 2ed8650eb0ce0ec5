/*
 * Builds and tears down the engine services the window and input tests share. The constructor
 * installs the headless video driver and a described desktop, then creates the log, the timers,
 * the file manager and the configuration in that order, publishing each through its static
 * instance. The destructor clears each instance before destroying its object, in reverse order,
 * then removes the desktop description and flushes SDL events the test left queued.
 */
#include "tests/platform/PlatformFixture.h"

#include <cstdlib>

namespace TestSupport
{

PlatformServices::PlatformServices(int desktopWidth, int desktopHeight, bool fullScreen)
{
    UseHeadlessVideo();
    compat::DisplayDescription display;
    display.width = desktopWidth;
    display.height = desktopHeight;
    // The work area is the desktop minus a 40-pixel strip at the bottom, e.g. 1920 x 1080 gives 0,
    // 0, 1920, 1040.
    display.workArea = RECT{0, 0, desktopWidth, desktopHeight - 40};
    compat::SetDisplayDescription(&display);
    m_log = std::make_unique<ZephraEngine::MessageManager>(L"Test", L"", false, false,
                                                           m_folder.EnginePath());
    ZephraEngine::MessageManager::instance = m_log.get();
    m_timers = std::make_unique<ZephraEngine::TimerManager>();
    ZephraEngine::TimerManager::instance = m_timers.get();
    m_files = std::make_unique<ZephraEngine::FileManager>(m_folder.EnginePath(), false);
    ZephraEngine::FileManager::instance = m_files.get();
    m_config = std::make_unique<ZephraEngine::Config>(m_folder.EnginePath(), L"test", false, "",
                                                      false, fullScreen, false, false);
    ZephraEngine::Config::instance = m_config.get();
    m_log->ClearFrameMessages();
}

PlatformServices::~PlatformServices()
{
    ZephraEngine::Config::instance = nullptr;
    m_config.reset();
    ZephraEngine::FileManager::instance = nullptr;
    m_files.reset();
    ZephraEngine::TimerManager::instance = nullptr;
    m_timers.reset();
    ZephraEngine::MessageManager::instance = nullptr;
    m_log.reset();
    compat::SetDisplayDescription(nullptr);
    FlushSdlEvents();
}

std::wstring PlatformServices::LogText() const
{
    std::wstring text;
    for (const auto& line : m_log->GetFrameMessages())
    {
        text += line.text + L"\n";
    }
    return text;
}

std::string PlatformServices::SavedSettings() const
{
    return m_folder.ReadFile("test.ini");
}

bool PlatformServices::IsCommandTriggered(const std::string& name) const
{
    // A command counts as triggered when its setting reads false.
    return !m_config->GetBool(name);
}

} // namespace TestSupport
