// The saved game of one profile. The first byte chooses what the rest is:
// 0 a scene's progress file (named by the main story's block), 1 the
// inventory file, 2 both gameplay blocks and the base block inside a valid
// profile head; the profile is then loaded, and one that loads must save
// again. 3: the rest goes to the minigame-state and achievements readers.
// Damaged files take their fallbacks; nothing may escape, crash or hang.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "compat/win32/FileSystem.h"
#include "compat/win32/Unicode.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "fuzz/MiniGameAndAchievementFiles.h"
#include "quests/ProfileHOG.h"
#include "tests/support/HeaderWriter.h"
#include "tests/support/QuestFiles.h"
#include "tests/support/SavedGameWriter.h"

using namespace TestSupport;

namespace
{

const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qm-fuzz-saved-" + std::to_string(getpid()));
    return folder;
}

void Write(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<long>(bytes.size()));
}

// The hint-system files of both gameplays, a log and a file manager on the
// folder, once.
void Prepare()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    for (const char* name : {"se", "mn"})
    {
        Write(Folder() / "data" / "hint_system" / (std::string("quest_") + name + ".xml"),
              QuestFile("a", "<s><a type=\"dialog\" dialog=\"d\"/><b type=\"dialog\" "
                             "dialog=\"d\"/></s>"));
        Write(Folder() / "data" / "hint_system" / (std::string("navigation_") + name + ".xml"),
              NavigationFile("<s/>"));
    }
    static ZephraEngine::MessageManager log(L"fuzz", L"fuzz", false, false, L"");
    ZephraEngine::MessageManager::instance = &log;
    static ZephraEngine::FileManager files(compat::Utf8ToWide(Folder().string()), false);
    ZephraEngine::FileManager::instance = &files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] % 4 == 3)
    {
        FuzzMiniGameAndAchievementFiles(data + 1, size - 1);
        return 0;
    }
    Prepare();
    const std::filesystem::path profiles = Folder() / "profiles";
    std::filesystem::remove_all(profiles);
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    GameplayBlock main;
    main.scenes = {"room"};
    switch (data[0] % 4)
    {
    case 0:
        Write(profiles / "ann" / "se" / "room.sif", rest);
        Write(profiles / "ann.upf", MakeSavedGameProfileFile(main, {}, {}));
        break;
    case 1:
        Write(profiles / "ann" / "se" / "_inventory.ffs", rest);
        Write(profiles / "ann.upf", MakeSavedGameProfileFile(main, {}, {}));
        break;
    default:
        Write(profiles / "ann.upf", MakeHeaderFile("QJ5PF", 122, rest, true));
        break;
    }
    compat::InvalidatePathCache();

    VovizUrozez::ProfileHOG profile(compat::Utf8ToWide(Folder().string()), 0, L"ann.upf");
    profile.Reset(GameFramework::ProfileBase::kModeCreate);
    try
    {
        profile.Load();
    }
    catch (const ZephraEngine::Error&)
    {
        return 0;
    }
    if (!profile.Save())
        __builtin_trap();
    ZephraEngine::MessageManager::instance->ClearFrameMessages();
    return 0;
}
