#pragma once

// Turns decoded 4:2:0 video planes into the video texture's blue, green,
// red, alpha pixels: integer BT.601 through lookup tables, the picture's top
// row into the highest texture row, with the alpha taken from a second
// video, the right half of the same video, or a grey mask.

#include <cstddef>
#include <cstdint>

namespace ZephraEngine
{
class Image;
}

namespace GameTools
{

// One decoded frame: the luma plane and the two half-size chroma planes,
// each with its own stride, top row first.
struct VideoPlanes
{
    const std::uint8_t* y = nullptr;
    const std::uint8_t* u = nullptr;
    const std::uint8_t* v = nullptr;
    std::uint32_t yWidth = 0;
    std::uint32_t yHeight = 0;
    std::int32_t yStride = 0;
    std::uint32_t uvWidth = 0;
    std::uint32_t uvHeight = 0;
    std::int32_t uvStride = 0;
    // Where the visible picture starts in the planes (from the top left);
    // the picture is read from there.
    std::uint32_t offsetX = 0;
    std::uint32_t offsetY = 0;
};

struct VideoFrameSources
{
    // Null when the colour is a still picture.
    const VideoPlanes* colour = nullptr;
    const VideoPlanes* alpha = nullptr;
    // Video-sized pictures, bottom row first; may be null.
    const ZephraEngine::Image* mask = nullptr;
    const ZephraEngine::Image* still = nullptr;
    // The alpha is the right half of the colour video.
    bool alphaInSameFile = false;
};

class VideoFrameConverter
{
public:
    // Writes videoWidth x videoHeight pixels of the pictures into out (rows
    // of outStride pixels, 4 bytes each). Planes smaller than the video only
    // fill what they hold; nothing outside the video area is touched.
    static void Convert(const VideoFrameSources& sources, std::uint32_t videoWidth,
                        std::uint32_t videoHeight, std::uint8_t* out, std::uint32_t outStride);

    // The clamped red of one sample (the alpha of an alpha video).
    static std::uint8_t Red(std::uint8_t y, std::uint8_t v);
    // Blue, green, red and alpha of one sample, as the texture stores them.
    static std::uint32_t Pixel(std::uint8_t y, std::uint8_t u, std::uint8_t v, std::uint8_t alpha);
};

} // namespace GameTools
