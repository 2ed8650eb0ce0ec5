#include "scenes/SceneModelSubAnimation.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Matrix4.h"
#include "engine/core/Random.h"
#include "engine/core/Vector3.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/AnimationControl.h"
#include "engine/resources/Model.h"
#include "engine/resources/Skeleton.h"
#include "scenes/SceneVariableManager.h"
#include "scenes/SubAnimationTypeTable.h"
#include "tests/scenes/SubAnimationKindTest.h"
#include "tests/support/ModelFiles.h"
#include "tools/DataKeeper.h"

using namespace SceneTools;
using namespace TestSupport;
using ZephraEngine::AnimationControl;
using ZephraEngine::Vector3;

namespace
{

// The skinned quad with its root bone turned a quarter about z and moved to
// (3, 4) in both key frames, so the bone's matrix is neither the identity
// nor a plain translation.
ZemlfModel TurnedSkin()
{
    ZemlfModel model = SkinnedQuadZemlf();
    const float half = std::sqrt(0.5f);
    for (int frame = 0; frame < 2; ++frame)
    {
        float* root = &model.boneKeys[static_cast<std::size_t>(frame) * 20];
        const float key[10] = {3, 4, 0, 0, 0, half, half, 1, 1, 1};
        std::copy(std::begin(key), std::end(key), root);
    }
    return model;
}

class SceneModelSubAnimationTest : public SubAnimationKindTest
{
protected:
    void SetUp() override
    {
        SubAnimationKindTest::SetUp();
        Register("skin", TurnedSkin());
        Register("quad", StaticQuadZemlf());
        Register("morph", MorphQuadZemlf());
    }

    void Register(const std::string& name, const ZemlfModel& model)
    {
        WriteZemlfWithShader(m_system.Gui().Gui().Resources().Folder(), "models/" + name,
                             MakeZemlf(model));
        m_system.Keeper().AddModel(name,
                                   ZephraEngine::Model::Load("models\\" + name + ".zml", 0, false));
    }

    // "room/pic" a plain 64 x 32 window at (100, 50) in a room at (10, 20);
    // "actor" shows the morphing quad as its own model.
    SceneXml Scene() const
    {
        SceneXml scene;
        scene.Layer("room", {{"position", "10 20"}})
            .Layer("room/pic", {{"position", "100 50"}, {"size", "64 32"}})
            .Layer("actor", {{"model", "morph"}});
        return scene;
    }

    SceneModelSubAnimation& Kind(const std::string& path)
    {
        return Slot<SceneModelSubAnimation>(path, SUB_ANIMATION_MODEL);
    }
    AnimationControl& Control(const std::string& path) { return *Kind(path).GetDrivenControl(); }
};

TEST_F(SceneModelSubAnimationTest, FramesSetTheRangeFromItsStart)
{
    struct Case
    {
        std::string frames;
        std::uint32_t first;
        std::uint32_t last;
    };
    // The morphing quad has two frames: -1 as the last is frame 1.
    const std::vector<Case> cases = {
        {"0 100", 0, 100},
        {"7", 7, 0},
        {"5 -1", 5, 1},
        {"-1 -1", 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.frames);
        Load(Scene().Animation("a", {{"model", {{"frames", c.frames}}}}));
        Control("actor").time = 3.0f;
        m_player->PlayAnimationOnLayer("a", "actor");
        AnimationControl& control = Control("actor");
        EXPECT_EQ(&control, Sprite("actor").GetModelAnimation());
        EXPECT_EQ(0u, control.rangeId);
        EXPECT_EQ(c.first, control.GetRanges().at(0).first);
        EXPECT_EQ(c.last, control.GetRanges().at(0).second);
        EXPECT_EQ(0.0f, control.time);
        EXPECT_TRUE(control.playing);
        EXPECT_FALSE(control.finished);
    }
}

TEST_F(SceneModelSubAnimationTest, StartTimeIsTheControlTimeAndANegativeOffsetARandomOne)
{
    struct Case
    {
        std::string startTime; // S from the subscription
        float eventStart;      // E
        float time;            // -1: the seeded random point of frames 0 to 100
    };
    const std::vector<Case> cases = {
        {"", 0.75f, 0.75f},
        // A positive offset does not delay a model.
        {"0.5", 0.75f, 0.75f},
        {"", -2.0f, 0.0f},
        {"-1", 0.75f, -1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.startTime + " / " + std::to_string(c.eventStart));
        Load(SceneXml()
                 .Layer("actor", {{"model", "morph"}, {"maps", "m"}})
                 .Animation("a", {{"model", {{"frames", "0 100"}}}})
                 .Map("m", {{"go", "a", c.startTime}}));
        ZephraEngine::SetRandomSeed(3);
        const float random = 100.0f * ZephraEngine::RandomUnit();
        ZephraEngine::SetRandomSeed(3);
        m_player->FireEvent("go", c.eventStart);
        EXPECT_FLOAT_EQ(c.time < 0.0f ? random : c.time, Control("actor").time);
    }
}

TEST_F(SceneModelSubAnimationTest, TwoSpeedsDrawAtEachChange)
{
    Load(Scene()
             .Animation("range", {{"model", {{"speed", " 2 4 "}}}})
             .Animation("variable", {{"model", {{"speed", "%v%"}}}}));
    const std::vector<float> speeds = Draws(21, 2.0f, 4.0f, 2);
    ASSERT_NE(speeds[0], speeds[1]);
    for (float speed : speeds)
    {
        m_player->PlayAnimationOnLayer("range", "actor");
        EXPECT_FLOAT_EQ(speed, Control("actor").speed);
    }

    // Written as one reference, the value is one number however many the
    // variable holds.
    m_player->GetVariables().SetVar("v", "6 8");
    m_player->PlayAnimationOnLayer("variable", "actor");
    EXPECT_FLOAT_EQ(6.0f, Control("actor").speed);
}

TEST_F(SceneModelSubAnimationTest, CountedLoopPlaysTheRangeThatManyTimes)
{
    // One frame per update: each play of frames 0 to 1 ends in one update.
    Load(Scene()
             .Animation("thrice", {{"model",
                                    {{"model", "skin"},
                                     {"frames", "0 1"},
                                     {"speed", "4"},
                                     {"loop", "1"},
                                     {"count", "3"}}}})
             .Animation("zero", {{"model", {{"loop", "1"}, {"count", "0"}}}}));
    m_player->PlayAnimationOnLayer("thrice", "room/pic");
    EXPECT_FALSE(Control("room/pic").loop);
    const std::vector<bool> playing = {true, true, false, false};
    const std::vector<bool> complete = {false, false, false, true};
    for (std::size_t frame = 0; frame < playing.size(); ++frame)
    {
        SCOPED_TRACE(frame + 1);
        Frame();
        EXPECT_EQ(playing[frame], Playing("room/pic", SUB_ANIMATION_MODEL));
        EXPECT_EQ(complete[frame], Complete("room/pic", SUB_ANIMATION_MODEL));
        if (frame < 2)
        {
            // Restarted at T - last, in frames.
            EXPECT_TRUE(Control("room/pic").playing);
            EXPECT_FLOAT_EQ(0.25f, Control("room/pic").time);
        }
    }
    EXPECT_EQ(3u, Kind("room/pic").GetRepeat().GetDone());

    // A count of 0 leaves the loop setting and the counting as they were.
    m_player->PlayAnimationOnLayer("zero", "room/pic");
    EXPECT_TRUE(Kind("room/pic").GetRepeat().IsCounted());
    EXPECT_FALSE(Control("room/pic").loop);
    m_player->PlayAnimationOnLayer("zero", "actor");
    EXPECT_FALSE(Kind("actor").GetRepeat().IsCounted());
    EXPECT_FALSE(Control("actor").loop);
}

TEST_F(SceneModelSubAnimationTest, SkinnedOwnModelPlacesTheControlByItsFirstBone)
{
    Load(Scene()
             .Animation("skin", {{"model", {{"model", "skin"}, {"frames", "0 1"}}}})
             .Animation("static", {{"model", {{"model", "quad"}}}})
             .Animation("drop", {{"model", {{"model", ""}}}}));
    m_player->PlayAnimationOnLayer("skin", "room/pic");
    ZephraEngine::GUIWindow& window = *Sprite("room/pic").GetControl();
    EXPECT_TRUE(window.HasCustomTransform());
    Frame();

    const ZephraEngine::Matrix4& bone =
        Kind("room/pic").GetOwnModel()->GetSkeleton()->GetBone(0).positionMatrix;
    ASSERT_FALSE(ZephraEngine::Matrix4::IsIdentity(bone));
    // c = position + half the size + the parent's place; k = the unit box's
    // centre scaled by the size. Each corner: c + B (size x p - k).
    const Vector3 centre{100.0f + 32.0f + 10.0f, 50.0f + 16.0f + 20.0f, 0.0f};
    for (const Vector3& corner : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{1, 1, 0}})
    {
        const Vector3 local{64.0f * corner.x - 32.0f, 32.0f * corner.y - 16.0f, 0.0f};
        Vector3 expected = centre;
        const float in[3] = {local.x, local.y, local.z};
        float out[3] = {0.0f, 0.0f, 0.0f};
        for (int row = 0; row < 3; ++row)
        {
            for (int column = 0; column < 3; ++column)
                out[row] += bone.m[row * 4 + column] * in[column];
            out[row] += bone.m[row * 4 + 3];
        }
        expected = expected + Vector3{out[0], out[1], out[2]};
        const Vector3 actual = ZephraEngine::TransformPoint(window.GetCustomTransform(), corner);
        EXPECT_NEAR(expected.x, actual.x, 1e-3f);
        EXPECT_NEAR(expected.y, actual.y, 1e-3f);
        EXPECT_NEAR(expected.z, actual.z, 1e-3f);
    }

    // A model without a skeleton moves the sprite to its own place instead.
    m_player->PlayAnimationOnLayer("static", "room/pic");
    EXPECT_FALSE(window.HasCustomTransform());
    Frame();
    EXPECT_EQ(0.0f, Sprite("room/pic").GetPosition().x);
    EXPECT_EQ(0.0f, Sprite("room/pic").GetPosition().y);

    // An empty name drops the own model: the sprite's own (none here).
    m_player->PlayAnimationOnLayer("drop", "room/pic");
    EXPECT_EQ(nullptr, Kind("room/pic").GetOwnModel());
    EXPECT_EQ(nullptr, Kind("room/pic").GetDrivenControl());
    // Without a control the kind applies nothing more and stays playing.
    Frame();
    Frame();
    EXPECT_TRUE(Playing("room/pic", SUB_ANIMATION_MODEL));
}

TEST_F(SceneModelSubAnimationTest, EmptyNameDrivesTheSpritesModelAgain)
{
    Load(Scene()
             .Animation("own", {{"model", {{"model", "skin"}}}})
             .Animation("drop", {{"model", {{"model", ""}, {"speed", "9"}}}}));
    m_player->PlayAnimationOnLayer("own", "actor");
    EXPECT_NE(Sprite("actor").GetModelAnimation(), Kind("actor").GetDrivenControl());
    m_player->PlayAnimationOnLayer("drop", "actor");
    EXPECT_EQ(Sprite("actor").GetModelAnimation(), Kind("actor").GetDrivenControl());
    EXPECT_FLOAT_EQ(9.0f, Sprite("actor").GetModelAnimation()->speed);
    EXPECT_FALSE(Sprite("actor").GetControl()->HasCustomTransform());
}

TEST_F(SceneModelSubAnimationTest, PauseReachesTheDrivenControl)
{
    Load(Scene().Animation("a", {{"model", {{"frames", "0 1"}}}}));
    m_player->PlayAnimationOnLayer("a", "actor");
    Frame();
    m_player->SetPaused(true);
    EXPECT_TRUE(Control("actor").paused);
    m_player->SetPaused(false);
    EXPECT_FALSE(Control("actor").paused);
}

} // namespace
