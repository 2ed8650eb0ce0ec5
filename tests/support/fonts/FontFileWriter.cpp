/*
 * Writes a font file in one ByteWriter pass: a zero length word, the magic, the version and the
 * glyph count, then each glyph's fields in version order. Versions 300 and 301 then add the
 * kerning list, the amounts and the eight-word tail, and the length word is patched last to the
 * size plus lengthDelta. Count overrides are written as given, while the lists themselves are
 * always written in full. SampleFontFiles copies one base spec for each variant.
 */
#include "tests/support/fonts/FontFileWriter.h"

#include <bit>

namespace TestSupport
{
namespace
{

bool IsExtended(std::uint32_t version)
{
    return version == 300 || version == 301;
}

void F32(ByteWriter& out, float value)
{
    out.U32(std::bit_cast<std::uint32_t>(value));
}

} // namespace

std::string KerningString(char first, char second)
{
    return std::string{first, second, '\0'};
}

// A 2-byte code and five 4-byte floats make 22. Version 202 adds the typeable byte for 23, and
// 300/301 add 16 bytes (bearing, two extra words, advance) for 38.
std::size_t FontGlyphEntrySize(std::uint32_t version)
{
    if (IsExtended(version))
        return 38;
    return version == 202 ? 23 : 22;
}

Bytes MakeFontFile(const FontFileSpec& spec)
{
    ByteWriter out;
    out.U32(0);
    out.Raw(spec.magic.data(), spec.magic.size());
    out.U32(spec.version);
    out.U32(spec.glyphCount.value_or(static_cast<std::uint32_t>(spec.glyphs.size())));
    for (const FontGlyphRecord& glyph : spec.glyphs)
    {
        out.U16(glyph.code);
        for (float value : {glyph.u, glyph.v, glyph.du, glyph.dv, glyph.widthRatio})
            F32(out, value);
        if (IsExtended(spec.version))
        {
            F32(out, glyph.leftBearing);
            out.U32(glyph.extra[0]);
            out.U32(glyph.extra[1]);
            out.U32(static_cast<std::uint32_t>(glyph.advance));
        }
        if (spec.version == 202)
            out.U8(glyph.typeable);
    }
    if (spec.version == 300)
    {
        out.U32(spec.kerningCount.value_or(static_cast<std::uint32_t>(spec.kerningStrings.size())));
        for (const std::string& text : spec.kerningStrings)
        {
            out.U8(static_cast<std::uint32_t>(text.size()));
            out.Raw(text.data(), text.size());
        }
    }
    else if (spec.version == 301)
    {
        out.U32(spec.kerningCount.value_or(static_cast<std::uint32_t>(spec.kerningCodes.size())));
        for (std::uint32_t code : spec.kerningCodes)
            out.U32(code);
    }
    if (IsExtended(spec.version))
    {
        out.U32(spec.amountCount.value_or(static_cast<std::uint32_t>(spec.kerningAmounts.size())));
        for (std::int32_t amount : spec.kerningAmounts)
            out.U32(static_cast<std::uint32_t>(amount));
        for (std::uint32_t value : spec.tail)
            out.U32(value);
    }
    // The sum is taken in 64 bits, so a negative delta cannot wrap before the cast. A 120-byte
    // file with delta -1 stores 119.
    out.PatchU32(0, static_cast<std::uint32_t>(std::int64_t(out.Size()) + spec.lengthDelta));
    return out.Data();
}

std::vector<std::pair<std::string, Bytes>> SampleFontFiles()
{
    FontFileSpec base;
    // The glyphs are out of code order, with 'A' twice and a space entry. The advances are read
    // only by versions 300 and 301.
    base.glyphs = {{.code = 'B', .widthRatio = 0.5f, .advance = 9},
                   {.code = 'A', .u = 0.25f, .widthRatio = 0.75f, .advance = 11},
                   {.code = ' ', .widthRatio = 0.3f},
                   {.code = 'A', .widthRatio = 0.25f, .advance = 4}};
    base.tail = {1, 2, 3, 4, 5, 6, 7, 8};

    std::vector<std::pair<std::string, Bytes>> files;
    auto add = [&files](const std::string& name, const FontFileSpec& spec)
    { files.emplace_back(name, MakeFontFile(spec)); };
    // 999 is neither 202 nor extended, so it gets 22-byte entries and nothing after them, the same
    // as 203.
    for (std::uint32_t version : {202u, 203u, 999u})
    {
        FontFileSpec spec = base;
        spec.version = version;
        add("version_" + std::to_string(version), spec);
    }
    FontFileSpec strings = base;
    strings.version = 300;
    // Four strings with three amounts: a normal pair, a byte above 0x7F followed by its zero, a
    // lone zero, and an empty string whose length byte is 0.
    strings.kerningStrings = {KerningString('A', 'V'), std::string("\xC4\x41", 2) + '\0',
                              std::string(1, '\0'), std::string()};
    strings.kerningAmounts = {-2, 3, 4};
    add("version_300_kerning", strings);
    FontFileSpec codes = base;
    // Five codes, an odd count, one of them above 16 bits, with three amounts. The version stays
    // at the spec's default of 301.
    codes.kerningCodes = {'A', 'V', 0x10041, 'B', 'C'};
    codes.kerningAmounts = {-2, 1, 7};
    add("version_301_kerning", codes);

    FontFileSpec damaged = codes;
    damaged.lengthDelta = 1;
    add("length_plus_one", damaged);
    damaged.lengthDelta = -1;
    add("length_minus_one", damaged);
    damaged = codes;
    damaged.magic = "ZEFNX";
    add("wrong_magic", damaged);
    damaged = codes;
    damaged.glyphCount = 0xFFFFFFFF;
    add("glyph_count_huge", damaged);
    damaged = codes;
    damaged.kerningCount = 0xFFFFFFFF;
    add("kerning_count_huge", damaged);
    damaged = strings;
    damaged.amountCount = 1000;
    add("amount_count_past_data", damaged);
    Bytes truncated = MakeFontFile(codes);
    // Cuts the file at 17 header bytes plus one 38-byte entry plus 7, which lands 7 bytes into the
    // second glyph. The length field is then set to the 62 bytes that remain.
    truncated.resize(kFontGlyphsOffset + FontGlyphEntrySize(301) + 7);
    PatchU32(truncated, 0, static_cast<std::uint32_t>(truncated.size()));
    files.emplace_back("truncated_in_glyph", truncated);
    return files;
}

} // namespace TestSupport
