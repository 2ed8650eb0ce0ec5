#include <csetjmp>
#include <cstring>

#include <png.h>

#include "engine/resources/Image.h"
#include "engine/resources/ImageFiles.h"
#include "engine/resources/ResourceLog.h"

namespace ZephraEngine
{
namespace
{

struct PngSource
{
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
};

// Every callback handed to libpng is noexcept: libpng unwinds with longjmp
// only, so a failure becomes png_error.
void PngRead(png_structp png, png_bytep out, png_size_t count) noexcept
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->position)
        png_error(png, "Read Error");
    std::memcpy(out, source->data + source->position, count);
    source->position += count;
}

void PngWrite(png_structp png, png_bytep data, png_size_t count) noexcept
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    bool failed = false;
    try
    {
        out->insert(out->end(), data, data + count);
    }
    catch (...)
    {
        failed = true;
    }
    // Outside the handler: jumping out of one would leave the exception alive.
    if (failed)
        png_error(png, "Write Error");
}

void PngFlush(png_structp) noexcept {}

// libpng would print these; a failed read is reported by the reader instead.
void PngError(png_structp png, png_const_charp) noexcept
{
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) noexcept {}

// No object with a destructor may live in this frame: libpng jumps back into
// it on errors.
bool DecodePng(PngSource* source, Image& image, bool readPixels)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, kMaxImageDimension, kMaxImageDimension);
    png_set_read_fn(png, source, PngRead);
    png_read_info(png, info);
    // zlib packs at most about 1032 bytes into one, so a picture whose stored
    // rows cannot fit in the file is refused before anything is allocated.
    const std::uint64_t storedBytes =
        (std::uint64_t(png_get_image_width(png, info)) * png_get_bit_depth(png, info) *
             png_get_channels(png, info) +
         7) /
        8 * png_get_image_height(png, info);
    png_set_strip_16(png);
    png_set_expand(png);
    const png_byte colourType = png_get_color_type(png, info);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::uint32_t width = png_get_image_width(png, info);
    const std::uint32_t height = png_get_image_height(png, info);
    const std::uint32_t channels = png_get_channels(png, info);
    if ((channels != 3 && channels != 4) || !IsAcceptableImageSize(width, height) ||
        storedBytes > std::uint64_t(source->size) * 1100 ||
        !CreateReaderImage(image, width, height, channels * 8, readPixels))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (readPixels)
    {
        // Row by row (each pass of an interlaced picture), PNG row r into
        // image row height - 1 - r.
        for (int pass = 0; pass < passes; ++pass)
            for (std::uint32_t row = 0; row < height; ++row)
                png_read_row(png, image.GetRow(height - 1 - row), nullptr);
        png_read_end(png, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool EncodePng(const Image& image, std::vector<std::uint8_t>* out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, PngWrite, PngFlush);
    const std::uint32_t bits = image.GetBitsPerPixel();
    png_color_8 significant;
    std::memset(&significant, 0, sizeof(significant));
    const png_byte colourBits = bits == 8 ? 0 : 8;
    significant.red = colourBits;
    significant.green = colourBits;
    significant.blue = colourBits;
    significant.gray = bits == 8 ? 8 : 0;
    significant.alpha = bits == 32 ? 8 : 0;
    png_set_sBIT(png, info, &significant);
    const int colourType = bits == 8    ? PNG_COLOR_TYPE_GRAY
                           : bits == 32 ? PNG_COLOR_TYPE_RGB_ALPHA
                                        : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(png, info, image.GetWidth(), image.GetHeight(), 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (std::uint32_t row = image.GetHeight(); row-- > 0;)
    {
        png_bytep data = const_cast<png_bytep>(image.GetRow(row));
        png_write_rows(png, &data, 1);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool ReadPng(const std::uint8_t* data, std::size_t size, const std::wstring& name, Image& image,
             bool readPixels)
{
    PngSource source{data, size, 0};
    if (DecodePng(&source, image, readPixels))
        return true;
    // A picture that failed half way is not shown half decoded.
    image.Release();
    LogResourceError(IncorrectFormatText(name));
    return false;
}

bool WritePng(const Image& image, std::vector<std::uint8_t>& out)
{
    const std::uint32_t bits = image.GetBitsPerPixel();
    if (image.GetData() == nullptr || image.GetWidth() == 0 || image.GetHeight() == 0 ||
        (bits != 8 && bits != 24 && bits != 32))
        return false;
    out.clear();
    return EncodePng(image, &out);
}

} // namespace ZephraEngine
