/*
 * Checks how ShaderManager creates, shares, copies, animates and releases shaders over a
 * ResourceTestSystem. Each test builds descriptors, creates shaders in one of the sharing modes,
 * and then reads three things: the manager's pool, its key lookup and the TextureManager's list of
 * loaded textures. The keys take forms such as "1%stone" or "8%smoke", which the tests pair with a
 * layer of one or eight frames. From these the tests see which ShaderTextures sets are shared and
 * when their textures are unloaded. The fixture makes a new manager per test and destroys it in
 * TearDown, before the test system goes.
 */
#include "engine/resources/ShaderManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MessageManager.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/resources/AnimationControl.h"
#include "engine/resources/Shader.h"
#include "engine/resources/ShaderTextures.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureManager.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ShaderDescriptionFiles.h"
#include "tests/support/resources/ResourceTestSystem.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

class ShaderManagerTest : public testing::Test
{
protected:
    // The manager is built only after the test system reports it started, since it takes the
    // system's render system.
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        m_shaders = std::make_unique<ShaderManager>(m_system.Render());
    }

    // Destroys the manager first, so any shaders and textures a test left behind are freed while
    // the render system still exists.
    void TearDown() override { m_shaders.reset(); }

    void Write(const std::string& path, const Bytes& bytes)
    {
        m_system.Folder().WriteFile(path, std::string(bytes.begin(), bytes.end()));
    }

    // Scans the manager's texture list by name; the tests use it to see whether the last reference
    // to a texture has been dropped.
    bool Loaded(const std::string& name) const
    {
        for (Texture2D* texture : m_shaders->GetTextureManager().GetTextures())
            if (texture->GetName() == name)
                return true;
        return false;
    }

    // Counts the messages logged this frame, so a test can check that one call added exactly one
    // line.
    std::size_t LogLines() { return m_system.Log().Log().GetFrameMessages().size(); }

    ResourceTestSystem m_system;
    std::unique_ptr<ShaderManager> m_shaders;
};

// A single-layer descriptor with both flags off; its key is "1%" plus the name.
ShaderDescriptor OneTexture(const std::string& name)
{
    ShaderDescriptor description;
    description.AddTexture(name, false, false);
    return description;
}

bool Contains(const std::vector<Shader*>& shaders, const Shader* shader)
{
    return std::find(shaders.begin(), shaders.end(), shader) != shaders.end();
}

} // namespace

// Two shaders of one key share a single ShaderTextures set whose user count tracks the shaders;
// the texture is unloaded only when the count reaches zero.
TEST_F(ShaderManagerTest, SharedShadersKeepTheirTexturesUntilTheLastIsReleased)
{
    ShaderDescriptor filtered = OneTexture("stone");
    ShaderDescriptor unfiltered;
    unfiltered.AddTexture("stone", true, true);
    // The two flags of AddTexture do not enter the key, so these descriptors land under the same
    // key.
    ASSERT_EQ(filtered.GetKey(), unfiltered.GetKey());

    Shader* first = m_shaders->CreateShader(filtered, ShaderManager::kSharedPooled, true, false);
    Shader* second = m_shaders->CreateShader(unfiltered, ShaderManager::kSharedPooled, true, false);
    ShaderTextures* set = first->GetShaderLayers()[0].textures;
    EXPECT_EQ(set, second->GetShaderLayers()[0].textures);
    // One user per shader that holds the set; creation order is kept in both the pool and the key
    // list.
    EXPECT_EQ(2, set->GetUsers());
    EXPECT_EQ((std::vector<Shader*>{first, second}), m_shaders->GetPool());
    EXPECT_EQ((std::vector<Shader*>{first, second}), m_shaders->GetShaders("1%stone"));
    EXPECT_TRUE(Loaded("stone"));

    // Releasing one shader removes it from the pool and the key list but leaves the texture loaded
    // for the other.
    m_shaders->ReleaseShader(first);
    EXPECT_EQ(1, set->GetUsers());
    EXPECT_TRUE(Loaded("stone"));
    EXPECT_EQ(std::vector<Shader*>{second}, m_shaders->GetPool());
    EXPECT_EQ(std::vector<Shader*>{second}, m_shaders->GetShaders("1%stone"));

    // The last release drops the set's final user, which unloads the texture and empties both
    // lists.
    m_shaders->ReleaseShader(second);
    EXPECT_FALSE(Loaded("stone"));
    EXPECT_TRUE(m_shaders->GetPool().empty());
    EXPECT_TRUE(m_shaders->GetShaders("1%stone").empty());
}

// Shared modes enter the key list; only kSharedPooled also enters the pool; kPrivate does neither
// and gets a set of its own.
TEST_F(ShaderManagerTest, SharingModesDecideKeyPoolAndSets)
{
    struct Case
    {
        int mode;
        bool keyed;
        bool pooled;
        bool sharesSets;
    };
    // Each row gives the mode and whether the new shader should be keyed, pooled and share the set
    // of an earlier kShared shader.
    const std::vector<Case> cases = {
        {ShaderManager::kSharedPooled, true, true, true},
        {ShaderManager::kShared, true, false, true},
        {ShaderManager::kPrivate, false, false, false},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.mode);
        // A keyed shader made first in every round, so the shader under test has something to
        // share with.
        Shader* existing =
            m_shaders->CreateShader(OneTexture("stone"), ShaderManager::kShared, true, false);
        // For kPrivate the set has one user, yet GetTexture below still finds a loaded texture
        // because the third argument asks for it now.
        Shader* shader = m_shaders->CreateShader(OneTexture("stone"), testCase.mode, true, false);
        EXPECT_EQ(testCase.keyed, Contains(m_shaders->GetShaders("1%stone"), shader));
        EXPECT_EQ(testCase.pooled, Contains(m_shaders->GetPool(), shader));
        EXPECT_EQ(!testCase.pooled, shader->IsUnpooled());
        EXPECT_EQ(testCase.sharesSets,
                  existing->GetShaderLayers()[0].textures == shader->GetShaderLayers()[0].textures);
        // A private shader has its own set, whose texture is loaded all the
        // same.
        EXPECT_EQ(testCase.sharesSets ? 2 : 1, shader->GetShaderLayers()[0].textures->GetUsers());
        EXPECT_NE(nullptr, shader->GetTexture(0));

        // A later shader of the key shares with the first keyed one only.
        Shader* later =
            m_shaders->CreateShader(OneTexture("stone"), ShaderManager::kShared, true, false);
        EXPECT_EQ(existing->GetShaderLayers()[0].textures, later->GetShaderLayers()[0].textures);
        // All three are released each round, and the checks below show nothing leaks into the next
        // round.
        m_shaders->ReleaseShader(later);
        m_shaders->ReleaseShader(shader);
        m_shaders->ReleaseShader(existing);
        EXPECT_FALSE(Loaded("stone"));
        EXPECT_TRUE(m_shaders->GetPool().empty());
        EXPECT_TRUE(m_shaders->GetShaders("1%stone").empty());
    }
}

// An empty descriptor yields a shader with no layers that is neither pooled nor keyed, in every
// mode.
TEST_F(ShaderManagerTest, ShadersWithoutLayersAreNeitherKeyedNorPooled)
{
    for (int mode : {ShaderManager::kSharedPooled, ShaderManager::kShared, ShaderManager::kPrivate})
    {
        SCOPED_TRACE(mode);
        Shader* shader = m_shaders->CreateShader(ShaderDescriptor(), mode, true, false);
        EXPECT_TRUE(shader->GetShaderLayers().empty());
        // Even though it is not in the pool, IsUnpooled reports false for a layerless shader.
        EXPECT_FALSE(shader->IsUnpooled());
        EXPECT_TRUE(m_shaders->GetPool().empty());
        EXPECT_TRUE(m_shaders->GetShaders("").empty());
        m_shaders->ReleaseShader(shader);
    }
    // A null shader is accepted and ignored.
    m_shaders->ReleaseShader(nullptr);
}

// CopyShader gives the copy its own clock, with the source's time, pause state and frame, and
// shares the source's texture set.
TEST_F(ShaderManagerTest, CopiesKeepTheClockFrameTransformAndSet)
{
    ShaderDescriptor description;
    description.AddNetTexture(4, 2, "smoke", 8, 0.0f, false, false);
    Shader* source = m_shaders->CreateShader(description, ShaderManager::kPrivate, true, false);
    ShaderLayer& layer = source->GetShaderLayers()[0];
    layer.animation->time = 5.0f;
    layer.animation->paused = true;
    source->Update();
    // Set after Update so the layer's frame (3) differs from the clock's (5); the copy must carry
    // the layer field itself.
    layer.currentFrame = 3;

    Shader* copy = m_shaders->CopyShader(*source);
    const ShaderLayer& copied = copy->GetShaderLayers()[0];
    // Distinct clock objects, so pausing or advancing one does not move the other.
    EXPECT_NE(layer.animation.get(), copied.animation.get());
    EXPECT_EQ(5.0f, copied.animation->time);
    EXPECT_TRUE(copied.animation->paused);
    EXPECT_EQ(5u, copied.animation->currentFrame);
    EXPECT_EQ(3u, copied.currentFrame);
    // The set is shared, and its user count is 2: the source and the copy.
    EXPECT_EQ(layer.textures, copied.textures);
    EXPECT_EQ(2, layer.textures->GetUsers());
    EXPECT_EQ(layer.scaleU, copied.scaleU);
    EXPECT_EQ(layer.scaleV, copied.scaleV);
    EXPECT_EQ(layer.offsetU, copied.offsetU);
    EXPECT_EQ(layer.offsetV, copied.offsetV);
    // Copies are pooled and keyed whatever the source was.
    EXPECT_FALSE(copy->IsUnpooled());
    // The source was private, yet the copy sits in the pool and under the key "8%smoke".
    EXPECT_EQ(std::vector<Shader*>{copy}, m_shaders->GetPool());
    EXPECT_EQ(std::vector<Shader*>{copy}, m_shaders->GetShaders("8%smoke"));

    // The copy still holds the set, so the texture stays loaded until the copy goes too.
    m_shaders->ReleaseShader(source);
    EXPECT_EQ(1, copied.textures->GetUsers());
    EXPECT_TRUE(Loaded("smoke"));
    m_shaders->ReleaseShader(copy);
    EXPECT_FALSE(Loaded("smoke"));
}

// A copy of an unpooled layerless shader is pooled, and releasing it must take it out of the pool.
TEST_F(ShaderManagerTest, AReleasedCopyOfALayerlessShaderLeavesThePool)
{
    Shader* plain =
        m_shaders->CreateShader(ShaderDescriptor(), ShaderManager::kPrivate, true, false);
    // The pool now holds the copy and only the copy.
    Shader* copy = m_shaders->CopyShader(*plain);
    EXPECT_EQ(std::vector<Shader*>{copy}, m_shaders->GetPool());
    m_shaders->ReleaseShader(copy);
    EXPECT_TRUE(m_shaders->GetPool().empty());
    m_shaders->ReleaseShader(plain);
    // The pool must not hold the deleted copy when it animates.
    m_shaders->Update();
}

// Removal does not keep order: the shader at the end of the pool fills the removed slot.
TEST_F(ShaderManagerTest, PoolRemovalMovesTheLastShaderIntoTheGap)
{
    std::vector<Shader*> shaders;
    for (const char* name : {"a", "b", "c", "d"})
        shaders.push_back(
            m_shaders->CreateShader(OneTexture(name), ShaderManager::kSharedPooled, false, false));
    m_shaders->ReleaseShader(shaders[1]);
    // Releasing index 1 of [a, b, c, d] moves d into that slot, giving [a, d, c].
    EXPECT_EQ((std::vector<Shader*>{shaders[0], shaders[3], shaders[2]}), m_shaders->GetPool());
}

// Manager Update advances only pooled shaders; a kShared shader keeps its transform and frame
// until it is updated itself.
TEST_F(ShaderManagerTest, UpdateAnimatesOnlyPooledShaders)
{
    ShaderDescriptor description;
    description.AddNetTexture(2, 2, "net", 4, 0.0f, false, false);
    Shader* pooled = m_shaders->CreateShader(description, ShaderManager::kSharedPooled, true, true);
    Shader* owned = m_shaders->CreateShader(description, ShaderManager::kShared, true, true);
    for (Shader* shader : {pooled, owned})
        shader->GetShaderLayers()[0].animation->time = 3.0f;
    m_shaders->Update();
    // In the 2 x 2 net, time 3 is frame 3, the cell in column 1, so offsetU = (1 + 0.0005) / 2 =
    // 0.50025.
    EXPECT_NEAR(0.50025f, pooled->GetShaderLayers()[0].offsetU, 1e-6f);
    EXPECT_EQ(3u, pooled->GetShaderLayers()[0].animation->currentFrame);
    // Not in the pool, so the manager's Update left this shader untouched.
    EXPECT_EQ(0.0f, owned->GetShaderLayers()[0].offsetU);
    EXPECT_EQ(0u, owned->GetShaderLayers()[0].animation->currentFrame);
}

// Destroying the manager must delete each shader it still holds exactly once, whether pooled,
// keyed or a copy.
TEST_F(ShaderManagerTest, ShadersStillHeldAreDeletedOnceWithTheManager)
{
    // Pooled and keyed, keyed only, copies; the sanitizer reports a second
    // delete or a leak.
    Shader* pooled =
        m_shaders->CreateShader(OneTexture("a"), ShaderManager::kSharedPooled, true, false);
    m_shaders->CreateShader(OneTexture("a"), ShaderManager::kShared, true, false);
    m_shaders->CopyShader(*pooled);
    // A layerless shader is not held by the manager; its pooled copy is.
    Shader* plain = m_shaders->CreateShader(ShaderDescriptor(), 0, true, false);
    // The copy of a layerless shader is pooled, so the manager must delete it even after the
    // source is released.
    m_shaders->CopyShader(*plain);
    m_shaders->ReleaseShader(plain);
    // Destroying the manager here makes it free what it still holds.
    m_shaders.reset();
}

// GetDefaultShader gives one unpooled, unkeyed layer showing the 64 x 64 "bad_texture"
// placeholder, loaded up front.
TEST_F(ShaderManagerTest, TheDefaultShaderShowsThePlaceholderAsBadTexture)
{
    Shader& shader = m_shaders->GetDefaultShader();
    ASSERT_EQ(1u, shader.GetShaderLayers().size());
    EXPECT_TRUE(shader.IsFiltered());
    EXPECT_EQ(0u, shader.GetLayers()[0].addressMode);
    EXPECT_TRUE(shader.GetLayers()[0].mipMaps);
    EXPECT_TRUE(shader.IsUnpooled());
    // The default shader is not reachable through the key lookup, so other shaders cannot share
    // it.
    EXPECT_TRUE(m_shaders->GetShaders("1%bad_texture").empty());
    Texture2D* texture = shader.GetTexture(0);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ("bad_texture", texture->GetName());
    EXPECT_EQ(64u, texture->GetWidth());
    EXPECT_EQ(64u, texture->GetHeight());
    EXPECT_TRUE(Loaded("bad_texture"));
}

// Each damaged description and a file that does not exist give a non-null shader with no layers,
// nothing pooled, and one error line.
TEST_F(ShaderManagerTest, ADamagedDescriptionGivesALayerlessShaderAndOneLogLine)
{
    std::vector<DamagedFile> damaged = DamagedZesrfFiles();
    // "missing" is never written, so its load fails on reading.
    damaged.push_back({"missing", {}, Refusal::ShortRead});
    for (const DamagedFile& file : damaged)
    {
        SCOPED_TRACE(file.name);
        // The manager is asked for a backslash path while the file is written with forward
        // slashes; the test system resolves one to the other.
        const std::string path = "broken\\" + file.name + ".srf";
        if (file.name != "missing")
            Write("broken/" + file.name + ".srf", file.bytes);
        const std::size_t before = LogLines();
        Shader* shader = m_shaders->LoadShader(true, path, ShaderManager::kSharedPooled);
        ASSERT_NE(nullptr, shader);
        EXPECT_TRUE(shader->GetShaderLayers().empty());
        EXPECT_TRUE(m_shaders->GetPool().empty());
        // Exactly one line per failed load, and it is logged at error level.
        ASSERT_EQ(before + 1, LogLines());
        EXPECT_EQ(MESSAGE_ERROR, m_system.Log().Log().GetFrameMessages().back().level);
        m_shaders->ReleaseShader(shader);
    }
}

// A description's layer names are taken relative to the folder of the .srf file, and false for the
// first argument defers texture loading.
TEST_F(ShaderManagerTest, LoadShaderReadsTheDescriptionBesideTheModel)
{
    ZesrfDescription written;
    written.layers.push_back({});
    written.layers[0].name = "skin";
    written.layers[0].frameCount = 1;
    Write("models/hero.srf", MakeZesrf(written));
    // Loaded from "models\hero.srf", the layer "skin" becomes "models\skin", and the key becomes
    // "1%models\skin".
    Shader* shader = m_shaders->LoadShader(false, "models\\hero.srf", ShaderManager::kSharedPooled);
    ASSERT_EQ(1u, shader->GetShaderLayers().size());
    EXPECT_EQ("models\\skin", shader->GetLayers()[0].name);
    EXPECT_EQ(std::vector<Shader*>{shader}, m_shaders->GetShaders("1%models\\skin"));
    // Not preloaded: the texture comes on first use.
    EXPECT_FALSE(Loaded("models\\skin"));
    EXPECT_NE(nullptr, shader->GetTexture(0));
    EXPECT_TRUE(Loaded("models\\skin"));
}
