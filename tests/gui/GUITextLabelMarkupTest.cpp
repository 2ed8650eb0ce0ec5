/*
 * Checks how a text label turns markup into runs of styled characters, normalises line ends, looks
 * glyphs up in each run's font and logs missing ones. It also checks edits to style colours and
 * sizes, and the text models built per font and page. Markup is a "{rule key(value) ...}" header
 * followed by a "{...}" body, and characters outside a body use the label's base style. The
 * fixture's fonts are named "T" and "O" here.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/GUITextLabel.h"
#include "engine/resources/GUIFont.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/VertexBuffer.h"
#include "tests/gui/TextLabelFixture.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

using GUITextLabelMarkup = TextLabelTest;

// A run as the label parsed it: its text and style.
struct ParsedRun
{
    std::wstring text;
    std::string font;
    Color color;
    float scale = 1.0f;
    std::string id;
    // True when the run uses the label's base style rather than one made by a rule.
    bool base = false;
};

// Turns a font pointer into the fixture font's name, an empty string for none, or "?" for any
// other, so that runs compare as text.
std::string FontName(const GUIFont* font, const GUIFont* modern, const GUIFont* old)
{
    return font == modern ? "T" : font == old ? "O" : font == nullptr ? "" : "?";
}

ParsedRun Rule(const std::wstring& text, const std::string& font, const Color& color,
               float scale = 1.0f, const std::string& id = "")
{
    return {text, font, color, scale, id, false};
}

// An expected plain run in the base style: font T, white, scale 1, no id.
ParsedRun Base(const std::wstring& text)
{
    return {text, "T", {1, 1, 1, 1}, 1.0f, "", true};
}

bool SameColor(const Color& a, const Color& b)
{
    return !Vec4NotEqual(a, b);
}

TEST_F(GUITextLabelMarkup, RunsKeysAndUnclosedRules)
{
    const Color white{1, 1, 1, 1};
    const Color red{1, 0, 0, 1};
    // The cases show that text after a body is plain again, that unknown keys and keys in the
    // wrong case are ignored, and that three colour numbers leave alpha at 0. An unclosed body
    // runs to the end, and a header without its closing brace drops all that follows.
    const struct
    {
        const char* name;
        std::wstring text;
        std::vector<ParsedRun> runs;
    } cases[] = {
        {"rule then plain",
         L"{rule font(O) color(1 0 0 1)}{Word} plain",
         {Rule(L"Word", "O", red), Base(L" plain")}},
        {"plain then rule, keys after the header ignored",
         L"ab{rule}{cd} font(O)",
         {Base(L"ab"), Rule(L"cd", "T", white), Base(L" font(O)")}},
        {"keys are case sensitive", L"{rule FONT(O) Color(1 0 0 1)}{x}", {Rule(L"x", "T", white)}},
        {"three colour numbers give alpha 0",
         L"{rule color(1 0 0)}{x}",
         {Rule(L"x", "T", {1, 0, 0, 0})}},
        {"scale and id", L"{rule scale(2.5) id(name)}{x}", {Rule(L"x", "T", white, 2.5f, "name")}},
        {"an unknown font leaves the run without one",
         L"{rule font(nope)}{x}",
         {Rule(L"x", "", white)}},
        {"two rules in a row",
         L"{rule id(a)}{x}{rule id(b)}{y}",
         {Rule(L"x", "T", white, 1, "a"), Rule(L"y", "T", white, 1, "b")}},
        {"an unclosed run takes the rest, last character included",
         L"{rule color(1 0 0 1)}{abc",
         {Rule(L"abc", "T", red)}},
        {"a header without end takes nothing", L"ab{rule color(1 0 0 1)", {Base(L"ab")}},
        {"a bare rule", L"{rule", {}},
        {"an empty run", L"{rule}{}", {}},
        {"a header closed at the very end", L"x{rule}", {Base(L"x")}},
        {"braces alone are text", L"{a}", {Base(L"{a}")}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto label = Label({100, 100}, c.text);
        label->ParseText();
        std::vector<ParsedRun> runs;
        const TextStyle* last = nullptr;
        const auto& characters = label->GetCharacters();
        for (std::size_t i = 0; i < characters.size(); ++i)
        {
            const TextStyle* style = characters[i].style;
            // A new run starts wherever the style pointer changes, so consecutive rules give
            // separate runs.
            if (style != last)
                runs.push_back({L"", FontName(style->font, m_modern, m_old), style->color,
                                style->scale, style->id, style == label->GetBaseStyle()});
            runs.back().text += static_cast<wchar_t>(characters[i].code);
            last = style;
            // Each placement starts with its style's scale and colour.
            EXPECT_EQ(style->scale, label->GetPlacements()[i].scale);
            EXPECT_TRUE(SameColor(style->color, label->GetPlacements()[i].color));
        }
        // Empty bodies and bare headers yield no characters, so they add no runs.
        ASSERT_EQ(c.runs.size(), runs.size());
        for (std::size_t r = 0; r < runs.size(); ++r)
        {
            SCOPED_TRACE(r);
            EXPECT_EQ(c.runs[r].text, runs[r].text);
            EXPECT_EQ(c.runs[r].font, runs[r].font);
            EXPECT_TRUE(SameColor(c.runs[r].color, runs[r].color));
            EXPECT_FLOAT_EQ(c.runs[r].scale, runs[r].scale);
            EXPECT_EQ(c.runs[r].id, runs[r].id);
            EXPECT_EQ(c.runs[r].base, runs[r].base);
        }
    }
}

TEST_F(GUITextLabelMarkup, PlainTextIsOneBaseRun)
{
    const auto label = Label({100, 100}, L"{rule font(O)}{x}");
    label->SetPlainText(true);
    label->ParseText();
    // 17 is the full length of the markup, which is kept as literal text.
    ASSERT_EQ(17u, label->GetCharacters().size());
    for (const auto& character : label->GetCharacters())
        EXPECT_EQ(label->GetBaseStyle(), character.style);
    // Plain text creates no rule styles.
    EXPECT_TRUE(label->GetStyles().empty());
}

TEST_F(GUITextLabelMarkup, SetTextNormalisesLineEnds)
{
    const struct
    {
        std::wstring text;
        std::wstring stored;
    } cases[] = {
        {L"a\n", L"a\n "},       {L"a\r\nb", L"a\nb"},         {L"a\r\n", L"a\n "},
        {L"a\n\nb", L"a\n \nb"}, {L"a\n\n\nb", L"a\n \n \nb"}, {L"\n\n\n\n", L"\n \n \n \n "},
    };
    // "\r\n" becomes "\n", and a line feed followed by another line feed or by the end of the text
    // gets a space after it.
    for (const auto& c : cases)
    {
        const auto label = Label({100, 100}, c.text);
        EXPECT_EQ(c.stored, label->GetText());
    }
}

TEST_F(GUITextLabelMarkup, GlyphsLookedUpInTheRunsFont)
{
    const auto label = Label({100, 100}, L"AV{rule font(O)}{AV}");
    label->ParseText();
    const auto& characters = label->GetCharacters();
    ASSERT_EQ(4u, characters.size());
    EXPECT_EQ(m_modern->FindGlyph('A'), characters[0].glyph);
    // V exists in font T; only its presence is checked.
    EXPECT_NE(nullptr, characters[1].glyph);
    EXPECT_EQ(m_old->FindGlyph('A'), characters[2].glyph);
    // "O" has no V.
    EXPECT_EQ(nullptr, characters[3].glyph);
}

TEST_F(GUITextLabelMarkup, UnknownGraphicCharactersAreLogged)
{
    const auto label = Label({100, 100}, L"A z{rule font(nope)}{q}\x4E09");
    // Render reports unknown characters: 'z' and the final character are both missing from font T.
    label->Render();
    const ScopedLog& log = m_system.Resources().Log();
    EXPECT_TRUE(
        log.Contains(L"GUITextLabel::UpdateCharacters: unknown character 'z' (code: 0x7a)"));
    EXPECT_TRUE(
        log.Contains(L"GUITextLabel::UpdateCharacters: unknown character '\x4E09' (code: 0x4e09)"));
    // Spaces have no glyph by design; a run without font is not drawn at all.
    EXPECT_FALSE(log.Contains(L"(code: 0x20)"));
    EXPECT_FALSE(log.Contains(L"'q'"));
}

TEST_F(GUITextLabelMarkup, ColoursAndSizesOfAStyle)
{
    const auto label = Label({100, 100}, L"AB{rule id(x)}{A}");
    label->ParseText();
    TextStyle* base = label->GetBaseStyle();
    // Recolouring the base style changes only the placements of its characters, not the character
    // in rule x's style.
    label->SetTextColor({0, 1, 0, 1}, base);
    const auto& placements = label->GetPlacements();
    EXPECT_TRUE(SameColor({0, 1, 0, 1}, placements[0].color));
    EXPECT_TRUE(SameColor({0, 1, 0, 1}, placements[1].color));
    EXPECT_TRUE(SameColor({1, 1, 1, 1}, placements[2].color));

    // Font size likewise scales only the base-style placements.
    label->SetFontSize(base, 2.0f);
    EXPECT_EQ(2.0f, placements[0].scale);
    EXPECT_EQ(1.0f, placements[2].scale);

    // A per-character colour addresses one placement by index.
    label->SetCharacterColor({0, 0, 1, 1}, 2);
    EXPECT_TRUE(SameColor({0, 0, 1, 1}, placements[2].color));
    // Past the end: nothing happens.
    label->SetCharacterColor({1, 0, 0, 1}, 3);
    label->SetCharacterColor({1, 0, 0, 1}, 0xFFFFFFFF);
    // Placements still number 3 after the out-of-range calls.
    EXPECT_EQ(3u, placements.size());
}

TEST_F(GUITextLabelMarkup, SetFontTakesTheFontsFactorColourAndSpacing)
{
    // The font's shift ratio becomes the style's intersymbol factor, and its colour and line
    // spacing carry over to the label.
    m_old->SetShiftRatio(1.5f);
    m_old->SetColor({0, 1, 1, 1});
    m_old->SetLineSpacing(2.0f);
    const auto label = Label({100, 100}, L"A", "O");
    EXPECT_EQ(m_old, label->GetBaseStyle()->font);
    EXPECT_EQ(1.5f, label->GetBaseStyle()->intersymbolFactor);
    EXPECT_TRUE(SameColor({0, 1, 1, 1}, label->GetBaseStyle()->color));
    EXPECT_EQ(2.0f, label->GetLineSpacing());

    // An unknown font resets the base style to no font, factor 1 and the default line spacing.
    label->SetFont("nope", label->GetBaseStyle());
    EXPECT_EQ(nullptr, label->GetBaseStyle()->font);
    EXPECT_EQ(1.0f, label->GetBaseStyle()->intersymbolFactor);
    EXPECT_EQ(GUITextLabel::kDefaultLineSpacing, label->GetLineSpacing());
    // A null style is passed with no expectation beyond the call returning.
    label->SetFont("O", nullptr);
}

TEST_F(GUITextLabelMarkup, PageModelsPerFontAndPage)
{
    const auto label = Label({100, 100}, L"AB {rule font(O)}{BA}AV");
    // The characters are A0, B1 and space2 in T, then B3 and A4 in O, then A5 and V6 back in T.
    label->Render();
    // One model per (font, page): "T" first (the base font), then "O".
    const auto& models = label->GetTextModels();
    ASSERT_EQ(2u, models.size());
    const auto& characters = label->GetCharacters();
    const struct
    {
        std::size_t character;
        std::size_t model;
        std::uint16_t quad;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {3, 1, 0}, {4, 1, 1}, {5, 0, 2}, {6, 0, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.character);
        EXPECT_EQ(models[c.model], characters[c.character].pageModel);
        EXPECT_EQ(c.quad, characters[c.character].quadIndex);
    }
    // The space gets no page model.
    EXPECT_EQ(nullptr, characters[2].pageModel);
    // Four vertices per quad: 4 quads give 16 and 2 give 8.
    EXPECT_EQ(16u, models[0]->GetVertexBuffer().GetCount());
    EXPECT_EQ(8u, models[1]->GetVertexBuffer().GetCount());

    // New text replaces the models; the label's deletion leaves none.
    label->SetText(L"A");
    label->Render();
    ASSERT_EQ(1u, label->GetTextModels().size());
    // The pool holds one model, so the old models were released when the text changed.
    EXPECT_EQ(1u, m_system.Models().GetPool().GetList().size());
}

TEST_F(GUITextLabelMarkup, TextModelsLieInFrontOfTheLabelAndFollowItsAlpha)
{
    const auto label = Label({100, 100}, L"A{rule font(O)}{A}");
    label->SetLayer(1);
    label->SetPosition({30, 40});
    ASSERT_TRUE(label->Render());
    const auto& models = label->GetTextModels();
    ASSERT_EQ(2u, models.size());
    // Label depth -175: pages at -175.0025 and -175.005, drawn after it.
    EXPECT_FLOAT_EQ(175.0025f, models[0]->depth);
    EXPECT_FLOAT_EQ(175.005f, models[1]->depth);
    // The model's origin follows the label's position.
    const Vector3 origin = TransformPoint(models[0]->GetWorldMatrix(), {0, 0, 0});
    EXPECT_FLOAT_EQ(30.0f, origin.x);
    EXPECT_FLOAT_EQ(40.0f, origin.y);
    // The applied alpha follows the label's alpha at each Render.
    EXPECT_FLOAT_EQ(1.0f, label->GetAppliedTextAlpha());

    label->SetAlpha(0.5f);
    label->Render();
    EXPECT_FLOAT_EQ(0.5f, label->GetAppliedTextAlpha());
    label->SetAlpha(0.0f);
    label->Render();
    EXPECT_FLOAT_EQ(0.0f, label->GetAppliedTextAlpha());
    // At alpha 0 every text model is hidden.
    for (Model* model : models)
        EXPECT_EQ(0u, model->GetFlags() & Model::kVisible);

    label->SetAlpha(1.0f);
    label->Render();
    // Hiding the label hides its models without another Render.
    label->SetVisible(false);
    for (Model* model : models)
        EXPECT_EQ(0u, model->GetFlags() & Model::kVisible);
}

} // namespace
