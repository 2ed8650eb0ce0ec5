/*
 * Builds picture and texture files byte by byte. ByteWriter appends little-endian integers and
 * length-prefixed engine strings, and the free helpers patch or cut finished bytes for damaged
 * variants. Pictures are held as top-first RGBA. The BMP and TGA writers reorder rows and channels
 * into each format's layout, while PNG and JPEG go through libpng and libjpeg writing to memory.
 * The DDS, PVR and TSF writers lay out fixed headers followed by block data the caller builds with
 * the block helpers.
 */
#include "tests/support/ImageFixtures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>
#include <snappy.h>

namespace TestSupport
{

void ByteWriter::U8(std::uint32_t value)
{
    m_data.push_back(static_cast<std::uint8_t>(value));
}

void ByteWriter::U16(std::uint32_t value)
{
    // U8 keeps only the low byte, so U16(0x12345) writes 45 23 and drops the higher bits.
    U8(value);
    U8(value >> 8);
}

void ByteWriter::U32(std::uint32_t value)
{
    // The low half is written first, then the high half, giving four bytes with the lowest first.
    U16(value);
    U16(value >> 16);
}

void ByteWriter::Raw(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_data.insert(m_data.end(), bytes, bytes + size);
}

void ByteWriter::Text(const std::string& text)
{
    Raw(text.data(), text.size());
}

void ByteWriter::EngineString(const std::string& text)
{
    // The length byte includes the zero. A 255-character text gives 256, which U8 stores as 0.
    U8(static_cast<std::uint32_t>(text.size() + 1));
    Text(text);
    U8(0);
}

void ByteWriter::PatchU32(std::size_t offset, std::uint32_t value)
{
    // Shares the free function, so both check bounds with at() and throw std::out_of_range if any
    // of the four bytes falls past the end.
    TestSupport::PatchU32(m_data, offset, value);
}

void PatchU32(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

void PatchU16(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    bytes.at(offset) = static_cast<std::uint8_t>(value);
    bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

Bytes Truncated(Bytes bytes, std::size_t size)
{
    // A size at or beyond the current length returns the bytes unchanged; it never pads.
    bytes.resize(std::min(size, bytes.size()));
    return bytes;
}

Picture PatternPicture(std::uint32_t width, std::uint32_t height, std::uint32_t seed)
{
    // The width is widened to size_t before multiplying, so width * height * 4 is not computed in
    // 32 bits.
    Picture picture{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
        {
            std::uint8_t* pixel = picture.At(x, y);
            // Each channel wraps modulo 256 through the cast. The different multipliers give
            // neighbouring pixels different values, and seed shifts every channel.
            pixel[0] = static_cast<std::uint8_t>(x * 37 + y * 11 + seed * 5);
            pixel[1] = static_cast<std::uint8_t>(y * 53 + x * 3 + seed * 17);
            pixel[2] = static_cast<std::uint8_t>((x ^ y) * 29 + seed);
            pixel[3] = static_cast<std::uint8_t>(x * 7 + y * 19 + 100 + seed);
        }
    return picture;
}

Picture SmoothPicture(std::uint32_t width, std::uint32_t height)
{
    Picture picture{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
        {
            std::uint8_t* pixel = picture.At(x, y);
            // Red splits the picture into top and bottom, green into left and right, and blue
            // separates the diagonal quadrants, giving four flat areas.
            const bool top = y < height / 2;
            const bool left = x < width / 2;
            pixel[0] = top ? 200 : 40;
            pixel[1] = left ? 180 : 60;
            pixel[2] = top == left ? 220 : 30;
            pixel[3] = 255;
        }
    return picture;
}

Bytes MakeBmp(const Picture& picture, const BmpOptions& options)
{
    // Bytes per pixel: 1, 3 or 4.
    const std::uint32_t step = options.bits / 8;
    // Rows are padded to a multiple of four bytes: a width of 5 at 24 bits needs 15 bytes, and (15
    // + 3) & ~3 is 16.
    const std::uint32_t rowBytes = (picture.width * step + 3) & ~3u;
    const std::uint32_t paletteBytes = options.bits == 8 ? 1024 : 0;
    // The 14-byte file header plus the info header plus the palette: 54 by default, and 1078 for
    // an 8-bit file with the 40-byte info header.
    const std::uint32_t dataOffset = 14 + options.infoHeaderSize + paletteBytes;
    const std::uint32_t dataBytes = rowBytes * picture.height;
    ByteWriter out;
    out.Text("BM");
    out.U32(dataOffset + dataBytes);
    out.U32(0);
    out.U32(dataOffset);
    out.U32(options.infoHeaderSize);
    out.U32(picture.width);
    // A top-down file stores the height negated in two's complement, so a height of 2 is written
    // as 0xFFFFFFFE.
    out.U32(options.topDown ? static_cast<std::uint32_t>(-static_cast<std::int32_t>(picture.height))
                            : picture.height);
    out.U16(1);
    out.U16(options.bits);
    out.U32(options.compression);
    out.U32(dataBytes);
    // Horizontal and vertical resolution in pixels per metre.
    out.U32(2835);
    out.U32(2835);
    out.U32(options.bits == 8 ? 256 : 0);
    out.U32(0);
    // Fills the info header past its 40-byte core: 84 extra bytes for a size of 124, where the
    // first is 0xFF and the rest are zero.
    for (std::uint32_t i = 40; i < options.infoHeaderSize; ++i)
        out.U8(i == 40 ? 0xFF : 0); // masks and colour-space fields, unused
    if (options.bits == 8)
        for (std::uint32_t k = 0; k < 256; ++k)
        {
            // Palette entries are stored blue, green, red, reserved.
            out.U8(k / 2);
            out.U8(255 - k);
            out.U8(k);
            out.U8(0);
        }
    for (std::uint32_t row = 0; row < picture.height; ++row)
    {
        // Rows are written bottom first unless topDown is set.
        const std::uint32_t y = options.topDown ? row : picture.height - 1 - row;
        for (std::uint32_t x = 0; x < picture.width; ++x)
        {
            const std::uint8_t* pixel = picture.At(x, y);
            if (options.bits == 8)
            {
                out.U8(pixel[0]);
                continue;
            }
            // Stored as blue, green, red, with alpha last at 32 bits.
            out.U8(pixel[2]);
            out.U8(pixel[1]);
            out.U8(pixel[0]);
            if (options.bits == 32)
                out.U8(pixel[3]);
        }
        // Pads from the used bytes of the row up to rowBytes.
        for (std::uint32_t pad = picture.width * step; pad < rowBytes; ++pad)
            out.U8(0);
    }
    return out.Data();
}

namespace
{

Bytes TgaPixel(const std::uint8_t* pixel, std::uint32_t bits)
{
    switch (bits)
    {
    case 8:
        return {pixel[0]};
    case 16:
    {
        // A1R5G5B5: the alpha bit is set when alpha >= 128, and each colour keeps its top five
        // bits. Opaque pure red gives 0x8000 | 0x7C00 = 0xFC00, written 00 FC.
        const std::uint32_t v = ((pixel[3] >= 128) ? 0x8000u : 0u) | ((pixel[0] >> 3) << 10) |
                                ((pixel[1] >> 3) << 5) | (pixel[2] >> 3);
        return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    }
    case 24:
        return {pixel[2], pixel[1], pixel[0]};
    // Covers 32 bits and any other bit count, written as blue, green, red, alpha.
    default:
        return {pixel[2], pixel[1], pixel[0], pixel[3]};
    }
}

} // namespace

std::uint8_t* TgaMapColour(std::uint32_t k, bool greyMap, std::uint8_t (&rgba)[4])
{
    const auto inverse = static_cast<std::uint8_t>(255 - k);
    if (greyMap)
        rgba[0] = rgba[1] = rgba[2] = rgba[3] = inverse;
    else
    {
        rgba[0] = static_cast<std::uint8_t>(k);
        rgba[1] = inverse;
        rgba[2] = static_cast<std::uint8_t>(k / 2);
        rgba[3] = static_cast<std::uint8_t>(255 - k / 2);
    }
    return rgba;
}

Picture TgaMappedPicture(const Picture& picture, const TgaOptions& options)
{
    // Replaces every pixel with the map entry its red channel selects, matching what MakeTga
    // writes into the map.
    Picture mapped = picture;
    for (std::size_t i = 0; i < mapped.rgba.size(); i += 4)
    {
        std::uint8_t* pixel = &mapped.rgba[i];
        std::uint8_t rgba[4];
        TgaMapColour(pixel[0], options.greyMap, rgba);
        if (options.mapEntryBits == 16)
        {
            // Masking with 0xF8 keeps the five bits a 16-bit entry stores, so 13 becomes 8. The
            // alpha uses the same >= 128 threshold as TgaPixel.
            for (int c = 0; c < 3; ++c)
                rgba[c] = static_cast<std::uint8_t>(rgba[c] & 0xF8);
            rgba[3] = rgba[3] >= 128 ? 255 : 0;
        }
        // 24-bit entries carry no alpha, so they read back opaque; 32-bit entries keep theirs.
        if (options.mapEntryBits == 24)
            rgba[3] = 255;
        std::copy_n(rgba, 4, pixel);
    }
    return mapped;
}

Bytes MakeTga(const Picture& picture, const TgaOptions& options)
{
    ByteWriter out;
    const bool mapped = options.colourMap;
    out.U8(options.idLength);
    out.U8(mapped ? 1 : 0);
    // Image type 1 is colour-mapped, 3 grey and 2 true colour; run-length adds 8, giving 9, 11 or
    // 10.
    std::uint32_t type = mapped ? 1 : (options.bits == 8 ? 3 : 2);
    if (options.runLength)
        type |= 8;
    out.U8(type);
    // Index of the first map entry, followed by the map length and the entry size, which are zero
    // without a map.
    out.U16(0);
    out.U16(mapped ? options.mapLength : 0);
    out.U8(mapped ? options.mapEntryBits : 0);
    // X and y origin.
    out.U16(0);
    out.U16(0);
    out.U16(picture.width);
    out.U16(picture.height);
    out.U8(options.bits);
    // Descriptor bit 0x20 marks the first row as the top row.
    out.U8(options.topDown ? 0x20 : 0);
    for (std::uint32_t i = 0; i < options.idLength; ++i)
        out.U8('I');
    if (mapped)
        for (std::uint32_t k = 0; k < options.mapLength; ++k)
        {
            std::uint8_t rgba[4];
            // Map entries are encoded with TgaPixel at mapEntryBits, taking the colours of
            // TgaMapColour.
            const Bytes entry =
                TgaPixel(TgaMapColour(k, options.greyMap, rgba), options.mapEntryBits);
            out.Raw(entry.data(), entry.size());
        }
    // Pixels are encoded first so that the packer compares encoded bytes. In a mapped or 8-bit
    // file that byte is the red channel.
    std::vector<Bytes> pixels;
    for (std::uint32_t row = 0; row < picture.height; ++row)
    {
        const std::uint32_t y = options.topDown ? row : picture.height - 1 - row;
        for (std::uint32_t x = 0; x < picture.width; ++x)
            pixels.push_back(TgaPixel(picture.At(x, y), options.bits));
    }
    if (!options.runLength)
    {
        for (const Bytes& pixel : pixels)
            out.Raw(pixel.data(), pixel.size());
        return out.Data();
    }
    // Runs of equal pixels become repeat packets, the rest literal packets;
    // packets cross row ends as the format allows.
    std::size_t i = 0;
    while (i < pixels.size())
    {
        std::size_t run = 1;
        // A packet holds at most 128 pixels, because its count is stored as count - 1 in seven
        // bits.
        while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i])
            ++run;
        if (run > 1)
        {
            // A run of 5 gives the header 0x84, followed by a single pixel.
            out.U8(0x80 | (run - 1));
            out.Raw(pixels[i].data(), pixels[i].size());
            i += run;
            continue;
        }
        std::size_t literal = 1;
        // A literal stops before any pixel that begins an equal pair, so that the pair can start a
        // run. For A B C C: the literal holds A and B (header 0x01), then the next pass makes a
        // repeat of two C pixels (header 0x81).
        while (i + literal < pixels.size() && literal < 128 &&
               !(i + literal + 1 < pixels.size() && pixels[i + literal] == pixels[i + literal + 1]))
            ++literal;
        out.U8(literal - 1);
        for (std::size_t k = 0; k < literal; ++k)
            out.Raw(pixels[i + k].data(), pixels[i + k].size());
        i += literal;
    }
    return out.Data();
}

namespace
{

// A fixture may stop the test run, but never unwind through libpng.
void PngWriteToVector(png_structp png, png_bytep data, png_size_t count) noexcept
{
    // The io pointer is &out, as set by png_set_write_fn; each chunk libpng emits is appended to
    // it.
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// Nothing to flush, since the output is a vector in memory.
void PngNoFlush(png_structp) noexcept {}

} // namespace

Bytes MakePng(const Picture& picture, int colourType, int bitDepth, bool interlaced)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Bytes out;
    // libpng jumps back here on an error. The struct is destroyed, and the exception is thrown
    // from this frame, outside libpng's callbacks.
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png fixture");
    }
    png_set_write_fn(png, &out, PngWriteToVector, PngNoFlush);
    png_set_IHDR(png, info, picture.width, picture.height, bitDepth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Samples per pixel for the colour type; the default case covers RGBA.
    int channels = 0;
    switch (colourType)
    {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        channels = 1;
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        channels = 2;
        break;
    case PNG_COLOR_TYPE_RGB:
        channels = 3;
        break;
    default:
        channels = 4;
        break;
    }
    png_color palette[256];
    png_byte alphas[256];
    if (colourType == PNG_COLOR_TYPE_PALETTE)
    {
        // Entry k: red k, green 255 - k, blue k / 2, alpha 255 - k / 4.
        for (int k = 0; k < 256; ++k)
        {
            palette[k].red = static_cast<png_byte>(k);
            palette[k].green = static_cast<png_byte>(255 - k);
            palette[k].blue = static_cast<png_byte>(k / 2);
            alphas[k] = static_cast<png_byte>(255 - k / 4);
        }
        png_set_PLTE(png, info, palette, 256);
        // Gives every one of the 256 palette entries its own alpha value.
        png_set_tRNS(png, info, alphas, 256, nullptr);
    }
    // The header chunks must be written before the image rows.
    png_write_info(png, info);
    const int bytesPerSample = bitDepth == 16 ? 2 : 1;
    std::vector<Bytes> rows(picture.height);
    // Each row is complete before its data() is stored, and rows outlives png_write_image, so the
    // pointers stay valid.
    std::vector<png_bytep> rowPointers(picture.height);
    for (std::uint32_t y = 0; y < picture.height; ++y)
    {
        Bytes& row = rows[y];
        for (std::uint32_t x = 0; x < picture.width; ++x)
        {
            const std::uint8_t* pixel = picture.At(x, y);
            // Grey and palette take red, grey-alpha takes red and alpha, RGB takes the first three
            // channels, and RGBA takes all four.
            const std::uint8_t samples[4] = {pixel[0], channels == 2 ? pixel[3] : pixel[1],
                                             pixel[2], pixel[3]};
            for (int c = 0; c < channels; ++c)
            {
                row.push_back(samples[c]);
                if (bytesPerSample == 2)
                    row.push_back(samples[c]); // 16-bit sample v * 257
            }
        }
        rowPointers[y] = row.data();
    }
    // Given full rows, libpng makes the Adam7 passes itself when interlaced.
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes MakeJpeg(const Picture& picture, int components, int quality, bool progressive)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // With the standard error manager, a fatal libjpeg error ends the process rather than
    // returning here.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates buffer and sets size while compressing; this function then owns it and
    // frees it with std::free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = picture.width;
    info.image_height = picture.height;
    info.input_components = components;
    // With 4 components, the four RGBA bytes are read as C, M, Y and K.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    // TRUE limits the quantization tables to baseline values.
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    Bytes row(std::size_t(picture.width) * components);
    for (std::uint32_t y = 0; y < picture.height; ++y)
    {
        for (std::uint32_t x = 0; x < picture.width; ++x)
            for (int c = 0; c < components; ++c)
                row[std::size_t(x) * components + c] = picture.At(x, y)[c];
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// An 8-byte block: the two 16-bit colours, then the 32-bit indices, all low byte first.
Bytes Dxt1Block(std::uint16_t c0, std::uint16_t c1, std::uint32_t indices)
{
    ByteWriter out;
    out.U16(c0);
    out.U16(c1);
    out.U32(indices);
    return out.Data();
}

Bytes Dxt3Block(std::uint64_t alphaNibbles, std::uint16_t c0, std::uint16_t c1,
                std::uint32_t indices)
{
    ByteWriter out;
    // The alpha is written low word first, 8 bytes, so with the colour block the result is 16
    // bytes.
    out.U32(static_cast<std::uint32_t>(alphaNibbles));
    out.U32(static_cast<std::uint32_t>(alphaNibbles >> 32));
    const Bytes colour = Dxt1Block(c0, c1, indices);
    out.Raw(colour.data(), colour.size());
    return out.Data();
}

Bytes Dxt5Block(std::uint8_t a0, std::uint8_t a1, std::uint64_t alphaIndices, std::uint16_t c0,
                std::uint16_t c1, std::uint32_t indices)
{
    ByteWriter out;
    out.U8(a0);
    out.U8(a1);
    // Six bytes hold 48 bits of 3-bit indices; bits above 48 are dropped.
    for (int i = 0; i < 6; ++i)
        out.U8(static_cast<std::uint32_t>(alphaIndices >> (8 * i)));
    const Bytes colour = Dxt1Block(c0, c1, indices);
    out.Raw(colour.data(), colour.size());
    return out.Data();
}

Bytes MakeDds(const DdsOptions& options, const Bytes& payload)
{
    ByteWriter out;
    out.Text("DDS ");
    // Header size after the magic, then the flags; 0x1007 is always set and 0x20000 is added with
    // mip maps.
    out.U32(124);
    out.U32(0x1007 | (options.mipMapCount != 0 ? 0x20000 : 0));
    out.U32(options.height);
    out.U32(options.width);
    out.U32(0);
    out.U32(0);
    out.U32(options.mipMapCount);
    // Eleven reserved words, then the 32-byte pixel format. With a four-character fourCC the
    // header comes to 124 bytes.
    for (int i = 0; i < 11; ++i)
        out.U32(0);
    out.U32(32);
    out.U32(options.pixelFormatFlags);
    // At most four characters; a shorter fourCC shifts every later byte forward.
    out.Text(options.fourCC.substr(0, 4));
    for (int i = 0; i < 5; ++i)
        out.U32(0);
    out.U32(0x1000);
    for (int i = 0; i < 4; ++i)
        out.U32(0);
    if (options.snappy)
    {
        std::string compressed;
        // The whole payload is compressed as a single snappy block and placed right after the
        // header.
        snappy::Compress(reinterpret_cast<const char*>(payload.data()), payload.size(),
                         &compressed);
        out.Text(compressed);
    }
    else
        out.Raw(payload.data(), payload.size());
    return out.Data();
}

// An 8-byte block: the modulation word, then the colour word.
Bytes PvrtcBlock(std::uint32_t modulation, std::uint32_t colour)
{
    ByteWriter out;
    out.U32(modulation);
    out.U32(colour);
    return out.Data();
}

std::uint32_t TwiddledIndex(std::uint32_t x, std::uint32_t y, std::uint32_t xBlocks,
                            std::uint32_t yBlocks)
{
    // Morton order over the square part; whole squares follow one another
    // along the longer side.
    const std::uint32_t side = std::min(xBlocks, yBlocks);
    std::uint32_t morton = 0;
    // Interleaves the bits below side, with y bits on even positions and x bits on odd ones. In a
    // 4 by 4 grid (1, 0) maps to 2 and (0, 1) maps to 1.
    for (std::uint32_t bit = 0; (1u << bit) < side; ++bit)
    {
        morton |= ((y >> bit) & 1u) << (2 * bit);
        morton |= ((x >> bit) & 1u) << (2 * bit + 1);
    }
    // The higher coordinate bits pick the square. With 8 by 4 blocks, (5, 0) has morton 2 and lies
    // in square 1, giving 1 * 16 + 2 = 18.
    const std::uint32_t square = xBlocks > yBlocks ? x / side : y / side;
    return square * side * side + morton;
}

Bytes MakePvr(const PvrOptions& options, const Bytes& levels)
{
    ByteWriter out;
    // Thirteen words make 52 bytes: size, height, width, mip count, flags, data size, bits per
    // pixel, four zero words, the "PVR!" magic and a surface count of 1. A headerSize below 52
    // still writes all 52 bytes.
    out.U32(options.headerSize);
    out.U32(options.height);
    out.U32(options.width);
    out.U32(options.mipMapCount);
    out.U32(options.pixelType | (options.mipMapCount != 0 ? 0x100 : 0));
    out.U32(static_cast<std::uint32_t>(levels.size()));
    out.U32(options.bitsPerPixel);
    for (int i = 0; i < 4; ++i)
        out.U32(0);
    out.Text("PVR!");
    out.U32(1);
    for (std::uint32_t i = 52; i < options.headerSize; ++i)
        out.U8(0);
    out.Raw(levels.data(), levels.size());
    return out.Data();
}

Bytes MakeTsf(const std::vector<TsfEntry>& entries, std::uint32_t version, std::int32_t lengthDelta)
{
    ByteWriter out;
    // A placeholder for the length, patched at the end. The header is this word, the 5-byte magic,
    // the version and the entry count, 17 bytes in all.
    out.U32(0);
    out.Text("ZETSF");
    out.U32(version);
    out.U32(static_cast<std::uint32_t>(entries.size()));
    for (const TsfEntry& entry : entries)
    {
        // Each entry is three engine strings, then four uint32 values and the flag byte.
        out.EngineString(entry.name);
        out.EngineString(entry.extension);
        out.EngineString(entry.alphaSuffix);
        out.U32(entry.width);
        out.U32(entry.height);
        out.U32(entry.bitsPerPixel);
        out.U32(entry.formatCode);
        out.U8(entry.flag);
    }
    // The sum is taken in int64 so that a negative lengthDelta is applied exactly. The stored
    // value is the size plus lengthDelta, so 30 bytes with a delta of 1 store 31.
    out.PatchU32(0,
                 static_cast<std::uint32_t>(static_cast<std::int64_t>(out.Size()) + lengthDelta));
    return out.Data();
}

} // namespace TestSupport
