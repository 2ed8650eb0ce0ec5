/*
 * Checks ShaderDescriptor both when it reads a description file made with MakeZesrf and when it is
 * built layer by layer. The checks cover its blend and filter settings, its texture layers,
 * per-frame texture names and its key. Files go into a temporary base folder through
 * DescriptionFiles, which keeps a TempDir and a ScopedFileManager alive for the whole test. The
 * damaged-file cases check that each failure is logged exactly once and thrown as an Error, not as
 * a FileError.
 */
#include "engine/resources/ShaderDescriptor.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/ShaderDescriptionFiles.h"
#include "tests/support/TempDir.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

// Copies each byte into one char so the bytes can be handed to TempDir::WriteFile.
std::string AsString(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Content files under a temporary base folder, read through the file manager.
class DescriptionFiles
{
public:
    // Members are built in declaration order, so m_dir exists before m_files is made from its
    // path. They are destroyed in reverse, so the file manager goes before the folder.
    DescriptionFiles() : m_files(m_dir.EnginePath(), false) {}

    // path uses "\" as the engine does.
    void Write(std::string path, const Bytes& bytes)
    {
        // Only the copy written to disk gets "/". The descriptor is still opened with the "\"
        // path.
        for (char& letter : path)
            if (letter == '\\')
                letter = '/';
        m_dir.WriteFile(path, AsString(bytes));
    }

private:
    TempDir m_dir;
    ScopedFileManager m_files;
};

// The defaults give a one-frame layer of one cell by one cell. Every other field keeps the
// ZesrfLayer default.
ZesrfLayer Layer(std::uint32_t kind, std::string name, std::uint16_t frames = 1,
                 std::uint32_t across = 1, std::uint32_t down = 1)
{
    ZesrfLayer layer;
    layer.kind = kind;
    layer.name = std::move(name);
    layer.frameCount = frames;
    layer.cellsAcross = across;
    layer.cellsDown = down;
    return layer;
}

} // namespace

TEST(ShaderDescriptor, ReadsEveryFieldOfTheFile)
{
    DescriptionFiles files;
    ZesrfDescription written;
    written.filtered = false;
    written.alphaBlend = true;
    written.sourceBlend = 4;
    written.destinationBlend = 5;
    written.layers = {
        {true, 0, 1, 1, 1, 0.0f, 0, "textures\\stone"},
        {false, 1, 4, 2, 8, 12.5f, 1, "textures\\smoke"},
        {true, 2, 1, 1, 11, -3.0f, 1, "textures\\fire_00"},
    };
    Bytes bytes = MakeZesrf(written);
    // Bytes after the last layer are ignored when the length covers them.
    bytes.push_back(0xEE);
    // The first 32-bit word holds the file's length. Patching it to the grown size makes the extra
    // 0xEE byte part of the file, so this checks that the reader ignores it.
    PatchU32(bytes, 0, static_cast<std::uint32_t>(bytes.size()));
    files.Write("data\\m.srf", bytes);

    const ShaderDescriptor read("data\\m.srf");
    EXPECT_FALSE(read.IsFiltered());
    EXPECT_TRUE(read.IsAlphaBlended());
    EXPECT_EQ(4u, read.GetSourceBlend());
    EXPECT_EQ(5u, read.GetDestinationBlend());
    ASSERT_EQ(written.layers.size(), read.GetLayers().size());
    for (std::size_t i = 0; i < written.layers.size(); ++i)
    {
        SCOPED_TRACE(i);
        const ZesrfLayer& expected = written.layers[i];
        const TextureLayer& layer = read.GetLayers()[i];
        EXPECT_EQ(expected.mipMaps, layer.mipMaps);
        EXPECT_EQ(expected.kind, layer.kind);
        EXPECT_EQ(expected.cellsAcross, layer.cellsAcross);
        EXPECT_EQ(expected.cellsDown, layer.cellsDown);
        EXPECT_EQ(expected.frameCount, layer.frameCount);
        EXPECT_EQ(expected.speed, layer.speed);
        EXPECT_EQ(expected.addressMode, layer.addressMode);
        EXPECT_EQ(expected.name, layer.name);
    }
    // The key joins, for each layer, its frame count, "%" and its name: 1 and stone, 8 and smoke,
    // 11 and fire_00.
    EXPECT_EQ("1%textures\\stone8%textures\\smoke11%textures\\fire_00", read.GetKey());
}

TEST(ShaderDescriptor, NamesWithoutAFolderTakeTheFilesFolder)
{
    struct Case
    {
        const char* path;
        const char* name;
        const char* expected;
    };
    // A name with a folder of its own is kept. A bare name gets the file's folder: "sky" in
    // data\scenes\a\b.srf becomes data\scenes\a\sky. An empty name stays empty, and a trailing "\"
    // counts as a folder.
    const Case cases[] = {
        {"data\\scenes\\a\\b.srf", "sky", "data\\scenes\\a\\sky"},
        {"data\\scenes\\a\\b.srf", "textures\\sky", "textures\\sky"},
        // A lone leading "\" is no folder, and is not doubled.
        {"data\\scenes\\a\\b.srf", "\\sky", "data\\scenes\\a\\sky"},
        {"data\\scenes\\a\\b.srf", "", ""},
        {"data\\scenes\\a\\b.srf", "sky\\", "sky\\"},
        // A file in the base folder has no folder to give.
        {"b.srf", "sky", "sky"},
        {"b.srf", "\\sky", "sky"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.path) + " " + test.name);
        DescriptionFiles files;
        ZesrfDescription written;
        written.layers = {Layer(0, test.name)};
        files.Write(test.path, MakeZesrf(written));
        const ShaderDescriptor read(test.path);
        ASSERT_EQ(1u, read.GetLayers().size());
        EXPECT_EQ(test.expected, read.GetLayers()[0].name);
    }
}

TEST(ShaderDescriptor, AFileWithoutLayersHasTheEmptyKey)
{
    DescriptionFiles files;
    const Bytes bytes = MakeZesrf({});
    // 27 bytes is a file made from default settings with no layers. The filter default stays true.
    ASSERT_EQ(27u, bytes.size());
    files.Write("empty.srf", bytes);
    const ShaderDescriptor read("empty.srf");
    EXPECT_TRUE(read.GetLayers().empty());
    EXPECT_TRUE(read.IsFiltered());
    EXPECT_EQ("", read.GetKey());
}

TEST(ShaderDescriptor, EveryDamagedFileIsLoggedOnceAndThrownAsError)
{
    std::vector<DamagedFile> damaged = DamagedZesrfFiles();
    // No file is written for this case, so the read must fail while opening.
    damaged.push_back({"missing", {}, Refusal::ShortRead});
    for (const DamagedFile& file : damaged)
    {
        SCOPED_TRACE(file.name);
        DescriptionFiles files;
        if (file.name != "missing")
            files.Write("data\\x.srf", file.bytes);
        ScopedLog log;
        std::wstring message;
        try
        {
            ShaderDescriptor read("data\\x.srf");
            ADD_FAILURE() << "read a damaged file";
        }
        catch (const FileError&)
        {
            // FileError is caught ahead of Error, so one that escapes unchanged fails here instead
            // of being taken by the general handler.
            ADD_FAILURE() << "the file error went through unchanged";
        }
        catch (const Error& error)
        {
            message = error.GetMessageText();
        }
        switch (file.refusal)
        {
        case Refusal::Incorrect:
            EXPECT_EQ(L"Incorrect 'data\\x.srf' file format", message);
            break;
        case Refusal::WrongVersion:
            // A wrong version gets its own message naming the current version, 302.
            EXPECT_EQ(L"Incorrect 'data\\x.srf' format version, current is 302", message);
            break;
        default:
            // The other refusals are checked only by the start of the message: opening for the
            // missing file, reading for the rest.
            EXPECT_EQ(
                0u, message.find(file.name == "missing" ? L"Failed to open '" : L"Failed to read "))
                << std::string(message.begin(), message.end());
        }
        const std::vector<LogMessage>& lines = log.Log().GetFrameMessages();
        // Exactly one error line is logged for the frame, and it contains the thrown message.
        ASSERT_EQ(1u, lines.size());
        EXPECT_EQ(MESSAGE_ERROR, lines[0].level);
        EXPECT_NE(std::wstring::npos, lines[0].text.find(message));
    }
}

TEST(ShaderDescriptor, EmptyGridsAndFramelessNumberedFramesCountAsOne)
{
    DescriptionFiles files;
    ZesrfDescription written;
    // Zero frames on a frames layer becomes 1. A 0 by 3 net becomes 1 by 3 and a 2 by 0 net
    // becomes 2 by 1, but a net's frame count of 0 stays. The fourth layer exists only in the
    // file, so at least 3 layers are required.
    written.layers = {Layer(2, "f00", 0), Layer(1, "net", 0, 0, 3), Layer(1, "net", 5, 2, 0),
                      Layer(0, "one", 0)};
    files.Write("grids.srf", MakeZesrf(written));
    ShaderDescriptor built;
    built.AddFrameTextures("f00", 0, 1.0f, false, false);
    built.AddNetTexture(0, 3, "net", 0, 1.0f, false, false);
    built.AddNetTexture(2, 0, "net", 5, 1.0f, false, false);

    // Both the file-read and the built descriptor must give the same results.
    for (const ShaderDescriptor& description : {ShaderDescriptor("grids.srf"), built})
    {
        const std::vector<TextureLayer>& layers = description.GetLayers();
        ASSERT_LE(3u, layers.size());
        EXPECT_EQ(1u, layers[0].frameCount);
        EXPECT_EQ("f00", description.GetTextureName(0, 0));
        EXPECT_EQ(1u, layers[1].cellsAcross);
        EXPECT_EQ(3u, layers[1].cellsDown);
        EXPECT_EQ(0u, layers[1].frameCount) << "a net's frames are its animation's affair";
        EXPECT_EQ(2u, layers[2].cellsAcross);
        EXPECT_EQ(1u, layers[2].cellsDown);
    }
}

TEST(ShaderDescriptor, TextureNamesOfEachFrame)
{
    ShaderDescriptor description;
    description.AddFrameTextures("f00", 11, 1.0f, false, false);
    description.AddFrameTextures("fire_000", 20, 1.0f, false, false);
    description.AddTexture("plain0", false, false);
    description.AddNetTexture(2, 2, "net0", 4, 1.0f, false, false);
    description.AddFrameTextures("7", 20, 1.0f, false, false);
    // Longer than any fixed name buffer the frames could be written into.
    const std::string longName = std::string(300, 'n') + "_00";
    description.AddFrameTextures(longName, 20, 1.0f, false, false);
    description.AddFrameTextures("", 20, 1.0f, false, false);
    struct Case
    {
        std::uint32_t layer;
        std::uint32_t frame;
        std::string expected;
    };
    // The frame number overwrites the end of the name, right-aligned, and the rest of the name
    // stays. "f00" with 9 gives "f09", and with 100 gives "100". A number longer than the name
    // leaves it unchanged: "7" with 12 stays "7". Single and net layers ignore the frame. An empty
    // name and a missing layer both give "".
    const Case cases[] = {
        {0, 0, "f00"},
        {0, 9, "f09"},
        {0, 10, "f10"},
        {0, 100, "100"},
        {0, 4294967295u, "f00"}, // more digits than the name: unchanged
        {1, 7, "fire_007"},
        {1, 12, "fire_012"},
        {2, 7, "plain0"},
        {3, 3, "net0"},
        {4, 5, "5"},
        {4, 12, "7"},
        {5, 19, std::string(300, 'n') + "_19"},
        {6, 3, ""},
        {7, 0, ""}, // no such layer
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.layer) + " " + std::to_string(test.frame));
        EXPECT_EQ(test.expected, description.GetTextureName(test.layer, test.frame));
    }
}

TEST(ShaderDescriptor, KeyJoinsFrameCountsAndNamesOnly)
{
    ShaderDescriptor description;
    EXPECT_EQ("", description.GetKey());
    description.AddTexture("a", false, false);
    description.AddFrameTextures("b", 8, 2.0f, true, true);
    // Only frame counts and names enter the key, so the blending and filter settings leave it as
    // it was.
    EXPECT_EQ("1%a8%b", description.GetKey());
    description.SetBlending(true, 4, 5);
    description.SetFiltered(false);
    EXPECT_EQ("1%a8%b", description.GetKey());

    DescriptionFiles files;
    ZesrfDescription written;
    written.filtered = false;
    written.alphaBlend = true;
    written.sourceBlend = 4;
    written.destinationBlend = 5;
    // Other fields differ from the built layers, yet the key read from the file is the same.
    written.layers = {{true, 0, 1, 1, 1, 0.0f, 0, "a"}, {false, 1, 2, 4, 8, 9.0f, 0, "b"}};
    files.Write("k.srf", MakeZesrf(written));
    EXPECT_EQ("1%a8%b", ShaderDescriptor("k.srf").GetKey());
}

TEST(ShaderDescriptor, BuildersStoreTheirLayers)
{
    ShaderDescriptor description;
    EXPECT_TRUE(description.IsFiltered());
    EXPECT_FALSE(description.IsAlphaBlended());
    EXPECT_EQ(0u, description.GetSourceBlend());
    EXPECT_EQ(0u, description.GetDestinationBlend());

    // Each builder returns the new layer's index, counting from 0 in the order the layers were
    // added.
    EXPECT_EQ(0u, description.AddTexture("wrap", true, false));
    EXPECT_EQ(1u, description.AddTexture("clamp", false, true));
    EXPECT_EQ(2u, description.AddNetTexture(4, 2, "net", 8, 12.0f, true, false));
    EXPECT_EQ(3u, description.AddFrameTextures("f00", 11, 5.0f, false, true));
    struct Expected
    {
        bool mipMaps;
        std::uint32_t kind;
        std::uint32_t across;
        std::uint32_t down;
        std::uint16_t frames;
        float speed;
        std::uint32_t addressMode;
        const char* name;
    };
    // In every builder the first flag becomes mipMaps. A false second flag gives addressMode 1 and
    // a true one gives 0. Single textures get a one-cell grid, one frame and speed 0.
    const Expected expected[] = {
        {true, TEXTURE_LAYER_SINGLE, 1, 1, 1, 0.0f, 1, "wrap"},
        {false, TEXTURE_LAYER_SINGLE, 1, 1, 1, 0.0f, 0, "clamp"},
        {true, TEXTURE_LAYER_NET, 4, 2, 8, 12.0f, 1, "net"},
        {false, TEXTURE_LAYER_FRAMES, 1, 1, 11, 5.0f, 0, "f00"},
    };
    // Adding "later" after the copy is taken checks that the copy does not share the original's
    // layers.
    const ShaderDescriptor copy(description);
    description.AddTexture("later", false, false);
    ASSERT_EQ(4u, copy.GetLayers().size()) << "the copy keeps its own layers";
    for (std::size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const TextureLayer& layer = copy.GetLayers()[i];
        EXPECT_EQ(expected[i].mipMaps, layer.mipMaps);
        EXPECT_EQ(expected[i].kind, layer.kind);
        EXPECT_EQ(expected[i].across, layer.cellsAcross);
        EXPECT_EQ(expected[i].down, layer.cellsDown);
        EXPECT_EQ(expected[i].frames, layer.frameCount);
        EXPECT_EQ(expected[i].speed, layer.speed);
        EXPECT_EQ(expected[i].addressMode, layer.addressMode);
        EXPECT_EQ(expected[i].name, layer.name);
    }
}
