#pragma once

// Writes engine font files ("ZEFNT") from the format, independent of the
// engine's reader: any version, glyphs in any order with duplicates and
// spaces, both kerning forms, the tail, and the damage the reader must
// survive (length, magic, counts past the data, short kerning strings).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ImageFixtures.h"

namespace TestSupport
{

struct FontGlyphRecord
{
    std::uint16_t code = 0;
    float u = 0.0f;
    float v = 0.0f;
    float du = 0.0f;
    float dv = 0.0f;
    float widthRatio = 0.0f;
    // Versions 300 and 301 only.
    float leftBearing = 0.0f;
    std::uint32_t extra[2] = {0, 0};
    std::int32_t advance = 0;
    // Version 202 only.
    std::uint8_t typeable = 1;
};

struct FontFileSpec
{
    // 300 and 301 carry bearing, advance, kerning and the tail; 202 the
    // typeable byte; any other version is written like 203.
    std::uint32_t version = 301;
    std::vector<FontGlyphRecord> glyphs;
    // Version 300: the bytes after each string's length byte, normally two
    // characters and a zero (see KerningString).
    std::vector<std::string> kerningStrings;
    // Version 301: codes, alternately first and second of a pair.
    std::vector<std::uint32_t> kerningCodes;
    std::vector<std::int32_t> kerningAmounts;
    std::array<std::uint32_t, 8> tail{};

    // Damage: the magic, the length field off the real size, and stored
    // counts other than the lists' sizes.
    std::string magic = "ZEFNT";
    std::int32_t lengthDelta = 0;
    std::optional<std::uint32_t> glyphCount;
    std::optional<std::uint32_t> kerningCount;
    std::optional<std::uint32_t> amountCount;
};

// The two characters and the terminating zero.
std::string KerningString(char first, char second);
// Bytes of one glyph entry in a file of the version.
std::size_t FontGlyphEntrySize(std::uint32_t version);
// Offset of the first glyph entry.
constexpr std::size_t kFontGlyphsOffset = 17;

Bytes MakeFontFile(const FontFileSpec& spec);

// Intact files of each version and the damaged variants, by name (the fuzz
// seeds).
std::vector<std::pair<std::string, Bytes>> SampleFontFiles();

} // namespace TestSupport
