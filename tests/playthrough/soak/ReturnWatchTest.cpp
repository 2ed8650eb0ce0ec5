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

Soak::LiveCounts Counts(const Return& at)
{
    Soak::LiveCounts counts;
    counts.textures = at.textures;
    counts.shaders = 300;
    counts.guiWindows = at.windows;
    return counts;
}

TEST(ReturnWatch, FailsOnCountsThatKeepRisingNotOnWhatOneVisitLeaves)
{
    const struct
    {
        const char* name;
        std::vector<Return> returns;
        // The return (from 1) that fails, 0 for none, and what it says.
        std::size_t failing;
        const char* says;
    } cases[] = {
        {"the same every time",
         {{"a", 10, 80}, {"a", 10, 80}, {"a", 10, 80}, {"a", 10, 80}},
         0,
         ""},
        {"a page left built once, then freed and built again",
         {{"a", 10, 80}, {"a", 12, 82}, {"a", 10, 80}, {"a", 12, 82}, {"a", 12, 82}},
         0,
         ""},
        {"two things left at different visits",
         {{"a", 10, 80}, {"a", 12, 80}, {"a", 10, 81}, {"a", 12, 81}, {"a", 12, 81}},
         0,
         ""},
        {"one window more at each return",
         {{"a", 10, 80}, {"a", 10, 81}, {"a", 10, 82}, {"a", 10, 83}},
         4,
         "above every earlier such return, 3 times now: GUI windows 83 (highest before 82)"},
        {"a texture more every other return",
         {{"a", 10, 80}, {"a", 11, 80}, {"a", 11, 80}, {"a", 12, 80}, {"a", 12, 80}, {"a", 13, 81}},
         6,
         "above every earlier such return, 3 times now: textures 13 (highest before 12), GUI "
         "windows 81 (highest before 80)"},
        {"kinds are kept apart",
         {{"a", 10, 80}, {"b", 30, 90}, {"a", 11, 80}, {"b", 31, 90}, {"a", 12, 80}, {"b", 32, 90}},
         0,
         ""},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        Soak::ReturnWatch watch;
        std::size_t failing = 0;
        std::string says;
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

TEST(ReturnWatch, KeepsTheHighestCountsOfEachKind)
{
    Soak::ReturnWatch watch;
    watch.Add("a", Counts({"a", 10, 82}));
    watch.Add("a", Counts({"a", 12, 80}));
    watch.Add("b", Counts({"b", 5, 5}));
    const auto highest = watch.Highest();
    ASSERT_EQ(highest.size(), 2u);
    EXPECT_EQ(highest.at("a").textures, 12);
    EXPECT_EQ(highest.at("a").guiWindows, 82);
    EXPECT_EQ(highest.at("b").textures, 5);
}

} // namespace
