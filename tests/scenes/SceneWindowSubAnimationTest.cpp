/*
 * Tests the window-type sub-animations through GuiKindFixture. After loading, every layer plays
 * the window kind, which applies the layer's own node and never completes. Animation attributes
 * take their %name% variables at play time. A button's hover source is the layer named by
 * "selection", resolved next to the button. A check box accepts the check_box kind but not the
 * button kind. A kind handed a layer whose control is of another class changes nothing and stays
 * initial.
 */
#include "scenes/SceneWindowSubAnimation.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Vector2.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "scenes/SceneButtonSubAnimation.h"
#include "scenes/SceneCheckBoxSubAnimation.h"
#include "scenes/SceneEditBoxSubAnimation.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneSliderSubAnimation.h"
#include "scenes/SceneTextLabelSubAnimation.h"
#include "scenes/SubAnimationTypeTable.h"
#include "tests/scenes/GuiKindFixture.h"
#include "tools/Sprite2D.h"

using namespace SceneTools;
using namespace TestSupport;
using ZephraEngine::GUIButton;
using ZephraEngine::GUICheckBox;
using ZephraEngine::Vector2;

namespace
{

class SceneWindowSubAnimationTest : public GuiKindFixture
{
protected:
    // EXPECT_FLOAT_EQ allows a few units of rounding in each coordinate.
    static void ExpectPosition(float x, float y, const Vector2& actual)
    {
        EXPECT_FLOAT_EQ(x, actual.x);
        EXPECT_FLOAT_EQ(y, actual.y);
    }
};

TEST_F(SceneWindowSubAnimationTest, EveryLayerPlaysItsWindowKindAndNeverCompletes)
{
    Load(SceneXml()
             .Layer("picture", {{"enabled", "0"}, {"position", "10 20"}})
             .Layer("ok", {{"type", "button"}})
             .Layer("caption", {{"type", "text_label"}}));
    for (const char* path : {"picture", "ok", "caption"})
    {
        SCOPED_TRACE(path);
        // Even the plain layer plays the window kind right after Load.
        EXPECT_TRUE(Animation(path).IsPlayingSubAnimation(SUB_ANIMATION_WINDOW));
    }
    // The layer's own node went through the window kind.
    EXPECT_FALSE(Window("picture")->IsOwnEnabled());
    ExpectPosition(10.0f, 20.0f, Layer("picture").GetSprite()->GetPosition());
    for (int frame = 0; frame < 3; ++frame)
    {
        Frame();
        // Over three frames neither the window kind nor the button kind reports completion.
        EXPECT_TRUE(Animation("ok").IsPlayingSubAnimation(SUB_ANIMATION_WINDOW));
        EXPECT_FALSE(Animation("ok").IsSubAnimationComplete(SUB_ANIMATION_WINDOW));
        EXPECT_FALSE(Animation("ok").IsSubAnimationComplete(SUB_ANIMATION_BUTTON));
    }
}

TEST_F(SceneWindowSubAnimationTest, AnAnimationReadsItsVariablesWhenPlayed)
{
    Load(SceneXml()
             .Layer("picture", {{"position", "10 20"}})
             .Animation("move", {{"window", {{"position", "%where%"}, {"enabled", "%on%"}}}})
             .Animation("stay", {{"window", {}}}));
    // The variables are set after Load but before Play, so the values they hold at play time are
    // applied.
    m_variables.SetVar("where", "30 40");
    m_variables.SetVar("on", "0");
    Play("move", "picture");
    ExpectPosition(30.0f, 40.0f, Layer("picture").GetSprite()->GetPosition());
    EXPECT_FALSE(Window("picture")->IsOwnEnabled());

    // Attributes left out keep what the control has.
    Play("stay", "picture");
    ExpectPosition(30.0f, 40.0f, Layer("picture").GetSprite()->GetPosition());
    EXPECT_FALSE(Window("picture")->IsOwnEnabled());
}

TEST_F(SceneWindowSubAnimationTest, ButtonsHoverWithTheirSelectionLayer)
{
    Load(SceneXml()
             .Layer("room/ok", {{"type", "button"}, {"selection", "frame"}})
             .Layer("room/frame")
             .Layer("room/other")
             .Animation("elsewhere", {{"button", {{"selection", "other"}}}})
             .Animation("nowhere", {{"button", {{"selection", "missing"}}}}));
    // Names resolve like every layer name, next to the button.
    EXPECT_EQ(Window("room/frame"), ControlOf<GUIButton>("room/ok").GetHoverSource());
    Play("elsewhere", "room/ok");
    EXPECT_EQ(Window("room/other"), ControlOf<GUIButton>("room/ok").GetHoverSource());
    Play("nowhere", "room/ok");
    // An unresolved name clears the hover source rather than keeping "room/other".
    EXPECT_EQ(nullptr, ControlOf<GUIButton>("room/ok").GetHoverSource());
}

TEST_F(SceneWindowSubAnimationTest, CheckBoxesTakeTheCheckBoxKindOnly)
{
    Load(SceneXml()
             .Layer("tick", {{"type", "check_box"}, {"checked", "1"}})
             .Layer("frame")
             .Animation("as_button", {{"button", {{"selection", "frame"}}}})
             .Animation("as_check_box",
                        {{"check_box", {{"selection", "frame"}, {"checked", "0"}}}}));
    auto& box = ControlOf<GUICheckBox>("tick");
    EXPECT_TRUE(box.IsChecked());

    Play("as_button", "tick");
    // The button kind is refused on a check box with one log line, and the hover source stays
    // null.
    EXPECT_EQ(1u, LogLines(L"(SceneAnimation::Change): it's not suitable animation"));
    EXPECT_EQ(nullptr, box.GetHoverSource());

    // A check box is a button: its kind applies "selection" too.
    Play("as_check_box", "tick");
    // The count stays at one, so the check box kind was accepted without a new line.
    EXPECT_EQ(1u, LogLines(L"it's not suitable animation"));
    EXPECT_EQ(Window("frame"), box.GetHoverSource());
    EXPECT_FALSE(box.IsChecked());
}

// A kind handed a layer whose control is of another class changes nothing
// and is initial again, so it is neither updated nor saved with fields.
TEST_F(SceneWindowSubAnimationTest, KindsOnAControlOfAnotherClassStayInitial)
{
    Load(
        SceneXml().Layer("picture", {{"enabled", "1"}}).Layer("caption", {{"type", "text_label"}}));
    SubAnimationContext context;
    context.layer = &Layer("picture");
    context.variables = &m_variables;
    // The copy targets the text label, which is not an edit box, for the edit box kind.
    SubAnimationContext labelContext = context;
    labelContext.layer = &Layer("caption");

    std::vector<std::unique_ptr<SceneSubAnimation>> kinds;
    kinds.push_back(std::make_unique<SceneButtonSubAnimation>(context));
    kinds.push_back(std::make_unique<SceneCheckBoxSubAnimation>(context));
    kinds.push_back(std::make_unique<SceneSliderSubAnimation>(context));
    kinds.push_back(std::make_unique<SceneTextLabelSubAnimation>(context));
    kinds.push_back(std::make_unique<SceneEditBoxSubAnimation>(labelContext));
    // Any kind that applied this node would disable "picture".
    GameTools::XMLNode<char> node("any", nullptr);
    node.SetAttribute("enabled", "0", true);
    for (std::size_t i = 0; i < kinds.size(); ++i)
    {
        SCOPED_TRACE(i);
        kinds[i]->Change(node, 0.0f, 0.0f, 0.0f);
        EXPECT_TRUE(kinds[i]->IsInitial());
    }
    // "picture" must still be enabled, so no kind changed the control.
    EXPECT_TRUE(Window("picture")->IsOwnEnabled());
}

} // namespace
