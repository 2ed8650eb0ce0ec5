#pragma once

// A screen saver's surroundings for tests: its program file (a stand-in
// with the alley pack appended) alone in a temporary folder, the desktop
// and the adapter injected, the XDG folders in the temporary folder, a fake
// clock that moves on every read (so the 10 ms frame timer comes due), and
// the end of the process hooked.

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "compat/d3d8/D3D8Control.h"
#include "compat/win32/WindowSystem.h"
#include "tests/support/FakeClock.h"
#include "tests/support/PackWriter.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

namespace TestSupport
{

// The sample alley's entries, made once per process.
const std::vector<PackItem>& AlleyPackItems();
std::vector<PackItem> Without(std::vector<PackItem> items, const std::string& path);
std::vector<PackItem> Replaced(std::vector<PackItem> items, const std::string& path,
                               const std::string& bytes);

class SaverFixture
{
public:
    explicit SaverFixture(const std::vector<PackItem>& items = AlleyPackItems(),
                          int desktopWidth = 1920, int desktopHeight = 1080);
    ~SaverFixture();

    SaverFixture(const SaverFixture&) = delete;
    SaverFixture& operator=(const SaverFixture&) = delete;

    const TempDir& Folder() const { return m_folder; }
    FakeClock& Clock() { return m_clock; }
    // Every file below the folder, relative.
    std::set<std::string> Listing() const;

    // RunScreenSaver with the end of the process recorded in EndCodes.
    int Run(const std::vector<std::string>& arguments);
    const std::vector<int>& EndCodes() const { return m_endCodes; }
    std::function<void(int)> EndHook();

private:
    TempDir m_folder;
    FakeClock m_clock;
    ScopedEnvironment m_dataHome;
    ScopedEnvironment m_configHome;
    compat::DisplayDescription m_desktop;
    compat::D3D8DisplayDescription m_adapter;
    std::vector<int> m_endCodes;
};

} // namespace TestSupport
