// The score, the plates, the found puzzle pieces and the full-screen video
// of a visit: made with the location, driven by its frame, and carried over
// leaving and coming back through the profile and the ".fvs" file.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/logic/BonusPlateQueue.h"
#include "game/logic/CollectionPieceFly.h"
#include "game/logic/ExtrasPuzzleCollector.h"
#include "game/logic/GameLogic.h"
#include "game/logic/ScoreManager.h"
#include "game/logic/VideoManager.h"
#include "game/shell/Profile.h"
#include "quests/Achievement.h"
#include "quests/AchievementManager.h"
#include "quests/GameplayProgress.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/logic/GameLogicHarness.h"
#include "tests/support/video/TheoraVideoWriter.h"
#include "tools/Sprite2D.h"
#include "tools/VideoFile.h"
#include "tools/VideoPlayer.h"

using TheGame::GameLogic;

namespace
{

// The clip as the game names it, with backslashes; SetUp writes the same file under
// data/video/story.ogv.
constexpr const char* kClip = "data\\video\\story.ogv";

class ScoreVisitTest : public ::testing::Test
{
protected:
    // Every file goes in before Start: one stage, court, whose scene has a full-screen back layer
    // and a 40 by 30 piece layer, and a generated 40-frame Theora clip.
    void SetUp() override
    {
        m_harness.AddStages(
            {R"(<stage place="court" scene_folder="court" scene_file="court.xml"/>)"});
        m_harness.Write("data/scenes/court/court.xml",
                        "<scene><layers>"
                        "<back position=\"0 0\" size=\"1024 768\" shader=\"location/back\"/>"
                        "<piece position=\"600 500\" size=\"40 30\" shader=\"location/lid\"/>"
                        "</layers><maps/><scripts/></scene>");
        TestSupport::VideoSpec spec;
        spec.frames = 40;
        const TestSupport::GeneratedVideo video = TestSupport::MakeTheoraVideo(spec);
        m_harness.Write("data/video/story.ogv", std::string(video.file.begin(), video.file.end()));
        m_harness.Start();
    }

    // Makes the court visit and loads it to the end; the loader's count must be above zero.
    std::unique_ptr<GameLogic> Visit()
    {
        std::unique_ptr<GameLogic> logic = m_harness.Make("court");
        EXPECT_LT(0, m_harness.LoadFully(*logic));
        return logic;
    }
    SceneTools::SceneVariableManager& Vars()
    {
        return m_harness.Profile().GetCurrentGameplay().GetVariables();
    }

    TestSupport::GameLogicHarness m_harness;
};

} // namespace

TEST_F(ScoreVisitTest, TheVisitMakesItsPartsAndTheScoreCatalogue)
{
    // Make alone already builds the score, plates, collector and video manager; a piece fly exists
    // only during a flight and a video player only once a clip starts.
    std::unique_ptr<GameLogic> logic = m_harness.Make("court");
    ASSERT_NE(nullptr, logic->GetScore());
    ASSERT_NE(nullptr, logic->GetPlates());
    ASSERT_NE(nullptr, logic->GetCollector());
    ASSERT_NE(nullptr, logic->GetVideo());
    EXPECT_EQ(nullptr, logic->GetPieceFly());
    EXPECT_EQ(nullptr, logic->GetVideo()->GetPlayer());
    // The sample's catalogue.
    EXPECT_EQ(50u, logic->GetScore()->GetEntry("found_piece").points);
    EXPECT_EQ("plate_icon", logic->GetScore()->GetEntry("harbour_explorer").iconName);
}

TEST_F(ScoreVisitTest, AFoundPieceFliesToTheCornerAndCounts)
{
    std::unique_ptr<GameLogic> logic = Visit();
    // The per-frame hook updates the visit; the null check lets the test reset logic at its end
    // while the hook stays registered.
    m_harness.RunEachFrame(
        [&logic]
        {
            if (logic != nullptr)
                logic->Update();
        });
    // Both variables ask for a flight; the next update takes the layer name, emptying it, and
    // starts the fly with that layer.
    Vars().SetVar("_collect_collection_piece_layer_name", "piece");
    Vars().SetVar("_collect_collection_piece_index", "12");
    m_harness.RunFrames(1);
    ASSERT_NE(nullptr, logic->GetPieceFly());
    EXPECT_EQ("", Vars().GetVar("_collect_collection_piece_layer_name"));
    SceneTools::SceneLayer* piece = logic->GetLocationScene()->GetLayer("piece");
    EXPECT_EQ(logic->GetPieceFly()->GetPiece(), piece);
    // A second of flight and half a second of fading.
    m_harness.RunFrames(80, 20);
    EXPECT_EQ(nullptr, logic->GetPieceFly());
    EXPECT_EQ("12", Vars().GetVar("_collection_new_piece_found"));
    EXPECT_EQ("", Vars().GetVar("_collect_collection_piece_index"));
    EXPECT_EQ(46.0f, piece->GetSprite()->GetPosition().x);
    EXPECT_EQ(69.0f, piece->GetSprite()->GetPosition().y);

    // The script reports the piece; the collector counts it in the frame.
    Vars().SetVar("_extras_puzzle_piece_collected", "12");
    m_harness.RunFrames(1);
    EXPECT_EQ("", Vars().GetVar("_extras_puzzle_piece_collected"));
    // The achievements step takes the report later in the same frame.
    EXPECT_EQ("", Vars().GetVar("_achievment_07"));
    // The achievement's own variable stays empty, while its id variable and its key list hold the
    // reported 12.
    EXPECT_EQ("12", Vars().GetVar("_achievment_07_id"));
    const VovizUrozez::Achievement& found =
        *m_harness.Profile().GetAchievements().FindAchievement("achievment_07");
    EXPECT_EQ((std::vector<std::string>{"12"}), found.GetKeys());
    // The collector stores one less than the reported number: 12 gives 11, as 5 and 40 give 4 and
    // 39 after coming back.
    EXPECT_EQ((std::set<std::uint32_t>{11}), logic->GetCollector()->GetFound());
    // Reset inside the test; from here the hook's null check skips the update.
    logic.reset();
}

TEST_F(ScoreVisitTest, AVisitLeftMidVideoComesBackAlike)
{
    {
        // Inside a block so this visit is destroyed, and saved, before Restart.
        std::unique_ptr<GameLogic> logic = Visit();
        TheGame::VideoManager& video = *logic->GetVideo();
        // The last two values come back as GetY 100 and GetHeight 400 after the return.
        video.Start(kClip, "", {true, true, 100.0f, 400.0f});
        // The state variable is set by hand; the restored visit reads it to bring the player back.
        Vars().SetVar(TheGame::VideoManager::kStateVariable, "playing");
        // Ten frames of 100 each, updating the video after each, play about one second, which the
        // restored player's time is checked against with 0.35 of tolerance.
        for (int frame = 0; frame < 10; ++frame)
        {
            m_harness.RunFrames(1, 100);
            video.Update();
        }
        // Pushed with name, icon, points, addScore and id; the ids come back as the given plate
        // ids.
        logic->GetPlates()->Push("first", "icon_1", 100, true, "plate_1");
        logic->GetPlates()->Push("second", "icon_2", 200, false, "plate_2");
        logic->GetScore()->GetGivenBonusIds().insert("bonus_1");
        // Each piece is reported through the variable and counted by calling the collector
        // directly, without running a frame.
        for (const char* piece : {"5", "40"})
        {
            Vars().SetVar("_extras_puzzle_piece_collected", piece);
            logic->GetCollector()->Update();
        }
    }
    m_harness.Restart();
    std::unique_ptr<GameLogic> logic = Visit();

    const TheGame::VideoManager& video = *logic->GetVideo();
    ASSERT_NE(nullptr, video.GetPlayer());
    EXPECT_EQ("playing", Vars().GetVar(TheGame::VideoManager::kStateVariable));
    EXPECT_EQ(kClip, video.GetVideoFile());
    EXPECT_EQ(400.0f, video.GetHeight());
    EXPECT_EQ(100.0f, video.GetY());
    EXPECT_EQ(1.0f, video.GetAlpha());
    EXPECT_FALSE(video.GetPlayer()->GetLoop());
    EXPECT_EQ(GameTools::VideoPlayer::STATE_PLAYING, video.GetPlayer()->GetState());
    EXPECT_NEAR(1.0, video.GetPlayer()->GetColourVideo()->GetCurrentTime(), 0.35);
    // The restored player's window hangs under the visit's layer window 2.
    EXPECT_EQ(logic->GetLayerWindow(2), video.GetPlayer()->GetWindow()->GetParent());

    const TheGame::BonusPlateQueue& plates = *logic->GetPlates();
    ASSERT_EQ(2u, plates.GetPlates().size());
    EXPECT_EQ("first", plates.GetPlates()[0]->name);
    EXPECT_EQ("icon_2", plates.GetPlates()[1]->iconName);
    EXPECT_EQ(200u, plates.GetPlates()[1]->points);
    EXPECT_FALSE(plates.GetPlates()[1]->addScore);
    EXPECT_EQ((std::set<std::string>{"plate_1", "plate_2"}), plates.GetGivenPlateIds());
    EXPECT_EQ((std::set<std::string>{"bonus_1"}), logic->GetScore()->GetGivenBonusIds());
    EXPECT_EQ((std::set<std::uint32_t>{4, 39}), logic->GetCollector()->GetFound());
}

// Make followed by Load, not LoadFully: what the half-loaded visit changes is not saved when it is
// destroyed, so only the first visit's plate comes back and no video starts.
TEST_F(ScoreVisitTest, AnUnfinishedLoadSavesNoneOfIt)
{
    {
        std::unique_ptr<GameLogic> logic = Visit();
        // Saved when this fully loaded visit ends.
        logic->GetPlates()->Push("kept", "icon", 1, true, "kept");
    }
    {
        std::unique_ptr<GameLogic> logic = m_harness.Make("court");
        logic->Load();
        logic->GetPlates()->Push("lost", "icon", 1, true, "lost");
        logic->GetVideo()->Start(kClip, "", {});
        Vars().SetVar(TheGame::VideoManager::kStateVariable, "playing");
    }
    std::unique_ptr<GameLogic> logic = Visit();
    EXPECT_EQ((std::set<std::string>{"kept"}), logic->GetPlates()->GetGivenPlateIds());
    EXPECT_EQ(nullptr, logic->GetVideo()->GetPlayer());
}
