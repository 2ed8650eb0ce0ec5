// The lists the game shell reads before and at start: the first byte
// chooses the level list (through the level manager), the distributor file
// or a registry key file; the rest is the file.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>
#include <unistd.h>

#include "compat/win32/FileSystem.h"
#include "compat/win32/Unicode.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "framework/GameLoaderBase.h"
#include "framework/LevelManagerBase.h"

using namespace GameFramework;

namespace
{

class FuzzLevelManager : public LevelManagerBase
{
public:
    LevelInfo* CreateLevelInfo() override { return new LevelInfo(); }
    StageInfo* CreateStageInfo() override { return new StageInfo(); }
};

const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = []
    {
        const auto path =
            std::filesystem::temp_directory_path() / ("qm-fuzz-shell-" + std::to_string(getpid()));
        std::filesystem::create_directories(path / "data" / "levels");
        std::filesystem::create_directories(path / "user" / "win32-registry" / "SOFTWARE");
        setenv("XDG_CONFIG_HOME", (path / "user").c_str(), 1);
        return path;
    }();
    return folder;
}

void Write(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<long>(bytes.size()));
    compat::InvalidatePathCache();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::filesystem::path& folder = Folder();
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3)
    {
    case 0:
    {
        static ZephraEngine::MessageManager log(L"fuzz", L"fuzz", false, false, L"");
        static ZephraEngine::FileManager files(compat::Utf8ToWide(folder.string()), false);
        ZephraEngine::MessageManager::instance = &log;
        ZephraEngine::FileManager::instance = &files;
        Write(folder / "data" / "levels" / "levels.xml", rest);
        try
        {
            FuzzLevelManager levels;
            levels.Load();
        }
        catch (const ZephraEngine::FatalError&)
        {
        }
        log.ClearFrameMessages();
        break;
    }
    case 1:
        Write(folder / "data" / "distributor.xml", rest);
        GameLoaderBase::ReadDistributor(
            compat::Utf8ToWide((folder / "data" / "distributor.xml").string()));
        break;
    default:
    {
        Write(folder / "user" / "win32-registry" / "SOFTWARE" / "Key.ini", rest);
        std::wstring value;
        for (const wchar_t* name : {L"Version", L"InstallPath", L""})
            GameLoaderBase::ReadRegistryText(GameLoaderBase::kHiveCurrentUser, L"SOFTWARE\\Key",
                                             name, value);
        break;
    }
    }
    return 0;
}
