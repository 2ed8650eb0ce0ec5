/*
 * Tests SceneShaderSubAnimation, the sub-animation kind that drives the animation control of a
 * layer's shader. The fixture registers a flat texture net and writes a surface description with
 * one layer of four by two cells and eight frames. It loads that description as the shader "net"
 * and adds a flat shader named "flat". In each scene the layer "pic" shows "net" and "plain" has
 * no shader. Tests load scenes with shader animations, play them on a layer, and then read either
 * the driven AnimationControl's range, time, speed, loop and playing flags, or the kind's playing
 * and complete states across frames.
 */
#include "scenes/SceneShaderSubAnimation.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/resources/AnimationControl.h"
#include "engine/resources/ShaderManager.h"
#include "scenes/SceneVariableManager.h"
#include "scenes/SubAnimationTypeTable.h"
#include "tests/scenes/SubAnimationKindTest.h"
#include "tests/support/ShaderDescriptionFiles.h"
#include "tests/support/resources/GuiPictures.h"
#include "tools/DataKeeper.h"

using namespace SceneTools;
using namespace TestSupport;
using ZephraEngine::AnimationControl;
using ZephraEngine::ShaderManager;

namespace
{

class SceneShaderSubAnimationTest : public SubAnimationKindTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the shader manager and test system exist before textures
        // and shaders are registered here.
        SubAnimationKindTest::SetUp();
        // A net of eight cells, four across and two down, standing still.
        RegisterFlatNet(
            ShaderManager::instance->GetTextureManager(), "nets\\cells",
            {0x100000, 0x200000, 0x300000, 0x400000, 0x500000, 0x600000, 0x700000, 0x800000});
        ZesrfDescription net{true, true, 4, 5, {}};
        net.layers.push_back({});
        net.layers[0].name = "cells";
        net.layers[0].cellsAcross = 4;
        net.layers[0].cellsDown = 2;
        // Eight frames fill the four by two cells, and FramesAndToFrameSetTheRange checks that the
        // control reports this count.
        net.layers[0].frameCount = 8;
        // The description is serialized and written as nets/net.srf, the file LoadShader then
        // reads by its backslash path.
        const Bytes bytes = MakeZesrf(net);
        m_system.Gui().Gui().Resources().Folder().WriteFile(
            "nets/net.srf", std::string(bytes.begin(), bytes.end()));
        m_system.Keeper().AddShader(
            "net", ShaderManager::instance->LoadShader(false, "nets\\net.srf",
                                                       ShaderManager::kSharedPooled));
        m_system.MakeFlatShader("flat", 0x00FF00);
    }

    // "pic" shows the net; "plain" shows nothing. Given start offsets,
    // "pic" plays "frames" on the event "go".
    SceneXml Scene(const std::string* startTime = nullptr) const
    {
        SceneXml scene;
        XmlAttributes pic = {{"shader", "net"}, {"size", "32 32"}};
        // Only with a start offset does "pic" get the map "m", which plays "frames" on "go" from
        // that offset. Without one, tests play animations on the layer by name.
        if (startTime != nullptr)
        {
            pic.push_back({"maps", "m"});
            scene.Map("m", {{"go", "frames", *startTime}});
        }
        scene.Layer("pic", pic).Layer("plain", {{"size", "32 32"}});
        return scene;
    }

    SceneShaderSubAnimation& Kind(const std::string& path)
    {
        return Slot<SceneShaderSubAnimation>(path, SUB_ANIMATION_SHADER);
    }
    // Dereferences the driven control without a check, so it needs "pic" to have a shader.
    AnimationControl& Control() { return *Kind("pic").GetDrivenControl(); }
};

TEST_F(SceneShaderSubAnimationTest, FramesAndToFrameSetTheRange)
{
    const std::string offset = "0.25";
    Load(Scene(&offset)
             .Animation("frames", {{"shader", {{"frames", "2 -1"}}}})
             .Animation("back", {{"shader", {{"to_frame", "1"}}}}));
    ASSERT_EQ(8u, Control().GetFrameCount());
    // Fired at 0.5 against the map's offset of 0.25, the event gives the control a start time of
    // 0.5 + 0.25 = 0.75.
    m_player->FireEvent("go", 0.5f);
    EXPECT_EQ(0u, Control().rangeId);
    EXPECT_EQ(2u, Control().GetRanges().at(0).first);
    // With eight frames, an end of -1 gives the last frame, 7, so "2 -1" becomes the range 2 to 7.
    EXPECT_EQ(7u, Control().GetRanges().at(0).second);
    // E + S, in frames.
    EXPECT_FLOAT_EQ(0.75f, Control().time);
    EXPECT_TRUE(Control().playing);

    // From the control's time as a whole frame down to frame 1, once.
    Control().time = 3.7f;
    Control().loop = true;
    m_player->PlayAnimationOnLayer("back", "pic");
    // A time of 3.7 gives a first frame of 3, so the range runs backward from 3 to 1. The loop set
    // just before is cleared and the time is reset to 0.
    EXPECT_EQ(3u, Control().GetRanges().at(0).first);
    EXPECT_EQ(1u, Control().GetRanges().at(0).second);
    EXPECT_FALSE(Control().loop);
    EXPECT_EQ(0.0f, Control().time);
    EXPECT_TRUE(Control().playing);
}

TEST_F(SceneShaderSubAnimationTest, ShaderAttributeReplacesTheLayersShader)
{
    // The "shader" attribute switches the layer to "flat" and the frames "0 0" stay within its
    // single frame.
    Load(Scene().Animation("flat", {{"shader", {{"shader", "flat"}, {"frames", "0 0"}}}}));
    m_player->PlayAnimationOnLayer("flat", "pic");
    EXPECT_EQ("flat", Kind("pic").GetShaderName());
    // The flat picture has one frame: the control is the new shader's.
    EXPECT_EQ(1u, Control().GetFrameCount());
    // After the switch, the sprite and the kind share the new shader's control.
    EXPECT_EQ(Sprite("pic").GetAnimation(), &Control());
}

// "to_frame" aborts when "frames" or "loop" is also given, and for "loop" this holds whatever its
// value. "frames" together with "loop" is accepted. AbortMessage returns "(no abort)" when the
// call runs through.
TEST_F(SceneShaderSubAnimationTest, ToFrameForbidsFramesAndLoop)
{
    const std::wstring framesText = L"SceneShaderSubAnimation: both 'frames' and 'to_frame' "
                                    L"attributes specified! Only one allowed!";
    const std::wstring loopText = L"SceneShaderSubAnimation: both 'to_frame' and 'loop' "
                                  L"attributes specified! Only one allowed!";
    const struct
    {
        XmlAttributes attributes;
        std::wstring abort;
    } cases[] = {
        {{{"to_frame", "3"}, {"frames", "0 1"}}, framesText},
        {{{"to_frame", "3"}, {"loop", "1"}}, loopText},
        {{{"to_frame", "3"}, {"loop", "0"}}, loopText},
        {{{"frames", "0 1"}, {"loop", "1"}}, L"(no abort)"},
    };
    for (const auto& c : cases)
    {
        // Each case loads a fresh scene holding only its own animation.
        Load(Scene().Animation("a", {{"shader", c.attributes}}));
        EXPECT_EQ(c.abort, SceneTestSystem::AbortMessage(
                               [&] { m_player->PlayAnimationOnLayer("a", "pic"); }));
    }
}

// Spaces around the two numbers are allowed, and each play takes a new speed between them.
TEST_F(SceneShaderSubAnimationTest, SpeedVariableMayHoldTwoNumbers)
{
    Load(Scene().Animation("a", {{"shader", {{"speed", "%v%"}}}}));
    m_player->GetVariables().SetVar("v", " 2 4 ");
    const std::vector<float> speeds = Draws(8, 2.0f, 4.0f, 2);
    // The first two expected draws differ, so matching them all shows that each play draws again
    // rather than reusing one value.
    ASSERT_NE(speeds[0], speeds[1]);
    for (float speed : speeds)
    {
        m_player->PlayAnimationOnLayer("a", "pic");
        EXPECT_FLOAT_EQ(speed, Control().speed);
    }
    m_player->GetVariables().SetVar("v", "6");
    m_player->PlayAnimationOnLayer("a", "pic");
    // A variable holding one number is used as the speed as it is.
    EXPECT_FLOAT_EQ(6.0f, Control().speed);
}

TEST_F(SceneShaderSubAnimationTest, CountedLoopPlaysTheRangeThatManyTimes)
{
    Load(Scene()
             .Animation(
                 "thrice",
                 {{"shader", {{"frames", "0 1"}, {"speed", "4"}, {"loop", "1"}, {"count", "3"}}}})
             .Animation("zero", {{"shader", {{"loop", "1"}, {"count", "0"}}}})
             .Animation("forever", {{"shader", {{"loop", "1"}}}}));
    m_player->PlayAnimationOnLayer("thrice", "pic");
    // With a count, the control's own loop flag is turned off and the kind replays the range
    // itself.
    EXPECT_FALSE(Control().loop);
    // The shaders animate after the scene: each play ends in one frame and
    // is seen by the scene in the next.
    const std::vector<bool> playing = {true, true, true, false, false, false};
    const std::vector<bool> complete = {false, false, false, false, true, false};
    for (std::size_t frame = 0; frame < playing.size(); ++frame)
    {
        SCOPED_TRACE(frame + 1);
        Frame();
        EXPECT_EQ(playing[frame], Playing("pic", SUB_ANIMATION_SHADER));
        EXPECT_EQ(complete[frame], Complete("pic", SUB_ANIMATION_SHADER));
    }
    // Complete shows for the fifth frame only, after the three plays, and the repeat counter
    // reports all three as done.
    EXPECT_EQ(3u, Kind("pic").GetRepeat().GetDone());

    // A count of 0 leaves the loop and the counting as they were.
    m_player->PlayAnimationOnLayer("zero", "pic");
    EXPECT_TRUE(Kind("pic").GetRepeat().IsCounted());
    EXPECT_FALSE(Control().loop);
    // Without a count, "loop" goes to the control itself and counting stops.
    m_player->PlayAnimationOnLayer("forever", "pic");
    EXPECT_FALSE(Kind("pic").GetRepeat().IsCounted());
    EXPECT_TRUE(Control().loop);
}

// A layer with no shader gives the kind no control, yet it reports playing until one Frame has
// passed and complete on the frame after that.
TEST_F(SceneShaderSubAnimationTest, WithoutAShaderTheKindStopsAtItsNextUpdate)
{
    Load(Scene().Animation("a", {{"shader", {{"frames", "0 1"}, {"speed", "2"}}}}));
    m_player->PlayAnimationOnLayer("a", "plain");
    EXPECT_EQ(nullptr, Kind("plain").GetDrivenControl());
    EXPECT_TRUE(Playing("plain", SUB_ANIMATION_SHADER));
    Frame();
    EXPECT_FALSE(Playing("plain", SUB_ANIMATION_SHADER));
    Frame();
    EXPECT_TRUE(Complete("plain", SUB_ANIMATION_SHADER));
}

} // namespace
