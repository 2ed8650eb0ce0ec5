/*
 * Plays the card pairs minigame with seeded random clicks and checks its rules after every frame.
 * DriverStep runs a CardPairsDriver frame inside one system frame and then calls CheckRules.
 * CheckRules asserts at most two live face-up cards, covered cards face down with disabled backs,
 * a panel of at most four matching its occupied slots, and pairs that are only ever gone whole.
 * The test runs eight seeds, and each must finish within 3000 clicks.
 */
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/gui/GUIWindow.h"
#include "game/minigames/HoCardPairs.h"
#include "tests/minigames/CardPairsFixture.h"
#include "tests/support/minigames/CardPairsContent.h"
#include "tests/support/minigames/CardPairsDriver.h"
#include "tools/Sprite2D.h"

using namespace TestSupport;

namespace
{

using Gameplay = TheGame::HoCardPairs::Gameplay;

class HoCardPairsPlay : public CardPairsFixture
{
protected:
    void DriverStep(CardPairsDriver& driver)
    {
        // The driver acts between Frame and EndFrame, and the rules are checked once the frame is
        // done.
        m_system.Frame(kFrameMs);
        driver.Frame();
        m_system.EndFrame();
        CheckRules();
    }

    void CheckRules()
    {
        int faceUp = 0;
        std::map<std::int32_t, int> gonePerPair;
        for (const auto& card : m_game->GetCards())
        {
            // Cards on the panel or already gone do not count toward the two face-up ones.
            if (card->faceTarget == 1.0f && !card->onPanel && !card->gone)
                ++faceUp;
            if (card->covered)
            {
                ASSERT_EQ(0.0f, card->faceTarget);
                ASSERT_FALSE(card->back->GetControl()->IsOwnEnabled());
            }
            // Each pair must have 0 or 2 gone cards; a count of 1 would mean half a pair was left.
            gonePerPair[card->pairId] += card->gone ? 1 : 0;
        }
        ASSERT_LE(faceUp, 2);
        int onPanel = 0;
        for (const auto& slot : m_game->GetPanel())
            onPanel += slot.card != nullptr ? 1 : 0;
        ASSERT_LE(m_game->GetPanelCount(), 4);
        // The panel count must agree with the slots that actually hold a card.
        ASSERT_EQ(m_game->GetPanelCount(), onPanel);
        for (const auto& [pair, gone] : gonePerPair)
            ASSERT_TRUE(gone == 0 || gone == 2) << "pair " << pair << ": " << gone;
    }
};

// A player clicking cells at random, with frames between, sometimes asking
// for a hint: the rules hold on every frame and the game finishes.
TEST_F(HoCardPairsPlay, SeededRandomClicksKeepTheRulesAndFinish)
{
    int clicks = 0;
    for (std::uint32_t seed = 1; seed <= 8; ++seed)
    {
        SCOPED_TRACE(seed);
        // The engine seed and the player seed both come from the loop seed, so each run repeats
        // exactly.
        ZephraEngine::SetRandomSeed(seed);
        Open();
        // Seeds 1 to 8 give 3, 4, 2, 3, 4, 2, 3 and 4 items.
        const std::int32_t items = static_cast<std::int32_t>(2 + seed % 3);
        CardPairsDriver driver(*m_game, items, {400.0f, 560.0f});
        driver.Begin();
        std::mt19937 player(seed);
        for (int click = 0; click < 3000 && !driver.IsFinished(); ++click, ++clicks)
        {
            const auto cell = std::uniform_int_distribution<std::uint32_t>(0, kCells - 1)(player);
            m_system.MoveTo(CellCentreX(cell % kColumns), CellCentreY(cell / kColumns));
            m_system.Mouse(true);
            DriverStep(driver);
            m_system.Mouse(false);
            if (std::uniform_int_distribution<int>(0, 19)(player) == 0)
            {
                std::vector<Gameplay::HintArea> areas;
                // The hint areas are only requested, to exercise the call between frames; the
                // result is not used.
                m_game->GetHintAreas(areas);
            }
            const int frames = std::uniform_int_distribution<int>(1, 40)(player);
            // ASSERTs inside CheckRules return only from that function, so the loops check
            // HasFatalFailure to stop the seed.
            for (int i = 0; i < frames && !HasFatalFailure(); ++i)
                DriverStep(driver);
            if (HasFatalFailure())
                return;
        }
        EXPECT_TRUE(driver.IsFinished());
        EXPECT_EQ(items, driver.GetItemsEarned());
        for (const auto& card : m_game->GetCards())
            EXPECT_TRUE(card->gone);
    }
    // Clicks are summed over all eight seeds.
    EXPECT_GT(clicks, 1000);
}

} // namespace
