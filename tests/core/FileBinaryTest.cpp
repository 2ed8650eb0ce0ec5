/*
 * Exercises FileBinary, the engine's binary file stream, on files in a TempDir opened through
 * OpenForReading and OpenForWriting. Reads are checked for clamping at the end of the file and for
 * the FileError thrown on a short read, and Seek for clamping to the stream. The write buffer is
 * checked through RecordingCallback, which keeps each block it is handed. A written file replaces
 * its target only when the stream is closed or destroyed normally, and the string, pair-vector and
 * record-count helpers must refuse lengths and counts the data cannot hold.
 */
#include "engine/core/FileBinary.h"

#include <cerrno>

#include <gtest/gtest.h>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/IntPoint.h"
#include "engine/core/Vector2.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

using namespace ZephraEngine;
using TestSupport::TempDir;

namespace
{

// Builds a byte string from small integers, so expected file contents can be written as numbers.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

// Records every block the stream hands to its file.
class RecordingCallback : public FlushWriteBufferCallbackBase
{
public:
    void OnFlush(const std::uint8_t* data, std::uint32_t count) override
    {
        // Copies each block so the test can inspect it after the stream moves on.
        blocks.emplace_back(reinterpret_cast<const char*>(data), count);
    }
    std::vector<std::string> blocks;
};

std::unique_ptr<FileBinary> OpenForWriting(const TempDir& dir, const std::string& name)
{
    return std::make_unique<FileBinary>(
        dir.EnginePath() + L"/" + std::wstring(name.begin(), name.end()), true, 0, 0);
}

std::unique_ptr<FileBinary> OpenForReading(const TempDir& dir, const std::string& name,
                                           std::uint32_t cacheLimit)
{
    return std::make_unique<FileBinary>(
        dir.EnginePath() + L"/" + std::wstring(name.begin(), name.end()), false, cacheLimit, 0);
}

} // namespace

TEST(FileBinary, ReadsAreClampedAndReportedInBytes)
{
    TempDir dir;
    dir.WriteFile("f.bin", "0123456789");
    // Reading must behave the same with a limit of 0 and of 1024.
    for (std::uint32_t cacheLimit : {0u, 1024u})
    {
        SCOPED_TRACE(cacheLimit);
        auto stream = OpenForReading(dir, "f.bin", cacheLimit);
        char buffer[16] = {};
        std::uint32_t got = 99;
        // Read takes a size and a count; a zero in either reads nothing and reports 0.
        stream->Read(buffer, 0, 4, &got);
        EXPECT_EQ(0u, got);
        stream->Read(buffer, 4, 0, &got);
        EXPECT_EQ(0u, got);

        stream->Seek(6, SEEK_ORIGIN_BEGIN);
        // Asking for one 10-byte record at position 6 of a 10-byte file gets the 4 bytes left and
        // moves to the end; got counts bytes, not records.
        stream->Read(buffer, 10, 1, &got);
        EXPECT_EQ(4u, got);
        EXPECT_EQ("6789", std::string(buffer, 4));
        EXPECT_EQ(10u, stream->Tell());

        stream->Seek(6, SEEK_ORIGIN_BEGIN);
        std::fill(std::begin(buffer), std::end(buffer), 0);
        try
        {
            // Without bytesRead a short read throws and names the 5 × 2 = 10 bytes requested, yet
            // the 4 available bytes are still copied and the position still moves to 10.
            stream->Read(buffer, 5, 2);
            FAIL() << "a short read without bytesRead throws";
        }
        catch (const FileError& error)
        {
            EXPECT_EQ(L"Failed to read 10 bytes from '" + dir.EnginePath() + L"/f.bin' file",
                      error.GetMessageText());
        }
        EXPECT_EQ("6789", std::string(buffer, 4));
        EXPECT_EQ(10u, stream->Tell());
    }
}

TEST(FileBinary, SeekClampsToTheStream)
{
    TempDir dir;
    dir.WriteFile("f.bin", std::string(20, 'x'));
    auto stream = OpenForReading(dir, "f.bin", 1024);
    struct Case
    {
        std::uint32_t start;
        std::int32_t offset;
        SeekOrigin origin;
        std::uint32_t position;
        bool result;
    };
    // Each case first seeks to start in a 20-byte file. An end-relative offset counts back from
    // the end, so 5 gives 15. A target past either end is clamped to 0 or 20 and Seek returns
    // false, as with 3 - 5, while landing exactly on 20 is allowed.
    const Case cases[] = {
        {0, 5, SEEK_ORIGIN_END, 15, true},       {0, 30, SEEK_ORIGIN_END, 0, false},
        {0, 30, SEEK_ORIGIN_BEGIN, 20, false},   {0, 20, SEEK_ORIGIN_BEGIN, 20, true},
        {10, -4, SEEK_ORIGIN_CURRENT, 6, true},  {3, -5, SEEK_ORIGIN_CURRENT, 0, false},
        {0, -1, SEEK_ORIGIN_BEGIN, 0, false},    {0, -3, SEEK_ORIGIN_END, 20, false},
        {18, 5, SEEK_ORIGIN_CURRENT, 20, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.offset << " " << c.origin);
        stream->Seek(static_cast<std::int32_t>(c.start), SEEK_ORIGIN_BEGIN);
        EXPECT_EQ(c.result, stream->Seek(c.offset, c.origin));
        EXPECT_EQ(c.position, stream->Tell());
    }
}

TEST(FileBinary, WriteBufferGathersSmallWritesAndSendsLargeOnes)
{
    TempDir dir;
    RecordingCallback callback;
    {
        auto stream = OpenForWriting(dir, "w.bin");
        // From here each block the stream flushes is recorded by callback.
        stream->AttachWriteBuffer(&callback);
        stream->Write("abc", 3, 1);
        EXPECT_EQ(0u, callback.blocks.size());
        // Tell flushes the gathered bytes: there is no block before it and one after.
        EXPECT_EQ(3u, stream->Tell());
        EXPECT_EQ(1u, callback.blocks.size());

        stream->Write("de", 2, 1);
        const std::string large(40000, 'L');
        // A write this large first sends the pending de, then goes out whole as its own block.
        stream->Write(large.data(), 40000, 1);
        ASSERT_EQ(3u, callback.blocks.size());
        EXPECT_EQ("de", callback.blocks[1]);
        EXPECT_EQ(large, callback.blocks[2]);

        const std::string chunk(32500, 'c');
        // Two writes of 32500 still gather together, but another 1000 does not fit, so the 65000
        // go out as one block before it.
        stream->Write(chunk.data(), 32500, 1);
        stream->Write(chunk.data(), 32500, 1);
        EXPECT_EQ(3u, callback.blocks.size());
        stream->Write(chunk.data(), 1000, 1);
        ASSERT_EQ(4u, callback.blocks.size());
        EXPECT_EQ(65000u, callback.blocks[3].size());
        // Close sends the last 1000 bytes.
        stream->Close();
    }
    ASSERT_EQ(5u, callback.blocks.size());
    EXPECT_EQ(1000u, callback.blocks[4].size());
    const std::string file = dir.ReadFile("w.bin");
    // The file holds 3 + 2 + 40000 + 65000 + 1000 bytes, in the order written.
    EXPECT_EQ(3u + 2 + 40000 + 66000, file.size());
    EXPECT_EQ("abcdeL", file.substr(0, 6));
}

TEST(FileBinary, StringsUseACountByteAndATerminator)
{
    TempDir dir;
    {
        auto stream = OpenForWriting(dir, "s.bin");
        stream->WriteString("abc");
        stream->WriteString("");
        stream->WriteWString(L"h\u00e9\U0001F600");
        stream->WriteBool(true);
        stream->WriteInt32(-2);
        stream->WriteFloat(1.5f);
        stream->Close();
    }
    const std::string expected =
        Bytes({4,    'a',  'b', 'c', 0, 1,    0,    5,    'h',  0, 0xE9, 0,    0x3D, 0xD8,
               0x00, 0xDE, 0,   0,   1, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0,    0xC0, 0x3F});
    EXPECT_EQ(expected, dir.ReadFile("s.bin"));

    // Reading back in the same order returns each value, the empty string included.
    auto stream = OpenForReading(dir, "s.bin", 1024);
    EXPECT_EQ("abc", stream->ReadString());
    EXPECT_EQ("", stream->ReadString());
    EXPECT_EQ(L"h\u00e9\U0001F600", stream->ReadWString());
    EXPECT_TRUE(stream->ReadBool());
    EXPECT_EQ(-2, stream->ReadInt32());
    EXPECT_EQ(1.5f, stream->ReadFloat());
}

TEST(FileBinary, StringsTooLongForTheirCountByteAreRefused)
{
    TempDir dir;
    auto stream = OpenForWriting(dir, "s.bin");
    // 254 narrow characters still fit the count byte and 255 do not; wide strings fit 253 units
    // but not 254.
    stream->WriteString(std::string(254, 'a'));
    EXPECT_THROW(stream->WriteString(std::string(255, 'a')), FileError);
    stream->WriteWString(std::wstring(253, L'w'));
    EXPECT_THROW(stream->WriteWString(std::wstring(254, L'w')), FileError);
    // A character past U+FFFF takes two units of the limit.
    EXPECT_THROW(stream->WriteWString(std::wstring(252, L'w') + L"\U0001F600"), FileError);
    stream->Close();
    // Only the accepted strings reach the file: a count byte, 254 bytes and a terminator for the
    // narrow one, and a count byte plus 253 two-byte units and a two-byte terminator for the wide
    // one.
    EXPECT_EQ(1u + 255 + 1 + 254 * 2, dir.ReadFile("s.bin").size());
}

TEST(FileBinary, StoredCountsNeverOverrunTheirBuffers)
{
    TempDir dir;
    // A count byte of 255 with no terminator, for both string kinds.
    dir.WriteFile("n.bin", Bytes({255}) + std::string(255, 'n'));
    // Two 'w' bytes make each wide unit, so 510 bytes hold 255 units.
    dir.WriteFile("w.bin", Bytes({255}) + std::string(510, 'w'));
    // Reading stops at 255 characters even though no terminator follows.
    EXPECT_EQ(std::string(255, 'n'), OpenForReading(dir, "n.bin", 1024)->ReadString());
    EXPECT_EQ(std::wstring(255, L'\u7777'), OpenForReading(dir, "w.bin", 1024)->ReadWString());
    // A count past the end of the file.
    dir.WriteFile("short.bin", Bytes({9, 'a'}));
    EXPECT_THROW(OpenForReading(dir, "short.bin", 1024)->ReadString(), FileError);
}

TEST(FileBinary, PairVectorsCheckTheirCount)
{
    TempDir dir;
    {
        auto stream = OpenForWriting(dir, "p.bin");
        WritePairVector(*stream, std::vector<IntPoint>{{1, -2}, {3, 4}});
        WritePairVector(*stream, std::vector<Vector2>{{0.5f, 2.0f}});
        WritePairVector(*stream, std::vector<IntPoint>{});
        stream->Close();
    }
    auto stream = OpenForReading(dir, "p.bin", 1024);
    std::vector<IntPoint> points;
    ReadPairVector(*stream, points);
    ASSERT_EQ(2u, points.size());
    EXPECT_EQ(-2, points[0].y);
    EXPECT_EQ(3, points[1].x);
    std::vector<Vector2> vectors;
    ReadPairVector(*stream, vectors);
    ASSERT_EQ(1u, vectors.size());
    EXPECT_EQ(2.0f, vectors[0].y);
    // A stored count of 0 leaves the destination as it is.
    ReadPairVector(*stream, points);
    EXPECT_EQ(2u, points.size());

    // Each count is stored low byte first and followed by only 16 bytes, which cannot hold even 3
    // records, so every case must throw and the target must keep its one element.
    for (std::uint32_t count : {0xFFFFFFFFu, 0x7FFFFFFFu, 3u})
    {
        SCOPED_TRACE(count);
        std::string bytes;
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>(count >> (8 * i)));
        dir.WriteFile("bad.bin", bytes + std::string(16, 'x'));
        std::vector<IntPoint> target(1);
        EXPECT_THROW(ReadPairVector(*OpenForReading(dir, "bad.bin", 1024), target), FileError);
        EXPECT_EQ(1u, target.size());
    }
}

TEST(FileBinary, RecordCountsAreCheckedAgainstTheBytesLeft)
{
    TempDir dir;
    // Read from position 4, the 45-byte file has 41 bytes left. 1 × 41 and 41 × 1 fit, and a count
    // of 0 fits whatever the record size. 2 × 41 = 82 and 42 × 1 = 42 do not fit, -1 reports -8,
    // and 4294967295 × 41 = 176093659095 shows the product is reported in full rather than wrapped
    // to 32 bits.
    dir.WriteFile("r.bin", std::string(45, 'x'));
    auto stream = OpenForReading(dir, "r.bin", 1024);
    stream->Seek(4, SEEK_ORIGIN_BEGIN);
    struct Case
    {
        std::int64_t count;
        std::uint32_t recordSize;
        const wchar_t* bytes; // in the message, or null when the records fit
    };
    const Case cases[] = {
        {1, 41, nullptr},
        {0, 1000, nullptr},
        {41, 1, nullptr},
        {2, 41, L"82"},
        {42, 1, L"42"},
        {-1, 8, L"-8"},
        {0xFFFFFFFF, 41, L"176093659095"},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.count);
        try
        {
            CheckRecordCount(*stream, testCase.count, testCase.recordSize);
            EXPECT_EQ(nullptr, testCase.bytes);
        }
        catch (const FileError& error)
        {
            ASSERT_NE(nullptr, testCase.bytes);
            EXPECT_EQ(std::wstring(L"Failed to read ") + testCase.bytes + L" bytes from '" +
                          stream->GetName() + L"' file",
                      error.GetMessageText());
        }
    }
}

TEST(FileBinary, MissingFilesAndFoldersFailToOpen)
{
    TempDir dir;
    try
    {
        OpenForReading(dir, "missing.bin", 0);
        FAIL();
    }
    catch (const FileError& error)
    {
        EXPECT_EQ(L"Failed to open '" + dir.EnginePath() + L"/missing.bin' file",
                  error.GetMessageText());
    }
    // A folder cannot be opened as a file, and opening for writing inside a missing folder fails
    // at once.
    dir.WriteFile("folder/x", "");
    EXPECT_THROW(OpenForReading(dir, "folder", 0), FileError);
    EXPECT_THROW(OpenForWriting(dir, "nofolder/x.bin"), FileError);
}

TEST(FileBinary, WrittenFilesReplaceTheOldOneOnlyWhenFinished)
{
    TempDir dir;
    dir.WriteFile("save.bin", "old");
    {
        auto stream = OpenForWriting(dir, "save.bin");
        stream->Write("new", 3, 1);
        // Flush pushes the bytes out, but the old file stays until Close replaces it.
        stream->Flush();
        EXPECT_EQ("old", dir.ReadFile("save.bin"));
        stream->Close();
        EXPECT_EQ("new", dir.ReadFile("save.bin"));
    }

    // Deleting the stream commits too.
    OpenForWriting(dir, "save.bin")->Write("newer", 5, 1);
    EXPECT_EQ("newer", dir.ReadFile("save.bin"));

    // An exception passing while the stream is deleted keeps the old file.
    try
    {
        auto stream = OpenForWriting(dir, "save.bin");
        stream->Write("partial", 7, 1);
        // The throw destroys the stream during unwinding, which drops the partial data.
        throw Error(L"interrupted");
    }
    catch (const Error&)
    {
    }
    EXPECT_EQ("newer", dir.ReadFile("save.bin"));

    // No temporary file is left behind.
    std::size_t entries = 0;
    // Only save.bin remains in the folder after the three writes.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++entries;
    EXPECT_EQ(1u, entries);
}

TEST(FileBinary, CloseReportsAFailedCommit)
{
    TestSupport::ScopedLog log;
    TempDir dir;
    // A folder with content cannot be replaced by a file.
    dir.WriteFile("target/keep", "k");
    auto stream = OpenForWriting(dir, "target");
    stream->Write("data", 4, 1);
    // Close throws, and the folder's content is left untouched.
    EXPECT_THROW(stream->Close(), FileError);
    EXPECT_EQ("k", dir.ReadFile("target/keep"));

    // Without an explicit close the failure is logged, never thrown.
    {
        auto unclosed = OpenForWriting(dir, "target");
        unclosed->Write("data", 4, 1);
    }
    // The logged failure names the target.
    EXPECT_TRUE(log.Contains(L"target"));
}

TEST(FileBinary, AFailedWriteNamesItsFileAndCause)
{
    TempDir dir;
    auto stream = OpenForWriting(dir, "w.bin");
    // A limit of 0 makes the next write fail; it is lifted on both paths so later tests write
    // normally.
    compat::SetWriteFailureAfter(0);
    try
    {
        stream->Write("data", 4, 1);
        compat::SetWriteFailureAfter(-1);
        FAIL() << "a write past the budget throws";
    }
    catch (const FileError& error)
    {
        compat::SetWriteFailureAfter(-1);
        EXPECT_EQ(L"Failed to write 4 bytes to '" + dir.EnginePath() + L"/w.bin' file",
                  error.GetMessageText());
        // The error keeps the system code, here ENOSPC.
        EXPECT_EQ(ENOSPC, error.GetSystemError());
    }
}

TEST(FileBinary, WritingToAReadingStreamFails)
{
    TempDir dir;
    dir.WriteFile("r.bin", "abc");
    // A stream opened for reading refuses writes with a FileError.
    EXPECT_THROW(OpenForReading(dir, "r.bin", 1024)->Write("x", 1, 1), FileError);
}
