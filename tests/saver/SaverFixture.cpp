/*
 * Builds a screen saver's surroundings for tests: the sample content is written and packed once
 * per process, and each fixture writes a program file with that pack appended into its own
 * temporary folder. The executable path override points at that file, the desktop and adapter
 * descriptions are injected, and the XDG data and configuration folders are moved into the
 * temporary folder. The destructor clears each process-wide override it set. Run starts the saver
 * with a hook that records each ending code instead of ending the process.
 */
#include "tests/saver/SaverFixture.h"

#include <algorithm>

#include "compat/scrnsave/ScreenSaverRun.h"
#include "compat/win32/FileSystem.h"
#include "engine/platform/ScreenSaverWindow.h"
#include "sample/SaverPack.h"
#include "tests/support/fonts/FontMaker.h"
#include "tests/support/platform/SdlEvents.h"

namespace TestSupport
{

const std::vector<PackItem>& AlleyPackItems()
{
    // A static initialised by a lambda runs once per process; the temporary folder lasts only
    // while the lambda runs, and what is kept is the list of items read from its data folder.
    static const std::vector<PackItem> items = []
    {
        TempDir folder;
        SampleContent::WriteSaverContent(folder.Path(), kDefaultFontFace);
        return SampleContent::PackItemsUnder(folder.Path() / "data");
    }();
    return items;
}

// The items are taken by value, so the cached list from AlleyPackItems is never changed; every
// item with the path is removed.
std::vector<PackItem> Without(std::vector<PackItem> items, const std::string& path)
{
    std::erase_if(items, [&](const PackItem& item) { return item.path == path; });
    return items;
}

std::vector<PackItem> Replaced(std::vector<PackItem> items, const std::string& path,
                               const std::string& bytes)
{
    // Every item with the path gets the new bytes; an absent path leaves the list as it was.
    for (PackItem& item : items)
        if (item.path == path)
            item.bytes = bytes;
    return items;
}

// m_folder is declared before the ScopedEnvironment members, so its path exists when they are
// built; the clock starts at one second in nanoseconds.
SaverFixture::SaverFixture(const std::vector<PackItem>& items, int desktopWidth, int desktopHeight)
    : m_clock(1000000000ull), m_dataHome("XDG_DATA_HOME", (m_folder.Path() / "xdg-data").string()),
      m_configHome("XDG_CONFIG_HOME", (m_folder.Path() / "xdg-config").string())
{
    // Each read of the clock moves it a millisecond, so timers come due.
    m_clock.SetStepNanoseconds(1000000);
    const std::filesystem::path program = m_folder.WriteFile(
        "saver/quillmora_saver", AppendPack("not a real program", MakePack(items)));
    compat::SetExecutablePathOverride(program.wstring());
    m_desktop.width = desktopWidth;
    m_desktop.height = desktopHeight;
    // The work area leaves 40 px at the bottom: 1920 by 1080 gives a work area 1920 by 1040.
    m_desktop.workArea = RECT{0, 0, desktopWidth, desktopHeight - 40};
    compat::SetDisplayDescription(&m_desktop);
    m_adapter.desktop = {static_cast<UINT>(desktopWidth), static_cast<UINT>(desktopHeight), 60,
                         D3DFMT_X8R8G8B8};
    // The saver is always "full screen": the desktop's mode must be there.
    m_adapter.modes = {
        {800, 600, 60, D3DFMT_X8R8G8B8},
        {1024, 768, 60, D3DFMT_X8R8G8B8},
        {static_cast<UINT>(desktopWidth), static_cast<UINT>(desktopHeight), 60, D3DFMT_X8R8G8B8}};
    compat::SetD3D8DisplayDescription(&m_adapter);
    UseHeadlessVideo();
    FlushSdlEvents();
}

SaverFixture::~SaverFixture()
{
    // The overrides are process-wide, so each is reset here and the next fixture starts from none;
    // the timer-failure switch is cleared in case a test turned it on.
    ZephraEngine::SetScreenSaverWindow(nullptr);
    compat::SetTimerFailure(false);
    compat::SetExecutablePathOverride(L"");
    compat::SetD3D8DisplayDescription(nullptr);
    compat::SetDisplayDescription(nullptr);
}

std::set<std::string> SaverFixture::Listing() const
{
    std::set<std::string> names;
    // Directories are listed as well as files, as paths relative to the folder with forward
    // slashes, and the set's order lets two listings be compared directly.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder.Path()))
        names.insert(std::filesystem::relative(entry.path(), m_folder.Path()).generic_string());
    return names;
}

std::function<void(int)> SaverFixture::EndHook()
{
    // The hook captures this, so it must not be called after the fixture is gone.
    return [this](int code) { m_endCodes.push_back(code); };
}

int SaverFixture::Run(const std::vector<std::string>& arguments)
{
    compat::SaverHooks hooks;
    hooks.endProcess = EndHook();
    return compat::RunScreenSaver(arguments, hooks);
}

} // namespace TestSupport
