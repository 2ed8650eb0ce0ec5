/*
 * Reads a BMP held in memory into an Image and writes an Image out as an uncompressed BMP. ReadBmp
 * checks the headers through a ByteReader. It then either only sizes the image or, after checking
 * that the palette and pixels lie inside the buffer, copies each row, expanding 8-bit indices
 * through the palette and reversing the first three bytes of each pixel. WriteBmp builds both
 * headers with the Append helpers and pads each row to four bytes.
 */
#include <algorithm>
#include <cstring>

#include "engine/resources/ByteReader.h"
#include "engine/resources/Image.h"
#include "engine/resources/ImageFiles.h"
#include "engine/resources/ResourceLog.h"

namespace ZephraEngine
{
namespace
{

constexpr std::uint16_t kBmpSignature = 0x4D42;
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;

std::size_t PaddedRow(std::size_t bytes)
{
    // Rounds up to a multiple of four, the row alignment of BMP pixel data: a 5-pixel 24-bit row
    // of 15 bytes takes 16.
    return (bytes + 3) & ~std::size_t(3);
}

} // namespace

bool IsAcceptableImageSize(std::uint64_t width, std::uint64_t height)
{
    // The product is taken in 64 bits, so two 32-bit dimensions cannot wrap it below
    // kMaxImagePixels.
    return width != 0 && height != 0 && width <= kMaxImageDimension &&
           height <= kMaxImageDimension && width * height <= kMaxImagePixels;
}

bool ReadBmp(const std::uint8_t* data, std::size_t size, const std::wstring& name, Image& image,
             bool readPixels)
{
    ByteReader reader(data, size);
    std::uint16_t signature = 0;
    std::uint32_t dataOffset = 0;
    std::uint32_t infoSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    // Skip(8) passes the file size and the two reserved fields, and Skip(12) passes the image size
    // and the two resolution fields; any read past the end of the buffer fails here.
    if (!reader.ReadU16(signature) || signature != kBmpSignature || !reader.Skip(8) ||
        !reader.ReadU32(dataOffset) || !reader.ReadU32(infoSize) || !reader.ReadI32(width) ||
        !reader.ReadI32(height) || !reader.ReadU16(planes) || !reader.ReadU16(bitsPerPixel) ||
        !reader.ReadU32(compression) || !reader.Skip(12) || !reader.ReadU32(coloursUsed))
    {
        LogResourceError(IncorrectFormatText(name));
        return false;
    }
    // A negative height marks rows stored top row first.
    const bool topDown = height < 0;
    const std::uint64_t rows =
        topDown ? std::uint64_t(-std::int64_t(height)) : std::uint64_t(height);
    // Going through 64 bits lets a height of INT32_MIN negate without overflow.
    if (width <= 0 || !IsAcceptableImageSize(std::uint64_t(width), rows))
    {
        LogResourceError(IncorrectFormatText(name));
        return false;
    }
    // Only 8, 24 and 32 bits per pixel are read; an 8-bit file whose compression field has nonzero
    // low 16 bits is refused.
    if (infoSize < kInfoHeaderSize ||
        (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32) ||
        (bitsPerPixel == 8 && (compression & 0xFFFF) != 0))
    {
        LogResourceError(UnsupportedFormatText(name));
        return false;
    }
    const std::uint32_t w = static_cast<std::uint32_t>(width);
    const std::uint32_t h = static_cast<std::uint32_t>(rows);
    // Header-only load: the image gets the file's size, with 32 bits per pixel for a 32-bit file
    // and 24 otherwise, and no pixels are read.
    if (!readPixels)
    {
        image.Create(w, h, bitsPerPixel == 32 ? 32 : 24, false);
        return true;
    }

    // Palette and pixels are found through the header's own sizes and offset,
    // so files with the larger info headers of newer tools read right.
    const std::size_t fileBytesPerPixel = bitsPerPixel / 8;
    const std::size_t rowBytes = PaddedRow(std::size_t(w) * fileBytesPerPixel);
    // The last row needs no padding after it, so w 5 and h 2 at 24 bits need 16 + 15 = 31 bytes,
    // not 32.
    const std::uint64_t pixelBytes = std::uint64_t(rowBytes) * (h - 1) + w * fileBytesPerPixel;
    std::uint8_t palette[256][4] = {};
    if (bitsPerPixel == 8)
    {
        // A colour count of 0 means 256 entries, and larger counts are cut to 256; entries past
        // the count stay zero.
        const std::uint32_t count =
            coloursUsed == 0 ? 256 : std::min<std::uint32_t>(coloursUsed, 256);
        const std::uint64_t paletteStart = std::uint64_t(kFileHeaderSize) + infoSize;
        if (paletteStart + count * 4ull > size)
        {
            LogResourceError(IncorrectFormatText(name));
            return false;
        }
        std::memcpy(palette, data + paletteStart, count * 4);
    }
    // The subtraction runs only once dataOffset <= size is known, so it cannot wrap.
    if (dataOffset < kFileHeaderSize + kInfoHeaderSize || dataOffset > size ||
        pixelBytes > size - dataOffset)
    {
        LogResourceError(IncorrectFormatText(name));
        return false;
    }

    const std::uint32_t imageBits = bitsPerPixel == 32 ? 32 : 24;
    if (!CreateReaderImage(image, w, h, imageBits, true))
    {
        LogResourceError(IncorrectFormatText(name));
        return false;
    }
    const std::uint8_t* source = data + dataOffset;
    for (std::uint32_t row = 0; row < h; ++row, source += rowBytes)
    {
        // Bottom-up files store the last image row first, so stored row 0 goes to image row h - 1;
        // top-down files map each row to the same row.
        std::uint8_t* out = image.GetRow(topDown ? h - 1 - row : row);
        if (bitsPerPixel == 8)
        {
            for (std::uint32_t x = 0; x < w; ++x, out += 3)
            {
                const std::uint8_t* entry = palette[source[x]];
                out[0] = entry[2];
                out[1] = entry[1];
                out[2] = entry[0];
            }
            continue;
        }
        const std::size_t step = fileBytesPerPixel;
        const std::uint8_t* in = source;
        for (std::uint32_t x = 0; x < w; ++x, in += step, out += step)
        {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            if (step == 4)
                out[3] = in[3];
        }
    }
    return true;
}

bool WriteBmp(const Image& image, std::vector<std::uint8_t>& out)
{
    const std::uint32_t bits = image.GetBitsPerPixel();
    if (image.GetData() == nullptr || (bits != 8 && bits != 24 && bits != 32))
        return false;
    const std::uint32_t step = bits / 8;
    const std::uint32_t width = image.GetWidth();
    const std::uint32_t height = image.GetHeight();
    const std::size_t rowBytes = PaddedRow(std::size_t(width) * step);
    // 1078 is the 14 + 40 header bytes plus 256 four-byte palette entries; 54 is the headers
    // alone.
    const std::uint32_t dataOffset = bits == 8 ? 1078 : 54;
    const std::uint64_t dataBytes = std::uint64_t(rowBytes) * height;
    // The file size field is 32 bits, so an image whose file would exceed it is refused before
    // anything is written to out.
    if (dataOffset + dataBytes > 0xFFFFFFFFull)
        return false;
    out.clear();
    out.reserve(dataOffset + dataBytes);
    AppendU16(out, kBmpSignature);
    AppendU32(out, static_cast<std::uint32_t>(dataOffset + dataBytes));
    AppendU16(out, 0);
    AppendU16(out, 0);
    AppendU32(out, dataOffset);
    AppendU32(out, kInfoHeaderSize);
    AppendU32(out, width);
    AppendU32(out, height);
    AppendU16(out, 1);
    AppendU16(out, static_cast<std::uint16_t>(bits));
    AppendU32(out, 0);
    AppendU32(out, static_cast<std::uint32_t>(dataBytes));
    AppendU32(out, 2835);
    AppendU32(out, 2835);
    AppendU32(out, 0);
    AppendU32(out, 0);
    // An 8-bit image gets a grey palette: entry k holds k in all four bytes, so each index reads
    // back as that level.
    if (bits == 8)
        for (std::uint32_t k = 0; k < 256; ++k)
            out.insert(out.end(), 4, static_cast<std::uint8_t>(k));
    for (std::uint32_t row = 0; row < height; ++row)
    {
        const std::uint8_t* in = image.GetRow(row);
        const std::size_t start = out.size();
        out.resize(start + rowBytes, 0);
        std::uint8_t* pixel = out.data() + start;
        if (step == 1)
        {
            std::memcpy(pixel, in, width);
            continue;
        }
        for (std::uint32_t x = 0; x < width; ++x, in += step, pixel += step)
        {
            pixel[0] = in[2];
            pixel[1] = in[1];
            pixel[2] = in[0];
            if (step == 4)
                pixel[3] = in[3];
        }
    }
    return true;
}

} // namespace ZephraEngine
