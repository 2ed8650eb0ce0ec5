#pragma once

// The game's back buffer read back from the render system's device.

#include <cstdint>
#include <vector>

namespace TestSupport
{

struct BackBuffer
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Blue, green, red, alpha; rows from the top.
    std::vector<std::uint8_t> bgra;

    // 0xRRGGBB of a pixel counted from the lower left, as the GUI counts;
    // throws std::runtime_error outside the buffer.
    std::uint32_t RgbAt(int x, int y) const;
};

// redraw draws the frame again first and reads it before it is presented
// (what a screenshot shows); otherwise the buffer holds the last frame as the
// game drew it. Throws std::runtime_error when there is no device, the read
// fails or it comes back short.
BackBuffer ReadBackBuffer(bool redraw);

} // namespace TestSupport
