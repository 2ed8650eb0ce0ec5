/*
 * Exercises TexturePack end to end against a temporary engine folder. Each test writes a pack file
 * next to a one-layer shader description and a small TGA atlas. It then builds a TexturePack and
 * checks the parsed layers and frames, the shader and texture it loads, the fallback for unknown
 * layer names, and the errors from damaged input. The fixture installs its ShaderManager as the
 * static instance before any pack is built and clears it on teardown. Tests then check that
 * destroying a pack leaves the pool empty and the atlas unloaded.
 */
#include "tools/TexturePack.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/resources/Shader.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureManager.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ShaderDescriptionFiles.h"
#include "tests/support/TexturePackWriter.h"
#include "tests/support/resources/ResourceTestSystem.h"

using namespace GameTools;
using namespace TestSupport;
using namespace ZephraEngine;

namespace
{

// Engine-side name with backslashes. The fixture writes the same file on disk as "packs/hud.gtp",
// and log and error texts quote this backslash form.
const std::string kPack = "packs\\hud.gtp";

class TexturePackTest : public testing::Test
{
protected:
    // The description's one layer is named just "atlas". The shader built for the pack resolves it
    // against the pack's folder, which is why later checks expect "packs\\atlas".
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        m_shaders = std::make_unique<ShaderManager>(m_system.Render());
        // Packs are built without a manager argument, so this static pointer must be set before
        // the first one is constructed.
        ShaderManager::instance = m_shaders.get();
        ZesrfDescription description;
        description.layers.push_back({});
        description.layers[0].name = "atlas";
        const Bytes srf = MakeZesrf(description);
        m_system.Folder().WriteFile("packs/hud.srf", std::string(srf.begin(), srf.end()));
        const Bytes atlas = MakeTga(PatternPicture(4, 4));
        m_system.Folder().WriteFile("packs/atlas.tga", std::string(atlas.begin(), atlas.end()));
    }

    void TearDown() override
    {
        // Cleared before the manager is destroyed, so the static pointer never refers to a freed
        // object.
        ShaderManager::instance = nullptr;
        m_shaders.reset();
    }

    void WritePack(const std::string& bytes)
    {
        m_system.Folder().WriteFile("packs/hud.gtp", bytes);
    }

    // Scans the manager's loaded textures by engine name. True means the pack's shader has loaded
    // its atlas image.
    bool AtlasLoaded() const
    {
        for (Texture2D* texture : m_shaders->GetTextureManager().GetTextures())
            if (texture->GetName() == "packs\\atlas")
                return true;
        return false;
    }

    ResourceTestSystem m_system;
    std::unique_ptr<ShaderManager> m_shaders;
};

// Every field differs from its default, so each field the reader takes or skips shows up. Width 20
// and height 40 differ, so a swap on rotated frames is visible.
PackFrameSpec RotatedFrame()
{
    PackFrameSpec frame;
    frame.textureIndex = 2;
    frame.minU = 0.125f;
    frame.minV = 0.25f;
    frame.maxU = 0.5f;
    frame.maxV = 0.75f;
    frame.rotated = true;
    frame.offsetX = 5.0f;
    frame.offsetY = -6.0f;
    frame.width = 20;
    frame.height = 40;
    frame.mask = std::string("\x01\x80", 2);
    return frame;
}

} // namespace

TEST_F(TexturePackTest, EachVersionReadsItsFields)
{
    struct Case
    {
        std::int32_t version;
        float speed;
        bool rotated;
        std::uint32_t width;
        std::uint32_t height;
        bool masked;
    };
    // Versions 101 and the signed -1 keep only the texture index, UV box and offsets. Version 102
    // adds speed, size and mask. Version 103 and above also read the rotated flag and then report
    // the size swapped, 40 by 20.
    const std::vector<Case> cases = {
        {101, 0.0f, false, 0, 0, false},
        // 0xFFFFFFFF is a signed version: the oldest layout.
        {-1, 0.0f, false, 0, 0, false},
        {102, 10.0f, false, 20, 40, true},
        {103, 10.0f, true, 40, 20, true},
        {250, 10.0f, true, 40, 20, true},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.version);
        // One layer holding the rotated frame followed by a default frame, written in the layout
        // of the case's version.
        WritePack(MakeTexturePack({{"idle", 10.0f, {RotatedFrame(), {}}}}, testCase.version));
        TexturePack pack(kPack, false);
        EXPECT_EQ(kPack, pack.GetFileName());
        ASSERT_EQ(1u, pack.GetLayers().size());
        const TexturePack::Layer& layer = pack.GetLayer("idle");
        EXPECT_EQ(testCase.speed, layer.speed);
        ASSERT_EQ(2u, layer.frames.size());
        const TexturePack::Frame& frame = *layer.frames[0];
        EXPECT_EQ(2u, frame.textureIndex);
        EXPECT_EQ(0.125f, frame.minU);
        EXPECT_EQ(0.25f, frame.minV);
        EXPECT_EQ(0.5f, frame.maxU);
        EXPECT_EQ(0.75f, frame.maxV);
        EXPECT_EQ(testCase.rotated, frame.rotated);
        EXPECT_EQ(5.0f, frame.offsetX);
        EXPECT_EQ(-6.0f, frame.offsetY);
        EXPECT_EQ(testCase.width, frame.width);
        EXPECT_EQ(testCase.height, frame.height);
        EXPECT_EQ(testCase.masked ? std::vector<std::uint8_t>({0x01, 0x80})
                                  : std::vector<std::uint8_t>(),
                  frame.mask);
        // The default second frame shows that the first frame's mask and UVs do not spill over
        // into the next record.
        EXPECT_TRUE(layer.frames[1]->mask.empty());
        EXPECT_EQ(1.0f, layer.frames[1]->maxV);
    }
}

TEST_F(TexturePackTest, TheShaderBesideThePackIsLoadedAndReleased)
{
    WritePack(MakeTexturePack({{"idle", 0.0f, {{}}}}));
    // Both constructions load the shader, but only the eager one (lazy false) loads the atlas
    // texture straight away.
    for (bool lazy : {false, true})
    {
        SCOPED_TRACE(lazy);
        {
            TexturePack pack(kPack, lazy);
            ASSERT_NE(nullptr, pack.GetShader());
            ASSERT_EQ(1u, pack.GetShader()->GetLayers().size());
            EXPECT_EQ("packs\\atlas", pack.GetShader()->GetLayers()[0].name);
            EXPECT_EQ(std::vector<Shader*>{pack.GetShader()}, m_shaders->GetPool());
            EXPECT_EQ(!lazy, AtlasLoaded());
        }
        EXPECT_TRUE(m_shaders->GetPool().empty());
        EXPECT_FALSE(AtlasLoaded());
    }
}

TEST_F(TexturePackTest, MissingLayersFallBackToTheFirstByName)
{
    // "b" is written first but "a" sorts first by name. So the fallback is "a", with speed 2 and
    // one frame.
    WritePack(MakeTexturePack({{"b", 1.0f, {{}, {}, {}}}, {"a", 2.0f, {{}}}}));
    TexturePack pack(kPack, true);
    EXPECT_EQ(3u, pack.GetFrameCount("b"));
    EXPECT_FALSE(m_system.Log().Contains(L"is not contain"));

    // An unknown name logs a line and returns the fallback instead of throwing. The "d" lookup
    // shows that GetFrameCount takes the same path.
    EXPECT_EQ(2.0f, pack.GetLayer("c").speed);
    EXPECT_TRUE(m_system.Log().Contains(L"Texture pack 'packs\\hud.gtp' is not contain 'c' layer"));
    EXPECT_EQ(1u, pack.GetFrameCount("d"));
    EXPECT_TRUE(m_system.Log().Contains(L"Texture pack 'packs\\hud.gtp' is not contain 'd' layer"));
}

TEST_F(TexturePackTest, TheDefaultPackShowsACopyOfTheShader)
{
    Shader* shader = m_shaders->LoadShader(true, "packs\\hud.srf", ShaderManager::kShared);
    {
        // Built from an existing shader instead of a file. The pack holds its own copy with the
        // same key, and one full-texture frame in a layer named "default".
        TexturePack pack(*shader);
        EXPECT_EQ("default", pack.GetFileName());
        ASSERT_NE(nullptr, pack.GetShader());
        EXPECT_NE(shader, pack.GetShader());
        EXPECT_EQ(shader->GetKey(), pack.GetShader()->GetKey());
        ASSERT_EQ(1u, pack.GetLayers().size());
        EXPECT_EQ(1u, pack.GetFrameCount("default"));
        const TexturePack::Layer& layer = pack.GetLayer("default");
        EXPECT_EQ(0.0f, layer.speed);
        const TexturePack::Frame& frame = *layer.frames[0];
        EXPECT_EQ(0u, frame.textureIndex);
        EXPECT_EQ(0.0f, frame.minU);
        EXPECT_EQ(0.0f, frame.minV);
        EXPECT_EQ(1.0f, frame.maxU);
        EXPECT_EQ(1.0f, frame.maxV);
        EXPECT_FALSE(frame.rotated);
        EXPECT_EQ(0u, frame.width);
        EXPECT_TRUE(frame.mask.empty());
    }
    // The pack's copy leaves the pool with the pack. The shared shader is still held here and is
    // released only afterwards.
    EXPECT_TRUE(m_shaders->GetPool().empty());
    m_shaders->ReleaseShader(shader);
}

TEST_F(TexturePackTest, DamagedPacksGiveTheirErrorAndKeepNothing)
{
    std::vector<DamagedTexturePack> packs = DamagedTexturePacks();
    // The missing-file case removes the file instead of writing bytes, and its message names the
    // stream's full engine path.
    packs.push_back({"missing", "", L"Failed to open '{stream}' file"});
    for (const DamagedTexturePack& damaged : packs)
    {
        SCOPED_TRACE(damaged.name);
        const std::wstring stream = m_system.Folder().EnginePath() + L"/packs/hud.gtp";
        if (damaged.name == "missing")
            std::filesystem::remove(m_system.Folder().Path() / "packs" / "hud.gtp");
        else
            WritePack(damaged.bytes);
        std::wstring expected = damaged.message;
        // Each placeholder is replaced at its first occurrence only.
        for (const auto& [key, value] :
             {std::pair<std::wstring, std::wstring>{L"{pack}", L"packs\\hud.gtp"},
              {L"{stream}", stream}})
            if (const std::size_t at = expected.find(key); at != std::wstring::npos)
                expected.replace(at, key.size(), value);
        // FileError is caught before Error, so a file error that escapes unchanged fails the case
        // instead of reaching the message check.
        try
        {
            TexturePack pack(kPack, false);
            ADD_FAILURE() << "no error";
        }
        catch (const FileError&)
        {
            ADD_FAILURE() << "not passed on as Error";
        }
        catch (const Error& error)
        {
            EXPECT_EQ(expected, error.GetMessageText());
        }
        // Even a failed construction must leave no shader in the pool and no atlas loaded.
        EXPECT_TRUE(m_shaders->GetPool().empty());
        EXPECT_FALSE(AtlasLoaded());
    }
}
