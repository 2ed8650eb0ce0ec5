// The input as the score catalogue and then as the score settings, each
// beside a good copy of the other. A file the reader refuses ends the
// program (FatalError); anything else must load, every entry must be found
// by its name, and no other error may escape.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "game/logic/ScoreManager.h"

namespace
{

const std::string& DataFolder()
{
    static const std::string folder = []
    {
        char name[] = "/tmp/score_files_XXXXXX";
        const char* made = mkdtemp(name);
        const std::string root(made != nullptr ? made : "/tmp");
        std::filesystem::create_directories(root + "/data/score_system");
        static ZephraEngine::FileManager files(std::wstring(root.begin(), root.end()), false);
        ZephraEngine::FileManager::instance = &files;
        return root;
    }();
    return folder;
}

void Write(const char* name, const std::string& bytes)
{
    std::ofstream(DataFolder() + "/data/score_system/" + name, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ReadBoth()
{
    compat::InvalidatePathCache();
    try
    {
        TheGame::ScoreManager score;
        for (const auto& [name, entry] : score.GetEntries())
        {
            if (&score.GetEntry(name) != entry.get())
                __builtin_trap();
            score.ChangeEntry({name, name, name, name, name});
        }
    }
    catch (const ZephraEngine::FatalError&)
    {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static ZephraEngine::MessageManager log(L"fuzz", L"fuzz", false, false, L"");
    ZephraEngine::MessageManager::instance = &log;
    DataFolder();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string settings = "<settings><popup_displacement value=\"1 2\"/></settings>";
    const std::string score = "<score><bonus name=\"a\" points=\"1\"/></score>";
    Write("score.xml", input);
    Write("score_settings.xml", settings);
    ReadBoth();
    Write("score.xml", score);
    Write("score_settings.xml", input);
    ReadBoth();
    log.ClearFrameMessages();
    return 0;
}
