/*
 * Tests the engine's string helpers: case changes, trimming, replacing and removing, number
 * formatting and parsing, conversion between narrow and wide text through the current codec,
 * splitting and character filters. Most cases are tables looped with SCOPED_TRACE or a streamed
 * message, so a failing row names its input. The codec test switches the current codec and sets
 * UTF-8 again at its end, so later tests see UTF-8.
 */
#include "engine/core/StringUtils.h"

#include <cstdint>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "engine/core/IntPoint.h"
#include "engine/core/TextCodec.h"
#include "engine/core/Vector2.h"

using namespace ZephraEngine;

TEST(StringUtils, CaseChanges)
{
    std::string narrow = "MiXeD 12";
    // ToLower and ToUpper change the string in place; digits and the space pass through.
    ToLower(narrow);
    EXPECT_EQ("mixed 12", narrow);
    ToUpper(narrow);
    EXPECT_EQ("MIXED 12", narrow);
    EXPECT_EQ("abc", LowerCase("ABC"));
    // Wide case follows Unicode under the process locale.
    EXPECT_EQ(L"\u00e9t\u00e9 \u0434\u043e\u043c", LowerCaseW(L"\u00c9T\u00c9 \u0414\u041e\u041c"));
    std::wstring range = L"ABC";
    std::wstring out(3, L' ');
    // LowerCaseRangeW writes into an output range that must already hold as many characters as the
    // input.
    LowerCaseRangeW(range.begin(), range.end(), out.begin());
    EXPECT_EQ(L"abc", out);
}

TEST(StringUtils, Trimming)
{
    std::string text = " \t a b \n";
    // Leading spaces and tabs go, and TrimRight below drops the trailing \n as well.
    TrimLeft(text);
    EXPECT_EQ("a b \n", text);
    TrimRight(text);
    EXPECT_EQ("a b", text);
    std::string chars = "//a/b//";
    TrimLeftChar('/', chars);
    EXPECT_EQ("a/b//", chars);
    TrimRightChar('/', chars);
    EXPECT_EQ("a/b", chars);
    std::string only = "///";
    // A string made only of the trimmed character becomes empty.
    TrimRightChar('/', only);
    EXPECT_EQ("", only);
    EXPECT_EQ(L"x ", TrimLeftWCopy(L"  x "));
    EXPECT_EQ(L"  x", TrimRightWCopy(L"  x "));
    EXPECT_EQ(L"x y", TrimW(L"\u3000 x y\t"));
    EXPECT_EQ(L"", TrimW(L"   "));
}

TEST(StringUtils, ReplaceNeverSearchesInsertedText)
{
    struct Case
    {
        std::string text, what, with, expected;
        int count;
    };
    // Each row gives text, pattern, replacement, result and count. "aaa" with a replaced by aa
    // gives six a's and count 3, since the scan resumes after each inserted text.
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa", 3},
        {"abcabc", "bc", "", "aa", 2},
        {"abc", "x", "y", "abc", 0},
        // Matches do not overlap; text before, between and after is kept.
        {"aaaaa", "aa", "b", "bba", 2},
        {"xabxcx", "x", "<x>", "<x>ab<x>c<x>", 3},
        // An empty pattern changes nothing instead of looping.
        {"abc", "", "x", "abc", 0},
        {"", "", "", "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text + " / " + c.what + " / " + c.with);
        std::string text = c.text;
        // count starts at -1 so a call that never writes it fails the check.
        int count = -1;
        ReplaceAll(text, c.what, c.with, &count);
        EXPECT_EQ(c.expected, text);
        EXPECT_EQ(c.count, count);
    }
    std::wstring wide = L"x.y.z";
    // The count pointer is left out in this wide call.
    ReplaceAllW(wide, L".", L"\\");
    EXPECT_EQ(L"x\\y\\z", wide);
}

TEST(StringUtils, ReplaceWithoutCase)
{
    struct Case
    {
        std::string text, what, with, expected;
    };
    // "AaA" with aa gives xA: the first two letters match whatever their case, and the scan goes
    // on from the third.
    const Case cases[] = {
        {"Hello HELLO", "hello", "x", "x x"},
        {"hElLo", "HELLO", "x", "x"},
        // Text outside the matches keeps its case.
        {"ABCabc", "b", "-", "A-Ca-c"},
        {"HelloXhello", "HELLO", "_", "_X_"},
        {"AaA", "aa", "x", "xA"},
        // Inserted text is not searched again, whatever its case.
        {"aA", "a", "Aa", "AaAa"},
        {"abc", "", "x", "abc"},
        {"ab", "abc", "x", "ab"},
    };
    for (const Case& c : cases)
    {
        std::string text = c.text;
        ReplaceAllNoCase(text, c.what, c.with);
        EXPECT_EQ(c.expected, text) << c.text << " / " << c.what << " / " << c.with;
    }
    std::wstring wide = L"\u0414\u043e\u043c \u0434\u043e\u043c";
    ReplaceAllNoCaseW(wide, L"\u0434\u043e\u043c", L"ok");
    EXPECT_EQ(L"ok ok", wide);
    std::wstring inserted = L"\u0414x";
    // The inserted text matches the pattern in either case, yet is not searched again.
    ReplaceAllNoCaseW(inserted, L"\u0434", L"\u0434\u0414");
    EXPECT_EQ(L"\u0434\u0414x", inserted);
}

TEST(StringUtils, RemoveAllGoesOnAfterEachMatch)
{
    // Four spaces hold two whole pairs and vanish, while three leave one; a single space has no
    // match.
    const std::pair<std::string, std::string> cases[] = {
        {"a    b", "ab"}, {"a   b", "a b"}, {"  a  ", "a"}, {"    ", ""}, {" ", " "},
    };
    for (const auto& [input, expected] : cases)
    {
        std::string text = input;
        RemoveAll(text, "  ");
        EXPECT_EQ(expected, text) << input;
    }
    // A match made of the text either side of a removal is kept.
    std::string joined = "aabb";
    // Removing the ab inside "aabb" forms a new ab across the gap, and it stays because the scan
    // does not go back.
    RemoveAll(joined, "ab");
    EXPECT_EQ("ab", joined);
    std::string empty = "abc";
    // An empty pattern removes nothing.
    RemoveAll(empty, "");
    EXPECT_EQ("abc", empty);
    std::wstring wide = L"a--b";
    RemoveAllW(wide, L"-");
    EXPECT_EQ(L"ab", wide);
}

TEST(StringUtils, NumbersToText)
{
    // The width is a minimum padded with zeros, and a longer number is never cut, as 1234 at width
    // 2 shows.
    EXPECT_EQ("007", IntToString(7, 3));
    EXPECT_EQ("1234", IntToString(1234, 2));
    // With the third argument true, zero at width 0 gives an empty string; by default it gives
    // "0".
    EXPECT_EQ("", IntToString(0, 0, true));
    EXPECT_EQ("0", IntToString(0));
    // The sign is outside the width: -5 at width 2 gives -05.
    EXPECT_EQ("-05", IntToString(-5, 2));
    // Written as -2147483647 - 1 so the literal stays an int.
    EXPECT_EQ("-2147483648", IntToString(-2147483647 - 1));
    EXPECT_EQ(L"042", IntToWString(42, 3));
    EXPECT_EQ("4294967295", UIntToString(4294967295u));
    EXPECT_EQ("0009", UIntToString(9, 4));
    EXPECT_EQ(L"12", UIntToWString(12));
    EXPECT_EQ("65535", UShortToString(65535));
    EXPECT_EQ("-0.50", FloatToString(-0.5f, 2));
    EXPECT_EQ("1.000000", FloatToString(1.0f, 6));
    // 0.95 at four places gives 0.9500, so the float's binary error does not show.
    EXPECT_EQ("0.9500", FloatToString(0.95f, 4));
    EXPECT_EQ(L"3", FloatToWString(3.0f, 0));
    // Precision 100 gives 0.5 followed by 99 zeros, 100 digits after the point.
    EXPECT_EQ("0.5" + std::string(99, '0'), FloatToString(0.5f, 100));
    EXPECT_EQ("1", BoolToString(true));
    EXPECT_EQ(L"0", BoolToWString(false));
}

TEST(StringUtils, TextToNumbers)
{
    // Any nonzero integer text is true, and text that is no number is false.
    EXPECT_TRUE(StringToBool("2"));
    EXPECT_TRUE(StringToBool("-1"));
    EXPECT_FALSE(StringToBool("0"));
    EXPECT_FALSE(StringToBool("yes"));

    float floats[5] = {9, 9, 9, 9, 9};
    // Commas, spaces and semicolons all separate tokens; four tokens fill four slots and the fifth
    // keeps its 9.
    ParseFloats("1.0, 0.5 0.25;1", floats, 5);
    EXPECT_FLOAT_EQ(1.0f, floats[0]);
    EXPECT_FLOAT_EQ(0.5f, floats[1]);
    EXPECT_FLOAT_EQ(0.25f, floats[2]);
    EXPECT_FLOAT_EQ(1.0f, floats[3]);
    EXPECT_FLOAT_EQ(9.0f, floats[4]) << "a slot without a token keeps its value";

    float one = 5;
    // A token that is no number writes 0 rather than leaving the slot.
    ParseFloats("x1", &one, 1);
    EXPECT_FLOAT_EQ(0.0f, one);

    float stops[2] = {7, 7};
    // Parsing stops at the count, so extra tokens are ignored and later slots untouched.
    ParseFloats("1 2 3", stops, 1);
    EXPECT_FLOAT_EQ(1.0f, stops[0]);
    EXPECT_FLOAT_EQ(7.0f, stops[1]);

    // Every token form reads as atof reads it, plain decimals or not.
    for (const char* token : {"512.0001", "-0.1", ".5", "5.", "+1.5", "1e3", "0x10", "inf", "1e400",
                              "12abc", "0.1000000000000000055511151231257827"})
    {
        SCOPED_TRACE(token);
        float value = 7;
        ParseFloats(token, &value, 1);
        // Compared with atof's double cast to float, so hex, inf, overflow and trailing letters
        // all read as atof reads them.
        EXPECT_EQ(static_cast<float>(std::atof(token)), value);
    }

    std::uint32_t uints[2] = {};
    // 4000000000 fits in 32 unsigned bits but not signed ones, and a leading + is accepted.
    ParseUInts("4000000000,+7", uints, 2);
    EXPECT_EQ(4000000000u, uints[0]);
    EXPECT_EQ(7u, uints[1]);

    std::int32_t ints[3] = {1, 1, 1};
    // 12x reads as 12: the letter ends the number but stays in the token, and the semicolon
    // separates.
    ParseInts(" -3 ; 12x 4", ints, 3);
    EXPECT_EQ(-3, ints[0]);
    EXPECT_EQ(12, ints[1]);
    EXPECT_EQ(4, ints[2]);

    // Out of range saturates as a 32-bit long would, never wrapping.
    std::int32_t wide32[3] = {};
    ParseInts("4294967296 -4294967297 99999999999999999999", wide32, 3);
    EXPECT_EQ(INT32_MAX, wide32[0]);
    EXPECT_EQ(INT32_MIN, wide32[1]);
    EXPECT_EQ(INT32_MAX, wide32[2]);
    std::uint32_t wideU[3] = {};
    // Unsigned parsing saturates at 4294967295, even for negative text.
    ParseUInts("4294967296 -1 -4294967296", wideU, 3);
    EXPECT_EQ(4294967295u, wideU[0]);
    EXPECT_EQ(4294967295u, wideU[1]);
    EXPECT_EQ(4294967295u, wideU[2]);

    float wide[2] = {};
    ParseFloatsW(L"2.5\u3000-1", wide, 2);
    EXPECT_FLOAT_EQ(2.5f, wide[0]);
    EXPECT_FLOAT_EQ(-1.0f, wide[1]);

    // A token longer than 255 characters keeps its first 255.
    std::int32_t truncatedToken = -1;
    // 255 zeros then 12: only the first 255 characters count, all zeros, so the value is 0, not
    // 12.
    ParseInts(std::string(255, '0') + "12", &truncatedToken, 1);
    EXPECT_EQ(0, truncatedToken);

    Color color{9, 9, 9, 9};
    // Three numbers fill r, g and b, and alpha, with no token, becomes 0 rather than keeping 9.
    ParseColor(color, "1 0 0");
    EXPECT_FLOAT_EQ(1.0f, color.r);
    EXPECT_FLOAT_EQ(0.0f, color.g);
    EXPECT_FLOAT_EQ(0.0f, color.b);
    EXPECT_FLOAT_EQ(0.0f, color.a);

    IntPoint point{5, 5};
    // A missing y becomes 0 instead of keeping 5.
    ParseIntPoint(point, "8");
    EXPECT_EQ(8, point.x);
    EXPECT_EQ(0, point.y);

    // Both components start at zero; a third number is ignored.
    const struct
    {
        const char* text;
        float x, y;
    } vectors[] = {
        {"", 0, 0}, {"7.5", 7.5f, 0}, {"-1 2.25", -1, 2.25f}, {"3;4 5", 3, 4}, {"x 2", 0, 2}};
    for (const auto& c : vectors)
    {
        const Vector2 v = ParseVec2(c.text);
        EXPECT_FLOAT_EQ(c.x, v.x) << c.text;
        EXPECT_FLOAT_EQ(c.y, v.y) << c.text;
    }

    // Truncation goes toward zero: -1.9 gives -1, not -2.
    IntPoint truncated = TruncateToIntPoint(-1.9f, 2.9f);
    EXPECT_EQ(-1, truncated.x);
    EXPECT_EQ(2, truncated.y);
}

TEST(StringUtils, NarrowAndWideGoThroughTheCodec)
{
    // Under the default UTF-8 codec, each multi-byte sequence becomes one wide character and back.
    EXPECT_EQ(L"\u00e9\u20ac", NarrowToWide("\xC3\xA9\xE2\x82\xAC"));
    EXPECT_EQ("\xC3\xA9\xE2\x82\xAC", WideToNarrow(L"\u00e9\u20ac"));
    // A byte that cannot start a character is skipped.
    EXPECT_EQ(L"ab", NarrowToWide("a\x80"
                                  "b"));
    // Conversion ends at the first zero.
    EXPECT_EQ("a", WideToNarrow(std::wstring(L"a\0b", 3)));
    // A null pointer gives an empty string.
    EXPECT_EQ(L"", CStrToWide(nullptr));

    // Changes the mapping for every later call until UTF-8 is set again below.
    TextCodec::SetCurrent(TextCodec::Cp1252());
    EXPECT_EQ(L"\u20ac\u00e9", NarrowToWide("\x80\xE9"));
    // Three wide characters give two bytes: the one the code page lacks is dropped, while the
    // literal ? is kept.
    EXPECT_EQ("\x80?", WideToNarrow(L"\u20ac?\u0434"));
    TextCodec::SetCurrent(TextCodec::Utf8());
}

TEST(StringUtils, SplitAndOthers)
{
    struct Case
    {
        std::string text;
        char separator;
        std::vector<std::string> pieces;
    };
    // A leading or trailing separator gives no piece, but an empty piece between two separators is
    // kept; ",," gives one empty piece, and empty text gives none.
    const Case cases[] = {
        {"/a//b/", '/', {"a", "", "b"}},
        {"a,b", ',', {"a", "b"}},
        {",,", ',', {""}},
        {"abc", ',', {"abc"}},
        {"", ',', {}},
    };
    for (const Case& c : cases)
    {
        // out starts with a stale entry to check that Split clears it first.
        std::vector<std::string> out = {"stale"};
        Split(c.text, c.separator, out);
        EXPECT_EQ(c.pieces, out) << c.text;
    }

    std::string graphic = "a b\tc\x01!";
    // Space, tab and control bytes go, and punctuation stays.
    RemoveNonGraphic(graphic);
    EXPECT_EQ("abc!", graphic);

    EXPECT_EQ("data\\", AddTrailingBackslash("data"));
    EXPECT_EQ("data\\", AddTrailingBackslash("data\\"));
    // Adds a backslash only when the text does not already end in one, so empty text becomes a
    // lone backslash.
    EXPECT_EQ("\\", AddTrailingBackslash(""));
}

TEST(StringUtils, NarrowFiltersKeepNonAsciiLetters)
{
    // UTF-8 "карта" and "voilà" (its last byte is A0, the code page's
    // no-break space).
    const std::string map = "\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0";
    const std::string voila = "voil\xC3\xA0";

    std::string graphic = " " + map + "\t" + voila + "\x7F";
    // Bytes from 0x80 up count as graphic, so multi-byte letters survive while space, tab and 0x7F
    // go.
    RemoveNonGraphic(graphic);
    EXPECT_EQ(map + voila, graphic);

    std::string trimmed = "\r\n " + voila + " \t";
    TrimLeft(trimmed);
    TrimRight(trimmed);
    EXPECT_EQ(voila, trimmed);
    std::string onlyHigh = "\xA0\x85";
    // High bytes are not trimmed, even one the code page treats as a no-break space.
    TrimRight(onlyHigh);
    EXPECT_EQ("\xA0\x85", onlyHigh);

    // A letter joins a token as it does in the code page, so "\xC3\xA9" "5"
    // is one token that reads as no number, not a separator and a 5.
    std::int32_t ints[2] = {-1, -1};
    ParseInts("\xC3\xA9"
              "5 7",
              ints, 2);
    EXPECT_EQ(0, ints[0]);
    EXPECT_EQ(7, ints[1]);

    // Every byte from 0x80 to 0xFF must count as graphic and alphanumeric and never as space,
    // which keeps UTF-8 letters whole in the filters above.
    for (int byte = 0x80; byte <= 0xFF; ++byte)
    {
        const char c = static_cast<char>(byte);
        SCOPED_TRACE(byte);
        EXPECT_TRUE(IsNarrowGraphic(c));
        EXPECT_TRUE(IsNarrowAlnum(c));
        EXPECT_FALSE(IsNarrowSpace(c));
    }
}
