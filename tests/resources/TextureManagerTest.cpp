/*
 * Tests how TextureManager shares textures, counts video memory and releases deferred textures
 * that sit idle, using a factory whose CountingTexture objects need no device. The manager keeps
 * one texture per name and counts its references. Update advances one frame, and deferred textures
 * left unused are released while the others are kept.
 */
#include "engine/resources/TextureManager.h"

#include <gtest/gtest.h>

#include "engine/core/TextureFactory.h"
#include "engine/resources/Image.h"
#include "engine/resources/Texture2D.h"

using namespace ZephraEngine;

namespace
{

// A card side that only counts what is asked of it.
class CountingTexture : public Texture2D
{
public:
    using Texture2D::Texture2D;

    // Counts each call and reports no memory afterwards.
    void Release() override
    {
        ++releases;
        m_memorySize = 0;
    }
    // Charges four bytes per pixel, so a 4 x 4 texture reports 64 bytes.
    void Upload() override { m_memorySize = m_width * m_height * 4; }

    int releases = 0;
};

class CountingFactory : public TextureFactory
{
public:
    // This form does not upload, so such textures report no memory until something calls Upload.
    Texture2D* CreateTexture(const std::string& name, bool useMipLevels, bool skipSizeQuery,
                             bool deferred, bool showMipLevels) override
    {
        ++created;
        return new CountingTexture(name, useMipLevels, skipSizeQuery, deferred, showMipLevels);
    }
    Texture2D* CreateTexture(const std::string& name, std::unique_ptr<Image>&& image,
                             std::unique_ptr<Image>&& alpha, bool useMipLevels, bool deferred,
                             bool showMipLevels) override
    {
        // Uploads at once, so the image's size counts toward video memory straight after creation.
        ++created;
        auto* texture = new CountingTexture(name, std::move(image), std::move(alpha), useMipLevels,
                                            deferred, showMipLevels);
        texture->Upload();
        return texture;
    }

    int created = 0;
};

std::unique_ptr<Image> SmallImage(std::uint32_t size)
{
    auto image = std::make_unique<Image>();
    image->Create(size, size, 24, true);
    return image;
}

} // namespace

// A second request for the same name returns the same object with two references and no new
// factory call. Each release removes one reference, and the texture leaves the list when none
// remain. Releasing null is tolerated.
TEST(TextureManager, SharesTexturesByNameWithReferences)
{
    CountingFactory factory;
    TextureManager manager(factory);
    Texture2D* first = manager.GetTexture("stone", true, true, false);
    Texture2D* second = manager.GetTexture("stone", true, true, false);
    EXPECT_EQ(first, second);
    EXPECT_EQ(2, first->GetReferences());
    EXPECT_EQ(1, factory.created);
    manager.ReleaseTexture(first);
    EXPECT_EQ(1u, manager.GetTextures().size());
    manager.ReleaseTexture(second);
    EXPECT_TRUE(manager.GetTextures().empty());
    manager.ReleaseTexture(nullptr);
}

// A name already in use returns the existing texture with one more reference and discards the new
// 8 x 8 image, so the width stays 4. The memory total adds up both names: 4 * 4 * 4 + 2 * 2 * 4 =
// 80 bytes.
TEST(TextureManager, CreateTextureWithAnExistingNameDropsTheImage)
{
    CountingFactory factory;
    TextureManager manager(factory);
    Texture2D* texture = manager.CreateTexture(SmallImage(4), "frame", false, false);
    EXPECT_EQ(4u, texture->GetWidth());
    Texture2D* again = manager.CreateTexture(SmallImage(8), "frame", false, false);
    EXPECT_EQ(texture, again);
    EXPECT_EQ(2, texture->GetReferences());
    EXPECT_EQ(4u, texture->GetWidth());
    EXPECT_EQ(1, factory.created);

    manager.CreateTexture(SmallImage(2), "other", false, false);
    EXPECT_EQ(4u * 4 * 4 + 2 * 2 * 4, manager.GetUsedVideoMemory());
}

// SetIdleFrames(0) marks the deferred texture as bound. After that, one idle Update releases
// nothing, the next one releases it, and each later Update calls Release again. The texture that
// is not deferred is never released, and its idle count stays 0.
TEST(TextureManager, DeferredTexturesLeaveTheCardAfterAFrameUnused)
{
    CountingFactory factory;
    TextureManager manager(factory);
    auto* deferred = static_cast<CountingTexture*>(manager.GetTexture("far", false, true, true));
    auto* kept = static_cast<CountingTexture*>(manager.GetTexture("near", false, true, false));

    manager.Update(); // frame 1 starts; "far" is bound during it
    deferred->SetIdleFrames(0);
    manager.Update(); // frame 2: not bound
    EXPECT_EQ(0, deferred->releases);
    manager.Update(); // frame 3
    EXPECT_EQ(1, deferred->releases);
    manager.Update();
    EXPECT_EQ(2, deferred->releases);
    EXPECT_EQ(0, kept->releases);
    EXPECT_EQ(0, kept->GetIdleFrames());
}
