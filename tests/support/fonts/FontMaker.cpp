/*
 * Renders each requested character of a TrueType face through FreeType into an Ink. Each Ink
 * becomes a MadeGlyph whose cell is placed on shelves of one shared page or alone in its own
 * picture. The coverage is drawn into the alpha of white pictures, and each glyph's texture
 * coordinates are filled from its cell. The records, an optional space entry and, for versions 300
 * and 301, the face's nonzero kerning go into a FontFileSpec that MakeFontFile encodes.
 * WriteFontFolder writes the result as the file, PNG pictures, a surface description and an XML
 * file.
 */
#include "tests/support/fonts/FontMaker.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "tests/support/ShaderDescriptionFiles.h"

namespace TestSupport
{
namespace
{

// Source alpha and one minus source alpha, in the render system's numbering.
constexpr std::uint32_t kBlendSourceAlpha = 4;
constexpr std::uint32_t kBlendInverseSourceAlpha = 5;
constexpr std::uint32_t kFrameLayer = 2;
constexpr std::uint32_t kGap = 1;
// Pages stay within what a texture can hold.
constexpr std::uint32_t kMaxPixels = 512;

// Owns the FreeType handles for one MakeFont call. The face is released before the library that
// created it, and a throw between the two opens still frees whatever was made.
struct Library
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Library()
    {
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

// A rendered glyph before it is placed.
struct Ink
{
    std::uint32_t code = 0;
    std::uint32_t glyphIndex = 0;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t advance = 0;
    std::uint32_t width = 0;
    std::uint32_t rows = 0;
    std::vector<std::uint8_t> coverage; // width x rows, top row first
};

// Smallest power of two at or above value, and 1 for 0 and 1. For example, 20 gives 32 and 64
// stays 64.
std::uint32_t PowerOfTwo(std::uint32_t value)
{
    std::uint32_t result = 1;
    while (result < value)
        result *= 2;
    return result;
}

// The 94 printable ASCII codes without the space, then the 95 codes from 161 to 255, 189 in all.
std::vector<std::uint32_t> DefaultCharacters()
{
    std::vector<std::uint32_t> codes;
    for (std::uint32_t code = 33; code <= 126; ++code)
        codes.push_back(code);
    for (std::uint32_t code = 161; code <= 255; ++code)
        codes.push_back(code);
    return codes;
}

void Check(FT_Error error, const std::string& what)
{
    if (error != 0)
        throw std::runtime_error("FreeType: " + what + " failed (" + std::to_string(error) + ")");
}

Ink Render(FT_Face face, std::uint32_t code, std::uint32_t glyphIndex)
{
    Check(FT_Load_Glyph(face, glyphIndex, FT_LOAD_RENDER), "rendering a glyph");
    const FT_GlyphSlot slot = face->glyph;
    Ink ink;
    ink.code = code;
    ink.glyphIndex = glyphIndex;
    ink.left = slot->bitmap_left;
    ink.top = slot->bitmap_top;
    // advance.x is 26.6 fixed point, so adding 32 before the shift rounds to the nearest pixel:
    // 650 gives 10 and 672 gives 11.
    ink.advance = static_cast<std::int32_t>((slot->advance.x + 32) >> 6);
    ink.width = slot->bitmap.width;
    ink.rows = slot->bitmap.rows;
    ink.coverage.resize(std::size_t(ink.width) * ink.rows);
    // Copies row by row using the pitch, FreeType's byte stride between rows, which can exceed the
    // width, into a tightly packed buffer.
    for (std::uint32_t row = 0; row < ink.rows; ++row)
        for (std::uint32_t column = 0; column < ink.width; ++column)
            ink.coverage[std::size_t(row) * ink.width + column] =
                slot->bitmap.buffer[std::ptrdiff_t(row) * slot->bitmap.pitch + column];
    return ink;
}

Picture EmptyPicture(std::uint32_t width, std::uint32_t height)
{
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.assign(std::size_t(width) * height * 4, 0);
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
        picture.rgba[i] = picture.rgba[i + 1] = picture.rgba[i + 2] = 255;
    return picture;
}

// Copies the coverage into the cell, the baseline ascender rows below its
// top and the bitmap's left column inkOffset columns into it; what falls
// outside the cell is cut.
void DrawInk(Picture& picture, const Ink& ink, const MadeGlyph& glyph, std::int32_t inkOffset,
             std::int32_t ascender, std::uint32_t pixels)
{
    for (std::uint32_t row = 0; row < ink.rows; ++row)
    {
        // The baseline is ascender rows into the cell, and bitmap row 0 is top rows above it. With
        // ascender 26 and top 20, row 0 lands on cell row 6. Signed 64-bit values let negative
        // rows be skipped before the unsigned cast.
        const std::int64_t cellRow = std::int64_t{ascender} - ink.top + row;
        if (cellRow < 0 || cellRow >= pixels)
            continue;
        for (std::uint32_t column = 0; column < ink.width; ++column)
        {
            const std::int64_t cellColumn = std::int64_t{inkOffset} + column;
            if (cellColumn < 0 || cellColumn >= glyph.cellWidth)
                continue;
            picture.At(glyph.cellX + static_cast<std::uint32_t>(cellColumn),
                       glyph.cellY + static_cast<std::uint32_t>(cellRow))[3] =
                ink.coverage[std::size_t(row) * ink.width + column];
        }
    }
}

// cellWidth / pixels, nudged up where needed so that the layout's
// pixels x ratio, truncated to whole pixels, gives the cell width back.
float WidthRatio(std::uint32_t cellWidth, std::uint32_t pixels)
{
    // nextafter toward 2r + 1, which lies above r for any r ≥ 0, steps one float up per pass. It
    // stops once pixels × ratio reaches cellWidth, so rounding in the division cannot leave the
    // product a pixel short.
    float ratio = float(cellWidth) / float(pixels);
    while (float(pixels) * ratio < float(cellWidth))
        ratio = std::nextafter(ratio, 2.0f * ratio + 1.0f);
    return ratio;
}

std::string FormatFloat(float value)
{
    std::ostringstream text;
    // The classic locale makes the XML always get a '.' decimal point, whatever the process locale
    // is.
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string FrameSuffix(std::size_t frame, std::size_t frameCount)
{
    // Zero-pads to at least three digits, or more when the count needs them. Count 50 with frame 7
    // gives "007", and count 1200 with frame 7 gives "0007".
    const std::size_t digits = std::max<std::size_t>(3, std::to_string(frameCount).size());
    std::string number = std::to_string(frame);
    return std::string(digits - number.size(), '0') + number;
}

} // namespace

MadeFont MakeFont(const FontMakerOptions& options)
{
    // Only sizes 1 to 512 are accepted; anything else throws before FreeType starts.
    if (options.pixels == 0 || options.pixels > kMaxPixels)
        throw std::runtime_error("the pixel size must be 1 to " + std::to_string(kMaxPixels));
    Library freeType;
    Check(FT_Init_FreeType(&freeType.library), "starting");
    Check(FT_New_Face(freeType.library, options.face.c_str(), 0, &freeType.face),
          "opening " + options.face);
    const FT_Face face = freeType.face;
    const std::uint32_t pixels = options.pixels;
    const bool extended = options.version == 300 || options.version == 301;

    MadeFont font;
    font.pixels = pixels;
    font.version = options.version;
    // The em that makes the ascender-to-descender box S pixels high.
    const double boxUnits = double(face->ascender) - double(face->descender);
    // Take units_per_EM 1000, ascender 800 and descender -200: the box is 1000 units, so 32 pixels
    // give an em of 32 and a char size of 2048 in 26.6. At 72 dpi, points and pixels coincide. A
    // box of zero or less falls back to an em of pixels.
    const double em = boxUnits > 0 ? pixels * double(face->units_per_EM) / boxUnits : pixels;
    font.charSize = static_cast<std::int32_t>(std::lround(em * 64.0));
    Check(FT_Set_Char_Size(face, 0, font.charSize, 72, 72), "sizing the face");
    // Uses the same scale as the em: 800 × 32 / 1000 = 25.6, which rounds to 26 rows.
    font.ascender =
        static_cast<std::int32_t>(std::lround(face->ascender * em / face->units_per_EM));

    std::vector<Ink> inks;
    for (std::uint32_t code : options.characters.empty() ? DefaultCharacters() : options.characters)
    {
        const FT_UInt glyphIndex = FT_Get_Char_Index(face, code);
        // The space is measured separately below. Codes above 0xFFFF cannot fit the 16-bit record
        // code, and glyph index 0 means the face lacks the character. A code requested twice is
        // rendered twice.
        if (code == 32 || code > 0xFFFF || glyphIndex == 0)
            continue;
        inks.push_back(Render(face, code, glyphIndex));
    }

    const FT_UInt spaceIndex = FT_Get_Char_Index(face, 32);
    // Without a space glyph, the advance is a third of the pixel size by integer division, 10 at
    // 32 pixels.
    const std::int32_t spaceAdvance = spaceIndex != 0 ? Render(face, 32, spaceIndex).advance
                                                      : static_cast<std::int32_t>(pixels / 3);
    // With a space advance of 10 at 32 pixels, versions 300 and 301 store 4.5 and the other
    // versions store 9/32 = 0.28125.
    font.spaceWidth =
        extended ? float(spaceAdvance - 1) / 2.0f : float(spaceAdvance - 1) / float(pixels);
    // metrics.height is in 26.6 pixels, so dividing by 64 and then by the size gives a multiple of
    // the size.
    font.lineSpacing = float(face->size->metrics.height) / 64.0f / float(pixels);

    // Cells: the bitmap from version 300, else the advance box less one.
    for (const Ink& ink : inks)
    {
        MadeGlyph glyph;
        glyph.bitmapLeft = ink.left;
        glyph.bitmapTop = ink.top;
        glyph.advance = ink.advance;
        // Extended cells take the bitmap width, which is 0 for a blank glyph. Older cells take
        // advance - 1 but at least 1, so advance 12 gives 11 and advance 1 gives 1.
        glyph.cellWidth =
            extended ? ink.width : static_cast<std::uint32_t>(std::max(ink.advance - 1, 1));
        glyph.record.code = static_cast<std::uint16_t>(ink.code);
        glyph.record.widthRatio = WidthRatio(glyph.cellWidth, pixels);
        if (extended)
        {
            glyph.record.leftBearing = float(ink.left);
            glyph.record.advance = ink.advance - 1;
        }
        font.glyphs.push_back(glyph);
    }

    if (options.framePerGlyph)
    {
        for (std::size_t i = 0; i < inks.size(); ++i)
        {
            MadeGlyph& glyph = font.glyphs[i];
            // Gives picture i to glyph i, in step with inks. With 20 pixels and a cell width of
            // 11, the picture is 16 × 32 and the cell runs from row 12 to the bottom edge. max(…,
            // 1) keeps a zero-width cell's picture at least 1 wide.
            const std::uint32_t width = PowerOfTwo(std::max<std::uint32_t>(glyph.cellWidth, 1));
            const std::uint32_t height = PowerOfTwo(pixels);
            Picture picture = EmptyPicture(width, height);
            glyph.picture = static_cast<std::uint32_t>(i);
            glyph.cellY = height - pixels; // the lower-left corner is (0, 0)
            font.pictures.push_back(std::move(picture));
        }
    }
    else
    {
        // Shelves of cells, one free pixel between them, on the narrowest
        // power-of-two page that keeps it about square.
        std::uint64_t area = 0;
        for (const MadeGlyph& glyph : font.glyphs)
            area += std::uint64_t(glyph.cellWidth + kGap) * (pixels + kGap);
        // The width starts at 64 and doubles until its square covers the summed cell areas. A
        // total of 30000 gives 256, since 128² is only 16384.
        std::uint32_t width = 64;
        while (std::uint64_t{width} * width < area)
            width *= 2;
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        for (MadeGlyph& glyph : font.glyphs)
        {
            // A cell that would cross the right edge starts a new shelf, one cell height plus the
            // gap lower.
            if (x + glyph.cellWidth > width)
            {
                x = 0;
                y += pixels + kGap;
            }
            glyph.cellX = x;
            glyph.cellY = y;
            x += glyph.cellWidth + kGap;
        }
        // The height rounds the last shelf's bottom up to a power of two. For example, y 99 and 32
        // pixels give 256, which need not equal the width.
        font.pictures.push_back(EmptyPicture(width, PowerOfTwo(y + pixels)));
    }

    for (std::size_t i = 0; i < inks.size(); ++i)
    {
        MadeGlyph& glyph = font.glyphs[i];
        Picture& picture = font.pictures[glyph.picture];
        // Older versions draw the bitmap at its left bearing inside the advance box. Extended
        // cells are the bitmap itself, so they use offset 0.
        DrawInk(picture, inks[i], glyph, extended ? 0 : inks[i].left, font.ascender, pixels);
        // v = 0 is the picture's bottom row.
        glyph.record.u = float(glyph.cellX) / float(picture.width);
        // Cell rows count from the top but v counts from the bottom. A height of 256, cellY 33 and
        // 32 pixels give v = 191/256.
        glyph.record.v = float(picture.height - glyph.cellY - pixels) / float(picture.height);
        glyph.record.du = float(glyph.cellWidth) / float(picture.width);
        glyph.record.dv = float(pixels) / float(picture.height);
    }

    FontFileSpec spec;
    spec.version = options.version;
    for (const MadeGlyph& glyph : font.glyphs)
        spec.glyphs.push_back(glyph.record);
    if (options.typeableSpace)
    {
        // Last, so per-glyph pages keep their positions; no cell to draw.
        FontGlyphRecord space;
        space.code = 32;
        // The space entry goes into the spec only, not into font.glyphs, and its du and dv stay 0.
        // Clamping at 0 keeps an advance of 0 from giving a negative width.
        space.widthRatio = float(std::max(spaceAdvance - 1, 0)) / float(pixels);
        if (extended)
            space.advance = spaceAdvance - 1;
        space.typeable = 1;
        spec.glyphs.push_back(space);
    }
    if (extended && FT_HAS_KERNING(face))
    {
        // Queries every ordered pair of rendered glyphs, including each glyph with itself, so n
        // glyphs cost n² FreeType calls. The space and any skipped codes are never kerned.
        for (const Ink& first : inks)
            for (const Ink& second : inks)
            {
                // String kerning holds signed 8-bit characters only.
                if (options.version == 300 && (first.code >= 0x80 || second.code >= 0x80))
                    continue;
                FT_Vector delta{};
                Check(FT_Get_Kerning(face, first.glyphIndex, second.glyphIndex, FT_KERNING_DEFAULT,
                                     &delta),
                      "kerning");
                // delta.x is in 26.6, and integer division truncates toward zero. So -96 gives -1,
                // while 63 gives 0 and is dropped.
                const auto amount = static_cast<std::int32_t>(delta.x / 64);
                if (amount == 0)
                    continue;
                // font.kerning, the codes or strings, and the amounts all grow together, so index
                // k of each refers to the same pair.
                font.kerning.push_back({first.code, second.code, amount});
                if (options.version == 300)
                    spec.kerningStrings.push_back(KerningString(static_cast<char>(first.code),
                                                                static_cast<char>(second.code)));
                else
                    spec.kerningCodes.insert(spec.kerningCodes.end(), {first.code, second.code});
                spec.kerningAmounts.push_back(amount);
            }
    }
    font.file = MakeFontFile(spec);
    return font;
}

void WriteFontFolder(const MadeFont& font, const std::filesystem::path& folder,
                     const std::string& textureName, bool filtered)
{
    // Creates any missing parent folders. Existing files with the same names are overwritten.
    std::filesystem::create_directories(folder);
    WriteFile(folder / "font.fnt", font.file);

    ZesrfLayer layer;
    layer.addressMode = 0;
    // A single page becomes a plain layer named textureName. Several pictures become a frame layer
    // named textureName plus the first frame's suffix, with the frame count stored in 16 bits.
    if (font.pictures.size() == 1)
    {
        WriteFile(folder / "font.png", MakePng(font.pictures.front(), 6));
        layer.name = textureName;
    }
    else
    {
        const std::size_t count = font.pictures.size();
        for (std::size_t frame = 0; frame < count; ++frame)
            WriteFile(folder / ("font" + FrameSuffix(frame, count) + ".png"),
                      MakePng(font.pictures[frame], 6));
        layer.kind = kFrameLayer;
        layer.frameCount = static_cast<std::uint16_t>(count);
        layer.name = textureName + FrameSuffix(0, count);
    }
    ZesrfDescription description;
    description.filtered = filtered;
    description.alphaBlend = true;
    // Source alpha over one minus source alpha blends the white pixels by their coverage.
    description.sourceBlend = kBlendSourceAlpha;
    description.destinationBlend = kBlendInverseSourceAlpha;
    description.layers.push_back(layer);
    WriteFile(folder / "font.srf", MakeZesrf(description));

    const std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<font size=\"" +
                            std::to_string(font.pixels) + "\" space=\"" +
                            FormatFloat(font.spaceWidth) + "\" shift_ratio=\"1\" line_spacing=\"" +
                            FormatFloat(font.lineSpacing) + "\"/>\n";
    WriteFile(folder / "font.xml", Bytes(xml.begin(), xml.end()));
}

std::string FontTextureName(const std::filesystem::path& folder)
{
    // A trailing separator leaves an empty file name after normalizing, so its parent is used.
    // "game/data/fonts/body/" becomes "game/data/fonts/body", which gives data\fonts\body\font.
    std::filesystem::path normal = folder.lexically_normal();
    if (normal.filename().empty())
        normal = normal.parent_path();
    std::string name;
    bool inData = false;
    for (const std::filesystem::path& part : normal)
    {
        // Only a component exactly equal to "data" starts the name. Every component from there on
        // is kept, each followed by a backslash.
        if (part == "data")
            inData = true;
        if (inData && !part.empty())
            name += part.string() + "\\";
    }
    // Without a "data" component, the folder's own name is used: "out/big" gives
    // data\fonts\big\font.
    if (name.empty())
        name = "data\\fonts\\" + normal.filename().string() + "\\";
    return name + "font";
}

} // namespace TestSupport
