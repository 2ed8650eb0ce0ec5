/*
 * Tests how the text-label sub-animation puts layer attributes and animation values onto its
 * GUITextLabel control. The GuiKindFixture base provides scene loading, playing, frames, the
 * variable store and control lookup. Label fetches a layer's label, and Shown counts the
 * characters drawn at full alpha during typing. The cases cover alignment matching, text
 * resolution with variable filling, typed reveal and its completion, rotation about the label's
 * centre, and settings read from the layer at load.
 */
#include "scenes/SceneTextLabelSubAnimation.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"
#include "engine/gui/GUITextLabel.h"
#include "scenes/SceneAnimation.h"
#include "scenes/SubAnimationTypeTable.h"
#include "tests/scenes/GuiKindFixture.h"

using namespace SceneTools;
using namespace TestSupport;
using ZephraEngine::GUITextLabel;

namespace
{

class SceneTextLabelSubAnimationTest : public GuiKindFixture
{
protected:
    // Looks up the GUITextLabel control of the layer at path.
    GUITextLabel& Label(const std::string& path = "caption") const
    {
        return ControlOf<GUITextLabel>(path);
    }
    // Characters at full alpha; every other one must be at 0.
    std::size_t Shown(const std::string& path = "caption") const
    {
        std::size_t shown = 0;
        for (const auto& placement : Label(path).GetPlacements())
        {
            // Typing is visible only through per-character alpha, so any value other than 0 or 1
            // fails the test.
            EXPECT_TRUE(placement.color.a == 0.0f || placement.color.a == 1.0f);
            shown += placement.color.a == 1.0f ? 1 : 0;
        }
        return shown;
    }
};

TEST_F(SceneTextLabelSubAnimationTest, AlignmentIsFoundBySubstring)
{
    struct Case
    {
        std::string horizontal;
        std::string vertical;
        std::uint32_t flags;
    };
    constexpr std::uint32_t kLeft = GUITextLabel::kAlignLeft;
    constexpr std::uint32_t kRight = GUITextLabel::kAlignRight;
    // "left" wins over "right" and "top" over "bottom" when both appear. "center" is found inside
    // "centered". Capitalised words match nothing, and an empty string adds no flag.
    const std::vector<Case> cases = {
        {"left right", "bottom top", kLeft | GUITextLabel::kAlignTop},
        {"right", "center", kRight | GUITextLabel::kAlignCenterV},
        {"centered", "to the bottom", GUITextLabel::kAlignCenterH | GUITextLabel::kAlignBottom},
        {"LEFT", "Top", 0}, // case counts
        {"%side%", "", kRight},
    };
    SceneXml scene;
    for (std::size_t i = 0; i < cases.size(); ++i)
        scene.Layer("l" + std::to_string(i), {{"type", "text_label"},
                                              {"alignment_h", cases[i].horizontal},
                                              {"alignment_v", cases[i].vertical}});
    // Set before Load, because "%side%" is filled in when the layer is built.
    m_variables.SetVar("side", "right");
    Load(scene);
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].flags, Label("l" + std::to_string(i)).GetAlignment());
    }
}

TEST_F(SceneTextLabelSubAnimationTest, EveryChangeReappliesTheKeptAlignment)
{
    Load(SceneXml()
             .Layer("caption", {{"type", "text_label"}, {"alignment_h", "right"}})
             .Layer("plain", {{"type", "text_label"}})
             .Animation("say", {{"text_label", {{"text", "'hello'"}}}})
             .Animation("top", {{"text_label", {{"alignment_v", "top"}}}}));
    constexpr std::uint32_t kRightTop = GUITextLabel::kAlignRight | GUITextLabel::kAlignTop;
    // The alignment is cleared by hand, yet playing "say", which names no alignment, puts back the
    // right alignment kept from the layer.
    Label().SetAlignment(0);
    Play("say", "caption");
    EXPECT_EQ(GUITextLabel::kAlignRight, Label().GetAlignment());
    EXPECT_EQ(L"hello", Label().GetText());
    Play("top", "caption");
    // After "top" adds a vertical flag to what is kept, a hand-set alignment is again overwritten
    // with right | top on the next change.
    Label().SetAlignment(GUITextLabel::kAlignLeft);
    Play("say", "caption");
    EXPECT_EQ(kRightTop, Label().GetAlignment());

    // Nothing kept: the flags are 0.
    Label("plain").SetAlignment(GUITextLabel::kAlignLeft);
    // "plain" has no alignment attribute, so the reapplied value 0 replaces the hand-set left.
    Play("say", "plain");
    EXPECT_EQ(0u, Label("plain").GetAlignment());
}

TEST_F(SceneTextLabelSubAnimationTest, TextIsALiteralOrAKeyWithVariablesFilledIn)
{
    struct Case
    {
        std::string text;
        std::wstring shown;
    };
    // Text in single quotes is used literally. Other text is looked up in the string table given
    // to Load, and an unknown key shows "***". Each #name# becomes the variable's value, and an
    // unknown variable becomes empty.
    const std::vector<Case> cases = {
        {"'word'", L"word"},
        {"greeting", L"Hello, 5"},
        {"''", L""},
        {"'", L"***"}, // too short for a literal: a (missing) key
        {"%quoted%", L"from a variable"},
        {"'#x# and #x#'", L"5 and 5"},
        {"'#x# or X'", L"5 or 5"}, // every occurrence, any case
        {"'#missing#!'", L"!"},
        // Inserted values are never read again, so these end.
        {"'[#self#]'", L"[#self#]"},
        {"'#a#'", L"#b#"},
        {"'#b# #a#'", L"#a# #b#"},
    };
    SceneXml scene;
    scene.Layer("caption", {{"type", "text_label"}});
    for (std::size_t i = 0; i < cases.size(); ++i)
        scene.Animation("t" + std::to_string(i), {{"text_label", {{"text", cases[i].text}}}});
    // The second argument supplies the string entry "greeting". The variables are set after Load,
    // so the text is resolved only when an animation plays.
    Load(scene, R"(<greeting text="Hello, #x#"/>)");
    m_variables.SetVar("x", "5");
    m_variables.SetVar("quoted", "'from a variable'");
    m_variables.SetVar("self", "#self#");
    m_variables.SetVar("a", "#b#");
    m_variables.SetVar("b", "#a#");
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(cases[i].text);
        Play("t" + std::to_string(i), "caption");
        EXPECT_EQ(cases[i].shown, Label().GetText());
    }
}

TEST_F(SceneTextLabelSubAnimationTest, TypingShowsACharacterEveryFifthOfItsTimeThenCompletes)
{
    // A font with glyphs for all ten letters, so each character gets a placement.
    m_system.Gui().LoadFont("plain", L"abcdefghij");
    Load(
        SceneXml()
            .Layer("caption", {{"type", "text_label"}, {"font", "plain"}, {"text", "'abcdefghij'"}})
            .Animation("type", {{"text_label", {{"typing_time", "2"}}}}));
    // The label text is ten characters and typing_time is 2 s, so each character takes 0.2 s.
    SceneAnimation& animation = Animation("caption");
    // Without a typing time the label is not playing and never completes.
    EXPECT_FALSE(animation.IsPlayingSubAnimation(SUB_ANIMATION_TEXT_LABEL));
    Frame();
    EXPECT_FALSE(animation.IsSubAnimationComplete(SUB_ANIMATION_TEXT_LABEL));

    Play("type", "caption");
    // 0.125 s frames: frame k has shown floor(k x 0.125 / 0.2) characters.
    for (std::uint32_t frame = 1; frame <= 16; ++frame)
    {
        SCOPED_TRACE(frame);
        Frame(125);
        // Frame 8 is 1 s and shows 8 x 5 / 8 = 5 characters. Frame 16 is 2 s and shows all 10, and
        // it is also the first frame that is no longer playing.
        EXPECT_EQ(frame * 5 / 8, Shown());
        EXPECT_EQ(frame < 16, animation.IsPlayingSubAnimation(SUB_ANIMATION_TEXT_LABEL));
        EXPECT_FALSE(animation.IsSubAnimationComplete(SUB_ANIMATION_TEXT_LABEL));
    }
    // Completion is reported on the frame after typing ends and is gone on the frame after that.
    Frame(125);
    EXPECT_TRUE(animation.IsSubAnimationComplete(SUB_ANIMATION_TEXT_LABEL));
    Frame(125);
    EXPECT_FALSE(animation.IsSubAnimationComplete(SUB_ANIMATION_TEXT_LABEL));
    EXPECT_EQ(10u, Shown());
}

TEST_F(SceneTextLabelSubAnimationTest, TypingCutShortLeavesEveryCharacterShown)
{
    m_system.Gui().LoadFont("plain", L"abcdefghij");
    Load(
        SceneXml()
            .Layer("caption", {{"type", "text_label"}, {"font", "plain"}, {"text", "'abcdefghij'"}})
            .Animation("type", {{"text_label", {{"typing_time", "2"}}}})
            .Animation("turn", {{"text_label", {{"angle", "0"}}}}));
    Play("type", "caption");
    for (int frame = 0; frame < 5; ++frame)
        Frame(125);
    // Five frames make 0.625 s, and 0.625 / 0.2 rounds down to 3 characters.
    ASSERT_EQ(3u, Shown());

    // An animation that sets only the angle ends the typing: all ten characters show at once, and
    // no completion is reported afterwards.
    Play("turn", "caption");
    EXPECT_EQ(10u, Shown());
    EXPECT_FALSE(Animation("caption").IsPlayingSubAnimation(SUB_ANIMATION_TEXT_LABEL));
    Frame(125);
    EXPECT_EQ(10u, Shown());
    EXPECT_FALSE(Animation("caption").IsSubAnimationComplete(SUB_ANIMATION_TEXT_LABEL));
}

TEST_F(SceneTextLabelSubAnimationTest, AnAngleTurnsTheLabelAboutItsCentre)
{
    Load(SceneXml()
             .Layer("box", {{"position", "60 30"}})
             .Layer("box/caption",
                    {{"type", "text_label"}, {"position", "40 20"}, {"size", "40 20"}})
             .Animation("turn", {{"text_label", {{"angle", "0.5"}}}})
             .Animation("straighten", {{"text_label", {{"angle", "0.00005"}}}}));
    // With no angle set, the label keeps the default transform.
    Frame();
    EXPECT_FALSE(Label("box/caption").HasCustomTransform());

    Play("turn", "box/caption");
    Frame();
    GUITextLabel& label = Label("box/caption");
    ASSERT_TRUE(label.HasCustomTransform());
    // Label space to screen: the centre stays at absolute position + half
    // the size, the right edge's middle turns 0.5 rad about it.
    const float cx = 60.0f + 40.0f + 20.0f;
    const float cy = 30.0f + 20.0f + 10.0f;
    const auto centre = ZephraEngine::TransformPoint(label.GetCustomTransform(), {20, 10, 0});
    EXPECT_NEAR(cx, centre.x, 1e-4f);
    EXPECT_NEAR(cy, centre.y, 1e-4f);
    // Label point 40, 10 is the middle of the right edge, 20 units from the centre, so it lands at
    // the centre plus 20 times cos and sin of 0.5.
    const auto edge = ZephraEngine::TransformPoint(label.GetCustomTransform(), {40, 10, 0});
    EXPECT_NEAR(cx + 20.0f * std::cos(0.5f), edge.x, 1e-4f);
    EXPECT_NEAR(cy + 20.0f * std::sin(0.5f), edge.y, 1e-4f);

    // An angle of 0.00005 counts as no turn, and the custom transform is dropped.
    Play("straighten", "box/caption");
    Frame();
    EXPECT_FALSE(label.HasCustomTransform());
}

TEST_F(SceneTextLabelSubAnimationTest, LayerSettingsReachTheLabel)
{
    m_system.Gui().LoadFont("plain", L"abc");
    Load(SceneXml()
             .Layer("caption", {{"type", "text_label"},
                                {"store_text_in_state", "1"},
                                {"font", "plain"},
                                {"text_color", "1 0 0 0.5"},
                                {"multilined", "1"},
                                {"line_spacing", "2.5"},
                                {"intersymbol_factor", "1.5"},
                                {"inscribable_in_bounds_group", "titles"},
                                {"font_size", "24"},
                                {"text", "'abc'"}})
             .Layer("other", {{"type", "text_label"},
                              {"store_text_in_state", "%on%"},
                              {"inscribable_in_bounds", "1"}})
             .Animation("tight", {{"text_label", {{"inscribable_in_bounds", "0"}}}}));
    // Set only after Load, so the store flag below is read from the raw "%on%".
    m_variables.SetVar("on", "1");
    GUITextLabel& label = Label();
    EXPECT_NE(nullptr, label.GetBaseStyle()->font);
    EXPECT_FLOAT_EQ(1.0f, label.GetBaseStyle()->color.r);
    EXPECT_FLOAT_EQ(0.5f, label.GetBaseStyle()->color.a);
    EXPECT_TRUE(label.IsMultilined());
    // After the font, which brings its own spacing.
    EXPECT_FLOAT_EQ(2.5f, label.GetLineSpacing());
    EXPECT_FLOAT_EQ(1.5f, label.GetBaseStyle()->intersymbolFactor);
    // The group name alone makes the label inscribable.
    EXPECT_TRUE(label.IsInscribable());
    EXPECT_EQ("titles", label.GetGroupName());
    EXPECT_FLOAT_EQ(24.0f, label.GetFontHeight());

    // The store flag is read as written: "%on%" is atoi's 0.
    auto* kind = Animation("caption").GetSlot(SUB_ANIMATION_TEXT_LABEL);
    EXPECT_TRUE(static_cast<SceneTextLabelSubAnimation*>(kind)->IsStoringTextInState());
    kind = Animation("other").GetSlot(SUB_ANIMATION_TEXT_LABEL);
    EXPECT_FALSE(static_cast<SceneTextLabelSubAnimation*>(kind)->IsStoringTextInState());

    EXPECT_TRUE(Label("other").IsInscribable());
    // Turning inscription off also returns the fit scale to 1.
    Play("tight", "other");
    EXPECT_FALSE(Label("other").IsInscribable());
    EXPECT_FLOAT_EQ(1.0f, Label("other").GetFitScale());
}

} // namespace
