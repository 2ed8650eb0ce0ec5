// The game's profile data (both progress blocks, the base block and the
// game's own rows) in a valid head with sums, loaded as at start: the profile
// either loads whole or is set aside, never a crash or a huge allocation.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "compat/win32/FileSystem.h"
#include "compat/win32/Unicode.h"
#include "game/shell/ProfileManager.h"
#include "tests/support/HeaderWriter.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

namespace
{

// The hint files every profile reset reads.
struct Root
{
    Root() : files(data.EnginePath(), false)
    {
        for (const char* gameplay : {"se", "mn"})
        {
            const std::string name = gameplay;
            data.WriteFile("data/hint_system/quest_" + name + ".xml",
                           "<quests final_quest=\"a\"><l><a type=\"click\" click_layer=\"a\" "
                           "highlight_layer=\"a\"/></l></quests>");
            data.WriteFile("data/hint_system/navigation_" + name + ".xml",
                           "<navigation><l/></navigation>");
        }
    }

    TestSupport::ScopedLog log;
    TestSupport::TempDir data;
    TestSupport::TempDir users;
    TestSupport::ScopedFileManager files;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Root root;
    const std::filesystem::path profiles = root.users.Path() / "profiles";
    std::filesystem::remove_all(profiles);
    std::filesystem::create_directories(profiles);
    const std::string bytes = TestSupport::MakeHeaderFile(
        "QJ5PF", 122, std::string(reinterpret_cast<const char*>(data), size), true);
    std::ofstream(profiles / "fuzz_0000000000.upf", std::ios::binary)
        .write(bytes.data(), static_cast<long>(bytes.size()));
    compat::InvalidatePathCache();
    TheGame::ProfileManager manager(root.users.EnginePath());
    manager.Load();
    return 0;
}
