// The input as a minigame's own state file: the first byte picks the game,
// the rest is the file. It is loaded beside a valid "base_info.mgs" and set
// on a game made from valid content, which then runs 10 frames. A damaged
// file must leave the starting position; nothing may escape, crash, hang or
// allocate wildly.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/StringUtils.h"
#include "fuzz/FuzzFile.h"
#include "fuzz/HeadlessCardPairs.h"
#include "fuzz/HeadlessMiniGame.h"
#include "fuzz/MiniGameAndAchievementFiles.h"
#include "game/minigames/CirclesMiniGame.h"
#include "game/minigames/MiniGameCirclesState.h"
#include "game/minigames/SubDrawer.h"
#include "game/minigames/SubDrawerState.h"
#include "tests/support/minigames/ContentKit.h"

namespace
{

void WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    std::ofstream file(FuzzSavedGame::ScratchFolder() + "/" + name,
                       std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void Circles(const std::uint8_t* data, std::size_t size)
{
    using TheGame::CirclesMiniGame::Gameplay;
    static const std::string config = TestSupport::ContentKit::SolvableCirclesConfig({0, 3, 6});
    const FuzzFile configFile(reinterpret_cast<const std::uint8_t*>(config.data()), config.size());
    TestSupport::HeadlessMiniGame host;
    WriteFile("circles_states.mgs", data, size);
    TheGame::CirclesMiniGame::MiniGameCirclesState state;
    state.Load(ZephraEngine::NarrowToWide(FuzzSavedGame::ScratchFolder()));
    host.Variables().SetVar(Gameplay::kActivateVariable, "1");
    auto& game = dynamic_cast<Gameplay&>(
        host.Make("workshop_sub_table_minigame", "workshop_sub_table_minigame",
                  {{"config_file_name", configFile.ContentName()}}));
    game.SetState(state);
    host.Frames(10);
    // Whatever was restored, the places hold each chip once and the replay
    // step stays within the sequence.
    std::vector<bool> seen(Gameplay::kPlaces);
    for (const auto& place : game.GetPlaces())
    {
        if (place.chip < 0 || place.chip >= Gameplay::kPlaces || seen[place.chip])
            __builtin_trap();
        seen[place.chip] = true;
    }
    if (game.GetReplayStep() < 0 ||
        game.GetReplayStep() > static_cast<std::int32_t>(game.GetSkipSequence().size()))
        __builtin_trap();
}

// The drawer plays on its scene's layers, which the headless host has not:
// its file is loaded alone, and must come back empty or a whole arrangement.
void SubDrawerFile(const std::uint8_t* data, std::size_t size)
{
    using TheGame::SubDrawer::SubDrawerState;
    WriteFile("SubDrawer.mgs", data, size);
    SubDrawerState state;
    state.Load(ZephraEngine::NarrowToWide(FuzzSavedGame::ScratchFolder()));
    const std::vector<std::uint8_t>& blob = state.GetBlob();
    if (blob.empty())
        return;
    if (blob.size() != SubDrawerState::kBlobSize)
        __builtin_trap();
    std::vector<std::int32_t> pieces;
    for (std::size_t i = 0; i < blob.size(); i += 4)
        pieces.push_back(
            static_cast<std::int32_t>(blob[i] | (blob[i + 1] << 8) | (blob[i + 2] << 16) |
                                      (static_cast<std::uint32_t>(blob[i + 3]) << 24)));
    if (!TheGame::SubDrawer::IsArrangement(pieces))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    UseRootFileManager();
    const std::uint8_t flags[] = {0, 1, 0};
    WriteFile("base_info.mgs", flags, sizeof flags);
    // One case per game; later games add theirs.
    switch (data[0] % 3)
    {
    case 0:
        Circles(data + 1, size - 1);
        break;
    case 1:
        TestSupport::CardPairsStateCase(data + 1, size - 1);
        break;
    case 2:
        SubDrawerFile(data + 1, size - 1);
        break;
    }
    return 0;
}
