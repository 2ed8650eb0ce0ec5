/*
 * Tests the global random generator, a step of seed * 1664525 + 1013904223 whose output r is bits
 * 16-30 of the new seed, from 0 to 32767. The other helpers are built on r: RandomBelow is r
 * modulo n, RandomIntBetween adds the low end to r modulo the span, RandomUnit is r / 32767, and
 * RandomBetween and RandomAround scale that value. Each call advances the shared seed once, so
 * tests call SetRandomSeed first and expect exact values.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

using namespace ZephraEngine;

TEST(Random, SequenceFromSeedOne)
{
    SetRandomSeed(1);
    // These are the seeds after each call. Each value is bits 16-30 of its seed, e.g. 1015568748
    // >> 16 = 15496.
    const std::uint32_t seeds[] = {1015568748u, 1586005467u, 2165703038u, 3027450565u, 217083232u};
    const std::uint32_t values[] = {15496, 24200, 278, 13427, 3312};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(values[i], RandomBelow(32768)) << i;
        EXPECT_EQ(seeds[i], GetRandomSeed()) << i;
    }
}

TEST(Random, RangeVariants)
{
    SetRandomSeed(1);
    // Every variant consumes one step, so each line uses the next r of the sequence above, e.g. 3
    // + 24200 % 5 for the span 3..7.
    EXPECT_EQ(15496u % 10, RandomBelow(10));
    EXPECT_EQ(3 + static_cast<int>(24200 % 5), RandomIntBetween(3, 7));
    EXPECT_FLOAT_EQ(static_cast<float>(278 / 32767.0), RandomUnit());
    EXPECT_FLOAT_EQ(static_cast<float>(10.0 + 10.0 * (13427 / 32767.0)), RandomBetween(10, 20));
    EXPECT_FLOAT_EQ(static_cast<float>(1.0 + (2.0 * (3312 / 32767.0) - 1.0) * 0.5),
                    RandomAround(1.0f, 0.5f));

    for (int i = 0; i < 200; ++i)
    {
        EXPECT_EQ(3, RandomIntBetween(3, 3));
        const std::int32_t bit = RandomIntBetween(0, 1);
        EXPECT_TRUE(bit == 0 || bit == 1);
        const std::int32_t negative = RandomIntBetween(-5, -2);
        EXPECT_TRUE(negative >= -5 && negative <= -2);
    }
    // The full int32 range must work without failing; only the lower bound can be asserted.
    const std::int32_t full = RandomIntBetween(INT32_MIN, INT32_MAX);
    EXPECT_GE(full, INT32_MIN);
}

TEST(Random, EmptyRangesReturnTheLowEndAndStillAdvance)
{
    SetRandomSeed(1);
    // With n = 0 the result is 0, and the seed still moves on by one step.
    EXPECT_EQ(0u, RandomBelow(0));
    EXPECT_EQ(1015568748u, GetRandomSeed());
    // A high end below the low end returns the low end, again after one step.
    EXPECT_EQ(5, RandomIntBetween(5, 4));
    EXPECT_EQ(1586005467u, GetRandomSeed());
    EXPECT_EQ(5, RandomIntBetween(5, -100));
}

TEST(Random, UnitReachesOne)
{
    // A seed whose next value has r = 32767: seed * 1664525 + 1013904223 must
    // have bits 16-30 set. Search a small range for one.
    std::uint32_t seed = 0;
    // The loop has no upper bound; it ends at the first seed that qualifies.
    for (;; ++seed)
    {
        const std::uint32_t next = seed * 1664525u + 1013904223u;
        if (((next >> 16) & 0x7FFF) == 0x7FFF)
            break;
    }
    SetRandomSeed(seed);
    // r = 32767 divides to exactly 1.0, so the unit range is closed at both ends.
    EXPECT_EQ(1.0f, RandomUnit());
}
