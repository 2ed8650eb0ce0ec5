/*
 * All functions share one global seed, and each public one draws exactly one value through
 * NextValue, so restoring a seed replays the same sequence.
 */
#include "engine/core/Random.h"

namespace ZephraEngine
{
namespace
{

std::uint32_t g_seed = 1;

std::uint32_t NextValue()
{
    g_seed = g_seed * 1664525u + 1013904223u;
    return (g_seed >> 16) & 0x7FFF;
}

} // namespace

void SetRandomSeed(std::uint32_t seed)
{
    g_seed = seed;
}

std::uint32_t GetRandomSeed()
{
    return g_seed;
}

std::uint32_t RandomBelow(std::uint32_t n)
{
    const std::uint32_t value = NextValue();
    // The value is drawn before n is checked, so even n of 0 advances the seed.
    return n == 0 ? 0 : value % n;
}

std::int32_t RandomIntBetween(std::int32_t low, std::int32_t high)
{
    const std::uint32_t value = NextValue();
    // Computing the span in 64 bits keeps the full int32 range from overflowing; low -2 and high 3
    // give a span of 6.
    const std::int64_t span = static_cast<std::int64_t>(high) - low + 1;
    if (span <= 0)
        return low;
    const std::uint32_t offset =
        static_cast<std::uint32_t>(value % static_cast<std::uint64_t>(span));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(low) + offset);
}

float RandomUnit()
{
    return static_cast<float>(NextValue() / 32767.0);
}

float RandomBetween(float low, float high)
{
    return low + (high - low) * RandomUnit();
}

float RandomAround(float centre, float spread)
{
    return centre + (2.0f * RandomUnit() - 1.0f) * spread;
}

} // namespace ZephraEngine
