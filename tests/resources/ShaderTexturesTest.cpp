/*
 * Checks ShaderTextures directly against a TextureManager and a stub render system that records
 * the texture creations and the texture and filter updates it is asked for. A set takes one
 * texture per frame name, or one per frame of a descriptor layer. The tests show when those
 * textures are created and how shared references are released on destruction. They also show that
 * ApplyLayer sends a stage's texture and filter only when the cached value changes.
 */
#include "engine/resources/ShaderTextures.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/RenderSystem.h"
#include "engine/resources/Image.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureManager.h"
#include "tests/support/StubRenderSystem.h"

using namespace ZephraEngine;

namespace
{

// Release and Upload do nothing, so textures can exist without any device.
class IdleTexture : public Texture2D
{
public:
    using Texture2D::Texture2D;
    void Release() override {}
    void Upload() override {}
};

// A render system that makes plain textures and records the texture and
// filter states it is asked to send.
class TextureRecordingRenderSystem : public TestSupport::StubRenderSystem
{
public:
    // Two units, enough to check binds on stages 0 and 1.
    TextureRecordingRenderSystem()
    {
        m_textureUnits = 2;
        // The record is cleared after the cache reset so each test starts from an empty list.
        ResetStateCache();
        calls.clear();
        // The stub replaces the global instance for its lifetime and puts the old one back, so
        // instances must be destroyed in reverse order of creation.
        m_previous = RenderSystem::instance;
        RenderSystem::instance = this;
    }
    ~TextureRecordingRenderSystem() override { RenderSystem::instance = m_previous; }

    std::vector<std::string> calls;

    // Textures built from images are not recorded; only creation by name is.
    Texture2D* CreateTexture(const std::string& name, std::unique_ptr<Image>&& image,
                             std::unique_ptr<Image>&& alpha, bool useMipLevels, bool deferred,
                             bool showMipLevels) override
    {
        return new IdleTexture(name, std::move(image), std::move(alpha), useMipLevels, deferred,
                               showMipLevels);
    }
    // Records the name, plus "deferred" or "unsized", so tests can tell when and how a texture was
    // made.
    Texture2D* CreateTexture(const std::string& name, bool useMipLevels, bool skipSizeQuery,
                             bool deferred, bool showMipLevels) override
    {
        calls.push_back("Create " + name + (deferred ? " deferred" : "") +
                        (skipSizeQuery ? " unsized" : ""));
        return new IdleTexture(name, useMipLevels, skipSizeQuery, deferred, showMipLevels);
    }
    // Records what the cache holds for the stage when the update is requested, or "none".
    void UpdateTexture(std::uint32_t unit) override
    {
        Texture2D* texture = m_cache.textures[unit];
        calls.push_back("Texture " + std::to_string(unit) + " " +
                        (texture != nullptr ? texture->GetName() : "none"));
    }
    void UpdateTextureFilter(std::uint32_t unit) override
    {
        calls.push_back("Filter " + std::to_string(unit) + " " +
                        std::to_string(m_cache.filters[unit]));
    }

private:
    RenderSystem* m_previous = nullptr;
};

using Calls = std::vector<std::string>;

} // namespace

// A set that is not deferred creates all its frames in its constructor; a deferred set creates a
// frame on first GetTexture; and with the second flag off, no frame is ever created.
TEST(ShaderTextures, TakesEveryFrameAtOnceUnlessDeferred)
{
    TextureRecordingRenderSystem render;
    TextureManager manager(render);
    {
        // Both frames are created at once, without a size query.
        ShaderTextures now(false, true, manager, {"leaf_0", "leaf_1"}, 1);
        EXPECT_EQ((Calls{"Create leaf_0 unsized", "Create leaf_1 unsized"}), render.calls);
        EXPECT_EQ(2u, manager.GetTextures().size());
        // A second set over "leaf_0" reuses the managed texture, raising its references to 2.
        ShaderTextures shared(false, true, manager, Calls{"leaf_0"}, 1);
        EXPECT_EQ(2, manager.GetTextures()[0]->GetReferences());
    }
    // Destroying the sets released every reference.
    EXPECT_TRUE(manager.GetTextures().empty());

    render.calls.clear();
    // Deferred: nothing is created until GetTexture.
    ShaderTextures later(true, true, manager, Calls{"far"}, 0);
    // The second flag is false, so this set never creates its texture.
    ShaderTextures unwanted(false, false, manager, Calls{"skip"}, 0);
    EXPECT_TRUE(render.calls.empty());
    Texture2D* texture = later.GetTexture(0);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ((Calls{"Create far deferred"}), render.calls); // sized on first use
    // The second GetTexture returns the same texture and creates nothing more.
    EXPECT_EQ(texture, later.GetTexture(0));
    EXPECT_EQ(nullptr, unwanted.GetTexture(0));
    // A frame index past the set's frames returns null.
    EXPECT_EQ(nullptr, later.GetTexture(5));
}

// Built from a descriptor layer, a set takes that layer's frames and its mip-level flag; an index
// past the layers gives an empty set.
TEST(ShaderTextures, TakesTheFramesOfADescriptionLayer)
{
    ShaderDescriptor description;
    description.AddTexture("plain", false, false);
    description.AddNetTexture(4, 2, "net", 8, 10.0f, true, false);
    description.AddFrameTextures("fire_00", 3, 5.0f, true, true);
    struct Case
    {
        std::uint32_t layer;
        Calls created;
        bool mipLevels;
    };
    // Each case pairs a layer index with the expected creations and mip flag; numbered frames are
    // named "fire_00" to "fire_02".
    const Case cases[] = {
        {0, {"Create plain unsized"}, false},
        {1, {"Create net unsized"}, true}, // a net has one texture whatever its frames
        {2, {"Create fire_00 unsized", "Create fire_01 unsized", "Create fire_02 unsized"}, true},
        {3, {}, false}, // no such layer: a set without frames
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.layer);
        TextureRecordingRenderSystem render;
        TextureManager manager(render);
        // A fresh render system and manager per case, so each case's record holds only its own
        // creations.
        ShaderTextures set(false, true, manager, description, test.layer);
        EXPECT_EQ(test.created, render.calls);
        // The frame count equals the number of textures created: 1 for a net, 3 for the numbered
        // layer, 0 for a missing layer.
        EXPECT_EQ(test.created.size(), set.GetFrameCount());
        for (Texture2D* texture : manager.GetTextures())
            EXPECT_EQ(test.mipLevels, texture->GetImage().UseMipLevels());
    }
}

// ApplyLayer(stage, frame, filtered) sends the texture and filter only when the cached values
// differ, and a missing frame unbinds the stage.
TEST(ShaderTextures, ApplyLayerBindsAndFiltersOnlyOnChange)
{
    TextureRecordingRenderSystem render;
    TextureManager manager(render);
    ShaderTextures mipmapped(false, true, manager, Calls{"a"}, 1);
    ShaderTextures plain(true, true, manager, Calls{"b"}, 0);
    render.calls.clear();

    // The second identical call sends nothing; the mipmapped set's filter is recorded as 2.
    EXPECT_TRUE(mipmapped.ApplyLayer(0, 0, true));
    EXPECT_TRUE(mipmapped.ApplyLayer(0, 0, true));
    EXPECT_EQ((Calls{"Texture 0 a", "Filter 0 2"}), render.calls);

    render.calls.clear();
    // The first GetTexture of the deferred set creates its texture and records that creation.
    plain.GetTexture(0)->SetIdleFrames(3);
    // Clears the creation call, so only the apply calls are compared.
    render.calls.clear();
    // Applying the texture resets its idle frame count from 3 to 0.
    EXPECT_TRUE(plain.ApplyLayer(0, 0, true));
    EXPECT_EQ(0, plain.GetTexture(0)->GetIdleFrames());
    // Unfiltered on stage 1, recorded as filter 0, against 1 on stage 0.
    EXPECT_TRUE(plain.ApplyLayer(1, 0, false));
    EXPECT_EQ((Calls{"Texture 0 b", "Filter 0 1", "Texture 1 b", "Filter 1 0"}), render.calls);

    // A frame the layer does not have unbinds the stage.
    render.calls.clear();
    // Frame 7 does not exist: the call returns false and unbinds the stage, sending no filter.
    EXPECT_FALSE(plain.ApplyLayer(0, 7, true));
    EXPECT_EQ((Calls{"Texture 0 none"}), render.calls);

    // Forced states are sent again.
    render.calls.clear();
    render.SetForce(true);
    // Under force, the texture and filter for stage 1 are sent again.
    EXPECT_TRUE(mipmapped.ApplyLayer(1, 0, true));
    EXPECT_EQ((Calls{"Texture 1 a", "Filter 1 2"}), render.calls);
}
