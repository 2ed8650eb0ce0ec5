/*
 * Checks the scene value readers and ExpandTextVariables against a SceneVariableManager. The
 * fixture builds a fresh one-attribute node for each read. Each check presets its target to a
 * sentinel, reads attribute "v" and compares the result with a table row, streaming the input as
 * the failure message. The tables pin how a whole-value %name% reference resolves, when a read
 * leaves its target untouched, how numbers convert and how #name# markers expand in text.
 */
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "engine/core/IntPoint.h"
#include "engine/core/Vector2.h"
#include "scenes/ExpandTextVariables.h"
#include "scenes/ParseSceneValue.h"
#include "scenes/SceneVariableManager.h"
#include "tools/XMLNode.h"

using namespace SceneTools;
using ZephraEngine::Color;
using ZephraEngine::IntPoint;
using ZephraEngine::Vector2;

namespace
{

// One "fade" node with a single attribute "v" of the given value.
class SceneValueReaders : public testing::Test
{
protected:
    // Each call replaces m_node and destroys the node handed out by the previous call, so a
    // returned reference must be used before Node is called again.
    SceneNode& Node(const char* value)
    {
        m_node = std::make_unique<SceneNode>("fade", nullptr);
        m_node->SetAttribute("v", value, true);
        return *m_node;
    }

    // Shared by every read in one test; gtest builds a new fixture for each test, so variables
    // never leak between tests.
    SceneVariableManager m_variables;
    std::unique_ptr<SceneNode> m_node;
};

TEST_F(SceneValueReaders, ReferencesAreReadWhenTheReaderRuns)
{
    // Each row gives an attribute value and the string the target must hold afterwards; a
    // reference counts only when the whole value runs from a leading to a trailing "%".
    const struct
    {
        const char* value;
        const char* expected;
    } cases[] = {
        {"%a%", "alpha"},     {"%A%", ""}, // names are compared byte by byte
        {"%missing%", ""},                 // and a missing one is empty
        {"%%", ""},                        // the empty name
        {"%", "%"},                        // too short to be a reference
        {"%a", "%a"},                      // not closed
        {"x%a%", "x%a%"},                  // not the whole value
        {"%a% %b%", "inner"},              // one reference to "a% %b"
        {"plain", "plain"},
    };
    m_variables.SetVar("a", "alpha");
    // A name containing "% %" shows the reference spans from the first to the last "%", so "%a%
    // %b%" resolves to this one name rather than to "a" and "b".
    m_variables.SetVar("a% %b", "inner");
    for (const auto& c : cases)
    {
        // The sentinel proves that rows expecting "" had an empty string written, not a skipped
        // read.
        std::string target = "unchanged";
        ReadSceneString(Node(c.value), "v", m_variables, target);
        EXPECT_EQ(c.expected, target) << c.value;
    }

    // The variable is read at call time, not when the node was made.
    SceneNode& node = Node("%speed%");
    float speed = -1.0f;
    // "speed" is not set yet, so the reference reads as empty and converts to 0, overwriting the
    // -1.
    ReadSceneFloat(node, "v", m_variables, speed);
    EXPECT_EQ(0.0f, speed);
    m_variables.SetVar("speed", "2.5");
    // The same node now yields 2.5, because the reference is resolved on every read.
    ReadSceneFloat(node, "v", m_variables, speed);
    EXPECT_EQ(2.5f, speed);
}

TEST_F(SceneValueReaders, AbsentAttributesLeaveEveryTargetAlone)
{
    SceneNode& node = Node("1");
    float f = 7.0f;
    Vector2 v{1.0f, 2.0f};
    Color color{1.0f, 2.0f, 3.0f, 4.0f};
    IntPoint range{5, 6};
    std::uint32_t u = 9;
    bool b = true;
    std::string s = "kept";
    // The attribute "other" is absent, so every reader must leave its target as it was; one
    // component of each compound type is checked afterwards.
    ReadSceneFloat(node, "other", m_variables, f);
    ReadSceneVec2(node, "other", m_variables, v);
    ReadSceneColor(node, "other", m_variables, color);
    ReadSceneIntPair(node, "other", m_variables, range);
    ReadSceneUInt(node, "other", m_variables, u);
    ReadSceneBool(node, "other", m_variables, b);
    ReadSceneString(node, "other", m_variables, s);
    EXPECT_EQ(7.0f, f);
    EXPECT_EQ(2.0f, v.y);
    EXPECT_EQ(4.0f, color.a);
    EXPECT_EQ(6, range.y);
    EXPECT_EQ(9u, u);
    EXPECT_TRUE(b);
    EXPECT_EQ("kept", s);

    // A present but empty reference zeroes the numbers and clears the flag.
    SceneNode& empty = Node("%none%");
    // "%none%" is present but resolves to empty: the numeric readers then write zeros and the bool
    // reader writes false; the component sums are checked against zero.
    ReadSceneFloat(empty, "v", m_variables, f);
    ReadSceneVec2(empty, "v", m_variables, v);
    ReadSceneColor(empty, "v", m_variables, color);
    ReadSceneIntPair(empty, "v", m_variables, range);
    ReadSceneUInt(empty, "v", m_variables, u);
    ReadSceneBool(empty, "v", m_variables, b);
    EXPECT_EQ(0.0f, f);
    EXPECT_EQ(0.0f, v.x + v.y);
    EXPECT_EQ(0.0f, color.r + color.g + color.b + color.a);
    EXPECT_EQ(0, range.x + range.y);
    EXPECT_EQ(0u, u);
    EXPECT_FALSE(b);
}

TEST_F(SceneValueReaders, NumbersConvertAsWithA32BitLong)
{
    // u is what ReadSceneUInt must give and b what ReadSceneBool must give. Bools are nonzero
    // integers, so "true" and "0.9" give false. Out-of-range magnitudes give 4294967295 even when
    // negative, and an in-range negative wraps: "-4294967295" gives 2^32 - 4294967295 = 1.
    const struct
    {
        const char* value;
        std::uint32_t u;
        bool b;
    } cases[] = {
        {"12", 12, true},
        {"  +7xyz", 7, true},
        {"0", 0, false},
        {"true", 0, false}, // bools go through atoi
        {"0.9", 0, false},
        {"4294967295", 4294967295u, true},
        {"4294967296", 4294967295u, true}, // saturates, never wraps to 0
        {"99999999999999999999999", 4294967295u, true},
        {"-1", 4294967295u, true}, // negated modulo 2^32
        {"-4294967295", 1, true},
        {"-4294967296", 4294967295u, true},
        {"- 1", 0, false},
        {"-", 0, false},
        {"", 0, false},
    };
    for (const auto& c : cases)
    {
        SceneNode& node = Node(c.value);
        // Sentinel 123 and the negated expected flag make a reader that skipped the write fail.
        std::uint32_t u = 123;
        bool b = !c.b;
        ReadSceneUInt(node, "v", m_variables, u);
        ReadSceneBool(node, "v", m_variables, b);
        EXPECT_EQ(c.u, u) << c.value;
        EXPECT_EQ(c.b, b) << c.value;
    }

    float f = 0.0f;
    // Parsing stops at the first character that cannot continue the number: "-2.5e1abc" gives -2.5
    // × 10 = -25.
    ReadSceneFloat(Node("-2.5e1abc"), "v", m_variables, f);
    EXPECT_EQ(-25.0f, f);
    Vector2 v;
    // Only the first two numbers are taken; the third, 5, is ignored.
    ReadSceneVec2(Node("3 4 5"), "v", m_variables, v);
    EXPECT_EQ(3.0f, v.x);
    EXPECT_EQ(4.0f, v.y);
    Color color;
    // Two numbers fill r and g, and alpha is expected to be 0.
    ReadSceneColor(Node("0.5 1"), "v", m_variables, color);
    EXPECT_EQ(0.5f, color.r);
    EXPECT_EQ(1.0f, color.g);
    EXPECT_EQ(0.0f, color.a);
    IntPoint range;
    // The pair comes through a variable and is split on whitespace, with the second value signed.
    m_variables.SetVar("frames", "2 -9");
    ReadSceneIntPair(Node("%frames%"), "v", m_variables, range);
    EXPECT_EQ(2, range.x);
    EXPECT_EQ(-9, range.y);
}

// Markers are #name# pairs looked up exactly as written. Inserted values are never searched again,
// so self-references and cycles end. An unmatched "#" stays in the text. The Name and long rows
// also show that text after a marker that spells the name again, even in another letter case,
// takes the same value.
TEST(ExpandTextVariables, FillsEachNameOnceAndAlwaysEnds)
{
    SceneVariableManager variables;
    variables.SetVar("x", "5");
    variables.SetVar("name", "Ann");
    variables.SetVar("self", "#self#");
    variables.SetVar("a", "#b#");
    variables.SetVar("b", "#a#");
    variables.SetVar("hash", "#x#");
    variables.SetVar("long", "xyz");
    const struct
    {
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {L"#x# and #x#", L"5 and 5"},
        {L"Hello #name#, Name!", L"Hello Ann, Ann!"},
        {L"#NAME# Name", L" "}, // looked up as written: NAME is not name
        {L"no markers", L"no markers"},
        {L"one # only", L"one # only"},
        {L"##x", L"x"}, // an empty name only drops its "#"
        {L"#missing# here", L" here"},
        {L"#self#", L"#self#"},   // self-reference
        {L"#a# #b#", L"#b# #a#"}, // a two-name cycle
        {L"#hash# x", L"#x# x"},  // a value is never searched
        {L"#long#long", L"xyzxyz"},
        {L"a#q#c", L"ac"},
        {L"#x#x#x#", L"555"}, // the second pair encloses a value
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ExpandTextVariables(c.text, variables)) << c.text;
}

} // namespace
