#include "engine/core/FileManager.h"

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

using namespace ZephraEngine;
using TestSupport::TempDir;

namespace
{

std::string ReadAll(FileBinary& stream)
{
    std::string bytes(stream.GetSize(), '\0');
    stream.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 1);
    return bytes;
}

} // namespace

TEST(FileManager, FullPathsKeepAbsolutePaths)
{
    FileManager files(L"C:\\game", false);
    EXPECT_EQ(L"c:\\x", files.GetFullPath(L"c:\\x"));
    EXPECT_EQ(L"\\\\host\\x", files.GetFullPath(L"\\\\host\\x"));
    EXPECT_EQ(L"/home/x", files.GetFullPath(L"/home/x"));
    EXPECT_EQ(L"C:\\game\\x", files.GetFullPath(L"x"));
    EXPECT_EQ(L"C:\\game\\\\x", files.GetFullPath(L"\\x"));
    EXPECT_EQ(L"C:\\game\\", files.GetFullPath(L""));
}

TEST(FileManager, OpensLooseFilesWhateverTheirCase)
{
    TempDir dir;
    dir.WriteFile("Data/Levels/Levels.XML", "<levels/>");
    TestSupport::ScopedFileManager files(dir.EnginePath(), false);
    for (std::uint32_t cacheLimit : {0u, 1024u})
        EXPECT_EQ("<levels/>", ReadAll(*files->OpenRead("data\\levels\\levels.xml", cacheLimit)));
    EXPECT_EQ("<levels/>", ReadAll(*files->OpenRead(L"data\\levels\\levels.xml", 0)));
    EXPECT_TRUE(files->FileExists("data\\levels"));
    EXPECT_TRUE(files->FileExists("data\\levels\\levels.xml"));
    EXPECT_FALSE(files->FileExists("data\\levels\\none.xml"));

    try
    {
        files->OpenRead("data\\none.xml", 0);
        FAIL();
    }
    catch (const FileError& error)
    {
        EXPECT_EQ(L"Failed to open '" + dir.EnginePath() + L"\\data\\none.xml' file",
                  error.GetMessageText());
    }
}

TEST(FileManager, WritesCreateTheirFolders)
{
    TempDir dir;
    TestSupport::ScopedFileManager files(dir.EnginePath(), false);
    {
        auto stream = files->OpenDiskFile(true, L"profiles\\one\\p.upf", 0, 1);
        stream->WriteUInt32(7);
        stream->Close();
    }
    EXPECT_EQ(4u, dir.ReadFile("profiles/one/p.upf").size());
    EXPECT_EQ(7u, files->OpenDiskFile(false, L"profiles\\one\\p.upf", 1024)->ReadUInt32());
    EXPECT_THROW(files->OpenDiskFile(false, L"profiles\\two\\p.upf", 0), FileError);
}
