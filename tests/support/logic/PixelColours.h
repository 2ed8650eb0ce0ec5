#pragma once

// Colours read back from the game's frame (0xRRGGBB): the sample's flat
// location pictures and the comparisons the pixel tests make.

#include <cstdint>
#include <cstdlib>

namespace TestSupport
{

// Pictures of the sample's "location/..." shaders, drawn at colour 1 1 1 1.
inline constexpr std::uint32_t kLocationBack = 0x28466E;
inline constexpr std::uint32_t kLocationCrate = 0x966432;
inline constexpr std::uint32_t kLocationDoor = 0x5A321E;

// Each channel of actual within tolerance steps of expected.
inline bool ColourNear(std::uint32_t expected, std::uint32_t actual, int tolerance = 2)
{
    for (int shift = 0; shift < 24; shift += 8)
    {
        const int difference = static_cast<int>((expected >> shift) & 0xFF) -
                               static_cast<int>((actual >> shift) & 0xFF);
        if (std::abs(difference) > tolerance)
            return false;
    }
    return true;
}

// over drawn with alpha on top of under, each channel rounded.
inline std::uint32_t Blend(std::uint32_t over, std::uint32_t under, float alpha)
{
    std::uint32_t colour = 0;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const float top = static_cast<float>((over >> shift) & 0xFF);
        const float bottom = static_cast<float>((under >> shift) & 0xFF);
        colour |= static_cast<std::uint32_t>(top * alpha + bottom * (1.0f - alpha) + 0.5f) << shift;
    }
    return colour;
}

} // namespace TestSupport
