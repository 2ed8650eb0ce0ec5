/*
 * Parses the font file format into a GUIFontFile. The file holds a header (total length, five-byte
 * tag, version), then glyph records whose fields grow with the version, kerning tables for
 * versions 300 and 301, and a tail of eight words for 300 and later. Every read goes through
 * FontReader, which throws FileError on short data. The parser catches that, keeps what was read
 * so far and records the fault, like its other findings, as a message in errors. Glyphs are sorted
 * by code at the end so GUIFont can search them.
 */
#include "engine/resources/GUIFontFile.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/core/Error.h"
#include "engine/resources/ByteReader.h"

namespace ZephraEngine
{
namespace
{

// Reads that fail like the engine's binary stream: a FileError naming the
// bytes asked for.
class FontReader
{
public:
    FontReader(const std::uint8_t* data, std::size_t size, const std::wstring& fileName)
        : m_reader(data, size), m_fileName(fileName)
    {
    }

    void Bytes(void* out, std::size_t count)
    {
        if (!m_reader.ReadBytes(out, count))
            throw FileError(L"Failed to read " + std::to_wstring(count) + L" bytes from '" +
                            m_fileName + L"' file");
    }
    std::uint8_t U8()
    {
        std::uint8_t value = 0;
        Bytes(&value, 1);
        return value;
    }
    std::uint16_t U16()
    {
        std::uint8_t bytes[2];
        Bytes(bytes, 2);
        return LoadU16(bytes);
    }
    std::uint32_t U32()
    {
        std::uint8_t bytes[4];
        Bytes(bytes, 4);
        return LoadU32(bytes);
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    float F32()
    {
        const std::uint32_t raw = U32();
        float value;
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }

private:
    ByteReader m_reader;
    // This is a reference, so the name must outlive the reader, as ParseGUIFontFile's parameter
    // does.
    const std::wstring& m_fileName;
};

using KerningPair = std::pair<std::uint16_t, std::uint16_t>;

// An 8-bit character of a kerning string, taken as signed and widened.
std::uint16_t WidenSigned(std::uint8_t byte)
{
    // Going through int8 sign-extends the byte: 0x41 stays 0x0041, while 0xE9 becomes -23 and then
    // 0xFFE9.
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<std::int8_t>(byte)));
}

std::vector<std::int32_t> ReadAmounts(FontReader& reader)
{
    const std::uint32_t count = reader.U32();
    // Grows with the data read: a count past the data never sizes anything.
    std::vector<std::int32_t> amounts;
    for (std::uint32_t i = 0; i < count; ++i)
        amounts.push_back(reader.I32());
    return amounts;
}

// Pair i gets amount i; pairs without an amount, and strings too short to
// name a pair, add nothing.
void AddPairs(GUIKerningTable& table, const std::vector<std::optional<KerningPair>>& pairs,
              const std::vector<std::int32_t>& amounts)
{
    // Surplus pairs or amounts are ignored, and a pair named twice keeps its last amount.
    const std::size_t count = std::min(pairs.size(), amounts.size());
    for (std::size_t i = 0; i < count; ++i)
        if (pairs[i])
            table[*pairs[i]] = amounts[i];
}

void ReadStringKerning(FontReader& reader, GUIKerningTable& table)
{
    const std::uint32_t count = reader.U32();
    std::vector<std::optional<KerningPair>> pairs;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // The length counts the terminating zero: a pair needs three bytes.
        const std::uint8_t length = reader.U8();
        // length is a single byte, so at most 255 bytes are read and the array always holds them.
        std::uint8_t bytes[255];
        reader.Bytes(bytes, length);
        // A short string still takes a slot, so amounts stay matched to pairs by index. A length
        // of 3 with bytes 'A', 'V', 0 names the pair ('A', 'V').
        if (length >= 3)
            pairs.emplace_back(KerningPair(WidenSigned(bytes[0]), WidenSigned(bytes[1])));
        else
            pairs.emplace_back();
    }
    AddPairs(table, pairs, ReadAmounts(reader));
}

void ReadCodeKerning(FontReader& reader, GUIKerningTable& table)
{
    const std::uint32_t count = reader.U32();
    std::vector<std::optional<KerningPair>> pairs;
    std::uint16_t first = 0;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // Codes are stored as 32-bit words and cut to 16 bits. Even positions start a pair and odd
        // ones finish it, so 65, 86, 84, 111 give (65, 86) and (84, 111); an odd count leaves the
        // last code unused.
        const auto code = static_cast<std::uint16_t>(reader.U32());
        if (i % 2 == 0)
            first = code;
        else
            pairs.emplace_back(KerningPair(first, code));
    }
    AddPairs(table, pairs, ReadAmounts(reader));
}

bool IsKnownVersion(std::uint32_t version)
{
    return version == 202 || version == 203 || version == 300 || version == 301;
}

} // namespace

GUIFontFile ParseGUIFontFile(const std::uint8_t* data, std::size_t size, const std::wstring& path,
                             const std::wstring& fileName, std::uint32_t pageCount)
{
    GUIFontFile font;
    const bool singlePage = pageCount <= 1;
    std::uint32_t version = 0;
    std::uint32_t droppedGlyphs = 0;
    FontReader reader(data, size, fileName);
    try
    {
        const std::uint32_t length = reader.U32();
        char magic[5];
        reader.Bytes(magic, 5);
        const std::uint32_t stored = reader.U32();
        // The stored length must equal the whole buffer, so both truncated and padded files are
        // refused.
        if (length != size || std::memcmp(magic, "ZEFNT", 5) != 0)
            throw FileError(L"Incorrect '" + path + L"' file format");
        // Unknown versions are read with the 203 layout, but only 202 and 203 get the deprecation
        // message.
        version = IsKnownVersion(stored) ? stored : 203;
        if (stored == 202 || stored == 203)
            font.errors.push_back(L"Deprecated '" + path + L"' format version, current is " +
                                  std::to_wstring(GUIFontFile::kCurrentVersion));

        // From 300 on, each glyph also carries a left bearing, two extra words and an advance;
        // only 202 adds a typeable byte.
        const bool extended = version >= 300;
        font.glyphCount = reader.U32();
        bool sawSpace = false;
        // Nothing is reserved from the count: it may lie about the data.
        for (std::uint32_t i = 0; i < font.glyphCount; ++i)
        {
            const std::uint16_t code = reader.U16();
            GUIGlyph glyph;
            glyph.u = reader.F32();
            glyph.v = reader.F32();
            glyph.du = reader.F32();
            glyph.dv = reader.F32();
            glyph.widthRatio = reader.F32();
            if (extended)
            {
                glyph.leftBearing = reader.F32();
                glyph.extra[0] = reader.U32();
                glyph.extra[1] = reader.U32();
                glyph.advance = reader.I32();
            }
            if (version == 202)
                glyph.typeable = reader.U8() != 0;
            // The widest ratio is taken over every record, including the space and dropped glyphs.
            font.fixedPitchWidth = std::max(font.fixedPitchWidth, glyph.widthRatio);
            // On a multi-page font a record's position in the file is its page, so record i draws
            // from frame i.
            glyph.page = singlePage ? 0 : i;
            // Only the first space sets the typeable flag. Spaces are handled before the page
            // limit, so they never count as dropped.
            if (code == 32)
            {
                if (!sawSpace)
                    font.typeableSpace = glyph.typeable;
                sawSpace = true;
                continue;
            }
            // A glyph on a frame the texture does not have could never be
            // drawn, and its page would index past the per-page arrays.
            if (!singlePage && glyph.page >= pageCount)
            {
                ++droppedGlyphs;
                continue;
            }
            font.glyphs.emplace_back(code, glyph);
        }

        // Only 300 (string pairs) and 301 (code pairs) have kerning, and both also end with the
        // eight-word tail.
        if (version == 300)
            ReadStringKerning(reader, font.kerning);
        else if (version == 301)
            ReadCodeKerning(reader, font.kerning);
        if (extended)
            for (std::uint32_t& value : font.tail)
                value = reader.U32();
    }
    catch (const FileError& error)
    {
        // The glyphs, kerning and tail read before the fault are kept. The version stays 0 when
        // the fault came before the version field.
        font.errors.push_back(error.GetMessageText());
    }

    // Also after a read fault, so lookups by binary search and the version
    // hold for what was read.
    font.version = version;
    // Stable sorting keeps equal codes in file order, so FindGlyph finds the first one from the
    // file.
    std::stable_sort(font.glyphs.begin(), font.glyphs.end(),
                     [](const GUIGlyphEntry& a, const GUIGlyphEntry& b)
                     { return a.first < b.first; });
    if (droppedGlyphs != 0)
        font.errors.push_back(L"'" + path + L"' has " + std::to_wstring(droppedGlyphs) +
                              L" glyphs past its " + std::to_wstring(pageCount) +
                              L" texture frames; they are left out");
    return font;
}

} // namespace ZephraEngine
