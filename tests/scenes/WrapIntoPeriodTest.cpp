#include "scenes/WrapIntoPeriod.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

using namespace SceneTools;

namespace
{

// The looping fade's wrap as fmod gives it.
float Reference(float elapsed, float period)
{
    const double wrapped = std::fmod(static_cast<double>(elapsed), static_cast<double>(period));
    return wrapped > 0.0 ? static_cast<float>(wrapped) : period;
}

} // namespace

TEST(WrapIntoPeriod, EqualsTheRemainderWhateverTheGuess)
{
    struct Case
    {
        float elapsed;
        float period;
    };
    const std::vector<Case> cases = {
        {1.52f, 1.5f},       {3.0f, 1.5f},        // whole periods give the period
        {4.5f, 1.5f},        {0.30000001f, 0.1f}, // a quotient that rounds to a whole number
        {0.70000005f, 0.1f}, {1.0e7f, 0.0002f},   {16777216.0f, 3.0f},
        {5.0e8f, 1.0f},      {6.0e8f, 1.0f}, // 2^29 periods and more take fmod itself
        {1.0e30f, 0.001f},   {1.0e-3f, 1.0e-4f},
    };
    for (const Case& c : cases)
    {
        const double count = std::floor(static_cast<double>(c.elapsed) / c.period);
        for (double guess :
             {0.0, count, count - 1.0, count + 1.0, count + 7.0, 5.0e8, -3.0, 1.0e12})
        {
            SCOPED_TRACE(testing::Message()
                         << c.elapsed << " / " << c.period << ", guess " << guess);
            // The guess alone, and with its product as a frame keeps it
            // (exact below 2^29 periods).
            PeriodGuess alone{guess};
            EXPECT_EQ(Reference(c.elapsed, c.period), WrapIntoPeriod(c.elapsed, c.period, alone));
            if (guess >= 0.0 && guess <= kExactPeriods)
            {
                PeriodGuess kept{guess, guess * c.period};
                EXPECT_EQ(Reference(c.elapsed, c.period),
                          WrapIntoPeriod(c.elapsed, c.period, kept));
            }
        }
    }
}

// A clock stepping on as a layer's does, with the count carried from frame
// to frame, over seeded periods and steps.
TEST(WrapIntoPeriod, SteppingClockKeepsTheRemainderExact)
{
    std::uint32_t seed = 25;
    auto unit = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int run = 0; run < 200; ++run)
    {
        const float period = 0.001f + unit() * 3.0f;
        const float step = unit() * period * (run % 3 == 0 ? 4.0f : 0.5f);
        float elapsed = period * (1.0f + unit() * (run % 5 == 0 ? 1.0e5f : 2.0f));
        PeriodGuess periods;
        for (int frame = 0; frame < 300; ++frame)
        {
            if (elapsed > period)
            {
                ASSERT_EQ(Reference(elapsed, period), WrapIntoPeriod(elapsed, period, periods))
                    << elapsed << " / " << period << " at run " << run << ", frame " << frame;
            }
            elapsed += step;
        }
    }
}
