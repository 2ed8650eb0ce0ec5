/*
 * Tests four helpers of the extras window: FormatTrackLength, WallpaperSizeIndex, IsExtrasId, and
 * the number-run readers ReadNumberRuns and ReadWholeNumberRuns. Each test runs a table of inputs,
 * bad ones included, against fixed expected results.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/shell/GameHandlerGameExtras.h"
#include "game/shell/NumberRuns.h"
#include "game/shell/ProductFolder.h"

// The values the extras window reads from scripts, sounds, the desktop and
// its configurations.

using TheGame::GameHandlerGameExtras;

TEST(ExtrasValues, TrackLengthsAsMinutesAndSeconds)
{
    const struct
    {
        float seconds;
        const wchar_t* expected;
    } cases[] = {
        {605.6f, L"10:05"},        {59.0f, L"00:59"},
        {6000.0f, L"100:00"},      {0.0f, L"00:00"},
        {0.999f, L"00:00"},        {-3.0f, L"00:00"},
        {std::nanf(""), L"00:00"}, {std::numeric_limits<float>::infinity(), L"00:00"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(c.expected, GameHandlerGameExtras::FormatTrackLength(c.seconds));
    }
}

TEST(ExtrasValues, WallpaperSizeFromTheDesktopMode)
{
    const struct
    {
        std::uint32_t width, height, expected;
    } cases[] = {
        {1024, 768, 1}, {1280, 1024, 2}, {1600, 900, 3}, {800, 600, 0},
        {1152, 864, 0}, {1280, 720, 3},  {0, 0, 0},      {1920, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(c.expected, GameHandlerGameExtras::WallpaperSizeIndex(c.width, c.height));
    }
}

TEST(ExtrasValues, IdsAreOneToNineAsciiDigits)
{
    for (const char* id : {"1", "0", "123456789", "007"})
        EXPECT_TRUE(TheGame::IsExtrasId(id)) << id;
    // Signs, spaces, separators, non-ASCII bytes, the empty string and ten digits are all refused.
    for (const char* id : {"", "..\\x", "1;x", "-1", "1234567890", "\xD9\xA1", "1 ", "+1", "1/2"})
        EXPECT_FALSE(TheGame::IsExtrasId(id)) << id;
}

TEST(ExtrasValues, NumberRunsReadWhatTheyCan)
{
    // Any text between numbers separates them, and a run that is no number, like "abc", still
    // counts and reads as 0.
    EXPECT_EQ((std::vector<float>{1.0f, 0.5f, 0.0f, -2.0f}),
              TheGame::ReadNumberRuns(" 1, 0.5;abc\t-2 "));
    // NaN, infinity and a value beyond float range each read as 0.
    EXPECT_EQ((std::vector<float>{0.0f, 0.0f, 0.0f}), TheGame::ReadNumberRuns("nan inf 1e999"));
    EXPECT_TRUE(TheGame::ReadNumberRuns("").empty());
    // Whole numbers beyond int32 are clamped to its limits, and "x" reads as 0.
    EXPECT_EQ((std::vector<std::int32_t>{512, 384, std::numeric_limits<std::int32_t>::max(),
                                         std::numeric_limits<std::int32_t>::min(), 0}),
              TheGame::ReadWholeNumberRuns("512 384 99999999999 -99999999999 x"));
}
