/*
 * Tests the engine's text codecs and UTF-16 helpers. The UTF-8 codec decodes one character per
 * call and returns the number of bytes it used, or -1 when the bytes are malformed. It also
 * refuses to encode a surrogate. The CP1252 codec maps single high bytes to Unicode and rejects
 * its unassigned bytes in both directions. The UTF-16 helpers convert wide strings to and from
 * UTF-16 units and little-endian bytes.
 */
#include "engine/core/TextCodec.h"

#include <gtest/gtest.h>

using namespace ZephraEngine;

TEST(TextCodec, Utf8DecodesOneCharacterAtATime)
{
    const TextCodec& codec = TextCodec::Utf8();
    struct Case
    {
        std::string bytes;
        int used;
        wchar_t character;
    };
    // Each case pairs input bytes with the expected byte count (-1 when rejected) and character;
    // for example E2 82 AC uses 3 bytes and gives U+20AC.
    const Case cases[] = {
        {"A", 1, L'A'},
        {"\xC3\xA9", 2, L'\u00e9'},
        {"\xE2\x82\xAC", 3, L'\u20ac'},
        {"\xF0\x9F\x98\x80", 4, static_cast<wchar_t>(0x1F600)},
        {"\x80", -1, 0},             // stray continuation byte
        {"\xC3", -1, 0},             // truncated sequence
        {"\xC0\x80", -1, 0},         // overlong form
        {"\xED\xA0\x80", -1, 0},     // encoded surrogate
        {"\xF4\x90\x80\x80", -1, 0}, // past U+10FFFF
    };
    for (const Case& c : cases)
    {
        wchar_t character = 0;
        EXPECT_EQ(c.used, codec.Decode(c.bytes.data(), c.bytes.size(), character)) << c.bytes;
        // The output character is compared only for accepted input; what it holds after a
        // rejection is not part of the check.
        if (c.used > 0)
        {
            EXPECT_EQ(c.character, character);
        }
    }
    std::string out;
    // U+D800 is a surrogate, which UTF-8 cannot carry, so Encode must fail and leave the output
    // string empty.
    EXPECT_FALSE(codec.Encode(static_cast<wchar_t>(0xD800), out));
    EXPECT_TRUE(out.empty());
    // Four bytes is the longest sequence, matching the U+1F600 case above.
    EXPECT_EQ(4, codec.MaxCharLength());
}

TEST(TextCodec, Cp1252MapsTheHighRange)
{
    const TextCodec& codec = TextCodec::Cp1252();
    wchar_t character = 0;
    EXPECT_EQ(1, codec.Decode("\x80", 1, character));
    EXPECT_EQ(L'\u20ac', character);
    EXPECT_EQ(1, codec.Decode("\xE9", 1, character));
    EXPECT_EQ(L'\u00e9', character);
    EXPECT_EQ(-1, codec.Decode("\x81", 1, character)) << "unassigned byte";

    std::string out;
    EXPECT_TRUE(codec.Encode(L'\u2122', out));
    EXPECT_EQ("\x99", out);
    EXPECT_FALSE(codec.Encode(L'\u0434', out));
    // 0x81 has no CP1252 byte, just as byte 0x81 decodes to -1 above, so the reverse lookup fails
    // too.
    EXPECT_FALSE(codec.Encode(static_cast<wchar_t>(0x81), out)) << "no byte maps to U+0081";
    EXPECT_EQ(1, codec.MaxCharLength());
}

TEST(TextCodec, Utf16RoundTripsEveryUnitSequence)
{
    // Four characters, but U+1F600 lies above U+FFFF and needs a surrogate pair, so the UTF-16
    // length is 5.
    const std::wstring text = L"a\u00e9\u20ac" + std::wstring(1, static_cast<wchar_t>(0x1F600));
    EXPECT_EQ(5u, Utf16Length(text));
    const std::u16string units = WideToUtf16(text);
    EXPECT_EQ((std::u16string{u'a', u'\u00e9', u'\u20ac', 0xD83D, 0xDE00}), units);
    EXPECT_EQ(text, Utf16ToWide(units));

    // A lone surrogate stays as it is in both directions.
    const std::u16string lone = {0xDC00, u'x', 0xD800};
    EXPECT_EQ(lone, WideToUtf16(Utf16ToWide(lone)));

    // Each unit is written low byte first: 'A' gives 41 00 and U+20AC gives AC 20.
    const std::string bytes = WideToUtf16LE(L"A\u20ac");
    EXPECT_EQ(std::string("A\0\xAC\x20", 4), bytes);
    // The count is in UTF-16 units, so 2 reads all 4 bytes.
    EXPECT_EQ(L"A\u20ac", Utf16LEToWide(bytes.data(), 2));
}
