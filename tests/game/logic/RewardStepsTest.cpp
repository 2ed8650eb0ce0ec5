// Achievements, score pop-ups and score plates as the scripts report them
// through the play-command variables of a visit.

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MessageManager.h"
#include "engine/gui/GUIWindow.h"
#include "game/logic/BonusPlateQueue.h"
#include "game/logic/GameLogic.h"
#include "game/logic/PopupItemsManager.h"
#include "game/logic/ScoreManager.h"
#include "game/logic/UI.h"
#include "game/shell/Profile.h"
#include "quests/Achievement.h"
#include "quests/AchievementManager.h"
#include "quests/GameplayProgress.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/logic/DialogStepFiles.h"
#include "tests/support/logic/GameLogicHarness.h"
#include "tools/Sprite2D.h"

using TheGame::GameLogic;

namespace
{

class RewardStepsTest : public ::testing::Test
{
protected:
    // The dialog step locations and score file must exist before Start, and Drive registers the
    // per-frame update before Visit makes the logic.
    void SetUp() override
    {
        TestSupport::InstallDialogStepLocations(m_harness);
        m_harness.Write("data/score_system/score.xml", TestSupport::RewardScoreXml());
        m_harness.Start();
        Drive();
        Visit();
    }

    void Drive()
    {
        m_harness.RunEachFrame(
            [this]
            {
                // The per-frame callback stays registered after m_logic is reset, so frames run
                // with no logic must be skipped.
                if (m_logic != nullptr)
                    m_logic->Update();
            });
    }

    void Visit()
    {
        m_logic = m_harness.Make("pier");
        // The load must report more than zero. Because ASSERT is used inside a helper, a failure
        // only returns from Visit, and the test goes on with the failure recorded.
        ASSERT_LT(0, m_harness.LoadFully(*m_logic));
    }
    void Frames(int count = 1) { m_harness.RunFrames(count); }
    SceneTools::SceneVariableManager& Vars()
    {
        return m_harness.Profile().GetCurrentGameplay().GetVariables();
    }
    std::string Var(const std::string& name) { return Vars().GetVar(name); }
    VovizUrozez::AchievementManager& Achievements() const
    {
        return m_harness.Profile().GetAchievements();
    }
    const VovizUrozez::Achievement& Achievement(const std::string& name) const
    {
        // The name must exist among the profile's achievements, because the found pointer is
        // dereferenced unchecked.
        return *Achievements().FindAchievement(name);
    }
    // Where each pop-up layer in use stands.
    std::vector<ZephraEngine::Vector2> PopupPlaces() const
    {
        std::vector<ZephraEngine::Vector2> places;
        // Places come in the manager's item order, and unused items are skipped. Each place is the
        // position of the parent of the sprite's control, not of the sprite itself.
        for (const TheGame::PopupItemsManager::Item& item :
             m_logic->GetUI()->GetPopupItems().GetItems())
            if (item.inUse)
                places.push_back(item.layer->GetSprite()->GetControl()->GetParent()->GetPosition());
        return places;
    }

    TestSupport::GameLogicHarness m_harness;
    std::unique_ptr<GameLogic> m_logic;
};

TEST_F(RewardStepsTest, ReportedAchievementsCountTheirKeysOnce)
{
    struct Report
    {
        const char* number;
        const char* key;
    };
    // Twice the same key of a counted one, and twice an empty key of one
    // received at once.
    for (const Report& report : {Report{"05", "cave"}, Report{"05", "cave"}, Report{"05", "lake"},
                                 Report{"01", ""}, Report{"01", ""}, Report{"12", "x"}})
    {
        Vars().SetVar(std::string("_achievment_") + report.number, "1");
        Vars().SetVar(std::string("_achievment_") + report.number + "_id", report.key);
        Frames();
        // One frame clears the report flag but leaves the id variable as written.
        EXPECT_EQ("", Var(std::string("_achievment_") + report.number)) << report.number;
        EXPECT_EQ(report.key, Var(std::string("_achievment_") + report.number + "_id"));
    }
    EXPECT_EQ(2, Achievement("achievment_05").GetCurrent());
    EXPECT_EQ((std::vector<std::string>{"cave", "lake"}), Achievement("achievment_05").GetKeys());
    EXPECT_TRUE(Achievement("achievment_01").IsReceived());
    EXPECT_EQ((std::vector<std::string>{""}), Achievement("achievment_01").GetKeys());
    EXPECT_EQ(1, Achievement("achievment_12").GetCurrent());
    EXPECT_EQ(Achievements().GetStatesString(), Var("_new_achievements_state"));
    // Besides matching the manager's states string, the variable must contain the text 2/29 after
    // these reports.
    EXPECT_NE(std::string::npos, Var("_new_achievements_state").find("2/29"));
    // The states follow a change made outside the frame, and win over a
    // script's own value, from the next frame on.
    Achievements().FindAchievement("achievment_07")->Receive("elsewhere");
    Vars().SetVar("_new_achievements_state", "scribbled");
    Frames();
    EXPECT_EQ(Achievements().GetStatesString(), Var("_new_achievements_state"));

    // Morphing objects count under number 04.
    Vars().SetVar("_achievment_04_id", "vase");
    Vars().SetVar("_morphing_object_collected", "1");
    Frames();
    EXPECT_EQ("", Var("_morphing_object_collected"));
    EXPECT_EQ((std::vector<std::string>{"vase"}), Achievement("achievment_04").GetKeys());

    // An over-long key of a receive-at-once achievement is refused.
    Vars().SetVar("_achievment_03", "1");
    // A 255-character key is too long, so 03 stays unreceived even though it is received at once.
    Vars().SetVar("_achievment_03_id", std::string(255, 'k'));
    Frames();
    EXPECT_FALSE(Achievement("achievment_03").IsReceived());
}

TEST_F(RewardStepsTest, TheLastOfTheOthersReceivesAchievementTenInTheSameFrame)
{
    // Every achievement except 10 and 11 is pushed with fresh keys 0, 1, 2… until it is received;
    // distinct keys make each step count.
    for (const auto& achievement : Achievements().GetAchievements())
    {
        const std::string& name = achievement->GetName();
        if (name == "achievment_10" || name == "achievment_11")
            continue;
        for (std::int32_t i = 0; !achievement->IsReceived(); ++i)
            Achievements().SetProgress(name, std::to_string(i));
    }
    Frames();
    // With 11 still open, 10 is not received and its flag is not set.
    EXPECT_FALSE(Achievement("achievment_10").IsReceived());
    EXPECT_EQ("", Var("_all_achievements_received"));

    Vars().SetVar("_achievment_11", "1");
    Frames();
    // Reported late in the frame: the check at the start of the next sees it.
    Frames();
    EXPECT_TRUE(Achievement("achievment_10").IsReceived());
    EXPECT_EQ("1", Var("_all_achievements_received"));
    // The flag is written back on the next frame after a script clears it, as long as 10 is
    // received.
    Vars().SetVar("_all_achievements_received", "");
    Frames();
    EXPECT_EQ("1", Var("_all_achievements_received"));
}

TEST_F(RewardStepsTest, BonusesPopUpOncePerIdWhereTheyAreAsked)
{
    ZephraEngine::MessageManager::instance->ClearFrameMessages();
    struct Bonus
    {
        int k;
        const char* name;
        const char* id;
        const char* layer;
        const char* position;
    };
    // Of the five requests, 1 repeats id a and 4 gets a 255-character id; neither is given.
    const Bonus bonuses[] = {
        {0, "coin", "a", "", "100 50"},
        // The same id again in the frame: not given.
        {1, "coin", "a", "", ""},
        {2, "gem", "b", "bench", ""},
        // Both set: the position wins.
        {3, "coin", "c", "bench", "10 20"},
        {4, "coin", "", "", ""},
    };
    const std::string longId(255, 'i');
    for (const Bonus& bonus : bonuses)
    {
        const std::string k = std::to_string(bonus.k);
        Vars().SetVar("_add_bonus_" + k, bonus.name);
        Vars().SetVar("_add_bonus_" + k + "_id", bonus.k == 4 ? longId : bonus.id);
        Vars().SetVar("_add_bonus_layer_" + k, bonus.layer);
        Vars().SetVar("_add_bonus_pos_" + k, bonus.position);
    }
    // Starting from 5, coins a and c add 10 each, giving 25; the gem adds nothing.
    m_harness.Profile().score = 5;
    Frames();
    for (int k = 0; k < 5; ++k)
    {
        const std::string n = std::to_string(k);
        EXPECT_EQ("", Var("_add_bonus_" + n)) << k;
        EXPECT_EQ("", Var("_add_bonus_layer_" + n)) << k;
        EXPECT_EQ("", Var("_add_bonus_pos_" + n)) << k;
    }
    // Two coins; the gem shows its points without adding them.
    EXPECT_EQ(25, m_harness.Profile().score);
    EXPECT_EQ("25", Var("TOTAL_SCORE"));
    // The gem's id b is recorded as given even though it adds no points.
    EXPECT_EQ((std::set<std::string>{"a", "b", "c"}), m_logic->GetScore()->GetGivenBonusIds());
    // Below the middle of the bench, and the two positions as written.
    const std::vector<ZephraEngine::Vector2> places = PopupPlaces();
    ASSERT_EQ(3u, places.size());
    EXPECT_EQ(100.0f, places[0].x);
    EXPECT_EQ(50.0f, places[0].y);
    EXPECT_EQ(350.0f, places[1].x);
    EXPECT_EQ(240.0f, places[1].y);
    EXPECT_EQ(10.0f, places[2].x);
    EXPECT_EQ(20.0f, places[2].y);

    // Given once, also on the next visit.
    m_logic.reset();
    m_harness.Restart();
    Drive();
    Visit();
    EXPECT_EQ(25, m_harness.Profile().score);
    Vars().SetVar("_add_bonus_0", "coin");
    Vars().SetVar("_add_bonus_0_id", "a");
    Frames();
    // Id a is still known after the new visit, so no points are added, yet the request variable is
    // cleared.
    EXPECT_EQ(25, m_harness.Profile().score);
    EXPECT_EQ("", Var("_add_bonus_0"));
}

TEST_F(RewardStepsTest, TheTotalSaturatesAtTheLargestSignedValue)
{
    // max - 4 plus a 10-point coin would overflow; the total stops at the largest int32 and the
    // variable shows the same number.
    m_harness.Profile().score = std::numeric_limits<std::int32_t>::max() - 4;
    Vars().SetVar("_add_bonus_0", "coin");
    Vars().SetVar("_add_bonus_0_id", "rich");
    Frames();
    EXPECT_EQ(std::numeric_limits<std::int32_t>::max(), m_harness.Profile().score);
    EXPECT_EQ("2147483647", Var("TOTAL_SCORE"));
}

TEST_F(RewardStepsTest, PlatesAreHandedOutOneAtATime)
{
    Vars().SetVar("_add_plate_bonus_0", "medal");
    Vars().SetVar("_add_plate_bonus_0_id", "m1");
    Vars().SetVar("_add_plate_bonus_1", "ribbon");
    Vars().SetVar("_add_plate_bonus_1_id", "r1");
    // Known already: not queued again.
    Vars().SetVar("_add_plate_bonus_2", "medal");
    Vars().SetVar("_add_plate_bonus_2_id", "m1");
    // An id the profile could not save.
    Vars().SetVar("_add_plate_bonus_3", "medal");
    Vars().SetVar("_add_plate_bonus_3_id", std::string(255, 'p'));
    Frames();
    EXPECT_EQ("medal", Var("_bonus_plate_name"));
    EXPECT_EQ("medal_icon", Var("_bonus_plate_icon"));
    EXPECT_EQ("100", Var("_bonus_plate_score"));
    // The medal's 100 points are added when its plate is handed out; the ribbon's 5 wait until its
    // turn, which gives 105 later.
    EXPECT_EQ(100, m_harness.Profile().score);
    EXPECT_EQ("100", Var("TOTAL_SCORE"));
    EXPECT_EQ((std::set<std::string>{"m1", "r1"}), m_logic->GetPlates()->GetGivenPlateIds());
    // All four request variables are cleared in one frame, including the repeated and refused
    // ones.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ("", Var("_add_plate_bonus_" + std::to_string(k))) << k;

    // The next only once the interface script has emptied the name.
    Frames(3);
    EXPECT_EQ("medal", Var("_bonus_plate_name"));
    Vars().SetVar("_bonus_plate_name", "");
    Frames();
    EXPECT_EQ("ribbon", Var("_bonus_plate_name"));
    EXPECT_EQ("", Var("_bonus_plate_icon"));
    EXPECT_EQ("5", Var("_bonus_plate_score"));
    EXPECT_EQ(105, m_harness.Profile().score);
    // After the ribbon is shown, nothing is left queued.
    EXPECT_TRUE(m_logic->GetPlates()->GetPlates().empty());
}

TEST_F(RewardStepsTest, AScriptChangesAnEntryBeforeItIsGiven)
{
    // The change and the coin request are both set before the same frame.
    Vars().SetVar("_change_score_name", "coin");
    Vars().SetVar("_change_score_points", "40");
    Vars().SetVar("_add_bonus_0", "coin");
    Vars().SetVar("_add_bonus_0_id", "changed");
    Frames();
    EXPECT_EQ("", Var("_change_score_name"));
    EXPECT_EQ("", Var("_change_score_points"));
    // The entry now holds 40 points, but the score shows only the coin's earlier 10.
    EXPECT_EQ(40u, m_logic->GetScore()->GetEntry("coin").points);
    // The score step comes first in the frame: the old points were given.
    EXPECT_EQ(10, m_harness.Profile().score);
}

} // namespace
