// Labels drawn offscreen through the real render system, with fonts made by
// FreeType from DejaVu faces; the virtual screen is the back buffer (y up).

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include "engine/gui/GUITextLabel.h"
#include "engine/resources/GUIFont.h"
#include "engine/resources/GUIFontManager.h"
#include "engine/resources/ShaderDescriptor.h"
#include "tests/gui/GuiTestSystem.h"
#include "tests/support/fonts/FontMaker.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

// Screen rows count down from the top, but label positions count up, so a label's y is flipped
// with this height. For example, a label at y 300 with a 32-pixel cell gives a cell top of 480 -
// 300 - 32 = 148.
constexpr std::uint32_t kScreenHeight = 480;
// The pixel size the font maker is asked for; the reference subtracts it again as the height of
// one text cell.
constexpr std::uint32_t kPixels = 32;
// The face for the second font, which the red run of the paragraph test uses.
const char* const kSerifFace = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// Coverage of a string as FreeType draws it: each glyph's bitmap at its pen
// position, the pen moving by the rounded advance and the kerning.
class Reference
{
public:
    // One byte of coverage per pixel, row after row, all zero until Draw adds ink.
    Reference(std::uint32_t width, std::uint32_t height)
        : m_width(width), m_height(height), m_coverage(std::size_t(width) * height, 0)
    {
    }

    // baseline: screen row (from the top) of the baseline; left: column of
    // the pen's start.
    void Draw(const std::string& face, std::int32_t charSize, const std::wstring& text,
              std::int32_t left, std::int32_t baseline)
    {
        // Each call opens and frees its own library and face, so a Reference keeps no FreeType
        // state between calls. A failing ASSERT returns from Draw early.
        FT_Library library = nullptr;
        ASSERT_EQ(0, FT_Init_FreeType(&library));
        FT_Face loaded = nullptr;
        ASSERT_EQ(0, FT_New_Face(library, face.c_str(), 0, &loaded));
        // At 72 dpi one point is one pixel, so charSize in 26.6 points fixes the pixel height; a
        // width of 0 follows the height.
        ASSERT_EQ(0, FT_Set_Char_Size(loaded, 0, charSize, 72, 72));
        std::int32_t pen = left;
        // Zero means no glyph came before. A glyph whose index is 0 therefore also gets no kerning
        // with the glyph after it.
        FT_UInt previous = 0;
        for (const wchar_t code : text)
        {
            const FT_UInt index = FT_Get_Char_Index(loaded, static_cast<FT_ULong>(code));
            if (previous != 0 && FT_HAS_KERNING(loaded))
            {
                FT_Vector delta{};
                FT_Get_Kerning(loaded, previous, index, FT_KERNING_DEFAULT, &delta);
                // Kerning comes in 26.6 units and the division truncates toward zero: -96, which
                // is -1.5 px, moves the pen by -1.
                pen += static_cast<std::int32_t>(delta.x / 64);
            }
            // Loads the glyph and renders it at once into an 8-bit coverage bitmap in the slot.
            ASSERT_EQ(0, FT_Load_Glyph(loaded, index, FT_LOAD_RENDER));
            const FT_GlyphSlot slot = loaded->glyph;
            for (std::uint32_t row = 0; row < slot->bitmap.rows; ++row)
                for (std::uint32_t column = 0; column < slot->bitmap.width; ++column)
                {
                    const std::int64_t x = pen + slot->bitmap_left + std::int64_t(column);
                    // bitmap_top is the height of the bitmap's first row above the baseline, so
                    // row 0 lands bitmap_top rows above it, with y growing downward.
                    const std::int64_t y = baseline - slot->bitmap_top + std::int64_t(row);
                    // Ink outside the reference screen is dropped rather than wrapped.
                    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
                        continue;
                    // Glyphs that kerning brings together cover each other
                    // as white ink blended over what is there.
                    std::uint8_t& pixel = m_coverage[std::size_t(y) * m_width + std::size_t(x)];
                    // Rows are stepped by the pitch, not the width, because a bitmap row can be
                    // padded.
                    const int coverage =
                        slot->bitmap.buffer[std::ptrdiff_t(row) * slot->bitmap.pitch + column];
                    // Blending each coverage over what is already there: a pixel of 128 under a
                    // coverage of 128 becomes 128 + 128 * 127 / 255 = 191.
                    pixel = static_cast<std::uint8_t>(pixel + coverage * (255 - pixel) / 255);
                }
            // The advance is in 26.6 units; adding 32 before the shift rounds to the nearest
            // pixel, so 480 (7.5 px) gives 8 and 470 gives 7.
            pen += static_cast<std::int32_t>((slot->advance.x + 32) >> 6);
            previous = index;
        }
        FT_Done_Face(loaded);
        FT_Done_FreeType(library);
    }

    // There is no bounds check, so callers keep x below the width and y below the height.
    int At(std::uint32_t x, std::uint32_t y) const
    {
        return m_coverage[std::size_t(y) * m_width + x];
    }

private:
    std::uint32_t m_width;
    std::uint32_t m_height;
    std::vector<std::uint8_t> m_coverage;
};

class TextPixels : public testing::Test
{
protected:
    // With no working system, every test stops here before it draws.
    void SetUp() override { ASSERT_TRUE(m_system.Ok()); }

    // A font folder under data\fonts\<name> made by FreeType, loaded under
    // name with the metrics of its font.xml.
    GUIFont* MakeFont(const std::string& name, const std::string& face)
    {
        FontMakerOptions options;
        options.face = face;
        options.pixels = kPixels;
        // Made fonts stay in m_made so a test can read their metrics through back(). That
        // reference holds only until the next MakeFont, since push_back can move the elements.
        m_made.push_back(TestSupport::MakeFont(options));
        const MadeFont& made = m_made.back();
        const std::filesystem::path folder =
            m_system.Resources().Folder().Path() / "data" / "fonts" / name;
        WriteFontFolder(made, folder, FontTextureName(folder));
        // The engine is given a backslash data path relative to the resource folder, while the
        // files are written through the native folder path above.
        const std::string base = "data\\fonts\\" + name + "\\font";
        const ShaderDescriptor description(base + ".srf");
        // On a failed load the metrics are left unset and the null result makes the caller's
        // ASSERT_NE fail.
        GUIFont* font = m_system.Fonts().LoadFont(false, name, base + ".fnt", description);
        if (font != nullptr)
        {
            // The label's layout must use the metrics the maker measured, or it would not line up
            // with the FreeType reference.
            font->SetSize(static_cast<float>(made.pixels));
            font->SetSpaceWidth(made.spaceWidth);
            font->SetLineSpacing(made.lineSpacing);
        }
        return font;
    }

    std::unique_ptr<GUITextLabel> Label(Vector2 position, Vector2 size, const std::string& font,
                                        const ShaderDescriptor* description = nullptr)
    {
        // The description is passed straight through; the test that gives a plain one expects a
        // coloured quad behind the text.
        auto label = std::make_unique<GUITextLabel>(&m_system.Fonts(), &m_system.Groups(),
                                                    m_system.GuiCamera(), nullptr, position, size,
                                                    nullptr, description);
        label->SetFont(font, label->GetBaseStyle());
        return label;
    }

    void Draw(GUITextLabel& label)
    {
        // Render must succeed before the system's Draw, whose frame the At calls then read.
        ASSERT_TRUE(label.Render());
        m_system.Draw();
    }

    Pixel At(std::uint32_t x, std::uint32_t y) { return m_system.Resources().At(x, y); }

    GuiTestSystem m_system;
    std::vector<MadeFont> m_made;
};

TEST_F(TextPixels, StringAtScaleOneMatchesFreeType)
{
    ASSERT_NE(nullptr, MakeFont("sans", kDefaultFontFace));
    const MadeFont& made = m_made.back();
    const std::wstring text = L"AVATAR Tavern, quill & ink";
    // With this position, cellTop = 480 - 300 - 32 = 148 and the baseline row is 148 plus the made
    // font's ascender.
    const Vector2 position{20, 300};
    const auto label = Label(position, {600, 100}, "sans");
    label->SetText(text);
    Draw(*label);

    // The first glyph's pen is the label's left edge; the block sits on the
    // label's bottom, the cell's top S above it and the baseline
    // ascender rows below that.
    const std::int32_t cellTop =
        static_cast<std::int32_t>(kScreenHeight) - static_cast<std::int32_t>(position.y) - kPixels;
    // 640 is the screen width that every scan in this file covers.
    Reference reference(640, kScreenHeight);
    reference.Draw(kDefaultFontFace, made.charSize, text, static_cast<std::int32_t>(position.x),
                   cellTop + made.ascender);

    int inked = 0;
    for (std::uint32_t y = 0; y < kScreenHeight; ++y)
        for (std::uint32_t x = 0; x < 640; ++x)
        {
            const int expected = reference.At(x, y);
            const Pixel pixel = At(x, y);
            // Red may differ from the reference by one step, and green must equal red, so the ink
            // is grey on black.
            ASSERT_LE(std::abs(pixel.r - expected), 1) << x << ", " << y;
            ASSERT_EQ(pixel.r, pixel.g);
            inked += expected > 0 ? 1 : 0;
        }
    // More than 500 inked pixels are required, so a blank screen matching a blank reference cannot
    // pass.
    EXPECT_GT(inked, 500);
}

TEST_F(TextPixels, RightAlignedParagraphWithARedRunInASecondFont)
{
    ASSERT_NE(nullptr, MakeFont("sans", kDefaultFontFace));
    ASSERT_NE(nullptr, MakeFont("serif", kSerifFace));
    const Vector2 position{40, 40};
    const float width = 400;
    const auto label = Label(position, {width, 400}, "sans");
    label->SetMultilined(true);
    label->SetAlignment(GUITextLabel::kAlignRight | GUITextLabel::kAlignTop);
    label->SetText(L"Hidden in the old mill {rule font(serif) color(1 0 0 1)}{lies a brass key}"
                   L" that opens the tower door at the end of the lane");
    label->GetTextBox();
    ASSERT_GE(label->GetLineCount(), 3);
    Draw(*label);

    // Screen boxes of the characters, in and out of the run.
    struct Box
    {
        int left;
        int top;
        int right;
        int bottom;
        bool red;
    };
    std::vector<Box> boxes;
    const auto& characters = label->GetCharacters();
    // The first style is taken as the red run's, and characters whose style is that pointer count
    // as in the run.
    const TextStyle* run = label->GetStyles().front().get();
    for (const GUITextLabel::Character& character : characters)
    {
        // A character without a page model draws no glyph, so it gets no box.
        if (character.pageModel == nullptr)
            continue;
        const int left = static_cast<int>(position.x) + static_cast<int>(character.x);
        // Character y counts up from the label's bottom: for y 10, the screen row just below the
        // glyph is 480 - (40 + 10) = 430.
        const int bottom = static_cast<int>(kScreenHeight) -
                           (static_cast<int>(position.y) + static_cast<int>(character.y));
        boxes.push_back({left, bottom - static_cast<int>(character.height),
                         left + static_cast<int>(character.width), bottom, character.style == run});
    }
    int redPixels = 0;
    for (std::uint32_t y = 0; y < kScreenHeight; ++y)
        for (std::uint32_t x = 0; x < 640; ++x)
        {
            const Pixel pixel = At(x, y);
            // Pixels below 64 are faint antialiased edges; they are left out because they may
            // spill past a glyph's box.
            if (pixel.r < 64)
                continue;
            // Red means green under a quarter of red: r 200 with g 40 is red, while white ink has
            // g equal to r.
            const bool red = pixel.g < pixel.r / 4;
            bool inRun = false;
            bool inOther = false;
            for (const Box& box : boxes)
                if (int(x) >= box.left && int(x) < box.right && int(y) >= box.top &&
                    int(y) < box.bottom)
                    (box.red ? inRun : inOther) = true;
            if (red)
            {
                ++redPixels;
                ASSERT_TRUE(inRun) << x << ", " << y;
            }
            else
            {
                ASSERT_TRUE(inOther) << x << ", " << y;
            }
        }
    EXPECT_GT(redPixels, 200);

    // Each line's ink ends at the label's right edge, less what the line's
    // first glyph's bearing moves it.
    const int edge = static_cast<int>(position.x + width);
    // A line is known by the top row of its boxes, so the number of distinct tops has to equal the
    // label's line count.
    std::vector<std::pair<int, int>> lines; // screen rows of each line: top, bottom
    for (const Box& box : boxes)
        if (std::none_of(lines.begin(), lines.end(),
                         [&box](const auto& line) { return line.first == box.top; }))
            lines.emplace_back(box.top, box.bottom);
    ASSERT_EQ(static_cast<std::size_t>(label->GetLineCount()), lines.size());
    for (const auto& [top, bottom] : lines)
    {
        SCOPED_TRACE(top);
        int inkRight = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 640; ++x)
                if (At(x, y).r > 32)
                    inkRight = std::max(inkRight, x);
        // inkRight + 1 is the first column past the ink. With the edge at 440 it must fall between
        // 439 and 443.
        EXPECT_GE(inkRight + 1, edge - 1);
        EXPECT_LE(inkRight + 1, edge + 3);
    }
}

TEST_F(TextPixels, LabelAlphaScalesTheInk)
{
    ASSERT_NE(nullptr, MakeFont("sans", kDefaultFontFace));
    const auto label = Label({20, 200}, {600, 100}, "sans");
    label->SetText(L"Quill and ink");
    Draw(*label);
    std::vector<int> full;
    // The label spans screen rows 180 to 279 (480 - 300 to 480 - 200). The sampled band starts
    // inside it, and full stores each pixel's red in scan order for the next pass.
    for (std::uint32_t y = 220; y < 290; ++y)
        for (std::uint32_t x = 0; x < 640; ++x)
            full.push_back(At(x, y).r);

    label->SetAlpha(0.5f);
    Draw(*label);
    std::size_t i = 0;
    for (std::uint32_t y = 220; y < 290; ++y)
        for (std::uint32_t x = 0; x < 640; ++x, ++i)
            ASSERT_NEAR(full[i] * 0.5, At(x, y).r, 2.0) << x << ", " << y;

    label->SetAlpha(0.0f);
    Draw(*label);
    for (std::uint32_t y = 220; y < 290; ++y)
        for (std::uint32_t x = 0; x < 640; ++x)
            ASSERT_EQ(0, At(x, y).r);
}

TEST_F(TextPixels, TextDrawsInFrontOfItsLabelsQuad)
{
    ASSERT_NE(nullptr, MakeFont("sans", kDefaultFontFace));
    const ShaderDescriptor plain;
    const auto label = Label({100, 100}, {300, 60}, "sans", &plain);
    label->SetColor({0, 0, 1, 1});
    label->SetText(L"IIII");
    Draw(*label);
    int white = 0;
    int blue = 0;
    // Rows 320 to 379 and columns 100 to 399 are the label's screen area: 480 - 100 - 60 up to 480
    // - 100.
    for (std::uint32_t y = kScreenHeight - 160; y < kScreenHeight - 100; ++y)
        for (std::uint32_t x = 100; x < 400; ++x)
        {
            const Pixel pixel = At(x, y);
            if (pixel.r > 250 && pixel.b > 250)
                ++white;
            if (pixel.r == 0 && pixel.b > 250)
                ++blue;
        }
    // The stems of the I's are solid white over the blue quad.
    EXPECT_GT(white, 4 * 20);
    EXPECT_GT(blue, 300 * 60 / 2);
}

} // namespace
