#include "scenes/SceneMovementSubAnimation.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Vector2.h"
#include "engine/resources/AnimationControl.h"
#include "scenes/SceneAnimation.h"
#include "scenes/SceneAnimationContainer.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "scenes/SubAnimationTypeTable.h"
#include "tests/scenes/SubAnimationKindTest.h"
#include "tools/Sprite2D.h"

using namespace SceneTools;
using namespace TestSupport;
using ZephraEngine::Vector2;

namespace
{

// A "movement" element; points are written as the element texts.
XmlElement Movement(XmlAttributes attributes, const std::vector<std::string>& points)
{
    XmlElement movement{"movement", std::move(attributes), {}, {}};
    if (!points.empty())
    {
        XmlElement& list = movement.Add("points");
        for (const std::string& point : points)
            list.Add("point").text = point;
    }
    return movement;
}

class SceneMovementSubAnimationTest : public SubAnimationKindTest
{
protected:
    // One layer "mover" and one animation "walk" of the given movement.
    void Load(XmlElement movement)
    {
        SubAnimationKindTest::Load(SceneXml()
                                       .Layer("mover", {{"position", "-5 -5"}, {"size", "4 4"}})
                                       .AnimationElements("walk", {std::move(movement)}));
    }

    SceneAnimation& Animation() { return SubAnimationKindTest::Animation("mover"); }
    SceneMovementSubAnimation& Kind()
    {
        return Slot<SceneMovementSubAnimation>("mover", SUB_ANIMATION_MOVEMENT);
    }
    Vector2 Position() { return Sprite("mover").GetPosition(); }

    // As an event would play it: start time and start offset.
    void Play(float startTime, float startOffset)
    {
        Animation().Change(*m_player->GetAnimations().FindAnimation("walk"), 0.0f, startTime,
                           startOffset);
    }
};

TEST_F(SceneMovementSubAnimationTest, LoopingPathCrossesAtItsSpeedAndStartsAgain)
{
    Load(Movement({{"speed", "30"}, {"loop", "1"}}, {"55 619", "673 619"}));
    Play(0.0f, 0.0f);
    // 618 units at 30 per second: 20.6 s a crossing.
    for (int i = 0; i < 100; ++i)
        Frame(100);
    EXPECT_NEAR(355.0f, Position().x, 0.05f);
    EXPECT_FLOAT_EQ(619.0f, Position().y);
    for (int i = 0; i < 105; ++i)
        Frame(100);
    EXPECT_NEAR(670.0f, Position().x, 0.05f);
    Frame(100);
    Frame(100);
    // Back at the start: no segment leads from the last point to the first.
    EXPECT_NEAR(58.0f, Position().x, 0.05f);
    EXPECT_TRUE(Animation().IsPlayingSubAnimation(SUB_ANIMATION_MOVEMENT));
    EXPECT_FALSE(Animation().IsSubAnimationComplete(SUB_ANIMATION_MOVEMENT));
}

TEST_F(SceneMovementSubAnimationTest, StartOffsetBeginsAlongThePath)
{
    // Segments of 40 and 30 units; 2 s at 30 per second is 60 units along,
    // 20 units into the second segment.
    Load(Movement({{"speed", "30"}}, {"0 0", "40 0", "40 30"}));
    Play(0.0f, 2.0f);
    EXPECT_EQ(1u, Kind().GetSegmentFrom());
    EXPECT_EQ(2u, Kind().GetSegmentTo());
    ASSERT_NE(nullptr, Kind().GetControl());
    EXPECT_NEAR(1.0f + 20.0f / 30.0f, Kind().GetControl()->time, 1e-5f);
    Frame(100);
    EXPECT_NEAR(40.0f, Position().x, 1e-4f);
    EXPECT_NEAR(23.0f, Position().y, 1e-3f);

    // The start time counts as the offset does.
    Play(1.0f, 1.0f);
    EXPECT_NEAR(1.0f + 20.0f / 30.0f, Kind().GetControl()->time, 1e-5f);
}

TEST_F(SceneMovementSubAnimationTest, NegativeOffsetStartsAtRandomPlaces)
{
    Load(Movement({{"speed", "30"}}, {"0 0", "40 0", "40 30"}));
    std::set<float> starts;
    for (std::uint32_t seed = 1; seed <= 4; ++seed)
    {
        ZephraEngine::SetRandomSeed(seed);
        Play(0.0f, -1.0f);
        const float time = Kind().GetControl()->time;
        EXPECT_GE(time, 0.0f);
        EXPECT_LE(time, 2.0f);
        starts.insert(time);
    }
    EXPECT_EQ(4u, starts.size());
}

TEST_F(SceneMovementSubAnimationTest, WithoutLoopStopsOnTheLastPointAndCompletesOnce)
{
    Load(Movement({{"speed", "100"}, {"loop", "0"}}, {"0 0", "10 0", "10 10"}));
    Play(0.0f, 0.0f);
    for (int i = 0; i < 10; ++i)
        Frame(20);
    EXPECT_FLOAT_EQ(10.0f, Position().x);
    EXPECT_FLOAT_EQ(10.0f, Position().y);
    EXPECT_FALSE(Animation().IsPlayingSubAnimation(SUB_ANIMATION_MOVEMENT));
    // Stopped in the first update that reached the end; complete in the
    // frame after, for that frame only.
    std::vector<bool> complete;
    for (int i = 0; i < 3; ++i)
    {
        complete.push_back(Animation().IsSubAnimationComplete(SUB_ANIMATION_MOVEMENT));
        Frame(20);
    }
    EXPECT_EQ(1, std::count(complete.begin(), complete.end(), true));
    EXPECT_FALSE(Animation().IsSubAnimationComplete(SUB_ANIMATION_MOVEMENT));
}

TEST_F(SceneMovementSubAnimationTest, PointListsFewAndRepeated)
{
    struct Case
    {
        std::vector<std::string> points;
        std::size_t kept;
        bool control;
    };
    const std::vector<Case> cases = {
        // Within 0.0001 in both axes counts as the same point.
        {{"10 10", "10 10", "10.00005 10", "20 10", "20 10"}, 2, true},
        {{"1 2", "1.0002 2"}, 2, true},
        {{"7 8", "7 8"}, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.points.size());
        Load(Movement({{"speed", "10"}}, c.points));
        Play(0.0f, 0.0f);
        EXPECT_EQ(c.kept, Kind().GetPoints().size());
        EXPECT_EQ(c.control, Kind().GetControl() != nullptr);
    }

    // One point pins the layer and stops.
    Frame(20);
    EXPECT_FLOAT_EQ(7.0f, Position().x);
    EXPECT_FLOAT_EQ(8.0f, Position().y);
    EXPECT_FALSE(Animation().IsPlayingSubAnimation(SUB_ANIMATION_MOVEMENT));
    Frame(20);
    EXPECT_TRUE(Animation().IsSubAnimationComplete(SUB_ANIMATION_MOVEMENT));

    // No points: it neither moves nor stops.
    Load(Movement({{"speed", "10"}}, {}));
    Play(0.0f, 0.0f);
    for (int i = 0; i < 3; ++i)
        Frame(20);
    EXPECT_TRUE(Animation().IsPlayingSubAnimation(SUB_ANIMATION_MOVEMENT));
    EXPECT_FLOAT_EQ(-5.0f, Position().x);
}

TEST_F(SceneMovementSubAnimationTest, SettingsMergeOverEarlierChanges)
{
    ZephraEngine::SetRandomSeed(7);
    SubAnimationKindTest::Load(
        SceneXml()
            .Layer("mover")
            .AnimationElements("walk", {Movement({{"speed", "%pace%"}}, {"%from%", "100 0"})})
            .AnimationElements("again", {Movement({{"loop", "0"}}, {})}));
    m_player->GetVariables().SetVar("pace", " 10 20 ");
    m_player->GetVariables().SetVar("from", "0 50");
    std::set<float> speeds;
    for (int i = 0; i < 3; ++i)
    {
        m_player->PlayAnimationOnLayer("walk", "mover");
        const float speed = Kind().GetSpeed();
        EXPECT_GE(speed, 10.0f);
        EXPECT_LE(speed, 20.0f);
        speeds.insert(speed);
    }
    EXPECT_EQ(3u, speeds.size());
    EXPECT_FLOAT_EQ(0.0f, Kind().GetPoints().front().x);
    EXPECT_FLOAT_EQ(50.0f, Kind().GetPoints().front().y);

    // Neither speed nor points named: both kept, the loop changed, and the
    // control rebuilt with it.
    const float speed = Kind().GetSpeed();
    m_player->PlayAnimationOnLayer("again", "mover");
    EXPECT_EQ(speed, Kind().GetSpeed());
    EXPECT_EQ(2u, Kind().GetPoints().size());
    EXPECT_FALSE(Kind().IsLooping());
    ASSERT_NE(nullptr, Kind().GetControl());
    EXPECT_FALSE(Kind().GetControl()->loop);
}

TEST_F(SceneMovementSubAnimationTest, PauseHoldsThePlace)
{
    Load(Movement({{"speed", "50"}}, {"0 0", "100 0"}));
    Play(0.0f, 0.0f);
    Frame(100);
    EXPECT_NEAR(5.0f, Position().x, 1e-3f);
    Animation().SetPaused(true);
    Frame(100);
    EXPECT_NEAR(5.0f, Position().x, 1e-3f);
    Animation().SetPaused(false);
    Frame(100);
    EXPECT_NEAR(10.0f, Position().x, 1e-3f);
}

// A suite of its own under a CTest time limit: the start walk must not grow
// with the start time.
using SceneMovementStartWalk = SceneMovementSubAnimationTest;

TEST_F(SceneMovementStartWalk, HugeStartTimesPlaceAtOnce)
{
    // 10^9 units along segments of 0.001 units.
    Load(Movement({{"speed", "1000"}, {"loop", "1"}}, {"0 0", "0.001 0", "0.001 0.001"}));
    Play(1e6f, 0.0f);
    const ZephraEngine::AnimationControl* control = Kind().GetControl();
    ASSERT_NE(nullptr, control);
    EXPECT_GE(control->time, 0.0f);
    EXPECT_LT(control->time, 2.0f);
    EXPECT_LT(Kind().GetSegmentTo(), 3u);
    EXPECT_EQ(Kind().GetSegmentFrom() + 1, Kind().GetSegmentTo());
    Frame(20);
    EXPECT_TRUE(Animation().IsPlayingSubAnimation(SUB_ANIMATION_MOVEMENT));

    // Without loop a start past the end waits on the last point.
    Load(Movement({{"speed", "1000"}, {"loop", "0"}}, {"0 0", "0.001 0", "0.001 0.001"}));
    Play(1e6f, 0.0f);
    EXPECT_EQ(1u, Kind().GetSegmentFrom());
    EXPECT_EQ(2u, Kind().GetSegmentTo());
    EXPECT_FLOAT_EQ(2.0f, Kind().GetControl()->time);
    Frame(20);
    EXPECT_FLOAT_EQ(0.001f, Position().x);
    EXPECT_FLOAT_EQ(0.001f, Position().y);
    EXPECT_FALSE(Animation().IsPlayingSubAnimation(SUB_ANIMATION_MOVEMENT));

    // Just short of the end still lies inside the last segment.
    Play(1.9e-6f, 0.0f);
    EXPECT_EQ(2u, Kind().GetSegmentTo());
    EXPECT_NEAR(1.9f, Kind().GetControl()->time, 1e-3f);
}

} // namespace
