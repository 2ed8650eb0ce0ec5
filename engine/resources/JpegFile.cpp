/*
 * Reads and writes JPEG pictures with libjpeg from and into memory. Library errors become a
 * longjmp back to the setjmp in DecodeJpeg or EncodeJpeg, which destroys the library object and
 * reports failure. So those frames hold nothing with a destructor, and the library structs live in
 * the callers' frames. Rows are flipped on the way in and out because Image keeps the bottom row
 * first.
 */
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "engine/resources/Image.h"
#include "engine/resources/ImageFiles.h"
#include "engine/resources/ResourceLog.h"

namespace ZephraEngine
{
namespace
{

// The library's standard error exit ends the process; ours jumps back to the
// reader or writer, which cleans up and reports the failure.
struct JpegErrorManager
{
    // base must stay the first member: JpegErrorExit turns the library's error pointer back into
    // the whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info) noexcept
{
    // The jump lands in the setjmp branch of whichever of DecodeJpeg or EncodeJpeg set it up.
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

// Warnings and trace messages are dropped; only the failure itself is logged, by ReadJpeg.
void JpegOutputMessage(j_common_ptr) noexcept {}

enum class JpegResult
{
    Ok,
    Incorrect,
    Unsupported,
};

// No object with a destructor may live in this frame: the library jumps back
// into it on errors.
JpegResult DecodeJpeg(const std::uint8_t* data, std::size_t size, Image& image, bool readPixels,
                      jpeg_decompress_struct* info, JpegErrorManager* error)
{
    // Cleared before anything else, so the library object starts from a known state before the
    // error manager is installed.
    std::memset(info, 0, sizeof(*info));
    info->err = jpeg_std_error(&error->base);
    error->base.error_exit = JpegErrorExit;
    error->base.output_message = JpegOutputMessage;
    // Returns 0 when first called; any later library error from header, decompression or scanlines
    // comes back here as nonzero and counts as an incorrect file.
    if (setjmp(error->jump) != 0)
    {
        jpeg_destroy_decompress(info);
        return JpegResult::Incorrect;
    }
    jpeg_create_decompress(info);
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    // TRUE makes a file without an image an error, which arrives through the jump.
    jpeg_read_header(info, TRUE);
    // output_components is known only once the output dimensions are.
    jpeg_calc_output_dimensions(info);
    const int components = info->output_components;
    const std::uint32_t width = info->output_width;
    const std::uint32_t height = info->output_height;
    // Only grey (1) or RGB (3) output fits the 8- and 24-bit images; for example, four components
    // are reported as unsupported.
    if (components != 1 && components != 3)
    {
        jpeg_destroy_decompress(info);
        return JpegResult::Unsupported;
    }
    // Every 8 x 8 block costs at least a bit, so a picture far larger than
    // its file could hold is refused before anything is allocated.
    if (!IsAcceptableImageSize(width, height) || std::uint64_t(width) * height > size * 1024ull ||
        !CreateReaderImage(image, width, height, 8u * static_cast<std::uint32_t>(components),
                           readPixels))
    {
        jpeg_destroy_decompress(info);
        return JpegResult::Incorrect;
    }
    // Without readPixels the image was created with only its size and depth, and decompression is
    // skipped.
    if (readPixels)
    {
        jpeg_start_decompress(info);
        // Up to 16 row pointers are handed over per call.
        JSAMPROW rows[16];
        while (info->output_scanline < height)
        {
            const std::uint32_t first = info->output_scanline;
            std::uint32_t count = height - first;
            if (count > 16)
                count = 16;
            for (std::uint32_t i = 0; i < count; ++i)
                rows[i] = image.GetRow(height - 1 - (first + i));
            // The library may return fewer rows than asked; the loop resumes from output_scanline.
            jpeg_read_scanlines(info, rows, count);
        }
        jpeg_finish_decompress(info);
    }
    jpeg_destroy_decompress(info);
    return JpegResult::Ok;
}

struct JpegOutput
{
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

bool EncodeJpeg(const Image& image, JpegOutput* output, jpeg_compress_struct* info,
                JpegErrorManager* error)
{
    std::memset(info, 0, sizeof(*info));
    info->err = jpeg_std_error(&error->base);
    error->base.error_exit = JpegErrorExit;
    error->base.output_message = JpegOutputMessage;
    if (setjmp(error->jump) != 0)
    {
        jpeg_destroy_compress(info);
        return false;
    }
    jpeg_create_compress(info);
    // 1 or 3, since WriteJpeg converts every other depth to 24 bits first.
    const int components = static_cast<int>(image.GetBitsPerPixel() / 8);
    info->in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(info);
    info->image_width = image.GetWidth();
    info->image_height = image.GetHeight();
    info->input_components = components;
    info->num_components = components;
    info->data_precision = 8;
    info->input_gamma = 1.0;
    // Quality 85; FALSE leaves the quantisation tables unforced to baseline limits.
    jpeg_set_quality(info, 85, FALSE);
    // With a null buffer the library allocates and grows it with malloc and writes the final size
    // at the finish; WriteJpeg frees it.
    jpeg_mem_dest(info, &output->buffer, &output->size);
    jpeg_start_compress(info, TRUE);
    const std::uint32_t height = image.GetHeight();
    while (info->next_scanline < height)
    {
        // The library takes non-const rows but only reads them here. Scanline 0 is the image's top
        // row, height - 1.
        JSAMPROW row = const_cast<JSAMPROW>(image.GetRow(height - 1 - info->next_scanline));
        jpeg_write_scanlines(info, &row, 1);
    }
    jpeg_finish_compress(info);
    jpeg_destroy_compress(info);
    return true;
}

} // namespace

bool ReadJpeg(const std::uint8_t* data, std::size_t size, const std::wstring& name, Image& image,
              bool readPixels)
{
    // The structs live here so they outlast every jump inside DecodeJpeg.
    jpeg_decompress_struct info;
    JpegErrorManager error;
    const JpegResult result = DecodeJpeg(data, size, image, readPixels, &info, &error);
    if (result == JpegResult::Ok)
        return true;
    // On any failure the image is emptied, and one message names the file.
    image.Release();
    LogResourceError(result == JpegResult::Unsupported ? UnsupportedFormatText(name)
                                                       : IncorrectFormatText(name));
    return false;
}

bool WriteJpeg(const Image& image, std::vector<std::uint8_t>& out)
{
    // 65,500 is the library's largest dimension; an image without pixels or with a zero side
    // cannot be encoded.
    if (image.GetData() == nullptr || image.GetWidth() == 0 || image.GetHeight() == 0 ||
        image.GetWidth() > 65500 || image.GetHeight() > 65500)
        return false;
    const Image* source = &image;
    Image converted;
    if (image.GetBitsPerPixel() != 8 && image.GetBitsPerPixel() != 24)
    {
        // Depths other than 8 and 24 are encoded from a 24-bit copy in converted.
        const_cast<Image&>(image).ConvertTo(24, &converted);
        source = &converted;
    }
    jpeg_compress_struct info;
    JpegErrorManager error;
    JpegOutput output;
    const bool encoded = EncodeJpeg(*source, &output, &info, &error);
    if (encoded)
        out.assign(output.buffer, output.buffer + output.size);
    // Freed on failure as well, since the buffer may exist before the error; free does nothing
    // with null.
    std::free(output.buffer);
    return encoded;
}

} // namespace ZephraEngine
