/*
 * Tests the binary state blob writer and reader, and the circles mini-game state files built on
 * them. The first two tests round-trip each value form and check that a refused read changes
 * neither its outputs nor the read position. The last two save and load MiniGameCirclesState
 * through MiniGameHarness. The harness supplies the state folder, reads and writes its files and
 * counts logged warnings, and MiniGameStateWriter builds the expected file contents.
 */
#include "game/minigames/StateFiles.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "game/minigames/MiniGameCirclesState.h"
#include "tests/support/minigames/MiniGameHarness.h"
#include "tests/support/minigames/MiniGameStateWriter.h"

using namespace TestSupport;
using TheGame::StateBlobReader;
using TheGame::StateBlobWriter;
using TheGame::CirclesMiniGame::MiniGameCirclesState;
using Bytes = std::vector<std::uint8_t>;

namespace
{

// Mini-game name that the harness turns into a state folder; both state files are read and written
// under it.
constexpr const char* kName = "workshop_sub_table_minigame";

// Builds a 20-value state: 18 down to 0, then replayStep last, so Position(3) is {18, 17, ..., 0,
// 3}.
std::vector<std::int32_t> Position(std::int32_t replayStep)
{
    std::vector<std::int32_t> values;
    for (std::int32_t i = 18; i >= 0; --i)
        values.push_back(i);
    values.push_back(replayStep);
    return values;
}

// The state writer helpers return std::string while the blob reader takes bytes, so this copies
// each char into one byte.
Bytes Of(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

} // namespace

TEST(StateFiles, WriterPutsLittleEndianValuesAndTheForms)
{
    Bytes bytes;
    StateBlobWriter writer(bytes);
    // Each Put appends in call order, so the expected table below and the reads after it follow
    // this same order.
    writer.PutInt(0x01020304);
    writer.PutFloat(1.0f);
    writer.PutIntPair(-1, 2);
    writer.PutFlag(true);
    writer.PutByte(0xAB);
    writer.PutIntArray({7, -2});
    // The record size 4 given here must be passed again to GetRecords for the eight bytes to come
    // back as written.
    writer.PutRecords({1, 2, 3, 4, 5, 6, 7, 8}, 4);
    writer.PutBlob({9, 8, 7});
    const Bytes expected = {
        0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3F, 0xFF, 0xFF, 0xFF, 0xFF, 0x02,
        0x00, 0x00, 0x00, 0x01, 0xAB, 0x02, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00,
        0xFE, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 1,    2,    3,    4,    5,
        6,    7,    8,    0x03, 0x00, 0x00, 0x00, 9,    8,    7,
    };
    EXPECT_EQ(expected, bytes);

    StateBlobReader reader(bytes);
    std::int32_t value = 0;
    std::int32_t second = 0;
    float real = 0.0f;
    std::uint8_t byte = 0;
    std::vector<std::int32_t> ints;
    Bytes records;
    Bytes blob;
    ASSERT_TRUE(reader.GetInt(value));
    EXPECT_EQ(0x01020304, value);
    ASSERT_TRUE(reader.GetFloat(real));
    EXPECT_EQ(1.0f, real);
    ASSERT_TRUE(reader.GetIntPair(value, second));
    EXPECT_EQ(-1, value);
    EXPECT_EQ(2, second);
    // The flag written by PutFlag(true) is read back as one plain byte holding 1.
    ASSERT_TRUE(reader.GetByte(byte));
    EXPECT_EQ(1, byte);
    ASSERT_TRUE(reader.GetByte(byte));
    EXPECT_EQ(0xAB, byte);
    ASSERT_TRUE(reader.GetIntArray(ints));
    EXPECT_EQ((std::vector<std::int32_t>{7, -2}), ints);
    ASSERT_TRUE(reader.GetRecords(records, 4));
    EXPECT_EQ((Bytes{1, 2, 3, 4, 5, 6, 7, 8}), records);
    ASSERT_TRUE(reader.GetBlob(blob));
    EXPECT_EQ((Bytes{9, 8, 7}), blob);
    // Every byte has been consumed, so one more read must fail.
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.GetByte(byte));
}

TEST(StateFiles, ReaderStopsAtTheEndAndRefusesCountsBeyondIt)
{
    const Bytes three = {1, 2, 3};
    StateBlobReader shortReader(three);
    std::int32_t value = 42;
    std::int32_t second = 43;
    // Three bytes are too few for an int32 and fewer still for a pair, so both reads fail without
    // touching value or second and without consuming anything.
    EXPECT_FALSE(shortReader.GetInt(value));
    EXPECT_FALSE(shortReader.GetIntPair(value, second));
    EXPECT_EQ(42, value);
    EXPECT_EQ(43, second);
    EXPECT_EQ(3u, shortReader.GetRemaining());

    // A refused array leaves its target and the reader as they were; count 0
    // reads, but leaves the values behind it.
    for (const auto& file :
         MiniGameStateWriter::DamagedIntArrays(MiniGameStateWriter::IntArray({5, 6, 7})))
    {
        SCOPED_TRACE(file.name);
        const Bytes bytes = Of(file.bytes);
        StateBlobReader reader(bytes);
        std::vector<std::int32_t> ints = {99};
        if (reader.GetIntArray(ints))
        {
            EXPECT_TRUE(ints.empty());
            EXPECT_FALSE(reader.AtEnd());
        }
        else
        {
            EXPECT_EQ((std::vector<std::int32_t>{99}), ints);
            EXPECT_EQ(bytes.size(), reader.GetRemaining());
        }
    }
    // A well-formed empty array reads as a success and clears what the target held before.
    const Bytes zero = Of(MiniGameStateWriter::IntArray({}));
    StateBlobReader empty(zero);
    std::vector<std::int32_t> ints = {1};
    EXPECT_TRUE(empty.GetIntArray(ints));
    EXPECT_TRUE(ints.empty());
}

TEST(StateFiles, CirclesStateWritesBothFilesAndReadsThemBack)
{
    MiniGameHarness harness;
    ASSERT_TRUE(harness.Ok());
    MiniGameCirclesState state;
    state.SetCompleted(true);
    state.SetSkipped(true);
    state.GetValues() = Position(3);
    // Save writes both files, and their bytes must match what the test writer builds for the same
    // flags and values.
    ASSERT_TRUE(state.Save(harness.StateFolder(kName)));
    EXPECT_EQ(MiniGameStateWriter::BaseInfo(true, false, true),
              harness.ReadStateFile(kName, "base_info.mgs"));
    EXPECT_EQ(MiniGameStateWriter::IntArray(Position(3)),
              harness.ReadStateFile(kName, "circles_states.mgs"));

    MiniGameCirclesState loaded;
    ASSERT_TRUE(loaded.Load(harness.StateFolder(kName)));
    EXPECT_TRUE(loaded.IsCompleted());
    // Active was never set, so it stays false after the round trip.
    EXPECT_FALSE(loaded.IsActive());
    EXPECT_TRUE(loaded.IsSkipped());
    EXPECT_EQ(Position(3), loaded.GetValues());
    EXPECT_EQ(0u, harness.CountLines(ZephraEngine::MESSAGE_WARNING));
}

TEST(StateFiles, ADamagedOwnFileIsOneErrorAndEmptyData)
{
    MiniGameHarness harness;
    ASSERT_TRUE(harness.Ok());
    const std::wstring folder = harness.StateFolder(kName);
    const std::wstring path = folder + L"\\circles_states.mgs";
    std::vector<MiniGameStateWriter::DamagedFile> files =
        MiniGameStateWriter::DamagedIntArrays(MiniGameStateWriter::IntArray(Position(0)));
    // A 65 KiB file of zero bytes must be refused like the damaged arrays.
    files.push_back({"65 KiB", std::string(65 * 1024, '\0')});
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.name);
        // The base file is rewritten on each pass, so every case loads against the same base data.
        harness.WriteStateFile(kName, "base_info.mgs", MiniGameStateWriter::BaseInfo(1, 1, 0));
        harness.WriteStateFile(kName, "circles_states.mgs", file.bytes);
        // Clearing the log here makes the warning count below cover only this Load.
        harness.ClearLog();
        MiniGameCirclesState state;
        state.GetValues() = {1, 2};
        EXPECT_FALSE(state.Load(folder));
        EXPECT_TRUE(state.GetValues().empty());
        // The flags of the base's file still hold.
        EXPECT_TRUE(state.IsCompleted());
        // Each damaged file must yield exactly one warning, and that warning must name the file.
        ASSERT_EQ(1u, harness.CountLines(ZephraEngine::MESSAGE_WARNING));
        EXPECT_NE(std::wstring::npos,
                  harness.FirstLine(ZephraEngine::MESSAGE_WARNING).find(L"circles_states.mgs"));
    }
}
