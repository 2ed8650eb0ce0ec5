/*
 * Checks ItemNode, the record built from an XML item node, in two ways. The first test feeds
 * attribute names that miss each known name by a letter or by case, then repeats of the known
 * ones, and expects every field to point at the first exact match only. The second runs a table of
 * awkward texts through ItemNode::ReadFloats and ZephraEngine::ParseFloats at counts of one, two
 * and four, and needs the two outputs to agree byte for byte.
 */
#include "quests/ItemNode.h"

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/StringUtils.h"

using namespace VovizUrozez;

namespace
{

// Each known name comes after its misses and before its repeat: 'group' first appears at index 4,
// behind 'grou', 'groupx', 'Group' and 'group_fon', and again at index 6.
TEST(ItemNode, TakesTheFirstAttributeOfEachKnownNameExactly)
{
    // Near misses around every known name, and repeats after the first.
    const char* names[] = {"grou",           "groupx",
                           "Group",          "group_fon",
                           "group",          "group_font",
                           "group",          "group_font",
                           "layer_full",     "layer_full_name",
                           "silhouette",     "silhouette_name",
                           "hint_positions", "hint_position",
                           "colour",         "color",
                           "revert_color",   "revert_color_condition",
                           "color",          "hint_position"};
    // Values line up with names by index, so the first 'group' carries 'group' and its repeat
    // carries '7'; a field reading a digit string would mean a miss or a repeat was taken.
    const char* values[] = {"0",  "1",   "2",  "3",    "group", "font", "7",  "8",   "9",  "layer",
                            "10", "sil", "11", "hint", "12",    "col",  "13", "rev", "14", "15"};
    static_assert(std::size(names) == std::size(values));
    const std::unique_ptr<GameTools::XMLNode<char>> node(
        GameTools::XMLNode<char>::Create("item", nullptr, names, values, std::size(names)));
    const ItemNode record(*node);
    EXPECT_EQ("item", record.name);
    // groupName follows the first group attribute, not the repeat that carries '7'.
    EXPECT_EQ("group", record.groupName);
    const struct
    {
        const ItemNode::Attribute* attribute;
        const char* value;
    } expected[] = {{record.group, "group"},
                    {record.groupFont, "font"},
                    {record.layerFullName, "layer"},
                    {record.silhouetteName, "sil"},
                    {record.hintPosition, "hint"},
                    {record.color, "col"},
                    {record.revertColorCondition, "rev"}};
    for (const auto& [attribute, value] : expected)
    {
        SCOPED_TRACE(value);
        // ASSERT_NE leaves the test at a null pointer, so the next line never reads through one.
        ASSERT_NE(nullptr, attribute);
        EXPECT_STREQ(value, attribute->value);
    }

    // Neither 'gr' nor 'x' is a known name, so every pointer stays null and groupName stays empty;
    // only the first two values are passed.
    const char* unknown[] = {"gr", "x"};
    const std::unique_ptr<GameTools::XMLNode<char>> bare(
        GameTools::XMLNode<char>::Create("other", nullptr, unknown, values, 2));
    const ItemNode none(*bare);
    EXPECT_EQ(nullptr, none.group);
    EXPECT_EQ(nullptr, none.hintPosition);
    EXPECT_TRUE(none.groupName.empty());
}

TEST(ItemNode, ReadFloatsReadsAsParseFloats)
{
    // Plain numbers take the short path; everything else must still end as
    // the shared reader ends.
    const std::vector<std::string> texts = {"",
                                            " ,; ",
                                            "12 7",
                                            "512 384",
                                            "0 0",
                                            "007,8",
                                            "  3\t4  ",
                                            "12;7;9",
                                            "1 2 3 4 5",
                                            "0.5 384.25",
                                            "1. .5",
                                            ".",
                                            "1.5.2 3",
                                            "123456789 1234567890",
                                            "4294967296 1",
                                            "99999999999999999999 1",
                                            "-3 4",
                                            "+1 2",
                                            "1e3 4",
                                            "1E+3 4",
                                            "0x10 2",
                                            "nan 1",
                                            "inf 2",
                                            "a 5",
                                            "5 a",
                                            "5a 6",
                                            "\xC3\xA9 1",
                                            "1 \xC3\xA9",
                                            "3.4028236e38 1",
                                            "1" + std::string(300, '0') + " 2",
                                            "0." + std::string(300, '1') + " 2"};
    // The arrays hold four floats, so four is the largest count the test may ask for.
    for (const int count : {1, 2, 4})
    {
        for (const std::string& text : texts)
        {
            SCOPED_TRACE(std::to_string(count) + " '" + text + "'");
            // Both outputs start zeroed and memcmp covers all four slots, so a reader that writes
            // past count, or leaves a slot the other fills, fails as well.
            float expected[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            ZephraEngine::ParseFloats(text, expected, count);
            float actual[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            ItemNode::ReadFloats(text.c_str(), actual, count);
            // Bit for bit, so a NaN compares too.
            EXPECT_EQ(0, std::memcmp(expected, actual, sizeof(expected)))
                << expected[0] << " " << expected[1] << " / " << actual[0] << " " << actual[1];
        }
    }
}

} // namespace
