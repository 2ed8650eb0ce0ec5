#pragma once

#include <cstdint>

namespace ZephraEngine
{

// Red, green, blue and alpha, each 0 to 1.
struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // Packed 0xAARRGGBB; each channel is component * 255 truncated, low 8 bits.
    std::uint32_t ToARGB() const;
};

// True when any of the four components differs by the tolerance or more.
bool Vec4NotEqual(const Color& a, const Color& b);

} // namespace ZephraEngine
