/*
 * Exercises FileFormatHeader end to end against a temporary engine folder. Each test builds a
 * header from a magic, a version and a sums flag, writes through Open(path, true) and Finish, then
 * compares the bytes with MakeHeaderFile or reopens them with Open(path, false) or
 * OpenReadAnyVersion. A ScopedFileManager is made first because the header finds files through it:
 * the pack test reads an entry that exists only inside a mounted pack. Reads are checked for the
 * error text that each kind of damage yields. Writes are checked for keeping the previous file
 * until Finish succeeds.
 */
#include "engine/core/FileFormatHeader.h"

#include <gtest/gtest.h>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/Random.h"
#include "tests/support/HeaderWriter.h"
#include "tests/support/PackWriter.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

using namespace ZephraEngine;
using TestSupport::HeaderDamage;
using TestSupport::MakeHeaderFile;
using TestSupport::TempDir;

namespace
{

// Writes one file the way callers must: Open for writing, then the bytes, then Finish, which puts
// the file in place. An empty data string skips Write, so the file holds only the header.
void WriteFile(FileFormatHeader& header, const std::wstring& path, const std::string& data)
{
    auto stream = header.Open(path, true);
    if (!data.empty())
        stream->Write(data.data(), static_cast<std::uint32_t>(data.size()), 1);
    header.Finish(stream.get());
}

// The message of the FileError that reading path throws, or "" when it reads.
std::wstring ReadError(FileFormatHeader& header, const std::wstring& path)
{
    try
    {
        // Only the opening is under test, so the returned stream is dropped at once.
        header.Open(path, false);
        return L"";
    }
    catch (const FileError& error)
    {
        return error.GetMessageText();
    }
}

// Fills count bytes from the engine's random source after reseeding it to 999, so each run writes
// the same data and any sum mismatch repeats. It also resets the shared seed for whatever runs
// after it.
std::string SeededBytes(std::size_t count)
{
    SetRandomSeed(999);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(RandomBelow(256));
    return bytes;
}

} // namespace

TEST(FileFormatHeader, WritesTheHeaderAsTheFormatSays)
{
    TempDir dir;
    TestSupport::ScopedFileManager files(dir.EnginePath(), false);
    struct Case
    {
        bool withSums;
        std::string data;
    };
    const Case cases[] = {
        {false, ""}, {true, ""}, {false, "abc"}, {true, std::string("\x01\x02\x03", 3)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.withSums << " " << c.data.size());
        // The magic is given as "QJ5PFextra" but compared with a file made from "QJ5PF", so only
        // its first five characters are written.
        FileFormatHeader header("QJ5PFextra", 122, c.withSums);
        WriteFile(header, L"p.upf", c.data);
        const std::string written = dir.ReadFile("p.upf");
        EXPECT_EQ(MakeHeaderFile("QJ5PF", 122, c.data, c.withSums), written);
        // A header is 13 bytes without sums and 25 with them, because the sums add three 32-bit
        // values, read below at offsets 13, 17 and 21.
        EXPECT_EQ((c.withSums ? 25u : 13u) + c.data.size(), written.size());
        auto stream = header.Open(L"p.upf", false);
        // A reading stream starts just past the header, so Tell gives 13 or 25 whatever the data
        // is.
        EXPECT_EQ(written.size() - c.data.size(), stream->Tell());
    }
    // The file left behind is the last case's, with sums over the three bytes 1, 2, 3.
    const std::string sums = dir.ReadFile("p.upf");
    EXPECT_EQ(6u, TestSupport::GetUInt32(sums, 13));
    EXPECT_EQ(4u, TestSupport::GetUInt32(sums, 17));
    EXPECT_EQ(2u, TestSupport::GetUInt32(sums, 21));
}

TEST(FileFormatHeader, LargeWritesInOddBlocksKeepTheirSums)
{
    TempDir dir;
    TestSupport::ScopedFileManager files(dir.EnginePath(), false);
    // An odd total of 300001 bytes, so the last write is a short remainder.
    const std::string data = SeededBytes(300001);
    FileFormatHeader header("QJ5PF", 122, true);
    {
        auto stream = header.Open(L"big.upf", true);
        std::size_t at = 0;
        // Write sizes cycle through this list. One round is 171183 bytes, so the second round
        // reaches 276732 bytes before its 65535 entry, which the clamp below cuts to the remaining
        // 23269.
        const std::size_t pieces[] = {1, 7, 40001, 32768, 32769, 3, 65535, 99};
        for (std::size_t i = 0; at < data.size(); ++i)
        {
            const std::size_t count = std::min(pieces[i % std::size(pieces)], data.size() - at);
            stream->Write(data.data() + at, static_cast<std::uint32_t>(count), 1);
            at += count;
        }
        header.Finish(stream.get());
    }
    // The sums must match those of one whole-buffer header, however the writes were split.
    EXPECT_EQ(MakeHeaderFile("QJ5PF", 122, data, true), dir.ReadFile("big.upf"));
    auto stream = header.Open(L"big.upf", false);
    std::string back(data.size(), '\0');
    // One Read of every byte checks that the data accepted on opening is the data that comes back.
    stream->Read(back.data(), static_cast<std::uint32_t>(back.size()), 1);
    EXPECT_EQ(data, back);
}

TEST(FileFormatHeader, DamagedFilesAreRefused)
{
    TempDir dir;
    TestSupport::ScopedFileManager files(dir.EnginePath(), false);
    const std::wstring path = L"p.upf";
    FileFormatHeader header("QJ5PF", 122, true);
    // Format errors quote the name as given, while a short read (the last two cases) quotes the
    // disk path under the engine folder.
    const std::wstring badFormat = L"Incorrect + 'p.upf' file format";
    struct Case
    {
        const char* name;
        std::string bytes;
        std::wstring error;
    };
    // A summed header with four data bytes is 29 bytes, so "truncated" cuts one data byte.
    // "shorter than the header" is a 13-byte header without sums, which a summed header can't read
    // past.
    const Case cases[] = {
        {"intact", MakeHeaderFile("QJ5PF", 122, "data", true), L""},
        {"length off by one",
         MakeHeaderFile("QJ5PF", 122, "data", true, HeaderDamage::LengthOffByOne), badFormat},
        {"truncated", MakeHeaderFile("QJ5PF", 122, "data", true).substr(0, 28), badFormat},
        {"unfinished", MakeHeaderFile("QJ5PF", 122, "data", true, HeaderDamage::Unfinished),
         badFormat},
        {"wrong magic", MakeHeaderFile("QJ5PX", 122, "data", true), badFormat},
        {"flipped byte", MakeHeaderFile("QJ5PF", 122, "data", true, HeaderDamage::FlippedDataByte),
         L"Incorrect file 'p.upf' format (wrong checksum)!"},
        {"old version", MakeHeaderFile("QJ5PF", 121, "data", true),
         L"Incorrect 'p.upf' format version (121), current is 122"},
        {"shorter than the header", MakeHeaderFile("QJ5PF", 122, "", false),
         L"Failed to read 4 bytes from '" + dir.EnginePath() + L"/p.upf' file"},
        {"empty", "", L"Failed to read 4 bytes from '" + dir.EnginePath() + L"/p.upf' file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        dir.WriteFile("p.upf", c.bytes);
        EXPECT_EQ(c.error, ReadError(header, path));
    }

    // Files over the 4 MiB cache limit are read piece by piece, unsummed.
    dir.WriteFile("p.upf", MakeHeaderFile("QJ5PF", 122, std::string(4194304, 'z'), true,
                                          HeaderDamage::FlippedDataByte));
    // The data alone is 4 MiB, so the file is over the limit and the flipped byte goes unnoticed.
    EXPECT_EQ(L"", ReadError(header, path));
    // 4 MiB less the 25 header bytes makes the file exactly 4194304 bytes. That is still cached
    // and summed, so the same damage is refused: a file of exactly 4 MiB is still checked.
    dir.WriteFile("p.upf", MakeHeaderFile("QJ5PF", 122, std::string(4194304 - 25, 'z'), true,
                                          HeaderDamage::FlippedDataByte));
    EXPECT_NE(L"", ReadError(header, path));
}

TEST(FileFormatHeader, AnyVersionReadsFromDiskOrPacks)
{
    TempDir dir;
    // These are written before the ScopedFileManager below, which is built with packs mounted.
    dir.WriteFile("data/tex.gftp", MakeHeaderFile("GFTPF", 99, "pixels", false));
    dir.WriteFile("data/packed.pak",
                  TestSupport::MakePack({{"inpack.gftp", MakeHeaderFile("GFTPF", 101, "p", false)},
                                         {"bad.gftp", MakeHeaderFile("GFTPX", 101, "p", false)}}));
    TestSupport::ScopedFileManager files(dir.EnginePath(), true);
    FileFormatHeader header("GFTPF", 101, false);
    std::int32_t version = 0;
    // The disk file is version 99 and the header's is 101. OpenReadAnyVersion accepts it and
    // reports the version, while Open refuses it, as the last check shows.
    auto stream = header.OpenReadAnyVersion("data\\tex.gftp", version);
    EXPECT_EQ(99, version);
    // A header without sums is 13 bytes, so the stream stands at the first data byte.
    EXPECT_EQ(13u, stream->Tell());
    // This file exists only inside packed.pak, which is mounted under data\.
    header.OpenReadAnyVersion("data\\inpack.gftp", version);
    EXPECT_EQ(101, version);
    // A wrong magic is refused even when any version is accepted.
    EXPECT_THROW(header.OpenReadAnyVersion("data\\bad.gftp", version), FileError);
    EXPECT_THROW(header.OpenReadAnyVersion("data\\none.gftp", version), FileError);
    EXPECT_EQ(L"Incorrect 'data\\tex.gftp' format version (99), current is 101",
              ReadError(header, L"data\\tex.gftp"));
}

TEST(FileFormatHeader, AnUnfinishedWriteKeepsThePreviousFile)
{
    TempDir dir;
    TestSupport::ScopedFileManager files(dir.EnginePath(), false);
    FileFormatHeader header("FLPMF", 101, false);
    // The committed first version, which every later step must leave untouched.
    WriteFile(header, L"profiles.pmf", "first");
    const std::string first = dir.ReadFile("profiles.pmf");
    {
        // The stream is dropped without Finish, so the partial write never replaces the file.
        auto stream = header.Open(L"profiles.pmf", true);
        stream->Write("second", 6, 1);
    }
    EXPECT_EQ(first, dir.ReadFile("profiles.pmf"));

    // The limit is set to 10, below the 18 bytes the file needs (13 for the header plus 5 for
    // "third"). A native write therefore fails and Finish throws instead of replacing the file.
    compat::SetWriteFailureAfter(10);
    {
        auto stream = header.Open(L"profiles.pmf", true);
        stream->Write("third", 5, 1);
        EXPECT_THROW(header.Finish(stream.get()), FileError);
    }
    // -1 turns the injected failure off, so later writes in the process work.
    compat::SetWriteFailureAfter(-1);
    EXPECT_EQ(first, dir.ReadFile("profiles.pmf"));

    // Finishing a reading stream, or none, does nothing.
    auto reading = header.Open(L"profiles.pmf", false);
    header.Finish(reading.get());
    header.Finish(nullptr);
    EXPECT_EQ(first, dir.ReadFile("profiles.pmf"));
}
