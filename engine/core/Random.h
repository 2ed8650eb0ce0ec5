#pragma once

// The engine's one random generator: seed = seed * 1664525 + 1013904223, each
// value is bits 16 to 30 of the new seed. Every call advances the seed once.

#include <cstdint>

namespace ZephraEngine
{

void SetRandomSeed(std::uint32_t seed);
std::uint32_t GetRandomSeed();

// r mod n; 0 when n is 0.
std::uint32_t RandomBelow(std::uint32_t n);
// low to high, both included; low when the range is empty (high < low).
std::int32_t RandomIntBetween(std::int32_t low, std::int32_t high);
// r / 32767, so 0 and 1 are both possible.
float RandomUnit();
float RandomBetween(float low, float high);
// centre +- spread.
float RandomAround(float centre, float spread);

} // namespace ZephraEngine
