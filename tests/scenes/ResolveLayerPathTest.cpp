/*
 * Checks ResolveLayerPath, which turns a path relative to a base layer into a layer key, and
 * SplitLayerMaps, which cuts a maps value on bars; tables trace each rule, and one test checks
 * that dot runs and long up-step chains still end.
 */
#include "scenes/ResolveLayerPath.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace SceneTools;

TEST(ResolveLayerPath, BaseRelativeRootedAndUpSteps)
{
    struct Case
    {
        std::string base;
        std::string path;
        std::string key;
    };
    // A plain path replaces the base's last component (a/b + c gives a/c), './' appends to the
    // whole base, '/' drops the base, and each '..' removes one more component.
    const std::vector<Case> cases = {
        {"a/b", "c", "a/c"},
        {"a/b", "./c", "a/b/c"},
        {"a/b", "/c", "c"},
        {"a/b", "../c", "c"},
        {"", "/c", "/c"},
        {"a/b", "", ""},
        {"b", "x", "x"},
        {"b", "./x", "b/x"},
        {"a/b/c", "../../x", "x"},
        {"r/a", "b/../x", "r/x"},
        {"a/b", "./c/../d", "a/b/d"},
        // A ".." at position 0 or 1 stays and names no layer.
        {"b", "../x", "../x"},
        {"b", "/../x", "../x"},
        {"b", "a..b", "a..b"},
        {"b", ".", "."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("'" + c.base + "' + '" + c.path + "'");
        EXPECT_EQ(c.key, ResolveLayerPath(c.base, c.path));
    }
}

TEST(ResolveLayerPath, EndsOnRunsOfDots)
{
    // Every cut must shorten the text; a run of dots or of up steps with no
    // component left before them must still end.
    EXPECT_EQ("...", ResolveLayerPath("x", "/..."));
    EXPECT_EQ("", ResolveLayerPath("a/b", "/x/../../.."));
    const std::string ups = []
    {
        std::string text;
        for (int i = 0; i < 1000; ++i)
            text += "../";
        return text;
    }();
    // Only the length is checked: the point is that a thousand up steps past the root finish and
    // leave a short key.
    EXPECT_LE(ResolveLayerPath("a/b/c", ups + "z").size(), 3u);
}

TEST(SplitLayerMaps, BlanksDroppedEndsTrimmedEmptyKept)
{
    struct Case
    {
        std::string value;
        std::vector<std::string> maps;
    };
    // Spaces around each entry are trimmed and empty entries at the ends are dropped, but an empty
    // entry between two bars is kept, and a blank value gives no maps.
    const std::vector<Case> cases = {
        {"a | b", {"a", "b"}}, {"|a|", {"a"}},   {"a||b", {"a", "", "b"}},
        {" \t", {}},           {"one", {"one"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.maps, SplitLayerMaps(c.value));
    }
}
