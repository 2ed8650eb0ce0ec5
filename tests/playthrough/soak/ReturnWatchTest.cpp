/*
 * Checks ReturnWatch against tables of returns: steady or jittering counts pass, a slow per-visit
 * leak or a burst fails at the expected return with the expected text, and kinds do not mix. A
 * second test reads back the per-kind ranges.
 */
#include "tests/playthrough/soak/ReturnWatch.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{

struct Return
{
    const char* kind;
    int textures;
    int windows;
};

// Shaders are held at 300, so only textures and windows can rise in these cases.
Soak::LiveCounts Counts(const Return& at)
{
    Soak::LiveCounts counts;
    counts.textures = at.textures;
    counts.shaders = 300;
    counts.guiWindows = at.windows;
    return counts;
}

// The returns of a leak of one window a visit, after a first at 80.
std::vector<Return> Leaking(int returns)
{
    // Windows run 80, 81, … up to 80 + returns - 1; textures stay at 10.
    std::vector<Return> leaking;
    for (int i = 0; i < returns; ++i)
        leaking.push_back({"a", 10, 80 + i});
    return leaking;
}

TEST(ReturnWatch, FailsOnCountsThatGrowWithTheReturnsNotOnWhatVisitsLeave)
{
    const struct
    {
        const char* name;
        std::vector<Return> returns;
        // The return (from 1) that fails, 0 for none, and what it says.
        std::size_t failing;
        const char* says;
    } cases[] = {
        {"the same every time", {{"a", 10, 80}, {"a", 10, 80}, {"a", 10, 80}}, 0, ""},
        {"visits leaving pages and pictures of their own, many times",
         {{"a", 10, 80},
          {"a", 12, 82},
          {"a", 10, 81},
          {"a", 13, 84},
          {"a", 11, 80},
          {"a", 14, 85},
          {"a", 12, 83},
          {"a", 14, 85}},
         0,
         ""},
        {"a window leaked by every visit", Leaking(30), 22,
         "more than 20 above the lowest earlier such return: GUI windows 101 (lowest 80)"},
        {"a burst after a lower return",
         {{"a", 40, 90}, {"a", 10, 80}, {"a", 31, 80}},
         3,
         "more than 20 above the lowest earlier such return: textures 31 (lowest 10)"},
        {"kinds are kept apart", {{"a", 10, 80}, {"b", 100, 200}, {"a", 10, 80}}, 0, ""},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        Soak::ReturnWatch watch;
        std::size_t failing = 0;
        std::string says;
        // The loop stops at the first failure, so `says` holds that return's text, or stays empty
        // if every return passes.
        for (std::size_t i = 0; i < test.returns.size() && failing == 0; ++i)
        {
            says = watch.Add(test.returns[i].kind, Counts(test.returns[i]));
            if (!says.empty())
                failing = i + 1;
        }
        EXPECT_EQ(failing, test.failing);
        EXPECT_EQ(says, test.says);
    }
}

TEST(ReturnWatch, KeepsEachKindsLowestAndHighestCounts)
{
    Soak::ReturnWatch watch;
    // Each field's lowest and highest is tracked on its own: textures' lowest 10 comes from the
    // first return, windows' lowest 80 from the second.
    watch.Add("a", Counts({"a", 10, 82}));
    watch.Add("a", Counts({"a", 12, 80}));
    watch.Add("b", Counts({"b", 5, 5}));
    const auto& ranges = watch.GetRanges();
    // Kind "b" gets its own entry and leaves "a"'s range alone.
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges.at("a").lowest.textures, 10);
    EXPECT_EQ(ranges.at("a").lowest.guiWindows, 80);
    EXPECT_EQ(ranges.at("a").highest.textures, 12);
    EXPECT_EQ(ranges.at("a").highest.guiWindows, 82);
    EXPECT_EQ(ranges.at("b").highest.textures, 5);
}

} // namespace
