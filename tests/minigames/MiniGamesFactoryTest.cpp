#include "game/minigames/MiniGamesFactory.h"

#include <gtest/gtest.h>

#include "game/minigames/CirclesMiniGame.h"
#include "game/minigames/ScriptStubMiniGame.h"
#include "quests/MiniGameBase.h"
#include "tests/support/minigames/ContentKit.h"
#include "tests/support/minigames/MiniGameHarness.h"

using namespace TestSupport;

namespace
{

// The minigame the manager opens for this entry, or the abort's text.
std::wstring OpenedClass(const std::string& type)
{
    MiniGameHarness harness;
    if (!harness.Ok())
        return L"(no system)";
    harness.InstallCircles(ContentKit::SolvableCirclesConfig({0, 1}));
    harness.Prepare("game", type,
                    {{"complete_mini_game_variable", "solved"},
                     {"config_file_name", "data\\mini_games\\circles.xml"}});
    const std::wstring fatal = SceneTestSystem::AbortMessage([&] { harness.Open(); });
    if (fatal != L"(no abort)")
        return fatal;
    VovizUrozez::MiniGameBase* game = harness.Game();
    if (dynamic_cast<TheGame::ScriptStubMiniGame::Gameplay*>(game) != nullptr)
        return L"script stub";
    if (dynamic_cast<TheGame::CirclesMiniGame::Gameplay*>(game) != nullptr)
        return L"circles";
    return L"(other)";
}

} // namespace

TEST(MiniGamesFactory, NamesMakeTheirGamesAndAnyOtherNameAborts)
{
    const struct
    {
        const char* type;
        const wchar_t* opened;
    } rows[] = {
        {"script_stub", L"script stub"},
        {"workshop_sub_table_minigame", L"circles"},
        // Exact and case-sensitive.
        {"Script_stub", L"Unknown mini game type 'Script_stub'!"},
        {"script_stub ", L"Unknown mini game type 'script_stub '!"},
        {"", L"Unknown mini game type ''!"},
        {"card_pairs", L"Unknown mini game type 'card_pairs'!"},
        // The gears game, made without its configuration.
        {"gears_minigame", L"Mini game 'game': no <config config_file_name=...> element!"},
        // The barrier, on a scene without its layers.
        {"orsa_barrier_minigame", L"Mini game 'game': cannot find layer 'amul_fire_n'!"},
        // Both names make the rocks game, here on a scene without its layers.
        {"doors_minigame", L"Mini game 'game': cannot find layer 'tongs_2'!"},
        {"spiders_minigame", L"Mini game 'game': cannot find layer 'tongs_2'!"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(row.opened, OpenedClass(row.type));
    }
}
