/*
 * Checks HoAlternativeMinigame through the calls a location's logic makes: Start, Update,
 * GetHintAreas, IsItemEarned and OnItemCollected, OnAllItemsCollected and IsFinished, and saving
 * and loading through CreateState. The first test runs the base with no collaborators and expects
 * it to stay idle. The second drives TestCardPairsGame: it matches pairs, saves the state,
 * compares the file byte for byte, loads it into a fresh game and plays on. It then feeds damaged
 * files to a state to show that a failed Load leaves the state untouched.
 */
#include "quests/HoAlternativeMinigame.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MessageManager.h"
#include "quests/HoAlternativeMinigameState.h"
#include "tests/quests/QuestTestSupport.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"
#include "tests/support/quests/TestCardPairsGame.h"
#include "tests/support/quests/TestCardPairsState.h"

using namespace VovizUrozez;
using namespace TestSupport;
using ZephraEngine::MESSAGE_ERROR;

namespace
{

TEST(HoAlternativeMinigame, TheBaseNeverEarnsNeverFinishesAndGivesNoHint)
{
    ScopedLog log;
    {
        // All five collaborators are null, so the base must build, update and save without any of
        // them.
        HoAlternativeMinigame game(nullptr, nullptr, nullptr, nullptr, nullptr);
        // The constructor leaves a log line with the class name; the destructor's line is checked
        // once the inner scope has closed.
        EXPECT_TRUE(HasLine(log, L"HoAlternativeMinigame"));
        EXPECT_TRUE(game.IsCursorVisible());
        EXPECT_EQ("default", game.GetCursorName());
        game.Start(5);
        for (int frame = 0; frame < 10; ++frame)
        {
            // Ten idle frames show that nothing in the base ever raises the earned or finished
            // flags.
            game.Update(false);
            EXPECT_FALSE(game.IsItemEarned());
            EXPECT_FALSE(game.IsFinished());
        }
        std::vector<HoAlternativeMinigame::HintArea> areas;
        game.GetHintAreas(areas);
        EXPECT_TRUE(areas.empty());

        std::unique_ptr<HoAlternativeMinigameState> state = game.CreateState();
        ASSERT_NE(nullptr, state);
        // The base state reports success for both calls on a path that is never created, since
        // only a log is set up here.
        EXPECT_TRUE(state->Save(L"anything.hst"));
        EXPECT_TRUE(state->Load(L"anything.hst"));
    }
    EXPECT_TRUE(HasLine(log, L"~HoAlternativeMinigame"));
}

// How the location's game logic drives the game, as the card-pairs game
// meets it.
TEST(HoAlternativeMinigame, ACardPairsGameEarnsOneItemPerPairAndKeepsItsState)
{
    ScopedLog log;
    TempDir dir;
    ScopedFileManager files(dir.EnginePath(), false);
    // The same file is read back below through the relative path
    // "se/ho_alternative_state_room.hst".
    const std::wstring path = dir.EnginePath() + L"\\se\\ho_alternative_state_room.hst";

    TestCardPairsGame game;
    game.Start(3);
    std::vector<HoAlternativeMinigame::HintArea> areas;
    game.GetHintAreas(areas);
    // A fresh table offers two hint areas before any pair is found.
    ASSERT_EQ(2u, areas.size());
    ASSERT_TRUE(game.MatchPair());
    ASSERT_TRUE(game.IsItemEarned());
    // Collecting the earned item clears the flag, so the next match can raise it again.
    game.OnItemCollected({10.0f, 20.0f});
    EXPECT_FALSE(game.IsItemEarned());

    std::unique_ptr<HoAlternativeMinigameState> saved = game.CreateState();
    game.GetState(*saved);
    ASSERT_TRUE(saved->Save(path));
    // Saving one found pair writes exactly these bytes for the dealt cards {1, 1, 2, 2}.
    EXPECT_EQ(CardPairsStateBytes({1, 1, 2, 2}, 1, 4),
              dir.ReadFile("se/ho_alternative_state_room.hst"));

    TestCardPairsGame restored;
    std::unique_ptr<HoAlternativeMinigameState> loaded = restored.CreateState();
    ASSERT_TRUE(loaded->Load(path));
    restored.SetState(*loaded);
    // Start does not deal again over a restored table.
    restored.Start(2);
    EXPECT_EQ((std::vector<std::int32_t>{1, 1, 2, 2}), restored.GetCards());
    EXPECT_EQ(1, restored.GetPairsFound());
    // Each remaining match earns an item, which is collected at once so the loop can go on to the
    // next pair.
    while (restored.MatchPair())
        restored.OnItemCollected({});
    // Matching every pair is not enough; the game only finishes once OnAllItemsCollected is
    // called.
    EXPECT_FALSE(restored.IsFinished());
    restored.OnAllItemsCollected();
    EXPECT_TRUE(restored.IsFinished());
    areas.clear();
    restored.GetHintAreas(areas);
    EXPECT_TRUE(areas.empty());

    // A damaged file leaves the state as it was.
    for (const std::string& bytes : {CardPairsStateBytes({1, 1}, 1, 0xFFFFFFFFu),
                                     CardPairsStateBytes({1, 1}, 1, 2).substr(0, 9), std::string()})
    {
        dir.WriteFile("se/ho_alternative_state_room.hst", bytes);
        // Clearing the frame messages lets each damaged file be checked for exactly one error of
        // its own.
        log.Log().ClearFrameMessages();
        TestCardPairsState state;
        // A value set beforehand reveals whether a failed Load wrote any field.
        state.pairsFound = 4;
        EXPECT_FALSE(state.Load(path));
        EXPECT_EQ(4, state.pairsFound);
        EXPECT_TRUE(state.cards.empty());
        EXPECT_EQ(1u, CountLines(log, MESSAGE_ERROR));
    }
}

} // namespace
