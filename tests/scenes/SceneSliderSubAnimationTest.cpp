/*
 * Tests SceneSliderSubAnimation, which applies a scene animation's slider attributes to a GUI
 * slider layer. Using GuiKindFixture, each test loads a scene with a slider layer, plays slider
 * animations on it and reads the GUISlider back. The tests cover the order in which tick count and
 * tick are applied, values that are not counts being logged and skipped, and the parts and track
 * settings named on the layer's node.
 */
#include "scenes/SceneSliderSubAnimation.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUISlider.h"
#include "tests/scenes/GuiKindFixture.h"

using namespace SceneTools;
using namespace TestSupport;
using ZephraEngine::GUIButton;
using ZephraEngine::GUISlider;

namespace
{

class SceneSliderSubAnimationTest : public GuiKindFixture
{
protected:
    GUISlider& Slider() const { return ControlOf<GUISlider>("volume"); }
};

// The count is applied before the tick, and a tick past the end is clamped to the last one, count
// minus one. Tick 9 with five ticks gives 4, and with three ticks gives 2. A count of 1 leaves two
// ticks.
TEST_F(SceneSliderSubAnimationTest, TheCountIsReadFirstAndBoundsTheTick)
{
    struct Case
    {
        XmlAttributes attributes;
        std::uint32_t count; // after a start of 5 ticks at tick 3
        std::uint32_t tick;
    };
    const std::vector<Case> cases = {
        {{{"tick_count", "1"}}, 2, 1},
        {{{"tick", "9"}}, 5, 4},
        {{{"tick", "2"}, {"tick_count", "3"}}, 3, 2},
        {{{"tick", "9"}, {"tick_count", "3"}}, 3, 2},
        {{{"tick_count", "10"}}, 10, 3},
        {{{"tick_count", "%n%"}, {"tick", "%n%"}}, 7, 6},
        {{{"tick_count", "99999999999"}}, 4294967295u, 3}, // saturates, as strtoul
    };
    SceneXml scene;
    scene.Layer("volume", {{"type", "slider"}, {"tick_count", "5"}, {"tick", "3"}});
    scene.Animation("reset", {{"slider", {{"tick_count", "5"}, {"tick", "3"}}}});
    // Each case gets its own animation "a<i>", and "reset" brings the slider back to five ticks at
    // tick 3 before every case, so cases stay independent.
    for (std::size_t i = 0; i < cases.size(); ++i)
        scene.Animation("a" + std::to_string(i), {{"slider", cases[i].attributes}});
    Load(scene);
    // The variable is set after loading, so "%n%" is resolved when the animation plays: a count of
    // 7, and a tick of 7 clamped to 6.
    m_variables.SetVar("n", "7");
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(i);
        Play("reset", "volume");
        ASSERT_EQ(5u, Slider().GetTickCount());
        ASSERT_EQ(3u, Slider().GetTick());
        Play("a" + std::to_string(i), "volume");
        EXPECT_EQ(cases[i].count, Slider().GetTickCount());
        EXPECT_EQ(cases[i].tick, Slider().GetTick());
    }
}

// Read as unsigned, "-1" would be 4294967295 ticks and a word 2.
TEST_F(SceneSliderSubAnimationTest, ACountThatIsNoCountIsLoggedAndIgnored)
{
    SceneXml scene;
    scene.Layer("volume", {{"type", "slider"}, {"tick_count", "5"}, {"tick", "3"}});
    // A negative number, a word, an empty value, a spaced negative zero and an unset variable each
    // leave the slider at five ticks and tick 3.
    const std::vector<std::string> values = {"-1", "many", "", " -0", "%missing%"};
    for (std::size_t i = 0; i < values.size(); ++i)
        scene.Animation("a" + std::to_string(i), {{"slider", {{"tick_count", values[i]}}}});
    Load(scene);
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        SCOPED_TRACE(values[i]);
        Play("a" + std::to_string(i), "volume");
        EXPECT_EQ(5u, Slider().GetTickCount());
        EXPECT_EQ(3u, Slider().GetTick());
    }
    // Each rejected value logs this message exactly once.
    EXPECT_EQ(values.size(), LogLines(L"SceneSliderSubAnimation: layer 'volume': 'tick_count' "
                                      L"is not a count"));
    // The message quotes the value as written.
    EXPECT_EQ(1u, LogLines(L"is not a count: '-1'"));
}

TEST_F(SceneSliderSubAnimationTest, PartsAndTrackComeFromTheNode)
{
    // Part names are looked up next to the slider under "bar/", so "thumb" finds "bar/thumb".
    Load(SceneXml()
             .Layer("bar/volume", {{"type", "slider"},
                                   {"toddler", "thumb"},
                                   {"increase_button", "up"},
                                   {"decrease_button", "down"},
                                   {"navigation_buttons_power", "3"},
                                   {"toddler_min_position", "1 2"},
                                   {"toddler_max_position", "90 2"},
                                   {"inverted", "1"},
                                   {"enabled", "0"}})
             .Layer("bar/thumb", {{"type", "button"}})
             .Layer("bar/up", {{"type", "button"}})
             .Layer("bar/down", {{"type", "button"}})
             .Layer("bar/plain")
             .Animation("lose",
                        {{"slider", {{"toddler", "plain"}, {"increase_button", "nothing"}}}}));
    auto& slider = ControlOf<GUISlider>("bar/volume");
    EXPECT_EQ(Window("bar/thumb"), slider.GetToddler());
    EXPECT_EQ(Window("bar/up"), slider.GetIncreaseButton());
    EXPECT_EQ(Window("bar/down"), slider.GetDecreaseButton());
    // Hooked up: the step buttons play the scroll sounds.
    EXPECT_EQ("gui_default_scroll_navigation_click",
              ControlOf<GUIButton>("bar/up").GetClickSound());
    // "navigation_buttons_power" sets the step, and the two toddler positions set the track's x
    // range from 1 to 90.
    EXPECT_EQ(3u, slider.GetStep());
    EXPECT_FLOAT_EQ(1.0f, slider.GetToddlerMinimum().x);
    EXPECT_FLOAT_EQ(90.0f, slider.GetToddlerMaximum().x);
    EXPECT_TRUE(slider.IsInverted());
    EXPECT_FALSE(slider.IsOwnEnabled());

    // A layer that is no button, or no layer, leaves the part empty.
    Play("lose", "bar/volume");
    EXPECT_EQ(nullptr, slider.GetToddler());
    EXPECT_EQ(nullptr, slider.GetIncreaseButton());
    EXPECT_EQ(Window("bar/down"), slider.GetDecreaseButton());
    EXPECT_EQ(3u, slider.GetStep());
}

} // namespace
