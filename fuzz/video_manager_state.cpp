// The input as a location's ".fvs" file: read as the game logic reads it,
// then restored over an empty data folder. A cut record keeps its defaults;
// a restored one names no file there, so no player may be made and the
// sizes stay finite. Nothing may escape, FatalError included.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "game/logic/VideoManager.h"
#include "game/logic/VideoManagerState.h"
#include "scenes/SceneVariableManager.h"

namespace
{

void UseEmptyDataFolder()
{
    static std::string folder = []
    {
        char name[] = "/tmp/video_manager_state_XXXXXX";
        const char* made = mkdtemp(name);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    static ZephraEngine::FileManager files(std::wstring(folder.begin(), folder.end()), false);
    ZephraEngine::FileManager::instance = &files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static ZephraEngine::MessageManager log(L"fuzz", L"fuzz", false, false, L"");
    ZephraEngine::MessageManager::instance = &log;
    UseEmptyDataFolder();
    std::vector<std::uint8_t> bytes(data, data + size);
    bytes.push_back(0);
    TheGame::VideoManagerState record;
    try
    {
        ZephraEngine::FileBinary stream("fvs", 0, static_cast<std::uint32_t>(size), bytes.data(),
                                        false, nullptr, 0, 0);
        record.Load(stream);
    }
    catch (const ZephraEngine::FileError&)
    {
        if (!record.stateText.empty() || record.height != 528.0f || record.y != 160.0f)
            __builtin_trap();
        log.ClearFrameMessages();
        return 0;
    }
    if (!std::isfinite(record.height) || !std::isfinite(record.y))
        __builtin_trap();
    SceneTools::SceneVariableManager variables;
    TheGame::VideoManager manager(nullptr, nullptr);
    manager.LoadState(record, variables);
    if (manager.GetPlayer() != nullptr)
        __builtin_trap();
    if ((record.stateText == "playing") !=
        (variables.GetVar("_fullscreen_video_state") == "playing"))
        __builtin_trap();
    manager.Update();
    log.ClearFrameMessages();
    return 0;
}
