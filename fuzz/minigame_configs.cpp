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
    // The card-pairs game reads its layout by name: a host of its own.
    if (data[0] % 4 == 1)
    {
        TestSupport::CardPairsLayoutCase(data + 1, size - 1);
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
        switch (data[0] % 4)
        {
        case 0:
            Circles(host, config);
            break;
        case 2:
            Treasury(config);
            break;
        case 3:
            Chess(host, config);
            break;
        }
    }
    catch (const ZephraEngine::FatalError&)
    {
    }
    return 0;
}
