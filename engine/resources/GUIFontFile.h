#pragma once

// The engine font file ("ZEFNT"): glyph entries, kerning and a tail of eight
// values, read from bytes so the reader runs without any service.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ZephraEngine
{

struct GUIGlyph
{
    // The frame of the font's first texture layer that holds the glyph.
    std::uint32_t page = 0;
    // Lower-left texture coordinate and extent.
    float u = 0.0f;
    float v = 0.0f;
    float du = 0.0f;
    float dv = 0.0f;
    // Glyph width / glyph height.
    float widthRatio = 0.0f;
    bool typeable = true;
    std::int32_t advance = 0;
    float leftBearing = 0.0f;
    // Read and kept, not used.
    std::uint32_t extra[2] = {0, 0};
};

using GUIGlyphEntry = std::pair<std::uint16_t, GUIGlyph>;
// (first code, second code) -> amount.
using GUIKerningTable = std::map<std::pair<std::uint16_t, std::uint16_t>, std::int32_t>;

struct GUIFontFile
{
    static constexpr std::uint32_t kCurrentVersion = 300;

    // The version the glyphs were read as: an unknown one is read as 203.
    std::uint32_t version = 0;
    // As stored in the file.
    std::uint32_t glyphCount = 0;
    // Sorted by code; equal codes keep file order.
    std::vector<GUIGlyphEntry> glyphs;
    GUIKerningTable kerning;
    std::array<std::uint32_t, 8> tail{};
    // The largest width ratio of every entry read.
    float fixedPitchWidth = 0.0f;
    // Whether the first space entry was typeable. Spaces never get a glyph
    // (their width is the font's space width); the flag lets a font make the
    // space typeable where an edit box refuses symbols.
    bool typeableSpace = false;
    // Error-level lines, in order; empty for a sound file.
    std::vector<std::wstring> errors;
};

// Reads a font file of pageCount pages (at most one: single-page, every
// glyph on page 0). path names the file in the format messages, fileName in
// the short-read message. Never throws: what was read before a fault is kept.
GUIFontFile ParseGUIFontFile(const std::uint8_t* data, std::size_t size, const std::wstring& path,
                             const std::wstring& fileName, std::uint32_t pageCount);

} // namespace ZephraEngine
