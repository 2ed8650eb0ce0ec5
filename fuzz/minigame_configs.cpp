// The input as a minigame's content: the first byte picks the game, the rest
// is its configuration file. A content fault ends in FatalError; nothing
// else may escape, crash, hang or allocate wildly, and a game that was made
// must run its frames.

#include <cstddef>
#include <cstdint>

#include "engine/core/Error.h"
#include "fuzz/FuzzFile.h"
#include "fuzz/HeadlessCardPairs.h"
#include "fuzz/HeadlessMiniGame.h"
#include "fuzz/HeadlessSceneMiniGame.h"
#include "game/minigames/CircuitMinigame.h"
#include "game/minigames/PlatformSwitcher.h"
#include "game/minigames/RotationPuzzle.h"
#include "game/minigames/SpidersChess.h"
#include "game/minigames/TreasuryBoard.h"
#include "game/minigames/TreasuryMinigame.h"
#include "tools/XMLParser.h"

namespace
{

// The circles puzzle's configuration; its frames fall back to the keeper's.
void Circles(TestSupport::HeadlessMiniGame& host, const FuzzFile& config)
{
    host.Variables().SetVar("workshop_sub_table_minigame_activate", "1");
    host.Make("workshop_sub_table_minigame", "workshop_sub_table_minigame",
              {{"config_file_name", config.ContentName()}});
    host.Frames(10);
    // A skip replays the sequence, which names only rings 0 to 6.
    host.Variables().SetVar("workshop_sub_table_minigame_skip_started", "1");
    host.Frames(30);
}

// The circuit's level file, which it reads by a fixed name.
void Circuit(const std::uint8_t* data, std::size_t size)
{
    using TheGame::CircuitMinigame::Gameplay;
    TestSupport::HeadlessMiniGame host;
    host.WriteContent(Gameplay::kLevelFile, std::string(reinterpret_cast<const char*>(data), size));
    host.UseScene({Gameplay::kBackLayer, Gameplay::kResetLayer});
    try
    {
        VovizUrozez::MiniGameBase& game = host.Make("second_floor", "second_floor_minigame", {});
        host.Frames(40);
        // A skip replays the current level's solution, which names lamps
        // of the board only.
        game.Complete(true);
        host.Frames(240);
    }
    catch (const ZephraEngine::FatalError&)
    {
    }
}

// The mirror jigsaw's layout, played and skipped.
void Mirror(TestSupport::HeadlessMiniGame& host, const FuzzFile& layout)
{
    host.Variables().SetVar("activate_horse_puzzle", "1");
    auto& game = host.Make("mirror_room", "mirror_puzzle", {},
                           {{"config", {{"layout_file_name", layout.ContentName()}}, {}, {}}});
    host.Frames(10);
    game.Complete(true);
    host.Frames(30);
}

// The rotation puzzle's configuration: hidden pieces shown one by one, then
// played and skipped.
void Rotation(TestSupport::HeadlessMiniGame& host, const FuzzFile& config)
{
    auto& game = dynamic_cast<TheGame::RotationPuzzle::Gameplay&>(host.Make(
        "rotation", "rotation_puzzle_minigame", {{"config_file_name", config.ContentName()}}));
    const std::string& variable = game.GetConfiguration().activationVariable;
    for (const char* value : {"1", "2", "99", "done"})
    {
        host.Variables().SetVar(variable, value);
        host.Frames(3);
    }
    game.Complete(true);
    host.Frames(70);
}

// The platform switcher's configuration, read from its fixed name: played,
// then skipped into the replay of its path.
void Switcher(TestSupport::HeadlessMiniGame& host, const std::uint8_t* data, std::size_t size)
{
    TestSupport::UseContentFile("data/mini_games/portal_switcher/cfg.xml", data, size);
    auto& game = host.Make("alley", "alley_platform_switcher_minigame", {});
    host.Frames(10);
    game.Complete(true);
    host.Frames(600);
}

// The treasury's checked record and its rules; its sprites need the scene's
// "cap_holder", which the headless host has not.
void Treasury(const FuzzFile& config)
{
    using TheGame::TreasuryMinigame::Board;
    std::unique_ptr<GameTools::XMLNode<char>> root;
    try
    {
        GameTools::XMLParser().ParseFile(config.ContentName(), root);
    }
    catch (const ZephraEngine::FileError&)
    {
        return;
    }
    std::wstring fault;
    const TheGame::TreasuryMinigame::Config read =
        root != nullptr ? TheGame::TreasuryMinigame::Gameplay::ReadConfig(*root, fault)
                        : TheGame::TreasuryMinigame::Config{};
    if (!fault.empty())
        return;
    std::vector<ZephraEngine::Vector2> positions;
    for (const auto& cap : read.caps)
        positions.push_back(cap.position);
    const Board board(positions, read.links);
    std::vector<std::uint8_t> crossing;
    board.FindCrossings(crossing);
    for (std::size_t i = 0; i < positions.size(); ++i)
        Board::Push(positions[i], positions, static_cast<std::int32_t>(i));
}

// The chess game started, clicked at nothing, then skipped.
void Chess(TestSupport::HeadlessMiniGame& host, const FuzzFile& config)
{
    using TheGame::SpidersChess::Gameplay;
    host.Variables().SetVar(Gameplay::kActivateVariable, "1");
    auto& game = host.Make("basement_chess", "basement_spiders_chess",
                           {{"config_file_name", config.ContentName()}});
    host.Frames(2);
    host.Variables().SetVar(Gameplay::kActivateVariable, "done");
    host.Frames(2);
    game.Complete(true);
    host.Frames(80);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The card-pairs game reads its layout by name, the gears game looks its
    // layers up in a scene: hosts of their own; the circuit reads its level
    // file by a fixed name.
    const int game = data[0] % 9;
    if (game == 1)
    {
        TestSupport::CardPairsLayoutCase(data + 1, size - 1);
        return 0;
    }
    if (game == 6)
    {
        TestSupport::GearsConfigCase(data + 1, size - 1);
        return 0;
    }
    if (game == 5)
    {
        Circuit(data + 1, size - 1);
        return 0;
    }
    UseRootFileManager();
    const FuzzFile config(data + 1, size - 1);
    if (!config.IsOpen())
        return 0;
    TestSupport::HeadlessMiniGame host;
    try
    {
        // One case per game; later games add theirs.
        switch (game)
        {
        case 0:
            Circles(host, config);
            break;
        case 2:
            Mirror(host, config);
            break;
        case 3:
            Rotation(host, config);
            break;
        case 4:
            Switcher(host, data + 1, size - 1);
            break;
        case 7:
            Treasury(config);
            break;
        case 8:
            Chess(host, config);
            break;
        }
    }
    catch (const ZephraEngine::FatalError&)
    {
    }
    return 0;
}
