/*
 * Tests the fade sub-animation on a single layer "pic". Each test loads a small scene through
 * SceneXml and starts the fade, either directly on the layer or through the "go" event. It then
 * steps frames and compares the sprite's alpha and the slot's playing and complete flags with
 * expected values. In these tests each default Frame() moves time by kStep, so an expected alpha
 * is first + (last − first) · d / time, where d is the elapsed time. Scene variables, pausing and
 * a very late start are covered too.
 */
#include "scenes/SceneFadeSubAnimation.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MathUtils.h"
#include "scenes/SceneVariableManager.h"
#include "scenes/SubAnimationTypeTable.h"
#include "tests/scenes/SubAnimationKindTest.h"

using namespace SceneTools;
using namespace TestSupport;

namespace
{

// Seconds that one default Frame() moves the fade. Every expected alpha in this file is worked out
// from it, for example four frames to reach d = 1.
constexpr float kStep = 0.25f;

class SceneFadeSubAnimationTest : public SubAnimationKindTest
{
protected:
    // A plain layer "pic" subscribed to "go" with the given start offsets,
    // and one animation "fade" of these attributes.
    void LoadFade(const XmlAttributes& fade, const std::string& startTime = {})
    {
        // The map "m" subscribes event "go" to animation "fade", with startTime as its offset; an
        // empty string gives no offset.
        Load(SceneXml()
                 .Layer("pic", {{"maps", "m"}})
                 .Animation("fade", {{"fade", fade}})
                 .Map("m", {{"go", "fade", startTime}}));
    }

    float Alpha() { return Sprite("pic").GetColor().a; }
    bool Playing() { return SubAnimationKindTest::Playing("pic", SUB_ANIMATION_FADE); }
    bool Complete() { return SubAnimationKindTest::Complete("pic", SUB_ANIMATION_FADE); }
};

TEST_F(SceneFadeSubAnimationTest, FadesOverItsTimeAndCompletesForOneFrame)
{
    // Alpha goes from 0.2 to 0.6 over one second, so each 0.25 step adds 0.1, and frame 1 gives
    // 0.3.
    LoadFade({{"time", "1"}, {"alpha", "0.2 0.6"}});
    m_player->PlayAnimationOnLayer("fade", "pic");
    // Frames 1 to 4 reach d = 1; frame 5 finds d past the time and stops,
    // frame 6 reports the stop, frame 7 no longer.
    const std::vector<float> alphas = {0.3f, 0.4f, 0.5f, 0.6f, 0.6f, 0.6f, 0.6f};
    const std::vector<bool> playing = {true, true, true, true, false, false, false};
    // Complete is true for exactly one frame: the frame after Playing turns false.
    const std::vector<bool> complete = {false, false, false, false, false, true, false};
    for (std::size_t frame = 0; frame < alphas.size(); ++frame)
    {
        SCOPED_TRACE(frame + 1);
        Frame();
        // A tolerance is used because repeated 0.1 steps in float do not land exactly on the
        // expected values.
        EXPECT_NEAR(alphas[frame], Alpha(), 1e-6f);
        EXPECT_EQ(playing[frame], Playing());
        EXPECT_EQ(complete[frame], Complete());
    }
}

TEST_F(SceneFadeSubAnimationTest, TimeZeroSetsTheFinalAlphaAtOnce)
{
    LoadFade({{"alpha", "0.7 0.25"}});
    m_player->PlayAnimationOnLayer("fade", "pic");
    // Playing is already true at the play call, before any frame has run.
    EXPECT_TRUE(Playing());
    Frame();
    EXPECT_FLOAT_EQ(0.25f, Alpha());
    EXPECT_FALSE(Playing());
    EXPECT_FALSE(Complete());
    Frame();
    EXPECT_TRUE(Complete());
    Frame();
    EXPECT_FALSE(Complete());
}

TEST_F(SceneFadeSubAnimationTest, StartTimeAndOffsetMoveTheStart)
{
    struct Case
    {
        std::string startTime; // the subscription's offset S
        float eventStart;      // E
        std::vector<float> alphas;
    };
    // In each case d = 0.25 · frames + E − S. For S = 0.5 and E = 0, frames 1 and 2 give d ≤ 0 and
    // hold alpha 0, and frame 3 gives 0.25. For S = 0.25 and E = 0.5, frame 1 gives d = 0.5.
    const std::vector<Case> cases = {
        // A positive offset holds the first alpha before fading.
        {"0.5", 0.0f, {0.0f, 0.0f, 0.25f, 0.5f}},
        // A start time puts the fade that far along.
        {"", 0.5f, {0.75f, 1.0f, 1.0f, 1.0f}},
        {"0.25", 0.5f, {0.5f, 0.75f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.startTime + " / " + std::to_string(c.eventStart));
        // Each case reloads the scene, so no fade state carries over from the case before.
        LoadFade({{"time", "1"}, {"alpha", "0 1"}}, c.startTime);
        m_player->FireEvent("go", c.eventStart);
        for (float alpha : c.alphas)
        {
            Frame();
            EXPECT_FLOAT_EQ(alpha, Alpha());
        }
    }
}

TEST_F(SceneFadeSubAnimationTest, NegativeOffsetStartsAtARandomPointOfThePeriod)
{
    LoadFade({{"time", "2"}, {"alpha", "0 1"}, {"loop", "1"}}, "-1");
    // The expected delay is taken from the Draws helper over 0 to 2, which is the fade's period.
    const float delay = Draws(11, 0.0f, 2.0f, 1)[0];
    m_player->FireEvent("go", 0.0f);
    for (int frame = 1; frame <= 8; ++frame)
    {
        SCOPED_TRACE(frame);
        Frame();
        const float d = kStep * static_cast<float>(frame) - delay;
        // At frame 8, d = 2 − delay, which is at most one period. The clamp covers the frames
        // before the start, and no wrap comes into it.
        EXPECT_NEAR(ZephraEngine::Clamp01(d / 2.0f), Alpha(), 1e-5f);
    }
}

TEST_F(SceneFadeSubAnimationTest, LoopRestartsFromTheFirstAlphaAndNeverCompletes)
{
    LoadFade({{"time", "0.5"}, {"alpha", "1 0"}, {"loop", "1"}});
    m_player->PlayAnimationOnLayer("fade", "pic");
    // d = 0.25, 0.5, then 0.75 wraps to 0.25, 1.0 to 0.5 (never 0).
    const std::vector<float> alphas = {0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 0.0f};
    for (std::size_t frame = 0; frame < alphas.size(); ++frame)
    {
        SCOPED_TRACE(frame + 1);
        Frame();
        EXPECT_FLOAT_EQ(alphas[frame], Alpha());
        EXPECT_TRUE(Playing());
        EXPECT_FALSE(Complete());
    }
}

TEST_F(SceneFadeSubAnimationTest, ValuesAreReadWhenPlayedAndMergeOverEarlierOnes)
{
    Load(SceneXml()
             .Layer("pic")
             .Animation("fade", {{"fade", {{"time", "%t%"}, {"alpha", "%a%"}}}})
             .Animation("later", {{"fade", {{"time", "0.5"}}}}));
    m_player->GetVariables().SetVar("t", "1");
    m_player->GetVariables().SetVar("a", "0 0.5");
    m_player->PlayAnimationOnLayer("fade", "pic");
    // Changing "a" after the play leaves the running fade alone: frame 1 gives 0.25 / 1 of the way
    // from 0 to 0.5, which is 0.125.
    m_player->GetVariables().SetVar("a", "1 1");
    Frame();
    EXPECT_FLOAT_EQ(0.125f, Alpha());

    // Only the time changes; the alphas stay 0 to 0.5.
    m_player->PlayAnimationOnLayer("later", "pic");
    Frame();
    // The second play restarts d with a time of 0.5: 0.25 s is half of 0.5, which gives 0.25, and
    // the next frame ends at 0.5.
    EXPECT_FLOAT_EQ(0.25f, Alpha());
    Frame();
    EXPECT_FLOAT_EQ(0.5f, Alpha());
}

TEST_F(SceneFadeSubAnimationTest, PausedFadeHoldsItsAlpha)
{
    LoadFade({{"time", "1"}, {"alpha", "0 1"}});
    m_player->PlayAnimationOnLayer("fade", "pic");
    Frame();
    Slot<SceneFadeSubAnimation>("pic", SUB_ANIMATION_FADE).SetPaused(true);
    Frame();
    EXPECT_FLOAT_EQ(0.25f, Alpha());
    Slot<SceneFadeSubAnimation>("pic", SUB_ANIMATION_FADE).SetPaused(false);
    Frame();
    // The result is 0.75 and not 0.5: time kept moving during the paused frame, and only the
    // written alpha was held.
    EXPECT_FLOAT_EQ(0.75f, Alpha());
}

// Runs under a CTest time limit: a wrap that steps through every period
// would take 10^7 / 0.0002 steps, or never end in float.
class SceneFadeTimeLimit : public SceneFadeSubAnimationTest
{
};

TEST_F(SceneFadeTimeLimit, TinyLoopStartedLongAgoUpdatesAtOnce)
{
    LoadFade({{"time", "0.0002"}, {"alpha", "0 1"}, {"loop", "1"}});
    m_player->FireEvent("go", 1.0e7f);
    for (int frame = 0; frame < 3; ++frame)
    {
        Frame();
        // Alpha must stay inside [0, 1] however float rounding lands d within the period.
        EXPECT_GE(Alpha(), 0.0f);
        EXPECT_LE(Alpha(), 1.0f);
        EXPECT_TRUE(Playing());
    }
}

} // namespace
