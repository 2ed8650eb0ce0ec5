#pragma once

// The readers of a minigame's "base_info.mgs" and of "_achievements.ffs",
// for the saved-game fuzz target to call. The first byte picks the file;
// the rest is its content. A damaged file must change nothing, and nothing
// may escape, crash, hang or allocate wildly.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/StringUtils.h"
#include "quests/Achievement.h"
#include "quests/AchievementManager.h"
#include "quests/MiniGameStateBase.h"

namespace FuzzSavedGame
{

// A folder of this process for the files the readers open by path.
inline const std::string& ScratchFolder()
{
    // A plain array outlives the exit handler that removes the folder.
    static char pattern[] = "/tmp/qm_fuzz_saved_XXXXXX";
    static const std::string folder = []
    {
        if (mkdtemp(pattern) == nullptr)
            std::abort();
        std::atexit([] { std::filesystem::remove_all(pattern); });
        return std::string(pattern);
    }();
    return folder;
}

inline std::string AchievementsDump(const VovizUrozez::AchievementManager& manager)
{
    std::string text;
    for (const auto& achievement : manager.GetAchievements())
    {
        text += achievement->GetName() + (achievement->IsReceived() ? "+" : "-") +
                std::to_string(achievement->GetCurrent()) + "/" +
                std::to_string(achievement->GetTarget());
        for (const std::string& key : achievement->GetKeys())
            text += "," + key;
        text += ";";
    }
    return text;
}

} // namespace FuzzSavedGame

inline void FuzzMiniGameAndAchievementFiles(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return;
    const std::string folder = FuzzSavedGame::ScratchFolder();
    const bool achievements = (data[0] & 1) != 0;
    const std::string path = folder + (achievements ? "/_achievements.ffs" : "/base_info.mgs");
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
        if (!file)
            return;
    }

    if (!achievements)
    {
        VovizUrozez::MiniGameStateBase state;
        state.SetActive(true);
        const bool loaded = state.Load(ZephraEngine::NarrowToWide(folder));
        if (loaded != (size - 1 >= VovizUrozez::MiniGameStateBase::kBaseInfoSize))
            __builtin_trap();
        if (!loaded && (!state.IsActive() || state.IsCompleted() || state.IsSkipped()))
            __builtin_trap();
        return;
    }

    VovizUrozez::AchievementManager manager;
    manager.AddAchievement("explorer", 3);
    manager.AddAchievement("collector", -1);
    manager.AddAchievement("", 2);
    manager.SetProgress("explorer", "a");
    const std::string before = FuzzSavedGame::AchievementsDump(manager);
    if (!manager.LoadFile(ZephraEngine::NarrowToWide(path)) &&
        FuzzSavedGame::AchievementsDump(manager) != before)
        __builtin_trap();
    manager.GetStatesString();
    manager.SetProgress("explorer", "b");
}
