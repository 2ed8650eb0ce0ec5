/*
 * Converts decoded 4:2:0 planes, or a still picture whose alpha comes from a video, into 32-bit
 * texture pixels row by row. Convert first narrows the area to what the output stride and each set
 * of planes can hold. Each row then takes one of four paths: a still picture with its alpha from
 * the alpha video; a colour video whose alpha is its own right half; an opaque colour video whose
 * chroma terms are cached per chroma row; or a colour video with a separate alpha video or grey
 * mask. Each path reads samples through the compile-time Tables, whose clamp tables put each
 * channel straight into its byte, so a pixel is three lookups OR-ed together.
 */
#include "tools/VideoFrameConverter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "engine/resources/Image.h"

namespace GameTools
{
namespace
{

// Sums of a luma term and its chroma terms stay within these bounds.
constexpr int kClampLow = -320;
// The clamp tables hold 960 entries, indexed by a channel sum minus kClampLow.
constexpr int kClampHigh = 640;

// The five terms, each floored on its own as an arithmetic shift does, and
// clamp tables that put a channel straight into its byte of the pixel.
struct Tables
{
    std::array<int, 256> luma{};
    std::array<int, 256> redV{};
    std::array<int, 256> greenU{};
    std::array<int, 256> greenV{};
    std::array<int, 256> blueU{};
    std::array<std::uint32_t, kClampHigh - kClampLow> red{};
    std::array<std::uint32_t, kClampHigh - kClampLow> green{};
    std::array<std::uint32_t, kClampHigh - kClampLow> blue{};
    std::array<std::uint8_t, kClampHigh - kClampLow> clamped{};
};

// Right shift of a negative value rounds toward minus infinity here too.
constexpr int Floor256(int value)
{
    // Example: -4768 gives -19, where plain integer division would truncate to -18, so each entry
    // equals the value shifted right by 8.
    return value >= 0 ? value / 256 : -((-value + 255) / 256);
}

constexpr Tables MakeTables()
{
    Tables t;
    for (int i = 0; i < 256; ++i)
    {
        // Worked ranges: luma runs -19..278, redV -205..202, blueU -259..256, greenU -50..50 and
        // greenV -104..104. The red sums therefore stay in -224..480, green in -173..432 and blue
        // in -278..534, all inside the clamp range.
        t.luma[i] = Floor256(298 * i - 4768);
        t.redV[i] = Floor256(409 * i - 52352);
        t.greenU[i] = Floor256(12800 - 100 * i);
        t.greenV[i] = Floor256(26624 - 208 * i);
        t.blueU[i] = Floor256(517 * i - 66176);
    }
    // Each entry is its sum clamped to 0..255. The red, green and blue tables hold it already
    // shifted to bits 16, 8 and 0, so OR-ing three lookups and the alpha gives a whole pixel.
    for (int i = kClampLow; i < kClampHigh; ++i)
    {
        const auto value = static_cast<std::uint32_t>(std::clamp(i, 0, 255));
        t.clamped[i - kClampLow] = static_cast<std::uint8_t>(value);
        t.red[i - kClampLow] = value << 16;
        t.green[i - kClampLow] = value << 8;
        t.blue[i - kClampLow] = value;
    }
    return t;
}

// Built at compile time, so no run-time setup or initialisation order is involved.
constexpr Tables kTables = MakeTables();

constexpr std::uint32_t kBlankPixel = 0;

// The three chroma sums of one chroma sample, offset into the clamp tables.
struct ChromaTerms
{
    // Each term already has -kClampLow added, so adding a luma term gives a direct clamp-table
    // index.
    int red;
    int green;
    int blue;
};

void Store(std::uint8_t* out, std::uint32_t pixel)
{
    // memcpy stores the four bytes in the machine's order without needing out to be aligned.
    std::memcpy(out, &pixel, 4);
}

// Columns and rows a set of planes can give from its picture offset on.
std::uint32_t UsableColumns(const VideoPlanes& planes)
{
    // Each chroma sample covers two luma columns, so the smaller limit counts. Example: yWidth
    // 641, uvWidth 320 and offsetX 1 leave 639 columns; an offset at or past the width leaves 0.
    const std::uint32_t width = std::min(planes.yWidth, planes.uvWidth * 2);
    return width > planes.offsetX ? width - planes.offsetX : 0;
}

std::uint32_t UsableRows(const VideoPlanes& planes)
{
    const std::uint32_t height = std::min(planes.yHeight, planes.uvHeight * 2);
    return height > planes.offsetY ? height - planes.offsetY : 0;
}

// The rows of the planes that hold a row of the picture.
struct PlaneRows
{
    const std::uint8_t* y;
    const std::uint8_t* u;
    const std::uint8_t* v;
};

PlaneRows RowsOf(const VideoPlanes& planes, std::uint32_t pictureRow)
{
    // Chroma rows are half the plane rows: picture row 5 with offsetY 1 reads luma row 6 and
    // chroma row 3. Strides are widened to ptrdiff_t before multiplying.
    const std::uint32_t row = planes.offsetY + pictureRow;
    return {planes.y + std::ptrdiff_t(row) * planes.yStride,
            planes.u + std::ptrdiff_t(row >> 1) * planes.uvStride,
            planes.v + std::ptrdiff_t(row >> 1) * planes.uvStride};
}

std::uint8_t AlphaSample(const VideoPlanes& planes, const PlaneRows& rows, std::uint32_t x)
{
    // The alpha video's alpha is its red channel: the luma term plus the red term of its chroma
    // sample, clamped.
    const std::uint32_t at = planes.offsetX + x;
    return kTables.clamped[kTables.luma[rows.y[at]] + kTables.redV[rows.v[at >> 1]] - kClampLow];
}

const ZephraEngine::Image* FittingPicture(const ZephraEngine::Image* picture, std::uint32_t width,
                                          std::uint32_t height)
{
    // Null unless the picture has data, a nonzero pixel size and exactly the video's size; callers
    // then treat it as absent.
    if (picture == nullptr || picture->IsEmpty() || picture->GetData() == nullptr ||
        picture->GetWidth() != width || picture->GetHeight() != height ||
        picture->GetBytesPerPixel() == 0)
        return nullptr;
    return picture;
}

} // namespace

std::uint8_t VideoFrameConverter::Red(std::uint8_t y, std::uint8_t v)
{
    return kTables.clamped[kTables.luma[y] + kTables.redV[v] - kClampLow];
}

std::uint32_t VideoFrameConverter::Pixel(std::uint8_t y, std::uint8_t u, std::uint8_t v,
                                         std::uint8_t alpha)
{
    // The luma term is pre-offset, so each channel sum is a direct clamp-table index.
    const int luma = kTables.luma[y] - kClampLow;
    return kTables.red[luma + kTables.redV[v]] |
           kTables.green[luma + kTables.greenU[u] + kTables.greenV[v]] |
           kTables.blue[luma + kTables.blueU[u]] | (std::uint32_t(alpha) << 24);
}

void VideoFrameConverter::Convert(const VideoFrameSources& sources, std::uint32_t videoWidth,
                                  std::uint32_t videoHeight, std::uint8_t* out,
                                  std::uint32_t outStride)
{
    if (out == nullptr)
        return;
    const VideoPlanes* colour = sources.colour;
    const VideoPlanes* alpha = sources.alpha;
    const ZephraEngine::Image* still = nullptr;
    // Columns never exceed the output stride, so a row never spills into the next.
    std::uint32_t columns = std::min(videoWidth, outStride);
    // Video rows the planes hold.
    std::uint32_t rows = videoHeight;
    if (colour != nullptr)
    {
        columns = std::min(columns, UsableColumns(*colour));
        rows = std::min(rows, UsableRows(*colour));
    }
    else
    {
        // A still picture needs its alpha video.
        still = FittingPicture(sources.still, videoWidth, videoHeight);
        // With no colour planes, a missing or misfitting still picture, or no alpha video, nothing
        // is written at all.
        if (still == nullptr || alpha == nullptr)
            return;
    }
    // The alpha then comes from the colour planes' right half, so both a separate alpha video and
    // the mask are ignored.
    if (sources.alphaInSameFile)
        alpha = nullptr;
    if (alpha != nullptr)
    {
        columns = std::min(columns, UsableColumns(*alpha));
        rows = std::min(rows, UsableRows(*alpha));
    }
    const ZephraEngine::Image* mask =
        sources.alphaInSameFile ? nullptr : FittingPicture(sources.mask, videoWidth, videoHeight);
    // Byte steps between samples of a row; the mask is read from the first byte of each pixel.
    const std::uint32_t maskStep = mask != nullptr ? mask->GetBytesPerPixel() : 0;
    const std::uint32_t stillStep = still != nullptr ? still->GetBytesPerPixel() : 0;
    const bool stillIsBgr = still != nullptr && still->GetFormatCode() == 5;
    // Columns left of half carry colour and the alpha half starts at half. Example: 7 columns give
    // half 3, so columns 3..5 supply the alpha of 0..2 and column 6 is only blanked.
    const std::uint32_t half = (columns & ~1u) / 2;
    // The colour picture's first column in its planes, and the chroma
    // columns its columns take.
    const std::uint32_t left = colour != nullptr ? colour->offsetX : 0;
    const std::uint32_t chromaFirst = left >> 1;
    // Example: left 3 with 4 columns covers plane columns 3..6, which are chroma columns 1..3, so
    // 3 chroma columns.
    const std::uint32_t chromaColumns =
        columns != 0 ? ((left + columns - 1) >> 1) - chromaFirst + 1 : 0;
    // Chroma terms of the last chroma row, for opaque pictures.
    std::vector<ChromaTerms> chroma;
    if (colour != nullptr && alpha == nullptr && mask == nullptr && !sources.alphaInSameFile)
        chroma.resize(chromaColumns);
    // -1 means no chroma row is cached yet; real chroma rows are never negative.
    std::int64_t chromaRowCached = -1;

    for (std::uint32_t r = 0; r < videoHeight; ++r)
    {
        // The picture's top row lands in the highest texture row.
        const std::uint32_t videoRow = videoHeight - 1 - r;
        // Rows the planes cannot supply are skipped and keep whatever out already held.
        if (videoRow >= rows)
            continue;
        std::uint8_t* outRow = out + std::size_t(r) * outStride * 4;
        // Mask and still pictures are stored bottom row first, so texture row r is read directly.
        const std::uint8_t* maskRow = mask != nullptr ? mask->GetRow(r) : nullptr;
        const PlaneRows alphaRows =
            alpha != nullptr ? RowsOf(*alpha, videoRow) : PlaneRows{nullptr, nullptr, nullptr};
        if (colour == nullptr)
        {
            const std::uint8_t* stillRow = still->GetRow(r);
            for (std::uint32_t x = 0; x < columns; ++x, stillRow += stillStep)
            {
                std::uint32_t a = AlphaSample(*alpha, alphaRows, x);
                // The mask scales the alpha, e.g. mask 255 and alpha 200 give (255*200)>>8 = 199.
                if (maskRow != nullptr)
                    a = (maskRow[std::size_t(x) * maskStep] * a) >> 8;
                std::uint32_t pixel = kBlankPixel;
                // An alpha below 3 writes an all-zero pixel instead of a colour.
                if (a >= 3)
                {
                    // A one-byte picture is grey, so all three channels take that byte.
                    std::uint8_t red = stillRow[0], green = stillRow[0], blue = stillRow[0];
                    if (stillStep >= 3)
                    {
                        green = stillRow[1];
                        (stillIsBgr ? blue : red) = stillRow[0];
                        (stillIsBgr ? red : blue) = stillRow[2];
                    }
                    pixel =
                        blue | (std::uint32_t(green) << 8) | (std::uint32_t(red) << 16) | (a << 24);
                }
                Store(outRow + std::size_t(x) * 4, pixel);
            }
            continue;
        }

        // Columns count from the picture's first column; chroma is indexed
        // from the planes' first, as the picture may start at an odd column.
        const PlaneRows colourRows = RowsOf(*colour, videoRow);
        // yRow starts at the picture's first column, while the chroma rows stay at the plane start
        // and are indexed with left + x.
        const std::uint8_t* yRow = colourRows.y + left;
        const std::uint8_t* uRow = colourRows.u;
        const std::uint8_t* vRow = colourRows.v;
        if (sources.alphaInSameFile)
        {
            for (std::uint32_t x = 0; x < columns; ++x)
            {
                const std::uint8_t u = uRow[(left + x) >> 1];
                const std::uint8_t v = vRow[(left + x) >> 1];
                if (x < half)
                    Store(outRow + std::size_t(x) * 4, Pixel(yRow[x], u, v, 255));
                else
                {
                    // The alpha sample of column x goes into the alpha byte of pixel x - half,
                    // which was written earlier in this row; column x itself is then cleared.
                    if (x - half < half)
                        outRow[std::size_t(x - half) * 4 + 3] = Red(yRow[x], v);
                    Store(outRow + std::size_t(x) * 4, kBlankPixel);
                }
            }
            continue;
        }
        if (alphaRows.y == nullptr && maskRow == nullptr)
        {
            // Opaque: the chroma terms of a 2 x 2 block are looked up once,
            // for the first of its two rows.
            const std::uint32_t chromaRow = (colour->offsetY + videoRow) >> 1;
            // Texture rows walk the video rows downward, so two consecutive rows usually share a
            // chroma row, and the second reuses the cache.
            if (static_cast<std::int64_t>(chromaRow) != chromaRowCached)
            {
                chromaRowCached = chromaRow;
                for (std::uint32_t c = 0; c < chromaColumns; ++c)
                {
                    const std::uint8_t u = uRow[chromaFirst + c];
                    const std::uint8_t v = vRow[chromaFirst + c];
                    chroma[c] = {kTables.redV[v] - kClampLow,
                                 kTables.greenU[u] + kTables.greenV[v] - kClampLow,
                                 kTables.blueU[u] - kClampLow};
                }
            }
            for (std::uint32_t x = 0; x < columns; ++x)
            {
                const int luma = kTables.luma[yRow[x]];
                // This index is the chroma column minus chromaFirst, so it stays within
                // 0..chromaColumns-1.
                const ChromaTerms& terms = chroma[((left + x) >> 1) - chromaFirst];
                Store(outRow + std::size_t(x) * 4,
                      kTables.red[luma + terms.red] | kTables.green[luma + terms.green] |
                          kTables.blue[luma + terms.blue] | 0xFF000000u);
            }
            continue;
        }
        for (std::uint32_t x = 0; x < columns; ++x)
        {
            // Without an alpha video, the alpha starts at 255 and only the mask lowers it.
            std::uint32_t a = 255;
            if (alphaRows.y != nullptr)
                a = AlphaSample(*alpha, alphaRows, x);
            if (maskRow != nullptr)
                a = (maskRow[std::size_t(x) * maskStep] * a) >> 8;
            const std::uint32_t chromaColumn = (left + x) >> 1;
            Store(outRow + std::size_t(x) * 4,
                  a < 3 ? kBlankPixel
                        : Pixel(yRow[x], uRow[chromaColumn], vRow[chromaColumn],
                                static_cast<std::uint8_t>(a)));
        }
    }
}

} // namespace GameTools
