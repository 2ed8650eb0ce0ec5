/*
 * Tests XMLNode<char> and XMLNode<wchar_t>. Attributes must come out sorted by name in unsigned
 * byte order, while children keep document order. Lookups by name must return the first of equal
 * names in document order, on lists of up to 32 entries and on lists of 33 and more, and child
 * lookups must follow moves, removals and deletions. Helpers build zero-padded names in several
 * insertion orders and check a record list for name order. Children are heap nodes attached by
 * calling AppendChild on the child with the parent as argument, and are left attached when the
 * parent goes out of scope.
 */
#include "tools/XMLNode.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/IntPoint.h"
#include "engine/core/Vector2.h"

using namespace GameTools;
using ZephraEngine::IntPoint;
using ZephraEngine::Vector2;

namespace
{

using Node = XMLNode<char>;

// Gives "n" plus five digits, so 42 gives "n00042". The padding fits 0 to 99999, well above the
// largest count used here, 3000.
std::string Name(int i)
{
    // Zero-padded, so byte order is number order.
    std::string digits = std::to_string(i);
    return "n" + std::string(5 - digits.size(), '0') + digits;
}

// Names for count entries in several orders, some with many equal names.
std::vector<std::pair<std::string, std::vector<std::string>>> NameOrders(int count)
{
    std::vector<std::string> sorted;
    for (int i = 0; i < count; ++i)
        sorted.push_back(Name(i));
    std::vector<std::string> reversed(sorted.rbegin(), sorted.rend());
    std::vector<std::string> shuffled = sorted;
    // Seeding with count makes each shuffle repeatable, so a failing trace names an order that can
    // be reproduced.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(count));
    std::vector<std::string> equal;
    for (int i = 0; i < count; ++i)
        equal.push_back(Name(i % 3));
    std::vector<std::string> organPipe;
    // Rises and then falls, with repeats. For count 7, count / 2 is 3, so the numbers are 0, 1, 2,
    // then 7 - 3 = 4, 3, 2, 1.
    for (int i = 0; i < count; ++i)
        organPipe.push_back(Name(i < count / 2 ? i : count - i));
    return {{"sorted", sorted},
            {"reversed", reversed},
            {"shuffled", shuffled},
            {"three names", equal},
            {"organ pipe", organPipe}};
}

template <typename Record>
bool InNameOrder(const std::vector<Record*>& records)
{
    // strcmp compares as unsigned char, the order the node is expected to keep. With a strict
    // less-than, equal neighbours still count as sorted, which the lists with duplicates need.
    return std::is_sorted(records.begin(), records.end(),
                          [](const Record* a, const Record* b)
                          { return std::strcmp(a->name, b->name) < 0; });
}

} // namespace

TEST(XMLNode, DuplicatesUpTo32FindTheFirstInDocumentOrder)
{
    // Every count here is at most 32; the next test starts at 33, so both sizes of list are
    // exercised.
    for (int count : {2, 7, 32})
    {
        SCOPED_TRACE(count);
        Node node("n", "");
        std::vector<std::unique_ptr<Node>> keep;
        for (int i = 0; i < count; ++i)
        {
            // Every third entry is "dup"; the others sort around it.
            const std::string name = i % 3 == 1 ? "dup" : (i % 2 == 0 ? "a" : "z") + Name(i);
            const std::string value = std::to_string(i);
            // Passing false appends even when the name exists, so each later "dup" becomes an
            // extra record rather than replacing the first.
            node.SetAttribute(name.c_str(), value.c_str(), false);
            (new Node(name.c_str(), value.c_str()))->AppendChild(&node);
        }
        // The first "dup" was added at i = 1, so both lookups must give "1", not the value of a
        // later duplicate.
        EXPECT_STREQ("1", node.GetAttribute("dup"));
        ASSERT_NE(nullptr, node.GetChild("dup"));
        EXPECT_STREQ("1", node.GetChild("dup")->GetText());
        // The attributes now iterate in name order, the children in
        // document order.
        EXPECT_TRUE(InNameOrder(node.GetAttributes()));
        // Child 0 is the node added at i = 0, whatever the attribute sort did.
        EXPECT_EQ("a" + Name(0), node.GetChildren()[0]->name);
    }
}

TEST(XMLNode, LongListsAnswerEveryLookup)
{
    // 33 is just past the short lists of the previous test. The larger counts make long runs of
    // equal names in the "three names" and "organ pipe" orders.
    for (int count : {33, 41, 97, 400, 3000})
    {
        for (const auto& [order, names] : NameOrders(count))
        {
            SCOPED_TRACE(std::to_string(count) + " " + order);
            Node node("n", "");
            for (std::size_t i = 0; i < names.size(); ++i)
            {
                // Value and child text equal the name, so each lookup can be checked against the
                // name it used.
                node.SetAttribute(names[i].c_str(), names[i].c_str(), false);
                (new Node(names[i].c_str(), names[i].c_str()))->AppendChild(&node);
            }
            for (const std::string& name : names)
            {
                // For duplicate names this holds whichever record is found, since every record
                // with that name carries the same value.
                ASSERT_STREQ(name.c_str(), node.GetAttribute(name.c_str()));
                ASSERT_NE(nullptr, node.GetChild(name.c_str()));
                ASSERT_STREQ(name.c_str(), node.GetChild(name.c_str())->GetName());
            }
            // No probe is ever added. "" sorts before all names and "zz" after them; "a" and "n"
            // sort before "n00000"; "n000001" sorts just after "n00000", which is its prefix.
            for (const char* absent : {"", "a", "n", "n000001", "zz"})
            {
                EXPECT_FALSE(node.HasAttribute(absent)) << absent;
                EXPECT_EQ(nullptr, node.GetChild(absent)) << absent;
            }
            EXPECT_TRUE(InNameOrder(node.GetAttributes()));
            // Children are never reordered, so the i-th child is the i-th name added.
            ASSERT_EQ(names.size(), node.GetChildren().size());
            for (std::size_t i = 0; i < names.size(); ++i)
                ASSERT_EQ(names[i], node.GetChildren()[i]->name);
        }
    }
}

TEST(XMLNode, NamesCompareAsUnsignedBytes)
{
    Node node("n", "");
    for (const char* name : {"\xC3\xA9", "z", "A", "a", "\x7F"})
        node.SetAttribute(name, name, false);
    // The two-byte name starts with 0xC3, above 0x7F. Compared as unsigned it sorts after "z" and
    // "\x7F"; as signed char it would be negative and sort first.
    EXPECT_STREQ("\xC3\xA9", node.GetAttribute("\xC3\xA9"));
    // "A" (0x41) sorts before "a" (0x61), so the list runs from "A" to the two-byte name.
    EXPECT_STREQ("\xC3\xA9", node.GetAttributes().back()->name);
    EXPECT_STREQ("A", node.GetAttributes().front()->name);
}

TEST(XMLNode, ChildLookupsFollowMovesAndRemovals)
{
    Node parent("p", "");
    Node other("o", "");
    auto* moved = new Node("old", "");
    moved->AppendChild(&parent);
    ASSERT_EQ(moved, parent.GetChild("old"));

    // The only child leaves and a different single child arrives.
    moved->AppendChild(&other);
    Node fresh("new", "");
    fresh.AppendChild(&parent);
    EXPECT_EQ(&fresh, parent.GetChild("new"));
    // Appending moved to other took it out of parent, so parent now finds only fresh.
    EXPECT_EQ(nullptr, parent.GetChild("old"));
    EXPECT_EQ(moved, other.GetChild("old"));
    EXPECT_EQ(&other, moved->GetParent());

    // Removing what is not a child does nothing.
    parent.RemoveChild(nullptr);
    // moved belongs to other, so removing it from parent leaves its parent link as it was.
    parent.RemoveChild(moved);
    EXPECT_EQ(&other, moved->GetParent());
    EXPECT_EQ(1u, other.GetChildren().size());

    // A deleted child leaves its parent's lists.
    delete moved;
    EXPECT_TRUE(other.GetChildren().empty());
    EXPECT_EQ(nullptr, other.GetChild("old"));
    // Appending to null detaches fresh, so parent no longer lists it.
    fresh.AppendChild(nullptr);
    EXPECT_EQ(nullptr, fresh.GetParent());
    EXPECT_EQ(nullptr, parent.GetChild("new"));
}

TEST(XMLNode, SetAttributeReplacesOrAppends)
{
    // A null text stays null rather than becoming an empty string.
    Node node("n", nullptr);
    EXPECT_EQ(nullptr, node.GetText());
    node.SetAttribute("a", "1", false);
    // With false a second "a" record is added. With true the value of the record GetAttribute
    // finds is replaced, so the count stays 2 and the lookup gives "3".
    node.SetAttribute("a", "2", false);
    node.SetAttribute("a", "3", true);
    ASSERT_EQ(2u, node.GetAttributes().size());
    EXPECT_STREQ("3", node.GetAttribute("a"));
    // A null value keeps the record: HasAttribute still sees the name while GetAttribute returns
    // null.
    node.SetAttribute("a", nullptr, true);
    EXPECT_TRUE(node.HasAttribute("a"));
    EXPECT_EQ(nullptr, node.GetAttribute("a"));
    // Replacing a name not yet present appends it, so the count becomes 3.
    node.SetAttribute("b", "4", true);
    EXPECT_STREQ("4", node.GetAttribute("b"));
    EXPECT_EQ(3u, node.GetAttributes().size());
    // A value kept in its record's block and one given later by a replace
    // are each freed the right way (the sanitizers check).
    node.SetAttribute("c", nullptr, false);
    node.SetAttribute("c", "longer than the record had room for", true);
    node.SetAttribute("c", "5", true);
    node.SetAttribute("b", "longer than the record had room for", true);
    EXPECT_STREQ("5", node.GetAttribute("c"));
    EXPECT_STREQ("longer than the record had room for", node.GetAttribute("b"));
}

TEST(XMLNode, WideValuesKeepCharactersBeyondTheBasicPlane)
{
    // Values and text are wide here, but attribute names stay narrow char strings.
    XMLNode<wchar_t> node("w", L"\U0001D11E text");
    node.AddAttribute("k", L"\U0001F600");
    // A second "k" record is added after the first, and GetAttribute still returns the first
    // value.
    node.AddAttribute("k", nullptr);
    EXPECT_EQ(std::wstring(L"\U0001D11E text"), node.GetText());
    EXPECT_EQ(std::wstring(L"\U0001F600"), node.GetAttribute("k"));
    std::wstring value = L"unchanged";
    // A missing name leaves the output untouched, while a present one overwrites it.
    node.ReadStringAttribute("missing", value);
    EXPECT_EQ(L"unchanged", value);
    node.ReadStringAttribute("k", value);
    EXPECT_EQ(L"\U0001F600", value);
}

TEST(XMLNode, ReadersParseValuesAndLeaveMissingOnesAlone)
{
    Node node("n", "");
    node.SetAttribute("two", "1.5 -2", false);
    node.SetAttribute("one", "7.25", false);
    node.SetAttribute("words", "x1, 2", false);
    node.SetAttribute("empty", "", false);
    node.SetAttribute("null", nullptr, false);
    node.SetAttribute("zero", "0", false);
    node.SetAttribute("lead", " 12abc", false);
    node.SetAttribute("minus", "-1", false);
    node.SetAttribute("text", "yes", false);

    // Each case gives what the four readers yield for one attribute, starting from "old", (9, 9),
    // (9, 9) and true.
    struct Case
    {
        const char* name;
        std::string text;
        Vector2 vector;
        IntPoint pair;
        bool flag;
    };
    const Vector2 kept{9.0f, 9.0f};
    const IntPoint keptPair{9, 9};
    // A present attribute sets both components, with 0 for one not given, as "7.25" shows. The int
    // pair keeps integer parts, so 1.5 gives 1. A leading non-number reads as 0, as in "x1, 2".
    // The flag follows the leading number: nonzero is true, while 0, no number or "yes" are false.
    // A null value reads as an empty string.
    const std::vector<Case> cases = {
        {"two", "1.5 -2", {1.5f, -2.0f}, {1, -2}, true},
        {"one", "7.25", {7.25f, 0.0f}, {7, 0}, true},
        {"words", "x1, 2", {0.0f, 2.0f}, {0, 2}, false},
        {"empty", "", {0.0f, 0.0f}, {0, 0}, false},
        {"null", "", {0.0f, 0.0f}, {0, 0}, false},
        {"zero", "0", {0.0f, 0.0f}, {0, 0}, false},
        {"lead", " 12abc", {12.0f, 0.0f}, {12, 0}, true},
        {"minus", "-1", {-1.0f, 0.0f}, {-1, 0}, true},
        {"text", "yes", {0.0f, 0.0f}, {0, 0}, false},
        {"missing", "old", kept, keptPair, true},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        std::string text = "old";
        Vector2 vector = kept;
        IntPoint pair = keptPair;
        bool flag = true;
        node.ReadStringAttribute(testCase.name, text);
        node.ReadVector2Attribute(testCase.name, vector);
        // GetAttributeIntPair is a free function taking the node, unlike the member readers.
        GetAttributeIntPair(node, testCase.name, pair);
        node.ReadBoolAttribute(testCase.name, flag);
        // Floats are compared exactly; every expected value here is exactly representable.
        EXPECT_EQ(testCase.text, text);
        EXPECT_EQ(testCase.vector.x, vector.x);
        EXPECT_EQ(testCase.vector.y, vector.y);
        EXPECT_EQ(testCase.pair.x, pair.x);
        EXPECT_EQ(testCase.pair.y, pair.y);
        EXPECT_EQ(testCase.flag, flag);
    }
}
