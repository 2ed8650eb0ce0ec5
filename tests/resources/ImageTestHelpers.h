#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/resources/Image.h"
#include "tests/support/ImageFixtures.h"

namespace ResourceTests
{

// The pixel at column x, row y counted from the bottom (the image's row y).
inline const std::uint8_t* PixelAt(const ZephraEngine::Image& image, std::uint32_t x,
                                   std::uint32_t y)
{
    return image.GetRow(y) + std::size_t(x) * image.GetBytesPerPixel();
}

// Compares an image with a fixture picture (rows top first): channels of the
// image's depth, within tolerance. An 8-bit image compares with red.
inline ::testing::AssertionResult MatchesPicture(const ZephraEngine::Image& image,
                                                 const TestSupport::Picture& picture,
                                                 int tolerance = 0, bool compareAlpha = true)
{
    if (image.IsEmpty() || image.GetData() == nullptr)
        return ::testing::AssertionFailure() << "image is empty";
    if (image.GetWidth() != picture.width || image.GetHeight() != picture.height)
        return ::testing::AssertionFailure()
               << "size " << image.GetWidth() << "x" << image.GetHeight() << " instead of "
               << picture.width << "x" << picture.height;
    const std::uint32_t channels = image.GetBytesPerPixel();
    for (std::uint32_t y = 0; y < picture.height; ++y)
        for (std::uint32_t x = 0; x < picture.width; ++x)
        {
            const std::uint8_t* got = PixelAt(image, x, picture.height - 1 - y);
            const std::uint8_t* want = picture.At(x, y);
            for (std::uint32_t c = 0; c < channels; ++c)
            {
                if (c == 3 && !compareAlpha)
                    continue;
                if (std::abs(int(got[c]) - int(want[c])) > tolerance)
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << ", " << y << " from top) channel " << c << ": "
                           << int(got[c]) << " instead of " << int(want[c]);
            }
        }
    return ::testing::AssertionSuccess();
}

} // namespace ResourceTests
