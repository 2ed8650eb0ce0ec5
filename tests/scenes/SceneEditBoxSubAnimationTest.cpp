#include "scenes/SceneEditBoxSubAnimation.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/GUIEditBox.h"
#include "tests/scenes/GuiKindFixture.h"

using namespace SceneTools;
using namespace TestSupport;
using ZephraEngine::GUIEditBox;

namespace
{

class SceneEditBoxSubAnimationTest : public GuiKindFixture
{
protected:
    GUIEditBox& Box() const { return ControlOf<GUIEditBox>("name"); }
};

// The box holds at most its limit - 1 characters, so a count of n gives n + 1;
// the limit is a signed 32-bit count and stops at its largest value.
TEST_F(SceneEditBoxSubAnimationTest, TheLimitIsOneMoreThanTheCount)
{
    constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {"12", 13},
        {"0", 1},
        {"%count%", 8},
        {"2147483646", kLargest},
        {"2147483647", kLargest},
        {"4294967295", kLargest}, // n + 1 would wrap to 0
        {"99999999999", kLargest},
        {"-1", kLargest}, // strtoul's 4294967295
    };
    SceneXml scene;
    scene.Layer("name", {{"type", "edit_box"}});
    for (std::size_t i = 0; i < cases.size(); ++i)
        scene.Animation("a" + std::to_string(i),
                        {{"edit_box", {{"max_text_character_count", cases[i].first}}}});
    Load(scene);
    m_variables.SetVar("count", "7");
    EXPECT_EQ(GUIEditBox::kDefaultMaxCount, Box().GetMaxCount());
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(cases[i].first);
        Play("a" + std::to_string(i), "name");
        EXPECT_EQ(cases[i].second, Box().GetMaxCount());
    }
}

TEST_F(SceneEditBoxSubAnimationTest, CaretWidthsAndTheEditedText)
{
    Load(SceneXml()
             .Layer("name", {{"type", "edit_box"},
                             {"cursor", "_x"},
                             {"max_text_length", "300"},
                             {"max_visible_text_length", "120"},
                             {"text", "'#x#'"}})
             .Animation("keep", {{"edit_box", {{"cursor", ""}}}})
             .Animation("key", {{"edit_box", {{"text", "greeting"}}}})
             .Animation("variable", {{"edit_box", {{"text", "%quoted%"}}}}),
         R"(<greeting text="Hello"/>)");
    m_variables.SetVar("x", "5");
    m_variables.SetVar("quoted", "'abc'");
    EXPECT_EQ(L'_', Box().GetCaretCharacter());
    EXPECT_FLOAT_EQ(300.0f, Box().GetMaxTextWidth());
    EXPECT_FLOAT_EQ(120.0f, Box().GetVisibleWidth());
    // x was set after the load, when the layer's text was read.
    EXPECT_EQ(L"", Box().GetEditText());

    Play("keep", "name");
    EXPECT_EQ(L'_', Box().GetCaretCharacter());
    EXPECT_FLOAT_EQ(300.0f, Box().GetMaxTextWidth());
    Play("key", "name");
    EXPECT_EQ(L"Hello", Box().GetEditText());
    // The edited text is read as written: "%quoted%" is a (missing) key,
    // while the label under it took the variable.
    Play("variable", "name");
    EXPECT_EQ(L"***", Box().GetEditText());
    EXPECT_EQ(L"abc", static_cast<ZephraEngine::GUITextLabel&>(Box()).GetText());
}

} // namespace
