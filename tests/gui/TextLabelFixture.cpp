/*
 * Builds the fonts and helpers that the text label tests share. Three font files are made in
 * memory and loaded into the GUI test system in SetUp. The helpers make a label and compare its
 * laid-out character boxes and text box against expected numbers within a small tolerance.
 */
#include "tests/gui/TextLabelFixture.h"

#include "engine/core/BoundingBox.h"
#include "engine/resources/GUIFont.h"
#include "tests/support/fonts/FontFileWriter.h"

using namespace ZephraEngine;

namespace TestSupport
{
namespace
{

// Absolute tolerance used for every layout comparison below.
constexpr float kNear = 0.0001f;

// Every glyph uses the same 0.1 by 0.1 texture cell; only width ratio, advance and left bearing
// differ between them.
FontGlyphRecord Glyph(std::uint16_t code, float widthRatio, std::int32_t advance, float bearing)
{
    FontGlyphRecord glyph;
    glyph.code = code;
    glyph.du = 0.1f;
    glyph.dv = 0.1f;
    glyph.widthRatio = widthRatio;
    glyph.advance = advance;
    glyph.leftBearing = bearing;
    return glyph;
}

} // namespace

Bytes ModernTestFont()
{
    FontFileSpec spec;
    // Version 301, with advances, a left bearing of 1 on A, one kerning entry of -2 between A and
    // V, and four more glyphs of width ratio 1 and advance 10.
    spec.version = 301;
    spec.glyphs = {Glyph('A', 0.5f, 6, 1.0f),     Glyph('B', 0.8f, 9, 0.0f),
                   Glyph('V', 0.6f, 7, 0.0f),     Glyph(0x4E00, 1.0f, 10, 0.0f),
                   Glyph(0x4E8C, 1.0f, 10, 0.0f), Glyph(0x3001, 1.0f, 10, 0.0f),
                   Glyph(0x3002, 1.0f, 10, 0.0f)};
    spec.kerningCodes = {'A', 'V'};
    spec.kerningAmounts = {-2};
    return MakeFontFile(spec);
}

Bytes OldTestFont()
{
    FontFileSpec spec;
    // Version 203, with advance and bearing left at zero on both glyphs.
    spec.version = 203;
    spec.glyphs = {Glyph('A', 0.5f, 0, 0.0f), Glyph('B', 0.8f, 0, 0.0f)};
    return MakeFontFile(spec);
}

Bytes WideTestFont()
{
    FontFileSpec spec;
    spec.version = 301;
    // A single glyph three times as wide as it is high.
    spec.glyphs = {Glyph('W', 3.0f, 30, 0.0f)};
    return MakeFontFile(spec);
}

void TextLabelTest::SetUp()
{
    ASSERT_TRUE(m_system.Ok());
    m_modern = m_system.LoadFont("T", ModernTestFont());
    m_old = m_system.LoadFont("O", OldTestFont());
    m_wide = m_system.LoadFont("W", WideTestFont());
    ASSERT_NE(nullptr, m_modern);
    ASSERT_NE(nullptr, m_old);
    ASSERT_NE(nullptr, m_wide);
    // Every font gets size 10; the space width is 2 for the two version 301 fonts and 0.4 for the
    // old one.
    m_modern->SetSize(10.0f);
    m_modern->SetSpaceWidth(2.0f);
    m_old->SetSize(10.0f);
    m_old->SetSpaceWidth(0.4f);
    m_wide->SetSize(10.0f);
    m_wide->SetSpaceWidth(2.0f);
}

std::unique_ptr<GUITextLabel> TextLabelTest::Label(Vector2 size, const std::wstring& text,
                                                   const std::string& font)
{
    auto label =
        std::make_unique<GUITextLabel>(&m_system.Fonts(), &m_system.Groups(), m_system.GuiCamera(),
                                       nullptr, Vector2{}, size, nullptr, nullptr);
    // The font is set on the base style before the text is given.
    label->SetFont(font, label->GetBaseStyle());
    label->SetText(text);
    return label;
}

std::vector<CharacterBox> TextLabelTest::Boxes(GUITextLabel& label)
{
    // GetTextBox is called first and its result is dropped, so the characters are read only after
    // it has run.
    label.GetTextBox();
    std::vector<CharacterBox> boxes;
    for (const GUITextLabel::Character& character : label.GetCharacters())
        boxes.push_back({character.x, character.y, character.width, character.height});
    return boxes;
}

void TextLabelTest::ExpectBoxes(const std::vector<CharacterBox>& expected, GUITextLabel& label)
{
    const std::vector<CharacterBox> actual = Boxes(label);
    // A count mismatch stops the check here, before the loop could index past the shorter list.
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "character " << i);
        EXPECT_NEAR(expected[i].x, actual[i].x, kNear);
        EXPECT_NEAR(expected[i].y, actual[i].y, kNear);
        EXPECT_NEAR(expected[i].width, actual[i].width, kNear);
        EXPECT_NEAR(expected[i].height, actual[i].height, kNear);
    }
}

void TextLabelTest::ExpectTextBox(float minX, float minY, float maxX, float maxY,
                                  GUITextLabel& label)
{
    const BoundingBox& box = label.GetTextBox();
    EXPECT_NEAR(minX, box.localMin.x, kNear);
    EXPECT_NEAR(minY, box.localMin.y, kNear);
    EXPECT_NEAR(maxX, box.localMax.x, kNear);
    EXPECT_NEAR(maxY, box.localMax.y, kNear);
}

} // namespace TestSupport
