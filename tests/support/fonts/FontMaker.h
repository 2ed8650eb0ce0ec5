#pragma once

// Makes a bitmap font from a TrueType face through FreeType: the font file,
// its page picture (white, coverage in alpha) or one picture per glyph, and
// the metrics, so text laid out at scale 1 keeps the face's own spacing.
//
// Each glyph's cell is the face's ascender-to-descender box, S pixels high
// (S = the pixel size, which becomes the font's size). From version 300 the
// cell is the glyph's bitmap, placed by its bearing, with advance - 1 and a
// space width of (space advance - 1) / 2, as the layout adds the scale after
// every glyph and a space's width twice. Older versions have neither bearing
// nor advance: the cell is the advance box less one pixel, the bitmap drawn
// at its bearing inside, and the space width is a fraction of S.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ImageFixtures.h"
#include "tests/support/fonts/FontFileWriter.h"

namespace TestSupport
{

constexpr const char* kDefaultFontFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The other faces of the same package the sample game sets its text in.
constexpr const char* kBoldFontFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kSerifFontFace = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
constexpr const char* kMonoFontFace = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

struct FontMakerOptions
{
    std::string face = kDefaultFontFace;
    std::uint32_t pixels = 32;
    std::uint32_t version = 301;
    // One picture per glyph (numbered frames) instead of one page.
    bool framePerGlyph = false;
    // Empty: 33 to 126 and 161 to 255. Codes the face lacks are left out.
    std::vector<std::uint32_t> characters{};
    // A space entry after the glyphs: the engine keeps no glyph for it, but
    // an edit box that refuses symbols then takes spaces.
    bool typeableSpace = false;
};

struct MadeGlyph
{
    // The cell in its picture, pixels from the top-left corner; its height is
    // the pixel size.
    std::uint32_t picture = 0;
    std::uint32_t cellX = 0;
    std::uint32_t cellY = 0;
    std::uint32_t cellWidth = 0;
    // The face's own metrics in pixels.
    std::int32_t bitmapLeft = 0;
    std::int32_t bitmapTop = 0;
    std::int32_t advance = 0;
    FontGlyphRecord record;
};

struct MadeKerning
{
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    std::int32_t amount = 0;
};

struct MadeFont
{
    std::uint32_t pixels = 0;
    std::uint32_t version = 0;
    // The char size FreeType rendered at (26.6 points at 72 dpi) with
    // FT_LOAD_RENDER, so a reference rendering can be made the same way.
    std::int32_t charSize = 0;
    // Rows from a cell's top to the baseline.
    std::int32_t ascender = 0;
    // The values of font.xml.
    float spaceWidth = 1.0f;
    float lineSpacing = 1.2f;
    std::vector<MadeGlyph> glyphs;
    std::vector<MadeKerning> kerning;
    // One page, or one per glyph in file order.
    std::vector<Picture> pictures;
    Bytes file;
};

// Throws std::runtime_error when the face cannot be read.
MadeFont MakeFont(const FontMakerOptions& options);

// A font folder: font.fnt, font.png (or font000.png, font001.png, ... per
// glyph), font.xml and font.srf, whose texture layer names textureName (the
// picture's content path without extension, e.g. "data\fonts\body\font").
// The device samples at pixel centres on whole coordinates, so quads at whole
// positions show the texels 1:1 only without filtering.
void WriteFontFolder(const MadeFont& font, const std::filesystem::path& folder,
                     const std::string& textureName, bool filtered = true);

// textureName for a folder: from its "data" component on with "\"
// separators, else "data\fonts\<folder name>\font".
std::string FontTextureName(const std::filesystem::path& folder);

} // namespace TestSupport
