#pragma once

// Writers of picture and texture files for the image tests, written from the
// file formats and independent of the engine's own writers, with the damage
// each format's tests need.

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport
{

using Bytes = std::vector<std::uint8_t>;

// Little-endian byte building with patching, for damaged variants.
class ByteWriter
{
public:
    void U8(std::uint32_t value);
    void U16(std::uint32_t value);
    void U32(std::uint32_t value);
    void Raw(const void* data, std::size_t size);
    void Text(const std::string& text);
    // uint8 length counting the terminating zero, the characters, the zero.
    void EngineString(const std::string& text);
    void PatchU32(std::size_t offset, std::uint32_t value);

    const Bytes& Data() const { return m_data; }
    std::size_t Size() const { return m_data.size(); }

private:
    Bytes m_data;
};

void PatchU32(Bytes& bytes, std::size_t offset, std::uint32_t value);
void PatchU16(Bytes& bytes, std::size_t offset, std::uint32_t value);
Bytes Truncated(Bytes bytes, std::size_t size);

// A picture to write: rows top row first, RGBA bytes per pixel.
struct Picture
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;

    std::uint8_t* At(std::uint32_t x, std::uint32_t yFromTop)
    {
        return rgba.data() + (std::size_t(yFromTop) * width + x) * 4;
    }
    const std::uint8_t* At(std::uint32_t x, std::uint32_t yFromTop) const
    {
        return rgba.data() + (std::size_t(yFromTop) * width + x) * 4;
    }
};

// A picture of distinct colours (and alphas) per pixel, fixed by seed.
Picture PatternPicture(std::uint32_t width, std::uint32_t height, std::uint32_t seed = 1);
// A picture of a few flat colour bands, which JPEG keeps close.
Picture SmoothPicture(std::uint32_t width, std::uint32_t height);

struct BmpOptions
{
    std::uint32_t bits = 24;           // 8 (red channel as palette index), 24 or 32
    bool topDown = false;              // negative height, rows top first
    std::uint32_t infoHeaderSize = 40; // 124 as newer tools write
    std::uint32_t compression = 0;
};
// 8-bit files use the palette entry k = (red k, green 255 - k, blue k / 2).
Bytes MakeBmp(const Picture& picture, const BmpOptions& options = {});

struct TgaOptions
{
    std::uint32_t bits = 24; // 8 (red channel as grey), 16 (A1R5G5B5), 24, 32
    bool topDown = false;
    bool runLength = false;
    std::uint32_t idLength = 0;
    // An 8-bit colour-mapped file: the red channel is the index into a map of
    // TgaMapColour entries, written with mapEntryBits (16, 24 or 32).
    bool colourMap = false;
    std::uint32_t mapEntryBits = 24;
    std::uint32_t mapLength = 256;
    // Entries of grey only, as 8-bit grey pictures are written.
    bool greyMap = false;
};
Bytes MakeTga(const Picture& picture, const TgaOptions& options = {});
// Colour map entry k: red k, green 255 - k, blue k / 2, alpha 255 - k / 2;
// in a grey map every channel is 255 - k.
std::uint8_t* TgaMapColour(std::uint32_t k, bool greyMap, std::uint8_t (&rgba)[4]);
// What a colour-mapped file of the picture holds once its map is applied:
// the entries at their bits' precision (16: five bits a channel, alpha 0 or
// 255; 24: opaque).
Picture TgaMappedPicture(const Picture& picture, const TgaOptions& options);

// libpng: colour types 0, 2, 3, 4, 6 with bit depth 8 or 16 (palette: 8),
// optionally interlaced. Grey takes the red channel.
Bytes MakePng(const Picture& picture, int colourType, int bitDepth = 8, bool interlaced = false);
// libjpeg: components 1 (red channel as grey), 3 or 4 (CMYK).
Bytes MakeJpeg(const Picture& picture, int components = 3, int quality = 95,
               bool progressive = false);

// DXT blocks: colour block c0, c1 and 2-bit indices (pixel n at bits 2n).
Bytes Dxt1Block(std::uint16_t c0, std::uint16_t c1, std::uint32_t indices);
// DXT3: 16 alpha nibbles (pixel n at bits 4n), then the colour block.
Bytes Dxt3Block(std::uint64_t alphaNibbles, std::uint16_t c0, std::uint16_t c1,
                std::uint32_t indices);
// DXT5: a0, a1, 3-bit indices (pixel n at bits 3n), then the colour block.
Bytes Dxt5Block(std::uint8_t a0, std::uint8_t a1, std::uint64_t alphaIndices, std::uint16_t c0,
                std::uint16_t c1, std::uint32_t indices);

struct DdsOptions
{
    std::string fourCC = "DXT1";
    std::uint32_t width = 4;
    std::uint32_t height = 4;
    std::uint32_t mipMapCount = 0; // flag 0x20000 set when not 0
    std::uint32_t pixelFormatFlags = 0x4;
    bool snappy = true; // payload compressed with snappy, else raw
};
// payload: all levels' blocks back to back, level 0 first.
Bytes MakeDds(const DdsOptions& options, const Bytes& payload);

// A PVRTC block: modulation word, then colour word.
Bytes PvrtcBlock(std::uint32_t modulation, std::uint32_t colour);
// Twiddled block index, computed independently of the engine's.
std::uint32_t TwiddledIndex(std::uint32_t x, std::uint32_t y, std::uint32_t xBlocks,
                            std::uint32_t yBlocks);

struct PvrOptions
{
    std::uint32_t width = 8;
    std::uint32_t height = 8;
    std::uint32_t pixelType = 0x19;
    std::uint32_t mipMapCount = 0; // flag 0x100 set when not 0
    std::uint32_t bitsPerPixel = 4;
    std::uint32_t headerSize = 52;
};
Bytes MakePvr(const PvrOptions& options, const Bytes& levels);

struct TsfEntry
{
    std::string name;
    std::string extension;
    std::string alphaSuffix; // empty: none (a lone zero)
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t formatCode = 0;
    std::uint8_t flag = 0;
};
// Entries are written in the order given (sort them for a valid file).
Bytes MakeTsf(const std::vector<TsfEntry>& entries, std::uint32_t version = 100,
              std::int32_t lengthDelta = 0);

} // namespace TestSupport
