/*
 * Reads and writes TGA pictures as Image. ReadTga checks the 18-byte header and reads the colour
 * map when there is one. It then either only sizes the image or converts its rows, expanding
 * run-length packets first when the image type asks for it. Pixels end up as red, green, blue (and
 * alpha) bytes, and colour-mapped pictures become direct colours or greys through ColourMap.
 * WriteTga writes uncompressed true colour, or an 8-bit picture as colour-mapped with a grey ramp,
 * which ReadTga reads back as an 8-bit picture.
 */
#include <cstring>
#include <vector>

#include "engine/resources/ByteReader.h"
#include "engine/resources/Image.h"
#include "engine/resources/ImageFiles.h"
#include "engine/resources/ResourceLog.h"

namespace ZephraEngine
{
namespace
{

constexpr std::uint8_t kTopRowFirst = 0x20;
constexpr std::uint8_t kRunLengthBit = 0x08;
constexpr std::uint8_t kColourMapped = 1;

// Red, green, blue, alpha of a 16-bit A1R5G5B5 value.
void ExpandA1R5G5B5(std::uint16_t v, std::uint8_t* out)
{
    // Each 5-bit channel moves to the top of a byte, so 31 becomes 248. For example, 0x7FFF gives
    // 248, 248, 248 with alpha 0, since bit 15 is clear.
    out[0] = static_cast<std::uint8_t>(((v >> 10) & 31) << 3);
    out[1] = static_cast<std::uint8_t>(((v >> 5) & 31) << 3);
    out[2] = static_cast<std::uint8_t>((v & 31) << 3);
    out[3] = (v & 0x8000) ? 255 : 0;
}

// The colours 8-bit indices give, as pixels of the image's depth, looked up
// by index; indices outside the map are marked unusable.
struct ColourMap
{
    std::uint32_t imageBits = 24;
    // Indexed by the 8-bit pixel value; only the first imageBits / 8 bytes of an entry are copied
    // out.
    std::uint8_t pixels[256][4] = {};
    bool present[256] = {};
};

std::size_t MapEntryBytes(std::uint8_t entryBits)
{
    // Bits rounded up to whole bytes: 15 and 16 give 2, 24 gives 3.
    return (std::size_t(entryBits) + 7) / 8;
}

// Reads the map at data; false when it is cut short. A map of greys only
// (as 8-bit pictures are written) gives an 8-bit picture of those greys.
bool ReadColourMap(const std::uint8_t* data, std::size_t size, std::uint16_t first,
                   std::uint16_t length, std::uint8_t entryBits, ColourMap& map)
{
    const std::size_t entryBytes = MapEntryBytes(entryBits);
    // The whole map must fit in the remaining data before any entry is read.
    if (std::size_t(length) * entryBytes > size)
        return false;
    // Only a 24-bit map can come out grey; 15, 16 and 32-bit maps always give 32-bit pictures.
    bool grey = entryBits == 24;
    for (std::uint32_t entry = 0; entry < length; ++entry)
    {
        const std::uint8_t* in = data + entry * entryBytes;
        std::uint8_t rgba[4] = {0, 0, 0, 255};
        if (entryBytes == 2)
        {
            ExpandA1R5G5B5(LoadU16(in), rgba);
            // A 15-bit entry has no alpha bit.
            if (entryBits == 15)
                rgba[3] = 255;
        }
        else
        {
            // Map entries are stored blue, green, red, so the bytes are swapped into red, green,
            // blue.
            rgba[0] = in[2];
            rgba[1] = in[1];
            rgba[2] = in[0];
            if (entryBytes == 4)
                rgba[3] = in[3];
        }
        grey = grey && rgba[0] == rgba[1] && rgba[1] == rgba[2];
        const std::uint32_t index = first + entry;
        // An entry whose index (first plus position) passes 255 is read but not stored, since no
        // 8-bit pixel can refer to it.
        if (index < 256)
        {
            std::memcpy(map.pixels[index], rgba, 4);
            map.present[index] = true;
        }
    }
    // A grey map gives 1-byte pixels, each holding the grey value from byte 0 of its entry.
    map.imageBits = grey ? 8 : entryBits == 24 ? 24 : 32;
    return true;
}

// Expands run-length packets into exactly expected bytes; false when a packet
// runs past the output or the input ends early.
bool ExpandRunLength(const std::uint8_t* in, std::size_t inSize, std::size_t pixelBytes,
                     std::size_t expected, std::vector<std::uint8_t>& out)
{
    // A packet of 1 + pixelBytes bytes gives at most 128 pixels: more output
    // than that cannot come from this input, so nothing is allocated for it.
    const std::uint64_t packets = (inSize + pixelBytes) / (1 + pixelBytes);
    // The packet count rounds up. Example: 10 bytes of 3-byte pixels hold at most 3 packets, so
    // any expected size above 3 * 128 * 3 = 1152 bytes is refused before the resize.
    if (expected > packets * 128 * pixelBytes)
        return false;
    out.resize(expected);
    std::size_t written = 0;
    std::size_t read = 0;
    while (written < expected)
    {
        if (read >= inSize)
            return false;
        const std::uint8_t head = in[read++];
        // The low seven bits hold the pixel count minus one, so a packet covers 1 to 128 pixels.
        // The top bit chooses one repeated pixel over raw pixels.
        const std::size_t count = (head & 0x7F) + 1u;
        const std::size_t bytes = count * pixelBytes;
        // A packet may not run past expected, even partly, so the output is filled exactly.
        if (bytes > expected - written)
            return false;
        if (head & 0x80)
        {
            if (pixelBytes > inSize - read)
                return false;
            for (std::size_t i = 0; i < count; ++i)
                std::memcpy(out.data() + written + i * pixelBytes, in + read, pixelBytes);
            read += pixelBytes;
        }
        else
        {
            if (bytes > inSize - read)
                return false;
            std::memcpy(out.data() + written, in + read, bytes);
            read += bytes;
        }
        written += bytes;
    }
    return true;
}

} // namespace

bool ReadTga(const std::uint8_t* data, std::size_t size, const std::wstring& name, Image& image,
             bool readPixels)
{
    ByteReader reader(data, size);
    std::uint8_t idLength = 0;
    std::uint8_t mapType = 0;
    std::uint8_t imageType = 0;
    std::uint16_t mapFirst = 0;
    std::uint16_t mapLength = 0;
    std::uint8_t mapEntryBits = 0;
    std::uint16_t originX = 0;
    std::uint16_t originY = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t bitsPerPixel = 0;
    std::uint8_t descriptor = 0;
    if (!reader.ReadU8(idLength) || !reader.ReadU8(mapType) || !reader.ReadU8(imageType) ||
        !reader.ReadU16(mapFirst) || !reader.ReadU16(mapLength) || !reader.ReadU8(mapEntryBits) ||
        !reader.ReadU16(originX) || !reader.ReadU16(originY) || !reader.ReadU16(width) ||
        !reader.ReadU16(height) || !reader.ReadU8(bitsPerPixel) || !reader.ReadU8(descriptor))
    {
        LogResourceError(IncorrectFormatText(name));
        return false;
    }
    // 16-bit pixels are read as A1R5G5B5 and widened to 32 bits per pixel below.
    if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)
    {
        LogResourceError(UnsupportedFormatText(name));
        return false;
    }
    if (!IsAcceptableImageSize(width, height))
    {
        LogResourceError(IncorrectFormatText(name));
        return false;
    }
    // Colour-mapped pictures hold 8-bit indices into their map.
    const bool mapped = (imageType & 7) == kColourMapped;
    // Only 8-bit indices with map entries of 15, 16, 24 or 32 bits are accepted.
    if (mapped && (bitsPerPixel != 8 || (mapEntryBits != 15 && mapEntryBits != 16 &&
                                         mapEntryBits != 24 && mapEntryBits != 32)))
    {
        LogResourceError(UnsupportedFormatText(name));
        return false;
    }
    ColourMap map;
    // The map follows the header and the image id. It is read only for a colour-mapped picture
    // that declares a map with map type 1.
    const bool mapRead = mapped && mapType == 1 && reader.Skip(idLength) &&
                         ReadColourMap(reader.GetCurrent(), reader.GetRemaining(), mapFirst,
                                       mapLength, mapEntryBits, map);
    std::uint32_t imageBits = bitsPerPixel == 16 ? 32 : bitsPerPixel;
    // Without a readable map the depth still follows the entry size, so a size-only read can
    // succeed where a pixel read fails below.
    if (mapped)
        imageBits = mapRead ? map.imageBits : mapEntryBits == 24 ? 24 : 32;
    if (!readPixels)
    {
        // A size-only read returns here, before the map or the pixel data is checked.
        image.Create(width, height, imageBits, false);
        return true;
    }

    const std::size_t mapBytes = std::size_t(mapLength) * MapEntryBytes(mapEntryBits);
    // The reader is rewound to just past the 18-byte header, then skips the id and the whole
    // declared map to reach the pixels. A mapped picture whose map could not be read fails here.
    if ((mapped && !mapRead) || !reader.Seek(18) || !reader.Skip(idLength) ||
        !reader.Skip(mapBytes))
    {
        LogResourceError(IncorrectFormatText(name));
        return false;
    }
    const std::size_t pixelBytes = bitsPerPixel / 8;
    // Sized by the file's depth, not the image's: a 16-bit 4x2 picture expects 16 bytes here but
    // becomes 32 bytes of image.
    const std::size_t expected = std::size_t(width) * height * pixelBytes;
    const std::uint8_t* pixels = reader.GetCurrent();
    std::vector<std::uint8_t> expanded;
    if (imageType & kRunLengthBit)
    {
        if (!ExpandRunLength(pixels, reader.GetRemaining(), pixelBytes, expected, expanded))
        {
            LogResourceError(IncorrectFormatText(name));
            return false;
        }
        pixels = expanded.data();
    }
    else if (reader.GetRemaining() < expected)
    {
        LogResourceError(IncorrectFormatText(name));
        return false;
    }

    if (!CreateReaderImage(image, width, height, imageBits, true))
    {
        LogResourceError(IncorrectFormatText(name));
        return false;
    }
    // Without the top-first bit, the file's first row goes to image row 0. With it, the first row
    // goes to the last image row, the order WriteTga also uses.
    const bool topDown = (descriptor & kTopRowFirst) != 0;
    const std::size_t fileRow = std::size_t(width) * pixelBytes;
    for (std::uint32_t row = 0; row < height; ++row)
    {
        const std::uint8_t* in = pixels + row * fileRow;
        std::uint8_t* out = image.GetRow(topDown ? height - 1u - row : row);
        if (mapped)
        {
            const std::size_t outBytes = imageBits / 8;
            for (std::uint32_t x = 0; x < width; ++x, out += outBytes)
            {
                // An index the map left unset fails the whole read, and the partly filled pixels
                // are released.
                if (!map.present[in[x]])
                {
                    image.Release();
                    LogResourceError(IncorrectFormatText(name));
                    return false;
                }
                std::memcpy(out, map.pixels[in[x]], outBytes);
            }
            continue;
        }
        switch (pixelBytes)
        {
        case 1:
            // Unmapped 8-bit pixels are copied as stored, one byte each.
            std::memcpy(out, in, width);
            break;
        case 2:
            // Each 16-bit pixel becomes 4 output bytes, which is why imageBits is 32 for them.
            for (std::uint32_t x = 0; x < width; ++x, in += 2, out += 4)
                ExpandA1R5G5B5(LoadU16(in), out);
            break;
        default:
            for (std::uint32_t x = 0; x < width; ++x, in += pixelBytes, out += pixelBytes)
            {
                // The file stores blue, green, red; these are swapped to red, green, blue, and an
                // alpha byte is kept as it is.
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                if (pixelBytes == 4)
                    out[3] = in[3];
            }
            break;
        }
    }
    return true;
}

bool WriteTga(const Image& image, std::vector<std::uint8_t>& out)
{
    const std::uint32_t bits = image.GetBitsPerPixel();
    const std::uint32_t width = image.GetWidth();
    const std::uint32_t height = image.GetHeight();
    // Only 8, 24 and 32-bit pictures that have data and whose sides fit the 16-bit header fields
    // are written.
    if (image.GetData() == nullptr || (bits != 8 && bits != 24 && bits != 32) || width > 0xFFFF ||
        height > 0xFFFF)
        return false;
    const bool grey = bits == 8;
    const std::uint32_t step = bits / 8;
    out.clear();
    // 18 header bytes, then a 256-entry 3-byte grey map for 8-bit pictures, then the pixels.
    out.reserve(18 + (grey ? 768 : 0) + std::size_t(width) * height * step);
    AppendU8(out, 0);
    // An 8-bit picture is written colour-mapped (map type 1, image type 1) with 256 entries of 24
    // bits. Other depths are written as uncompressed true colour (image type 2).
    AppendU8(out, grey ? 1 : 0);
    AppendU8(out, grey ? 1 : 2);
    AppendU16(out, 0);
    AppendU16(out, grey ? 256 : 0);
    AppendU8(out, grey ? 24 : 0);
    AppendU16(out, 0);
    AppendU16(out, 0);
    AppendU16(out, static_cast<std::uint16_t>(width));
    AppendU16(out, static_cast<std::uint16_t>(height));
    AppendU8(out, static_cast<std::uint8_t>(bits));
    // Rows are written top first, so the loop below starts from the image's last row.
    AppendU8(out, kTopRowFirst);
    // Entry k is grey k, so each index equals its grey level, and ReadColourMap reads the map back
    // as grey, giving an 8-bit picture.
    if (grey)
        for (std::uint32_t k = 0; k < 256; ++k)
            out.insert(out.end(), 3, static_cast<std::uint8_t>(k));
    for (std::uint32_t row = height; row-- > 0;)
    {
        const std::uint8_t* in = image.GetRow(row);
        if (grey)
        {
            out.insert(out.end(), in, in + width);
            continue;
        }
        for (std::uint32_t x = 0; x < width; ++x, in += step)
        {
            // Swapped back into blue, green, red order for the file.
            out.push_back(in[2]);
            out.push_back(in[1]);
            out.push_back(in[0]);
            if (step == 4)
                out.push_back(in[3]);
        }
    }
    return true;
}

} // namespace ZephraEngine
