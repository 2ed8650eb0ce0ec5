/*
 * Holds one pixel buffer with its width, height, depth, byte size and format code, and edits it:
 * conversion, resizing, cropping, pasting, alpha drawing, fills and a placeholder pattern. Most
 * edits build their result in a local Image and then TakeOver it, so the old buffer is freed only
 * once the result exists. Load, LoadFile and Save pick a codec from the path's extension and turn
 * file errors into logged messages and false. SetAllocationFailures makes the next Create
 * allocations throw std::bad_alloc, which CreateReaderImage reports as false.
 */
#include "engine/resources/Image.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/StringUtils.h"
#include "engine/resources/ImageFiles.h"
#include "engine/resources/ResourceFile.h"
#include "engine/resources/ResourceLog.h"

namespace ZephraEngine
{
namespace
{

// The float sum is clamped before truncation, so (255, 255, 255) gives 255 even when rounding
// lands just above it.
std::uint8_t GreyOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    const float grey = 0.222f * red + 0.707f * green + 0.071f * blue;
    return static_cast<std::uint8_t>(std::min(grey, 255.0f));
}

// Scales 0..1 to 0..255 and truncates: 0.5 gives 127. The negated test sends NaN and non-positive
// values to 0, and 1.0 or more gives 255.
std::uint8_t ChannelOf(float component)
{
    const float value = component * 255.0f;
    if (!(value > 0.0f))
        return 0;
    return value >= 255.0f ? 255 : static_cast<std::uint8_t>(value);
}

// The overlap of a width x height rectangle at (x, y) with [0, limitW) x
// [0, limitH); false when nothing overlaps.
struct Clip
{
    // x0/y0 are the inclusive start and x1/y1 the exclusive end of the overlap, in the limit's
    // coordinates.
    std::int64_t x0 = 0;
    std::int64_t y0 = 0;
    std::int64_t x1 = 0;
    std::int64_t y1 = 0;
};

constexpr std::uint32_t kLoadCacheLimit = 2097152;

// The number of forced failures still to come; each one is used by the next allocating Create.
int g_allocationFailures = 0;

// Uses up one forced failure per true result, so a count of 2 fails exactly two allocations.
bool TakeAllocationFailure()
{
    if (g_allocationFailures == 0)
        return false;
    --g_allocationFailures;
    return true;
}

enum class ImageType
{
    Unknown,
    Bmp,
    Tga,
    Jpeg,
    Png,
};

// The text after the last dot, case kept, or empty when there is no dot: "a.b/c" gives "b/c".
template <typename Text>
Text ExtensionOf(const Text& path)
{
    const std::size_t dot = path.rfind('.');
    return dot == Text::npos ? Text() : path.substr(dot + 1);
}

// Matching is case-sensitive. "jpeg" counts only with acceptJpeg, so Load, which passes false,
// rejects "x.jpeg" but takes "x.jpg".
ImageType TypeOfExtension(const std::string& extension, bool acceptJpeg)
{
    if (extension == "bmp")
        return ImageType::Bmp;
    if (extension == "tga")
        return ImageType::Tga;
    if (extension == "jpg" || (acceptJpeg && extension == "jpeg"))
        return ImageType::Jpeg;
    if (extension == "png")
        return ImageType::Png;
    return ImageType::Unknown;
}

bool Decode(ImageType type, const ResourceFile& file, Image& image, bool readPixels)
{
    const std::uint8_t* data = file.content.data();
    const std::size_t size = file.content.size();
    switch (type)
    {
    case ImageType::Bmp:
        return ReadBmp(data, size, file.name, image, readPixels);
    case ImageType::Tga:
        return ReadTga(data, size, file.name, image, readPixels);
    case ImageType::Jpeg:
        return ReadJpeg(data, size, file.name, image, readPixels);
    case ImageType::Png:
        return ReadPng(data, size, file.name, image, readPixels);
    default:
        return false;
    }
}

// Works in 64 bits, so x + width cannot overflow for any int32 position and uint32 size. For x =
// -3, width = 10 and limitW = 5, the columns are 0 to 5.
bool ClipRect(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
              std::int64_t limitW, std::int64_t limitH, Clip& clip)
{
    clip.x0 = std::max<std::int64_t>(x, 0);
    clip.y0 = std::max<std::int64_t>(y, 0);
    clip.x1 = std::min<std::int64_t>(x + width, limitW);
    clip.y1 = std::min<std::int64_t>(y + height, limitH);
    return clip.x0 < clip.x1 && clip.y0 < clip.y1;
}

} // namespace

Image::Image() = default;

Image::~Image() = default;

// Depths other than 8, 24 and 32 get code 0.
std::int32_t Image::FormatCodeForDepth(std::uint32_t bitsPerPixel)
{
    switch (bitsPerPixel)
    {
    case 8:
        return 1;
    case 24:
        return 2;
    case 32:
        return 4;
    default:
        return 0;
    }
}

// A byteSize of 0 means width * height * bits / 8. An existing buffer is kept only when all four
// sizes match, and a kept buffer is not cleared. A size of 0 still allocates one byte.
void Image::Create(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel,
                   bool allocate, std::uint32_t byteSize, std::int32_t formatCode)
{
    const std::uint64_t natural = std::uint64_t(width) * height * bitsPerPixel / 8;
    const std::uint32_t size = byteSize != 0 ? byteSize : static_cast<std::uint32_t>(natural);
    if (!m_empty && (width != m_width || height != m_height || bitsPerPixel != m_bitsPerPixel ||
                     size != m_byteSize))
        m_data.reset();
    m_empty = false;
    m_width = width;
    m_height = height;
    m_bitsPerPixel = bitsPerPixel;
    m_byteSize = size;
    // A formatCode of 0 derives the code from the depth.
    m_formatCode = formatCode != 0 ? formatCode : FormatCodeForDepth(bitsPerPixel);
    if (allocate && !m_data)
    {
        // The forced failure is checked only where a buffer would be allocated, so reusing a
        // buffer never consumes one.
        if (TakeAllocationFailure())
            throw std::bad_alloc();
        m_data.reset(new std::uint8_t[std::max<std::uint32_t>(size, 1)]);
    }
}

void Image::SetAllocationFailures(int count)
{
    g_allocationFailures = std::max(count, 0);
}

// noexcept: any exception, including a forced bad_alloc, becomes false.
bool CreateReaderImage(Image& image, std::uint32_t width, std::uint32_t height,
                       std::uint32_t bitsPerPixel, bool allocate) noexcept
{
    try
    {
        image.Create(width, height, bitsPerPixel, allocate);
        return true;
    }
    catch (...)
    {
        return false;
    }
}

// m_formatCode is left as it was.
void Image::Release()
{
    m_data.reset();
    m_width = 0;
    m_height = 0;
    m_bitsPerPixel = 0;
    m_byteSize = 0;
    m_empty = true;
}

// Copies every field and moves the buffer, then resets other to empty.
void Image::TakeOver(Image& other)
{
    m_empty = other.m_empty;
    m_width = other.m_width;
    m_height = other.m_height;
    m_bitsPerPixel = other.m_bitsPerPixel;
    m_byteSize = other.m_byteSize;
    m_formatCode = other.m_formatCode;
    m_data = std::move(other.m_data);
    other.Release();
}

// A 64x64 24-bit black image with an 8x8 yellow tile pasted on each cell where column + row is
// even, 32 tiles in all. Paste converts each 32-bit tile to 24 bits.
void Image::CreatePlaceholder()
{
    Create(64, 64, 24, true);
    Fill(Color{0.0f, 0.0f, 0.0f, 1.0f});
    Image tile;
    tile.Create(8, 8, 32, true);
    tile.Fill(Color{1.0f, 1.0f, 0.0f, 1.0f});
    for (std::int32_t i = 0; i < 8; ++i)
        for (std::int32_t j = 0; j < 8; ++j)
            if ((i + j) % 2 == 0)
                Paste(tile, 8 * i, 8 * j);
}

// With a target, this image is left unchanged and the target receives the result.
void Image::ConvertTo(std::uint32_t bitsPerPixel, Image* target)
{
    Image converted;
    ConvertPixels(*this, bitsPerPixel, converted);
    if (target != nullptr)
        target->TakeOver(converted);
    else
        TakeOver(converted);
}

// Equal depths copy the bytes. A 1-byte source is repeated into every output byte, alpha included.
// Going to 1 byte from 4 keeps only the alpha byte, and from 3 keeps the weighted grey. Going
// between 3 and 4 bytes copies three bytes and sets alpha to 255 when widening.
void Image::ConvertPixels(const Image& source, std::uint32_t bitsPerPixel, Image& converted)
{
    converted.Create(source.m_width, source.m_height, bitsPerPixel, true);
    const std::uint32_t from = source.GetBytesPerPixel();
    const std::uint32_t to = bitsPerPixel / 8;
    const std::size_t pixels = std::size_t(source.m_width) * source.m_height;
    const std::uint8_t* in = source.m_data.get();
    std::uint8_t* out = converted.GetData();
    if (in != nullptr && pixels != 0)
    {
        if (from == to)
            std::memcpy(out, in, pixels * from);
        else
        {
            for (std::size_t i = 0; i < pixels; ++i, in += from, out += to)
            {
                if (from == 1)
                    std::memset(out, in[0], to);
                else if (to == 1)
                    out[0] = from == 4 ? in[3] : GreyOf(in[0], in[1], in[2]);
                else
                {
                    out[0] = in[0];
                    out[1] = in[1];
                    out[2] = in[2];
                    if (to == 4)
                        out[3] = 255;
                }
            }
        }
    }
}

// Only images of 3 or 4 bytes per pixel change; other depths, or no buffer, return at once.
void Image::SwapRedBlue()
{
    const std::uint32_t step = GetBytesPerPixel();
    if (step < 3 || !m_data)
        return;
    const std::size_t pixels = std::size_t(m_width) * m_height;
    std::uint8_t* pixel = m_data.get();
    for (std::size_t i = 0; i < pixels; ++i, pixel += step)
        std::swap(pixel[0], pixel[2]);
}

// Nearest sampling that maps the end pixels to the end pixels: row = i * (srcH - 1) / (h - 1).
// Widening 4 columns to 3 samples columns 0, 1 and 3. A zero size or a missing source leaves this
// image empty.
void Image::ResizeFrom(const Image& source, std::uint32_t width, std::uint32_t height)
{
    Image scaled;
    if (width == 0 || height == 0 || source.m_width == 0 || source.m_height == 0 || !source.m_data)
    {
        TakeOver(scaled);
        return;
    }
    const std::uint32_t step = source.GetBytesPerPixel();
    scaled.Create(width, height, source.m_bitsPerPixel, true);
    if (width == source.m_width && height == source.m_height)
        std::memcpy(scaled.GetData(), source.GetData(), source.GetRowBytes() * height);
    else
    {
        // A target size of 1 takes column or row 0.
        for (std::uint32_t i = 0; i < height; ++i)
        {
            const std::uint32_t row =
                height == 1 ? 0
                            : static_cast<std::uint32_t>(std::uint64_t(i) * (source.m_height - 1) /
                                                         (height - 1));
            const std::uint8_t* in = source.GetRow(row);
            std::uint8_t* out = scaled.GetRow(i);
            for (std::uint32_t j = 0; j < width; ++j, out += step)
            {
                const std::uint32_t column =
                    width == 1 ? 0
                               : static_cast<std::uint32_t>(std::uint64_t(j) *
                                                            (source.m_width - 1) / (width - 1));
                std::memcpy(out, in + std::size_t(column) * step, step);
            }
        }
    }
    TakeOver(scaled);
}

void Image::Resize(std::uint32_t width, std::uint32_t height)
{
    // ResizeFrom reads *this while it builds into the separate scaled image.
    Image scaled;
    scaled.ResizeFrom(*this, width, height);
    TakeOver(scaled);
}

void Image::Fill(const Color& color)
{
    if (!m_data)
        return;
    std::uint8_t pixel[4] = {ChannelOf(color.r), ChannelOf(color.g), ChannelOf(color.b),
                             ChannelOf(color.a)};
    const std::uint32_t step = GetBytesPerPixel();
    // A 1-byte image takes the weighted grey of the float colour. A 3-byte image takes r, g and b,
    // and a 4-byte image adds alpha.
    if (step == 1)
        pixel[0] = ChannelOf(0.222f * color.r + 0.707f * color.g + 0.071f * color.b);
    // A depth below 8 bits gives 0 bytes per pixel, and nothing is written.
    if (step == 0)
        return;
    const std::size_t pixels = std::size_t(m_width) * m_height;
    std::uint8_t* out = m_data.get();
    for (std::size_t i = 0; i < pixels; ++i, out += step)
        std::memcpy(out, pixel, step);
}

// Copies bytes without blending, converting the source to this depth first. Parts outside this
// image are cut off: at x = -2 the copy starts at source column 2.
void Image::Paste(const Image& source, std::int32_t x, std::int32_t y)
{
    if (!m_data || !source.m_data)
        return;
    if (source.m_bitsPerPixel != m_bitsPerPixel)
    {
        Image converted;
        ConvertPixels(source, m_bitsPerPixel, converted);
        Paste(converted, x, y);
        return;
    }
    Clip clip;
    if (!ClipRect(x, y, source.m_width, source.m_height, m_width, m_height, clip))
        return;
    const std::uint32_t step = GetBytesPerPixel();
    const std::size_t bytes = std::size_t(clip.x1 - clip.x0) * step;
    for (std::int64_t row = clip.y0; row < clip.y1; ++row)
    {
        const std::uint8_t* in =
            source.GetRow(static_cast<std::uint32_t>(row - y)) + std::size_t(clip.x0 - x) * step;
        std::memcpy(GetRow(static_cast<std::uint32_t>(row)) + std::size_t(clip.x0) * step, in,
                    bytes);
    }
}

// Blends a 32-bit source over this image by its alpha. Other sources are converted to 32 bits
// first, which gives 24-bit ones alpha 255, so they are copied opaque.
void Image::DrawImage(const Image& source, std::int32_t x, std::int32_t y)
{
    if (!m_data || !source.m_data)
        return;
    if (source.m_bitsPerPixel != 32)
    {
        Image converted;
        ConvertPixels(source, 32, converted);
        DrawImage(converted, x, y);
        return;
    }
    Clip clip;
    if (!ClipRect(x, y, source.m_width, source.m_height, m_width, m_height, clip))
        return;
    const std::uint32_t step = GetBytesPerPixel();
    // Destinations of any other depth are left unchanged.
    if (step != 1 && step != 3 && step != 4)
        return;
    for (std::int64_t row = clip.y0; row < clip.y1; ++row)
    {
        const std::uint8_t* in =
            source.GetRow(static_cast<std::uint32_t>(row - y)) + std::size_t(clip.x0 - x) * 4;
        std::uint8_t* out = GetRow(static_cast<std::uint32_t>(row)) + std::size_t(clip.x0) * step;
        for (std::int64_t column = clip.x0; column < clip.x1; ++column, in += 4, out += step)
        {
            // With a = 128/255, about 0.502, each channel becomes about 0.502 * source + 0.498 *
            // destination.
            const float a = in[3] / 255.0f;
            const float keep = 1.0f - a;
            if (step == 1)
            {
                // A 1-byte destination blends the plain mean of the three source channels, not the
                // weighted grey.
                const std::uint32_t grey = (std::uint32_t(in[0]) + in[1] + in[2]) / 3;
                out[0] = static_cast<std::uint8_t>(std::min(grey * a + keep * out[0], 255.0f));
                continue;
            }
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>(std::min(a * in[c] + keep * out[c], 255.0f));
            if (step == 4)
                out[3] = static_cast<std::uint8_t>(std::min(keep * out[3] + in[3], 255.0f));
        }
    }
}

// The result is only the part of the rectangle that lies inside the source: x = -2 with width 5 on
// a 10-wide source gives 3 columns from column 0. With no overlap, or no buffer, this image
// becomes empty.
void Image::CropFrom(const Image& source, std::uint32_t width, std::uint32_t height, std::int32_t x,
                     std::int32_t y)
{
    Image cropped;
    Clip clip;
    if (source.m_data && ClipRect(x, y, width, height, source.m_width, source.m_height, clip))
    {
        const std::uint32_t step = source.GetBytesPerPixel();
        cropped.Create(static_cast<std::uint32_t>(clip.x1 - clip.x0),
                       static_cast<std::uint32_t>(clip.y1 - clip.y0), source.m_bitsPerPixel, true);
        for (std::uint32_t row = 0; row < cropped.m_height; ++row)
            std::memcpy(cropped.GetRow(row),
                        source.GetRow(static_cast<std::uint32_t>(clip.y0) + row) +
                            std::size_t(clip.x0) * step,
                        cropped.GetRowBytes());
    }
    TakeOver(cropped);
}

// The argument order differs from CropFrom, which takes the size before the position.
void Image::Crop(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height)
{
    Image cropped;
    cropped.CropFrom(*this, width, height, x, y);
    TakeOver(cropped);
}

// Reads through ReadResourceFile. Only file errors are caught and logged; a decoder's false is
// returned as it is, and readPixels is passed to the decoder.
bool Image::Load(const std::string& path, bool readPixels)
{
    const ImageType type = TypeOfExtension(ExtensionOf(path), false);
    if (type == ImageType::Unknown)
    {
        LogResourceError(L"Unknown '" + NarrowToWide(path) + L"' image file type");
        return false;
    }
    try
    {
        return Decode(type, ReadResourceFile(path, kLoadCacheLimit), *this, readPixels);
    }
    catch (const FileError& error)
    {
        LogResourceError(error.GetMessageText());
        return false;
    }
}

// Reads from disk, accepts "jpeg", and always decodes the pixels.
bool Image::LoadFile(const std::wstring& path)
{
    const ImageType type = TypeOfExtension(WideToNarrow(ExtensionOf(path)), true);
    if (type == ImageType::Unknown)
    {
        LogResourceError(L"Unknown '" + compat::DisplayPath(path) + L"' image file type");
        return false;
    }
    try
    {
        return Decode(type, ReadDiskFile(path, kLoadCacheLimit), *this, true);
    }
    catch (const FileError& error)
    {
        LogResourceError(error.GetMessageText());
        return false;
    }
}

bool Image::Save(const std::wstring& path) const
{
    // Only Save lowercases the extension, so "X.PNG" is saved but would not be loaded.
    const ImageType type = TypeOfExtension(WideToNarrow(LowerCaseW(ExtensionOf(path))), true);
    if (type == ImageType::Unknown)
    {
        LogResourceError(L"Unknown '" + compat::DisplayPath(path) + L"' image file type");
        return false;
    }
    std::vector<std::uint8_t> bytes;
    bool encoded = false;
    switch (type)
    {
    case ImageType::Bmp:
        encoded = WriteBmp(*this, bytes);
        break;
    case ImageType::Tga:
        encoded = WriteTga(*this, bytes);
        break;
    case ImageType::Jpeg:
        encoded = WriteJpeg(*this, bytes);
        break;
    // Only Png reaches this case, since Unknown returned above.
    default:
        encoded = WritePng(*this, bytes);
        break;
    }
    const std::wstring failed = L"Failed to save '" + compat::DisplayPath(path) + L"'";
    if (!encoded)
    {
        LogResourceError(failed);
        return false;
    }
    try
    {
        WriteDiskFile(path, bytes);
        return true;
    }
    catch (const FileError& error)
    {
        // A write failure for JPEG or PNG logs the generic message; for BMP or TGA it logs the
        // file error's own text.
        const bool library = type == ImageType::Jpeg || type == ImageType::Png;
        LogResourceError(library ? failed : error.GetMessageText());
        return false;
    }
}

} // namespace ZephraEngine
