#include "engine/resources/ResourceFile.h"

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/resources/TextureInfoBox.h"
#include "tests/support/HostileNames.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

using namespace ZephraEngine;
using namespace TestSupport;

TEST(ResourceFile, ContentNamesNeverLeaveTheBaseFolder)
{
    TempDir dir;
    ScopedLog log;
    dir.WriteFile("secret.png", "secret");
    dir.WriteFile("game/data/pic.png", "inside");
    ScopedFileManager files(dir.EnginePath() + L"\\game", false);
    const TextureInfoBox box(L"empty.tsf", {});

    for (const std::string& name :
         NamesLeavingTheBase("secret.png", (dir.Path() / "secret.png").string(), "data\\pic.png"))
    {
        SCOPED_TRACE(testing::PrintToString(name));
        try
        {
            ReadResourceFile(name, 0);
            ADD_FAILURE() << "read";
        }
        catch (const FileError& error)
        {
            EXPECT_EQ(0u, error.GetMessageText().find(L"Refused path '"));
        }
        EXPECT_FALSE(ResourceFileExists(name));

        // Without an entry the box probes the extensions; none may be found
        // outside, so it falls back to the ".bmp" name.
        const std::string bare = name.substr(0, name.rfind(".png"));
        std::string file;
        box.ResolveFile(&file, bare, nullptr);
        EXPECT_EQ(bare + ".bmp", file);
    }

    EXPECT_THROW(ReadResourceFile(VeryLongName(), 0), FileError);
    EXPECT_FALSE(ResourceFileExists(VeryLongName()));
    EXPECT_EQ(6u, ReadResourceFile("Data\\PIC.PNG", 0).content.size());
    EXPECT_TRUE(ResourceFileExists("\\data\\x\\..\\Pic.png"));

    // The disk calls take the engine's own folders, absolute; relative names
    // stay under the base folder.
    EXPECT_THROW(WriteDiskFile(L"..\\made\\x.png", {1}), FileError);
    EXPECT_THROW(ReadDiskFile(L"..\\secret.png", 0), FileError);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "made"));
    EXPECT_EQ(6u, ReadDiskFile(dir.EnginePath() + L"\\secret.png", 0).content.size());
}
