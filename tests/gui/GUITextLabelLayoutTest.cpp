/*
 * Checks text label layout against the test font described below: character boxes, the text box,
 * line counts, fit scales and text models. Each check builds a label through the TextLabelTest
 * fixture, applies settings, then reads results that make the label lay itself out. Most cases are
 * table driven, so one loop checks boxes, text box and line count together.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/GUITextLabel.h"
#include "engine/resources/GUIFont.h"
#include "engine/resources/Model.h"
#include "engine/resources/ModelManager.h"
#include "tests/gui/TextLabelFixture.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

using GUITextLabelLayout = TextLabelTest;
using GUITextLabelWrapLimit = TextLabelTest;

// One layout expectation: label size, text, settings applied after construction, expected
// character boxes, the text box as min x, min y, max x, max y, and the line count.
struct LayoutCase
{
    const char* name;
    std::wstring text;
    Vector2 size;
    std::function<void(GUITextLabel&)> settings;
    // Boxes in character order, spaces included, as ExpectBoxes compares them.
    std::vector<CharacterBox> boxes;
    float textBox[4];
    int lines;
};

// Font "T" at k = 1: a glyph's box is (pen + bearing, pen - 5), 10 high and
// 10 x width ratio wide; the pen then moves by advance + 1, a space by
// 2 x 2 + 1. Lines drop by 10 x 1.2; the block sits on the label's bottom.
const std::vector<LayoutCase>& Cases()
{
    // Settings that change nothing. With them, "AB" puts A at its bearing 1 and B at 7, and "AV"
    // puts V at 5, so kerning pulls it 2 left of where B sat.
    const auto none = [](GUITextLabel&) {};
    // Used by the wrap case: in 25 units "AB AB" breaks at its space, the first line sits 12 above
    // the second, and the text box is 12 + 10 = 22 high.
    const auto multilined = [](GUITextLabel& label) { label.SetMultilined(true); };
    // Built on first call and reused. In the alignment cases, a 5-wide A with bearing 1 in 100
    // units lands at (100 − 5) / 2 + 1 = 48.5 when centred and at 100 − 5 + 1 = 96 when
    // right-aligned. Its 10-high box sits at 100 − 10 = 90 at the top and at (100 − 10) / 2 = 45
    // when centred vertically.
    static const std::vector<LayoutCase> cases = {
        {"pen and bearing",
         L"AB",
         {1000, 100},
         none,
         {{1, 0, 5, 10}, {7, 0, 8, 10}},
         {1, 0, 15, 10},
         1},
        {"kerning moves the next glyph",
         L"AV",
         {1000, 100},
         none,
         {{1, 0, 5, 10}, {5, 0, 6, 10}},
         {1, 0, 11, 10},
         1},
        {"a space adds its width twice plus k",
         L"A B",
         {1000, 100},
         none,
         {{1, 0, 5, 10}, {7, 0, 20, 10}, {12, 0, 8, 10}},
         {1, 0, 20, 10},
         1},
        {"markup scale",
         L"{rule scale(2)}{A}",
         {1000, 100},
         none,
         {{2, 0, 10, 20}},
         {2, 0, 12, 20},
         1},
        {"font height",
         L"A",
         {1000, 100},
         [](GUITextLabel& label) { label.SetFontHeight(20); },
         {{2, 0, 10, 20}},
         {2, 0, 12, 20},
         1},
        {"old version: width and factor, no bearing",
         L"{rule font(O)}{AB}",
         {1000, 100},
         none,
         {{0, 0, 5, 10}, {6, 0, 8, 10}},
         {0, 0, 14, 10},
         1},
        {"old version with factor 2",
         L"AB",
         {1000, 100},
         [](GUITextLabel& label)
         {
             // With factor 2 the pen moves by A's width times the factor plus 1, 5 × 2 + 1 = 11,
             // where factor 1 gives 6.
             label.SetFont("O", label.GetBaseStyle());
             label.SetIntersymbolFactor(2);
         },
         {{0, 0, 5, 10}, {11, 0, 8, 10}},
         {0, 0, 19, 10},
         1},
        {"fixed pitch centres glyphs in cells of the widest ratio",
         L"AB",
         {1000, 100},
         [](GUITextLabel& label) { label.SetFixedPitch(true); },
         {{3.5f, 0, 5, 10}, {11, 0, 8, 10}},
         {1, 0, 20, 10},
         1},
        {"centred",
         L"A",
         {100, 100},
         [](GUITextLabel& label) { label.SetAlignment(GUITextLabel::kAlignCenterH); },
         {{48.5f, 0, 5, 10}},
         {48.5f, 0, 53.5f, 10},
         1},
        {"right",
         L"A",
         {100, 100},
         [](GUITextLabel& label) { label.SetAlignment(GUITextLabel::kAlignRight); },
         {{96, 0, 5, 10}},
         {96, 0, 101, 10},
         1},
        {"top",
         L"A",
         {100, 100},
         [](GUITextLabel& label) { label.SetAlignment(GUITextLabel::kAlignTop); },
         {{1, 90, 5, 10}},
         {1, 90, 6, 100},
         1},
        {"centred vertically",
         L"A",
         {100, 100},
         [](GUITextLabel& label) { label.SetAlignment(GUITextLabel::kAlignCenterV); },
         {{1, 45, 5, 10}},
         {1, 45, 6, 55},
         1},
        {"wrap at a space, which leaves the line's width",
         L"AB AB",
         {25, 100},
         multilined,
         {{1, 12, 5, 10}, {7, 12, 8, 10}, {17, 12, 20, 10}, {1, 0, 5, 10}, {7, 0, 8, 10}},
         {1, 0, 15, 22},
         2},
        {"right-aligned wrap",
         L"AB AB",
         {25, 100},
         [](GUITextLabel& label)
         {
             // Each wrapped line shifts so it ends at 26: the label's 25 plus the overhanging
             // bearing 1, as with the 101 of the single-line right case.
             label.SetMultilined(true);
             label.SetAlignment(GUITextLabel::kAlignRight);
         },
         {{12, 12, 5, 10}, {18, 12, 8, 10}, {28, 12, 20, 10}, {12, 0, 5, 10}, {18, 0, 8, 10}},
         {12, 0, 26, 22},
         2},
        {"no spaces and no break rule: never broken",
         L"ABABAB",
         {10, 100},
         multilined,
         {{1, 0, 5, 10},
          {7, 0, 8, 10},
          {18, 0, 5, 10},
          {24, 0, 8, 10},
          {35, 0, 5, 10},
          {41, 0, 8, 10}},
         {1, 0, 49, 10},
         1},
        {"break anywhere",
         L"ABAB",
         {16, 100},
         [](GUITextLabel& label)
         {
             label.SetMultilined(true);
             label.SetBreakAnywhere(true);
         },
         {{1, 12, 5, 10}, {7, 12, 8, 10}, {1, 0, 5, 10}, {7, 0, 8, 10}},
         {1, 0, 15, 22},
         2},
        // The line keeps its last glyph's right edge, so both lines end at
        // the same x.
        {"break anywhere, right-aligned",
         L"ABAB",
         {16, 100},
         [](GUITextLabel& label)
         {
             // Both lines move right by 2 so that each ends at 17, the label's 16 plus 1.
             label.SetMultilined(true);
             label.SetBreakAnywhere(true);
             label.SetAlignment(GUITextLabel::kAlignRight);
         },
         {{3, 12, 5, 10}, {9, 12, 8, 10}, {3, 0, 5, 10}, {9, 0, 8, 10}},
         {3, 0, 17, 22},
         2},
        {"the first two characters never wrap",
         L"ABA",
         {4, 100},
         [](GUITextLabel& label)
         {
             // Even in 4 units "AB" stays together on the first line; only the last A wraps.
             label.SetMultilined(true);
             label.SetBreakAnywhere(true);
         },
         {{1, 12, 5, 10}, {7, 12, 8, 10}, {1, 0, 5, 10}},
         {1, 0, 15, 22},
         2},
        {"never before a no-break letter",
         L"\x4E00\x4E8C\x4E00\x3002\x4E8C",
         {25, 100},
         [](GUITextLabel& label)
         {
             // A no-break list lets these space-free letters break, which the never-broken case
             // forbids. The fourth character is listed, so it goes down with the third, and the
             // fifth takes a third line, giving a height of 12 × 2 + 10 = 34.
             label.SetMultilined(true);
             label.SetNoBreakLetters(L"\x3002\x3001");
         },
         {{0, 24, 10, 10}, {11, 24, 10, 10}, {0, 12, 10, 10}, {11, 12, 10, 10}, {0, 0, 10, 10}},
         {0, 0, 21, 34},
         3},
    };
    // Scale 2 and font height 20 double every box, so A lands at 2 and is 10 by 20. Under fixed
    // pitch, A and B centre at 6 and 15, which are 9 apart: B's width 8 plus 1.
    return cases;
}

TEST_F(GUITextLabelLayout, CharacterBoxesTextBoxesAndLineCounts)
{
    for (const LayoutCase& c : Cases())
    {
        // All cases share one test, so the trace tags each failure with its case name.
        SCOPED_TRACE(c.name);
        const auto label = Label(c.size, c.text);
        // Settings come after construction, so each setter must take effect on the next read.
        c.settings(*label);
        ExpectBoxes(c.boxes, *label);
        ExpectTextBox(c.textBox[0], c.textBox[1], c.textBox[2], c.textBox[3], *label);
        EXPECT_EQ(c.lines, label->GetLineCount());
        // Placements follow the characters.
        for (std::size_t i = 0; i < c.boxes.size(); ++i)
            EXPECT_FLOAT_EQ(label->GetCharacters()[i].x, label->GetPlacements()[i].x);
    }
}

TEST_F(GUITextLabelLayout, EmptyLinesHaveASpaceHeight)
{
    // "\n\n" becomes "\n \n": the middle line is one space high (10) and
    // drops the next by 12. Three line feeds keep both empty lines.
    const struct
    {
        std::wstring text;
        int lines;
        float height;
    } cases[] = {{L"A\n\nB", 3, 34}, {L"A\n\n\nB", 4, 46}, {L"A\nB", 2, 22}};
    for (const auto& c : cases)
    {
        const auto label = Label({100, 100}, c.text);
        const BoundingBox& box = label->GetTextBox();
        EXPECT_EQ(c.lines, label->GetLineCount());
        EXPECT_FLOAT_EQ(0.0f, box.localMin.y);
        EXPECT_FLOAT_EQ(c.height, box.localMax.y);
        // In each case the last line sits on the label's bottom, at y 0.
        EXPECT_FLOAT_EQ(0.0f, label->GetCharacters().back().y);
    }
}

TEST_F(GUITextLabelLayout, CharactersWithoutFontTakeNoPart)
{
    // "Z" names no font: its run is skipped, and its line feed ends nothing.
    const auto label = Label({1000, 100}, L"A{rule font(Z)}{B\nB}B");
    // GetTextBox lays the label out before the line count is read.
    label->GetTextBox();
    EXPECT_EQ(1, label->GetLineCount());
    // Only the outer A and B remain, so the box matches the plain "AB" case.
    ExpectTextBox(1, 0, 15, 10, *label);

    // An empty text gives an all-zero text box yet still counts one line.
    const auto empty = Label({1000, 100}, L"");
    ExpectTextBox(0, 0, 0, 0, *empty);
    EXPECT_EQ(1, empty->GetLineCount());
}

// Each text model's box, kept while its quads are written, is the box its
// vertices give.
TEST_F(GUITextLabelLayout, TextModelBoxesAreTheirVerticesBoxes)
{
    const struct
    {
        const char* name;
        std::wstring text;
        std::size_t models;
    } cases[] = {
        {"empty", L"", 0},
        {"one glyph", L"A", 1},
        {"several lines", L"AB BA VA\nB AAB BV {rule font(O)}{AB BA}", 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto label = Label({30, 100}, c.text);
        // Multilined, so the long case wraps in 30 units. Render then builds the models: none for
        // empty text and two for the mix of fonts T and O.
        label->SetMultilined(true);
        label->Render();
        ASSERT_EQ(c.models, label->GetTextModels().size());
        for (Model* model : label->GetTextModels())
        {
            const BoundingBox read = model->GetLocalBox();
            const BoundingBox& kept = model->GetBox();
            // Compared as vectors so that a failure prints all six values at once.
            EXPECT_EQ((std::vector<float>{read.localMin.x, read.localMin.y, read.localMin.z,
                                          read.localMax.x, read.localMax.y, read.localMax.z}),
                      (std::vector<float>{kept.localMin.x, kept.localMin.y, kept.localMin.z,
                                          kept.localMax.x, kept.localMax.y, kept.localMax.z}));
        }
    }
}

TEST_F(GUITextLabelLayout, FitShrinksInHundredthsDownToEightUnits)
{
    // "ABAB" is 31 k wide: 30 units hold k = 0.96.
    const auto label = Label({30, 100}, L"ABAB");
    label->SetInscribable(true);
    label->GetTextBox();
    // 30 / 31 is about 0.968, which floors to the hundredth 0.96.
    EXPECT_FLOAT_EQ(0.96f, label->GetFitScale());

    const auto roomy = Label({300, 100}, L"ABAB");
    roomy->SetInscribable(true);
    roomy->GetTextBox();
    // A label with room to spare stays at 1, so the fit never enlarges text.
    EXPECT_FLOAT_EQ(1.0f, roomy->GetFitScale());

    // A smallest font of 40 units never goes below 0.20; a run of scale 0
    // takes no part in that floor.
    m_modern->SetSize(40.0f);
    for (const std::wstring text : {L"ABAB", L"AB{rule scale(0)}{AB}"})
    {
        const auto tiny = Label({1, 1}, text);
        tiny->SetInscribable(true);
        tiny->GetTextBox();
        // The floor is 8 units over the size 40, which gives 0.2.
        EXPECT_FLOAT_EQ(0.2f, tiny->GetFitScale());
    }
    // A run so small its quotient passes any integer still floors at 0.98.
    const auto speck = Label({1, 1}, L"AB{rule scale(1e-30)}{AB}");
    speck->SetInscribable(true);
    speck->GetTextBox();
    EXPECT_FLOAT_EQ(0.98f, speck->GetFitScale());
    // Multilined labels fit their height only.
    const auto lines = Label({1, 10}, L"ABAB");
    lines->SetInscribable(true);
    lines->SetMultilined(true);
    lines->GetTextBox();
    EXPECT_FLOAT_EQ(0.25f, lines->GetFitScale());
}

TEST_F(GUITextLabelLayout, GroupFitsEveryLabelToTheSmallestScale)
{
    // At size 40 "ABAB" is 55 k wide: 44.5 units need 0.80, 33.5 need 0.60.
    m_modern->SetSize(40.0f);
    const auto first = Label({44.5f, 100}, L"ABAB");
    const auto second = Label({33.5f, 100}, L"ABAB");
    const auto outside = Label({33.5f, 100}, L"ABAB");
    first->SetInscribableGroup("g");
    second->SetInscribableGroup("g");
    first->GetTextBox();
    // 44.5 / 55 floors to 0.80 and 33.5 / 55 to 0.60, and the group gives the smaller to both
    // labels.
    EXPECT_FLOAT_EQ(0.6f, first->GetFitScale());
    EXPECT_FLOAT_EQ(0.6f, second->GetFitScale());
    // Once in a group, a label no longer fits on its own.
    EXPECT_FALSE(first->IsInscribable());
    EXPECT_FALSE(second->IsInscribable());
    // Never made inscribable and in no group, this label keeps scale 1.
    EXPECT_FLOAT_EQ(1.0f, outside->GetFitScale());
    // At 0.6 the box runs from the bearing 0.6 × 1 to 0.6 × 56 and is 0.6 × 40 = 24 high.
    ExpectTextBox(0.6f, 0, 0.6f * 56, 24, *second);

    // Growing a label invalidates the group: it fits again.
    second->SetSize({1000, 100});
    EXPECT_TRUE(first->IsGroupFitPending());
    // Laying out one member refits the whole group; with second now roomy, first's 0.80 is the
    // smallest.
    first->GetTextBox();
    EXPECT_FLOAT_EQ(0.8f, first->GetFitScale());
    EXPECT_FLOAT_EQ(0.8f, second->GetFitScale());
}

TEST_F(GUITextLabelLayout, MeasureTextFollowsTheLabelsSettingsAndSize)
{
    const auto label = Label({25, 100}, L"");
    label->SetMultilined(true);
    label->SetAlignment(GUITextLabel::kAlignRight);
    // These are the right-aligned wrap case's numbers: the lines end at 26 and two lines stack to
    // 22.
    const BoundingBox box = label->MeasureText(L"AB AB");
    EXPECT_FLOAT_EQ(12.0f, box.localMin.x);
    EXPECT_FLOAT_EQ(26.0f, box.localMax.x);
    EXPECT_FLOAT_EQ(22.0f, box.localMax.y);
    // The label itself is untouched and no model was made.
    EXPECT_TRUE(label->GetCharacters().empty());
    // The model pool stays empty, so measuring builds no model.
    EXPECT_TRUE(m_system.Models().GetPool().GetList().empty());
}

// A glyph wider than its label once looped forever: the break went back to
// the previous line's last character. Each such glyph now overflows a line
// of its own. Run under a CTest time limit.
TEST_F(GUITextLabelWrapLimit, WideGlyphsOverflowTheirLine)
{
    const struct
    {
        const char* name;
        std::wstring text;
        float width;
        bool breakAnywhere;
        std::wstring noBreak;
        int lines;
    } cases[] = {
        {"break anywhere, label width 0", L"ABABAB", 0, true, L"", 5},
        {"no-break list, glyphs 30 wide in 20", L"{rule font(W)}{WWWW}", 20, false, L"x", 3},
        {"break anywhere, glyphs 30 wide in 20", L"{rule font(W)}{WWWWWW}", 20, true, L"", 5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto label = Label({c.width, 100}, c.text);
        label->SetMultilined(true);
        label->SetBreakAnywhere(c.breakAnywhere);
        label->SetNoBreakLetters(c.noBreak);
        label->GetTextBox();
        // The first two characters stay together, so six characters give 5 lines, four Ws in 20
        // give 3, and six give 5.
        EXPECT_EQ(c.lines, label->GetLineCount());
        // Every character stays at or right of its line's start.
        for (const GUITextLabel::Character& character : label->GetCharacters())
            EXPECT_GE(character.x, 0.0f);
    }
}

} // namespace
