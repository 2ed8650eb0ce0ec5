#include "engine/core/Color.h"

#include "engine/core/MathUtils.h"

namespace ZephraEngine
{
namespace
{

std::uint32_t Channel(float component)
{
    // Through int64 so an out-of-range component keeps its low bits instead
    // of overflowing the conversion.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(component * 255.0f)) & 0xFF;
}

} // namespace

std::uint32_t Color::ToARGB() const
{
    return (Channel(a) << 24) | (Channel(r) << 16) | (Channel(g) << 8) | Channel(b);
}

bool Vec4NotEqual(const Color& a, const Color& b)
{
    return Absolute(a.r - b.r) >= kTolerance || Absolute(a.g - b.g) >= kTolerance ||
           Absolute(a.b - b.b) >= kTolerance || Absolute(a.a - b.a) >= kTolerance;
}

} // namespace ZephraEngine
