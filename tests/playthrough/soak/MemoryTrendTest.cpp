#include "tests/playthrough/soak/MemoryTrend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace
{

constexpr double kFrom = 10.0;
// 1 MiB per 10 minutes, as the soak allows.
constexpr double kLimit = 0.1;

// Samples every quarter minute from minute 0 to the end, the resident size
// given by the shape plus uniform noise of +/- swing MiB.
Soak::MemoryTrend Series(double endMinute, double swing, const std::function<double(double)>& shape)
{
    std::mt19937 random(77);
    std::uniform_real_distribution<double> noise(-swing, swing);
    Soak::MemoryTrend trend;
    for (double minute = 0.0; minute <= endMinute; minute += 0.25)
        trend.Add(minute, 400.0 + shape(minute) + noise(random));
    return trend;
}

TEST(MemoryTrend, TellsALeakFromNoiseAndSteps)
{
    struct Case
    {
        const char* name;
        double endMinute;
        double swing;
        std::function<double(double)> shape;
        bool climbs;
    };
    const Case cases[] = {
        {"flat, +/- 10 MiB", 30.0, 10.0, [](double) { return 0.0; }, false},
        {"flat, +/- 10 MiB, an hour", 60.0, 10.0, [](double) { return 0.0; }, false},
        {"0.5 MiB per 10 minutes", 60.0, 2.0, [](double m) { return 0.05 * m; }, false},
        {"5 MiB per 10 minutes", 30.0, 10.0, [](double m) { return 0.5 * m; }, true},
        {"2 MiB per 10 minutes, an hour", 60.0, 10.0, [](double m) { return 0.2 * m; }, true},
        {"a leak with no noise", 30.0, 0.0, [](double m) { return 0.2 * m; }, true},
        // The allocator's pools growing once are no leak, early or late.
        {"a step of 40 MiB at minute 14", 30.0, 3.0, [](double m) { return m < 14 ? 0.0 : 40.0; },
         false},
        {"a step of 40 MiB at minute 26", 30.0, 3.0, [](double m) { return m < 26 ? 0.0 : 40.0; },
         false},
        {"two steps of 20 MiB", 30.0, 3.0,
         [](double m) { return (m < 15 ? 0.0 : 20.0) + (m < 25 ? 0.0 : 20.0); }, true},
        // Minutes before the span do not count.
        {"a climb that stops at minute 10", 30.0, 3.0,
         [](double m) { return m < 10 ? 5.0 * m : 50.0; }, false},
        {"too few samples", 12.5, 0.0, [](double m) { return 10.0 * m; }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Soak::MemoryTrend trend = Series(c.endMinute, c.swing, c.shape);
        EXPECT_EQ(c.climbs, trend.ClimbsFrom(kFrom, kLimit));
    }
}

TEST(MemoryTrend, FitsTheSpanFromItsMinute)
{
    Soak::MemoryTrend trend;
    for (int minute = 0; minute <= 20; ++minute)
        trend.Add(minute, minute < 10 ? 100.0 : 100.0 + 3.0 * (minute - 10) + (minute % 2) * 0.5);
    const Soak::MemoryTrend::Fit fit = trend.FitFrom(kFrom);
    EXPECT_EQ(11u, fit.samples);
    EXPECT_NEAR(3.0, fit.slope, 0.05);
    EXPECT_GT(fit.margin, 0.0);
    EXPECT_LT(fit.margin, 0.2);

    const Soak::MemoryTrend::Fit none = Soak::MemoryTrend().FitFrom(kFrom);
    EXPECT_EQ(0u, none.samples);
    EXPECT_EQ(0.0, none.slope);
}

// The judged measure follows what the program holds, in small blocks (the
// arenas) and in one large block (mapped by itself), and falls when they are
// freed; the sanitizer's allocator and the C library's count alike.
TEST(MemoryTrend, CountsWhatIsAllocatedUntilItIsFreed)
{
    const double before = Soak::MemoryTrend::AllocatedMebibytes();
    std::vector<std::unique_ptr<char[]>> small;
    for (int i = 0; i < 16 * 1024; ++i)
    {
        small.push_back(std::make_unique<char[]>(1024));
        small.back()[i % 1024] = 1;
    }
    auto large = std::make_unique<char[]>(32 * 1024 * 1024);
    large[12345] = 1;
    const double held = Soak::MemoryTrend::AllocatedMebibytes();
    EXPECT_GT(held - before, 47.0) << before << " MiB before, " << held << " MiB held";
    EXPECT_LT(held - before, 60.0) << before << " MiB before, " << held << " MiB held";
    small.clear();
    large.reset();
    const double after = Soak::MemoryTrend::AllocatedMebibytes();
    EXPECT_LT(after - before, 2.0) << before << " MiB before, " << after << " MiB after";
}

} // namespace
