// The sample's shop played through its game logic with clicks: each group
// found earns its bonus, the whole search the plate and then the end of the
// story, which waits for the piece by the counter; the penalty for rapid
// misses.

#include <cstdint>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "compat/win32/WindowSystem.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/platform/Window.h"
#include "game/logic/CommentBox.h"
#include "game/logic/ExtrasPuzzleCollector.h"
#include "game/logic/GameLogic.h"
#include "game/logic/GroupTitle.h"
#include "game/logic/GroupsDisplayList.h"
#include "game/logic/HoItemFly.h"
#include "game/logic/UI.h"
#include "game/shell/BonusPlateQueueState.h"
#include "game/shell/Profile.h"
#include "quests/GameplayProgress.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/logic/GameLogicHarness.h"
#include "tests/support/platform/SdlEvents.h"
#include "tools/Sprite2D.h"

using TheGame::GameLogic;

namespace
{

// Where the shop's things lie (GUI points, origin lower left).
struct Spot
{
    const char* name;
    float x, y;
};
constexpr Spot kPiece{"shop_piece", 900.0f, 575.0f};
// Every object of the search, the last one finishing it.
constexpr Spot kObjects[] = {{"coin_1", 246.0f, 346.0f}, {"coin_2", 626.0f, 546.0f},
                             {"coin_3", 486.0f, 266.0f}, {"bell", 788.0f, 452.0f},
                             {"cup", 358.0f, 494.0f},    {"book", 156.0f, 584.0f}};
// Bare wall, clear of the objects and the interface.
constexpr Spot kWall{"back", 600.0f, 300.0f};

class SampleShopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_harness.Start();
        m_harness.RunEachFrame(
            [this]
            {
                if (m_logic != nullptr)
                    m_logic->Update();
            });
        // The player chose the miss penalty; the visit reads it at load.
        m_harness.Profile().GetDifficulty().hiddenObjectPenalty = true;
        m_logic = m_harness.Make("shop");
        ASSERT_LT(0, m_harness.LoadFully(*m_logic));
        Frames(5);
    }
    void TearDown() override { m_logic.reset(); }

    void Frames(int count) { m_harness.RunFrames(count, 20); }
    SceneTools::SceneVariableManager& Vars()
    {
        return m_harness.Profile().GetCurrentGameplay().GetVariables();
    }
    std::string Var(const std::string& name) { return Vars().GetVar(name); }
    std::int32_t Score() const { return m_harness.Profile().score; }

    // The mouse rests on the spot for two frames (the scene notes the layer
    // under it), then clicks in a third.
    void Click(const Spot& spot)
    {
        const std::uint32_t window =
            compat::WindowIdOf(ZephraEngine::Window::instance->GetHandle());
        const int column = static_cast<int>(spot.x);
        const int row = 767 - static_cast<int>(spot.y);
        TestSupport::PushMotion(window, column, row, 0, 0);
        Frames(2);
        TestSupport::PushButton(window, SDL_BUTTON_LEFT, true, column, row);
        TestSupport::PushButton(window, SDL_BUTTON_LEFT, false, column, row);
        Frames(1);
    }

    TestSupport::GameLogicHarness m_harness;
    std::unique_ptr<GameLogic> m_logic;
};

TEST_F(SampleShopTest, EachGroupEarnsItsBonusTheLastThePlateAndThenTheStoryEnds)
{
    // The score after each find: the coins count once the third is found;
    // every group is worth 30, and the plate for the whole shop 150 at once.
    const std::int32_t scores[] = {0, 0, 30, 60, 90, 120 + 150};
    static_assert(std::size(scores) == std::size(kObjects));
    for (std::size_t i = 0; i < std::size(kObjects); ++i)
    {
        SCOPED_TRACE(kObjects[i].name);
        Click(kObjects[i]);
        Frames(2);
        EXPECT_EQ("1", Var(std::string("_collected-shop-shelf/") + kObjects[i].name));
        EXPECT_EQ(scores[i], Score());
        EXPECT_EQ(std::to_string(scores[i]), Var("TOTAL_SCORE"));
        EXPECT_EQ("", Var("_game_is_over"));
    }
    EXPECT_EQ("1", Var("_hidden_completed-shop"));
    // The plate shows its points, then goes, and the story ends.
    EXPECT_EQ("shop_keeper", Var("_bonus_plate_name"));
    EXPECT_EQ("150", Var("_bonus_plate_score"));
    SceneTools::SceneLayer* text = m_logic->GetLocationScene()->GetLayer("plate/text");
    ASSERT_NE(nullptr, text);
    auto* label = dynamic_cast<ZephraEngine::GUITextLabel*>(text->GetControl());
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(L"The shopkeeper's friend: +150", label->GetText());
    EXPECT_EQ(330.0f, m_logic->GetLocationScene()->GetLayer("plate")->GetSprite()->GetPosition().y);
    EXPECT_NE(TheGame::PlayableGameLogic::kFinished, m_logic->GetStatus());
    Frames(130);
    EXPECT_EQ("", Var("_bonus_plate_name"));
    // The piece left by the counter is handed over, without the bonus of
    // finding it: the story ends once it has landed and been recorded.
    Frames(3);
    EXPECT_NE(nullptr, m_logic->GetPieceFly());
    EXPECT_NE(TheGame::PlayableGameLogic::kFinished, m_logic->GetStatus());
    Frames(100);
    EXPECT_EQ(nullptr, m_logic->GetPieceFly());
    EXPECT_EQ((std::set<std::uint32_t>{11}), m_logic->GetCollector()->GetFound());
    EXPECT_EQ(TheGame::PlayableGameLogic::kFinished, m_logic->GetStatus());
    EXPECT_TRUE(m_logic->IsReturnToMenu());
    EXPECT_EQ("se", m_logic->GetCongratulationText());
    EXPECT_TRUE(m_harness.Profile().gameCompleted);
    EXPECT_EQ(270, Score());

    // Each bonus given once, kept by the profile past the visit.
    m_logic.reset();
    const std::set<std::string> given = m_harness.Profile().GetPlates().givenBonusIds;
    for (const char* id : {"shop_coins", "shop_bell", "shop_cup", "shop_book"})
        EXPECT_EQ(1u, given.count(id)) << id;
    EXPECT_EQ(1u, m_harness.Profile().GetPlates().givenPlateIds.count("shop_keeper"));
}

TEST_F(SampleShopTest, ThePieceByTheCounterFliesEarnsItsBonusOnceAndIsRecorded)
{
    Click(kPiece);
    Frames(2);
    EXPECT_EQ(50, Score());
    ASSERT_NE(nullptr, m_logic->GetPieceFly());
    // A second of flight and half a second of fading.
    Frames(100);
    EXPECT_EQ(nullptr, m_logic->GetPieceFly());
    EXPECT_EQ((std::set<std::uint32_t>{11}), m_logic->GetCollector()->GetFound());
    Click(kPiece);
    Frames(2);
    EXPECT_EQ(50, Score());
}

TEST_F(SampleShopTest, ThePieceTakenAsThePlateGoesLandsBeforeTheStoryEnds)
{
    for (const Spot& spot : kObjects)
        Click(spot);
    ASSERT_EQ("1", Var("_hidden_completed-shop"));
    // The plate shows for two and a half seconds; the piece, taken just
    // before it goes, is still in flight when the plate has gone.
    Frames(118);
    Click(kPiece);
    Frames(10);
    EXPECT_EQ("", Var("_bonus_plate_name"));
    EXPECT_NE(nullptr, m_logic->GetPieceFly());
    EXPECT_NE(TheGame::PlayableGameLogic::kFinished, m_logic->GetStatus());
    Frames(100);
    EXPECT_EQ((std::set<std::uint32_t>{11}), m_logic->GetCollector()->GetFound());
    EXPECT_EQ(TheGame::PlayableGameLogic::kFinished, m_logic->GetStatus());
    // Found by the player: the bonus of finding it counts.
    EXPECT_EQ(270 + 50, Score());
}

// A found object lands on its entry and fades out there, within the second
// its fly stays: the entry is left crossed out, with nothing over it.
TEST_F(SampleShopTest, AFoundObjectFadesOnItsEntryWhileItsFlyStays)
{
    Click(kObjects[4]);
    const auto& flies = m_logic->GetItemFlies();
    ASSERT_EQ(1u, flies.size());
    const TheGame::HoItemFly& fly = *flies.front();
    TheGame::GroupTitle* title = m_logic->GetUI()->GetItemsList()->FindTitle(fly.GetGroup());
    ASSERT_NE(nullptr, title);
    const GameTools::Sprite2D& cup =
        *m_logic->GetLocationScene()->GetLayer("shelf/cup")->GetSprite();
    for (int frame = 0; frame < 200 && !fly.HasLanded(); ++frame)
        Frames(1);
    ASSERT_TRUE(fly.HasLanded());
    EXPECT_LT(0.9f, cup.GetColor().a);

    // Landed: fading each frame, and gone before the fly ends.
    float last = cup.GetColor().a;
    int frames = 0;
    int goneAfter = -1;
    while (!flies.empty() && frames < 100)
    {
        Frames(1);
        ++frames;
        if (flies.empty())
            break;
        const float alpha = cup.GetColor().a;
        EXPECT_LE(alpha, last) << "frame " << frames;
        last = alpha;
        if (goneAfter < 0 && alpha < 0.01f)
            goneAfter = frames;
    }
    EXPECT_TRUE(flies.empty());
    // The fly stays its second after landing (20 ms frames); the fade ends
    // well inside it.
    EXPECT_LE(49, frames);
    EXPECT_LT(0, goneAfter);
    EXPECT_GE(40, goneAfter);
    EXPECT_EQ(0.0f, cup.GetControl()->GetEffectiveAlpha());
    EXPECT_TRUE(title->IsCrossed());
}

TEST_F(SampleShopTest, FiveQuickMissesPlayThePenaltyVideoWithARapidClickComment)
{
    for (int i = 0; i < 4; ++i)
        Click(kWall);
    EXPECT_FALSE(m_logic->GetUI()->IsPenaltyVideoPlaying());
    Click(kWall);
    // A miss counts in the frame after its click.
    Frames(1);
    EXPECT_TRUE(m_logic->GetUI()->IsPenaltyVideoPlaying());
    EXPECT_EQ("1", Var("_missclicked_on-shop"));
    const std::wstring comment = m_logic->GetUI()->GetCommentBox().GetLabel().GetText();
    EXPECT_TRUE(comment == L"Easy now, looking beats poking." ||
                comment == L"Slow down, or nothing will be found." ||
                comment == L"A steady eye sees more.")
        << comment;
    // The clip lasts a second.
    Frames(75);
    EXPECT_FALSE(m_logic->GetUI()->IsPenaltyVideoPlaying());
    EXPECT_EQ(0, Score());
}

TEST_F(SampleShopTest, TheLastFoundObjectIsGoneWhenTheStoryEndsOnItsLanding)
{
    // With the piece taken first the story ends as the plate goes, while
    // the book has landed but its fly has not yet ended; the shell updates
    // a finished logic no more.
    Click(kPiece);
    for (const Spot& spot : kObjects)
        Click(spot);
    int frames = 0;
    while (m_logic->GetStatus() != TheGame::PlayableGameLogic::kFinished && frames < 600)
    {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(TheGame::PlayableGameLogic::kFinished, m_logic->GetStatus());
    EXPECT_TRUE(m_logic->GetItemFlies().empty());
    const GameTools::Sprite2D& book =
        *m_logic->GetLocationScene()->GetLayer("shelf/book")->GetSprite();
    EXPECT_EQ(0.0f, book.GetControl()->GetEffectiveAlpha());
}

} // namespace
