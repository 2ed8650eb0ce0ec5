/*
 * Maps a minigame type name to its gameplay constructor through a constant table that is scanned
 * in order. Each row pairs an exact, case-sensitive name with a function pointer made from the
 * Make template, so a game is added by adding one row. The first row whose name matches decides
 * the outcome. A non-null maker builds the game. A null maker stops the search, and that name then
 * aborts just like a name missing from the table.
 */
#include "game/minigames/MiniGamesFactory.h"

#include <string_view>

#include "game/minigames/CirclesMiniGame.h"
#include "game/minigames/CircuitMinigame.h"
#include "game/minigames/ColonyOfAntsMinigame.h"
#include "game/minigames/ElementsBarrier.h"
#include "game/minigames/GearsMinigame.h"
#include "game/minigames/HoneyComb.h"
#include "game/minigames/KeyPairs.h"
#include "game/minigames/MirrorPuzzle.h"
#include "game/minigames/PlatformSwitcher.h"
#include "game/minigames/RotationPuzzle.h"
#include "game/minigames/RunesOnTheFloorMinigame.h"
#include "game/minigames/ScriptStubMiniGame.h"
#include "game/minigames/Spiders.h"
#include "game/minigames/SpidersChess.h"
#include "game/minigames/SubDrawer.h"
#include "game/minigames/TreasuryMinigame.h"
#include "quests/MiniGameContext.h"
#include "quests/QuestLog.h"

namespace TheGame
{

namespace
{

using Maker = std::unique_ptr<VovizUrozez::MiniGameBase> (*)(const VovizUrozez::MiniGameContext&);

// There is one instantiation per gameplay type, so every row can hold a plain function pointer of
// the same Maker signature; each call hands the context to the game's constructor.
template <typename Game>
std::unique_ptr<VovizUrozez::MiniGameBase> Make(const VovizUrozez::MiniGameContext& context)
{
    return std::make_unique<Game>(context);
}

struct Row
{
    std::string_view type;
    // Null until the game is built: the name then aborts like an unknown one.
    Maker make;
};

// Tested in this order; two names make the spiders game.
constexpr Row kRows[] = {
    {"script_stub", &Make<ScriptStubMiniGame::Gameplay>},
    {"spiders_minigame", &Make<Spiders::Gameplay>},
    {"university_hallway_ants_minigame", &Make<ColonyOfAntsMinigame::Gameplay>},
    {"orsas_room_minigame", &Make<RunesOnTheFloorMinigame::Gameplay>},
    {"second_floor_minigame", &Make<CircuitMinigame::Gameplay>},
    {"orsa_barrier_minigame", &Make<ElementsBarrier::Gameplay>},
    {"toms_office_drawer_minigame", &Make<SubDrawer::Gameplay>},
    {"doors_minigame", &Make<Spiders::Gameplay>},
    {"mirror_puzzle", &Make<MirrorPuzzle::Gameplay>},
    {"alley_platform_switcher_minigame", &Make<PlatformSwitcher::Gameplay>},
    {"sewer_electroboard_key_pairs_minigame", &Make<KeyPairs::Gameplay>},
    {"basement_spiders_chess", &Make<SpidersChess::Gameplay>},
    {"rotation_puzzle_minigame", &Make<RotationPuzzle::Gameplay>},
    {"honey_comb", &Make<HoneyComb::Gameplay>},
    {"workshop_sub_table_minigame", &Make<CirclesMiniGame::Gameplay>},
    {"treasury_minigame", &Make<TreasuryMinigame::Gameplay>},
    {"gears_minigame", &Make<GearsMinigame::Gameplay>},
};

} // namespace

std::unique_ptr<VovizUrozez::MiniGameBase>
MiniGamesFactory::Create(const std::string& type, const VovizUrozez::MiniGameContext& context)
{
    // This is a linear scan in table order. With 17 rows, a lookup costs at most 17 string
    // comparisons.
    for (const Row& row : kRows)
    {
        if (row.type != type)
            continue;
        if (row.make != nullptr)
            return row.make(context);
        // A matching row with a null maker ends the search, so a later row with the same name
        // never builds the game; control falls through to the abort.
        break;
    }
    // Reached for names with no row and for rows whose maker is null; the narrow type string is
    // widened for the message.
    VovizUrozez::QuestAbort(L"Unknown mini game type '" + VovizUrozez::Wide(type) + L"'!");
}

} // namespace TheGame
