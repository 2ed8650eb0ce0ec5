// Loading a 2048 x 2048 PNG and JPEG through the engine (file manager, then
// the engine's reader) against decoding the same bytes with libpng and
// libjpeg directly into the same row layout. The engine should take at most
// 1.15 times the library's time.

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include "bench/support/FolderServices.h"
#include "engine/resources/Image.h"
#include "engine/resources/ImageFiles.h"

using namespace ZephraEngine;

namespace
{

constexpr std::uint32_t kSize = 2048;

// A picture with gradients, edges and seeded noise, so both codecs work as
// on a painted background rather than on flat colour.
void MakePicture(Image& image)
{
    // 24 bits per pixel; each row is filled three bytes per pixel.
    image.Create(kSize, kSize, 24, true);
    std::uint32_t seed = 12345;
    for (std::uint32_t y = 0; y < kSize; ++y)
    {
        std::uint8_t* pixel = image.GetRow(y);
        for (std::uint32_t x = 0; x < kSize; ++x, pixel += 3)
        {
            seed = seed * 1664525u + 1013904223u;
            // Bits 24 to 27 of the seed, 0 to 15, added to every channel.
            const std::uint32_t noise = (seed >> 24) & 15;
            pixel[0] = static_cast<std::uint8_t>((x / 8 + noise) & 255);
            // Green gains 60 on every other 64-pixel column band, e.g. x = 64 to 127, giving hard
            // vertical edges. The & 255 wraps overflow: blue x / 8 + noise can reach 270 and
            // becomes 14.
            pixel[1] = static_cast<std::uint8_t>((y / 8 + ((x / 64) % 2) * 60 + noise) & 255);
            pixel[2] = static_cast<std::uint8_t>(((x + y) / 16 + noise) & 255);
        }
    }
}

// The encoded pictures, made once.
struct Pictures
{
    std::vector<std::uint8_t> png;
    std::vector<std::uint8_t> jpeg;
};

const Pictures& Encoded()
{
    // Function-local static: encoded on the first call and shared by all benchmarks; if encoding
    // throws, initialization is tried again on the next call.
    static const Pictures pictures = []
    {
        Pictures made;
        Image picture;
        MakePicture(picture);
        if (!WritePng(picture, made.png) || !WriteJpeg(picture, made.jpeg))
            throw std::runtime_error("cannot encode the benchmark pictures");
        return made;
    }();
    return pictures;
}

// Both pictures and a file manager on them, for one run.
BenchSupport::FolderServices::Files PictureFiles()
{
    const Pictures& pictures = Encoded();
    // The names must match the paths EngineLoad is given; the bytes are copied into strings once
    // per benchmark, outside timing.
    return {{"big.png", std::string(pictures.png.begin(), pictures.png.end())},
            {"big.jpg", std::string(pictures.jpeg.begin(), pictures.jpeg.end())}};
}

struct PngMemory
{
    const std::uint8_t* data;
    std::size_t size;
    // Bytes already handed to libpng; never more than size.
    std::size_t position;
};

void ReadPngMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<PngMemory*>(png_get_io_ptr(png));
    // Compared with the remaining count rather than position + count, so the check cannot
    // overflow; png_error does not return but jumps to the setjmp in DecodePngDirect.
    if (count > source->size - source->position)
        png_error(png, "short");
    std::memcpy(out, source->data + source->position, count);
    source->position += count;
}

bool DecodePngDirect(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& pixels,
                     std::vector<png_bytep>& rows)
{
    PngMemory source{bytes.data(), bytes.size(), 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Set before any libpng call that can fail; a failed read lands here and the function reports
    // false.
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, ReadPngMemory);
    png_read_info(png, info);
    // Needed before png_get_rowbytes so the row size matches what png_read_image writes.
    png_read_update_info(png, info);
    const std::uint32_t height = png_get_image_height(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    // pixels and rows belong to the caller and are reused; after the first iteration, resizing to
    // the same size does not reallocate, so the loop times decoding.
    pixels.resize(rowBytes * height);
    rows.resize(height);
    for (std::uint32_t row = 0; row < height; ++row)
        rows[row] = pixels.data() + (height - 1 - row) * rowBytes;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

void DecodeJpegDirect(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& pixels)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    const std::size_t rowBytes = std::size_t(info.output_width) * info.output_components;
    pixels.resize(rowBytes * info.output_height);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW rows[16];
        const std::uint32_t first = info.output_scanline;
        // Up to 16 rows per call, the last batch taking what is left; jpeg_read_scanlines may
        // return fewer, which the loop absorbs by following output_scanline.
        const std::uint32_t count = std::min<std::uint32_t>(16, info.output_height - first);
        for (std::uint32_t i = 0; i < count; ++i)
            rows[i] = pixels.data() + (info.output_height - 1 - (first + i)) * rowBytes;
        jpeg_read_scanlines(&info, rows, count);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

void EngineLoad(benchmark::State& state, const char* path)
{
    // Created outside the loop, so only the load itself is timed.
    const BenchSupport::FolderServices folder(PictureFiles());
    for (auto _ : state)
    {
        Image image;
        // The width check catches a load that succeeds with the wrong picture.
        if (!image.Load(path, true) || image.GetWidth() != kSize)
            state.SkipWithError("load failed");
        // Keeps the decoded data observable so the load cannot be optimised away.
        benchmark::DoNotOptimize(image.GetData());
    }
}

void BM_PngEngineLoad(benchmark::State& state)
{
    EngineLoad(state, "big.png");
}

void BM_PngLibraryDecode(benchmark::State& state)
{
    const Pictures& pictures = Encoded();
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
    for (auto _ : state)
    {
        if (!DecodePngDirect(pictures.png, pixels, rows))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(pixels.data());
    }
}

void BM_JpegEngineLoad(benchmark::State& state)
{
    EngineLoad(state, "big.jpg");
}

void BM_JpegLibraryDecode(benchmark::State& state)
{
    const Pictures& pictures = Encoded();
    std::vector<std::uint8_t> pixels;
    for (auto _ : state)
    {
        DecodeJpegDirect(pictures.jpeg, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
}

} // namespace

// Library decodes read straight from memory without the file manager; engine loads go through it.
BENCHMARK(BM_PngLibraryDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEngineLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegLibraryDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegEngineLoad)->Unit(benchmark::kMillisecond);
