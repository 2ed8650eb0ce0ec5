/*
 * Tests cover a sprite group that keeps a fixed number of slots, writes one camera-facing quad per
 * occupied slot into its model's vertex and index buffers, and orders the drawn slots by depth.
 * The fixture starts the particle services (default camera, model pool, group pool) before each
 * test and holds one default shader descriptor that every group is built with. The helpers read
 * raw vertex bytes through the buffer's data pointer and stride, so the checks see exactly what
 * Update wrote. The usual order is construct, AddSprite or edit through GetSprite, Update, then
 * inspect the draw list, buffers, centre or box.
 */
#include "engine/resources/SpriteGroup.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "engine/resources/IndexBuffer.h"
#include "engine/resources/Model.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/VertexBuffer.h"
#include "tests/resources/ParticleServices.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

class SpriteGroupTest : public testing::Test
{
protected:
    // A fatal failure here skips the test body, because every group needs the camera and pools
    // these services provide.
    void SetUp() override { ASSERT_TRUE(m_services.Ok()); }

    // Lives as long as the test; the group pool and model pool in the last test come from here.
    ParticleServices m_services;
    ShaderDescriptor m_plain;
};

// Reads the first three floats of a vertex, which the checks treat as its position at byte offset
// 0. The size_t cast keeps index * stride from wrapping in 32 bits, and memcpy avoids unaligned
// float reads.
Vector3 Corner(VertexBuffer& vertices, std::uint32_t index)
{
    float values[3] = {};
    std::memcpy(values, vertices.GetData() + std::size_t(index) * vertices.GetStride(),
                sizeof(values));
    return {values[0], values[1], values[2]};
}

// Reads the 32-bit packed colour at kColorOffset inside the given vertex so it can be compared
// with PackColor output.
std::uint32_t PackedColor(VertexBuffer& vertices, std::uint32_t index)
{
    std::uint32_t packed = 0;
    std::memcpy(&packed,
                vertices.GetData() + std::size_t(index) * vertices.GetStride() +
                    VertexBuffer::kColorOffset,
                sizeof(packed));
    return packed;
}

// The tolerance is tight because the expected corners are small whole numbers or exact halves.
void ExpectNear(const Vector3& expected, const Vector3& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-6f);
    EXPECT_NEAR(expected.y, actual.y, 1e-6f);
    EXPECT_NEAR(expected.z, actual.z, 1e-6f);
}

} // namespace

// Capacity 3 gives 4 vertices and 6 indices per slot, so 12 and 18. Quad k uses base b = 4k as (b,
// b+1, b+2) and (b+2, b+1, b+3), and its corners cycle through the UVs (0,0), (0,1), (1,0), (1,1).
TEST_F(SpriteGroupTest, ConstructionWritesQuadsOnceAndFreesEverySlot)
{
    SpriteGroup group(3, m_plain, false);
    Model& model = group.GetModel();
    EXPECT_EQ(SpriteGroup::kModelFlags, model.GetFlags());
    EXPECT_EQ(12u, model.GetVertexBuffer().GetCount());
    EXPECT_TRUE(model.GetVertexBuffer().IsColored());
    IndexBuffer& indices = model.GetIndexBuffer();
    ASSERT_EQ(18u, indices.GetCount());
    const std::uint32_t expected[] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7, 8, 9, 10, 10, 9, 11};
    for (std::uint32_t i = 0; i < 18; ++i)
        EXPECT_EQ(expected[i], indices.GetIndex(i)) << i;
    const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (std::uint32_t v = 0; v < 12; ++v)
    {
        float uv[2] = {};
        // The check reads UVs at a fixed 36-byte vertex stride, two floats at byte 28.
        std::memcpy(uv, model.GetVertexBuffer().GetData() + v * 36 + 28, sizeof(uv));
        EXPECT_EQ(uvs[v % 4][0], uv[0]) << v;
        EXPECT_EQ(uvs[v % 4][1], uv[1]) << v;
    }
    // A new group starts with every slot free, listed in ascending order.
    EXPECT_EQ((std::vector<std::uint32_t>{0, 1, 2}), group.GetFreeSlots());
    EXPECT_EQ(m_services.System().Cameras().GetDefaultCamera(), group.GetCamera());
    EXPECT_TRUE(group.sort);
    // The slot at the back of the free queue is taken first.
    EXPECT_EQ(2u, group.AddSprite({}, 1.0f, {1, 1, 1, 1}));
}

// Size acts as a half-width here: size 1 puts the corners at plus or minus 1 along the camera's
// right and up vectors.
TEST_F(SpriteGroupTest, CornersFaceTheCameraAndTurnAboutItsLook)
{
    SpriteGroup group(1, m_plain, false);
    // The default camera: right +x, up +y, look +z.
    const std::uint32_t slot = group.AddSprite({0, 0, 0}, 1.0f, {1, 1, 1, 1});
    VertexBuffer& vertices = group.GetModel().GetVertexBuffer();
    struct Case
    {
        float rotation;
        Vector3 corners[4];
    };
    // A rotation of +pi/2 maps each corner (x, y) to (-y, x). For example, corner 0 moves from
    // (-1, -1) to (1, -1).
    const float quarter = std::numbers::pi_v<float> / 2;
    const Case cases[] = {
        {0.0f, {{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}}},
        // Under the tolerance: no rotation at all.
        {0.00009f, {{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}}},
        {quarter, {{1, -1, 0}, {-1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rotation);
        // The same slot is reused for every case. The vertices change only when Update runs, so
        // the rotation is set first.
        group.GetSprite(slot).rotation = c.rotation;
        group.Update();
        for (std::uint32_t v = 0; v < 4; ++v)
            ExpectNear(c.corners[v], Corner(vertices, v));
    }

    // A sprite of size 2 away from the origin scales about its position.
    group.GetSprite(slot).rotation = 0.0f;
    group.GetSprite(slot).position = {5, 6, 7};
    group.GetSprite(slot).size = 2.0f;
    group.Update();
    // Size 2 at (5, 6, 7) gives corners 5 - 2, 6 - 2 and 5 + 2, 6 + 2, with z unchanged.
    ExpectNear({3, 4, 7}, Corner(vertices, 0));
    ExpectNear({7, 8, 7}, Corner(vertices, 3));
}

TEST_F(SpriteGroupTest, OccupiedSlotsAreDrawnFarthestFirst)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        std::vector<float> zs; // per slot; the camera at 0 looks along +z, depth = -z
        std::vector<std::uint32_t> occupied;
        bool sort;
        std::vector<std::uint32_t> order;
    };
    // With depth = -z, the NaN case has depths NaN, 2, 3, -4, so the order is 2, 1, 3, 0. The
    // infinities case has depths -inf, NaN, +inf, 0, so the order is 2, 3, 0, 1.
    const std::vector<Case> cases = {
        {"slot 2 farther", {-1, 0, -5}, {0, 2}, true, {2, 0}},
        {"slot 0 farther", {-5, 0, -1}, {0, 2}, true, {0, 2}},
        {"sort off keeps slot order", {-1, 0, -5}, {0, 2}, false, {0, 2}},
        {"NaN drawn last", {kNaN, -2, -3, 4}, {0, 1, 2, 3}, true, {2, 1, 3, 0}},
        {"infinities", {kInfinity, kNaN, -kInfinity, 0}, {0, 1, 2, 3}, true, {2, 3, 0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto capacity = static_cast<std::uint32_t>(c.zs.size());
        SpriteGroup group(capacity, m_plain, false);
        group.sort = c.sort;
        // Every slot is filled first so slot numbers are known, and then the slots not listed as
        // occupied are removed.
        for (std::uint32_t i = 0; i < capacity; ++i)
            group.AddSprite({0, 0, 0}, 0.5f, {1, 1, 1, 1});
        for (std::uint32_t slot = 0; slot < capacity; ++slot)
        {
            // x = slot * 10 tags each quad. With size 0.5, corner 0 of slot s has x = 10s - 0.5,
            // which identifies the slot behind each quad.
            group.GetSprite(slot).position = {float(slot) * 10, 0, c.zs[slot]};
            if (std::find(c.occupied.begin(), c.occupied.end(), slot) == c.occupied.end())
                group.RemoveSprite(slot);
        }
        group.Update();
        EXPECT_EQ(c.order, group.GetDrawList());
        // Only drawn slots get indices, 6 per quad.
        EXPECT_EQ(6 * c.order.size(), group.GetModel().GetIndexBuffer().GetCount());
        // Quad k holds the k-th listed slot's corners.
        VertexBuffer& vertices = group.GetModel().GetVertexBuffer();
        for (std::size_t k = 0; k < c.order.size(); ++k)
            EXPECT_EQ(float(c.order[k]) * 10 - 0.5f, Corner(vertices, std::uint32_t(4 * k)).x) << k;
    }
}

// The first AddSprite takes slot 2 and the second takes slot 1. Colours multiply component-wise
// with the group colour, so slot 1 gives (1, 0.5, 1, 0) and slot 2 gives (0.5, 0.5, 0.25, 0.5).
// The centre is the mean position ((0+4)/2, (0+2)/2, (-2-4)/2) = (2, 1, -3). The box joins
// (-1,-1,-2)..(1,1,-2) with (3.5,1.5,-4)..(4.5,2.5,-4).
TEST_F(SpriteGroupTest, ColoursCentreAndBox)
{
    SpriteGroup group(3, m_plain, false);
    group.color = {1.0f, 0.5f, 1.0f, 0.5f};
    group.AddSprite({0, 0, -2}, 1.0f, {0.5f, 1.0f, 0.25f, 1.0f});
    group.AddSprite({4, 2, -4}, 0.5f, {1.0f, 1.0f, 1.0f, 0.0f});
    group.Update();
    VertexBuffer& vertices = group.GetModel().GetVertexBuffer();
    // Slot 2 (z -2) is nearer, so slot 1 (z -4) comes first.
    ASSERT_EQ((std::vector<std::uint32_t>{1, 2}), group.GetDrawList());
    // The expected words come from the buffer's own PackColor, so the check does not depend on
    // channel byte order.
    const std::uint32_t far = vertices.PackColor({1.0f, 0.5f, 1.0f, 0.0f});
    const std::uint32_t near = vertices.PackColor({0.5f, 0.5f, 0.25f, 0.5f});
    for (std::uint32_t v = 0; v < 4; ++v)
    {
        EXPECT_EQ(far, PackedColor(vertices, v)) << v;
        EXPECT_EQ(near, PackedColor(vertices, 4 + v)) << v;
    }
    ExpectNear({2, 1, -3}, group.GetCentre());
    const BoundingBox& box = group.GetModel().GetBox();
    ExpectNear({-1, -1, -4}, box.worldMin);
    ExpectNear({4.5f, 2.5f, -2}, box.worldMax);

    // Nothing drawn: the centre and the box shrink to the origin.
    group.RemoveSprite(1);
    group.RemoveSprite(2);
    group.Update();
    EXPECT_EQ(0u, group.GetModel().GetIndexBuffer().GetCount());
    ExpectNear({0, 0, 0}, group.GetCentre());
    ExpectNear({0, 0, 0}, group.GetModel().GetBox().worldMax);
}

// When no slot is free, AddSprite returns 0 and leaves slot 0's sprite as it was.
TEST_F(SpriteGroupTest, FullGroupsAndRepeatedRemovalsChangeNothing)
{
    SpriteGroup group(3, m_plain, false);
    for (int i = 0; i < 3; ++i)
        group.AddSprite({float(i), 0, 0}, 1.0f, {1, 1, 1, 1});
    const Sprite before = group.GetSprite(0);
    EXPECT_EQ(0u, group.AddSprite({9, 9, 9}, 5.0f, {0, 0, 0, 0}));
    EXPECT_EQ(before.position.x, group.GetSprite(0).position.x);
    EXPECT_EQ(before.size, group.GetSprite(0).size);
    EXPECT_TRUE(group.GetFreeSlots().empty());

    // Removing slot 1 twice, or removing out-of-range slots 3 and 0xFFFFFFFF, adds nothing to the
    // free list beyond the one entry for slot 1.
    group.RemoveSprite(1);
    group.RemoveSprite(1);
    group.RemoveSprite(3);
    group.RemoveSprite(0xFFFFFFFF);
    EXPECT_EQ((std::vector<std::uint32_t>{1}), group.GetFreeSlots());
    // One free slot, so only one sprite fits again.
    EXPECT_EQ(1u, group.AddSprite({}, 1.0f, {1, 1, 1, 1}));
    EXPECT_EQ(0u, group.AddSprite({}, 1.0f, {1, 1, 1, 1}));
}

TEST_F(SpriteGroupTest, AHiddenModelStopsUpdatesAndACopyIsPooled)
{
    // The group is handed to the group pool, so the pool's Update drives its Update. It must leave
    // the pool before it is deleted.
    SpriteGroup* group = new SpriteGroup(2, m_plain, false);
    m_services.Groups().GetPool().Add(group);
    group->AddSprite({1, 2, 3}, 1.0f, {1, 1, 1, 1});
    group->sort = false;
    group->color = {0.5f, 0.5f, 0.5f, 0.5f};
    m_services.Groups().Update();
    EXPECT_EQ(6u, group->GetModel().GetIndexBuffer().GetCount());

    const std::size_t models = m_services.Models().GetPool().GetList().size();
    // The copy registers a model of its own, so the model pool grows by one. It also carries over
    // sort, colour, free slots, sprites and index data.
    SpriteGroup copy(*group);
    EXPECT_EQ(models + 1, m_services.Models().GetPool().GetList().size());
    EXPECT_NE(&group->GetModel(), &copy.GetModel());
    EXPECT_FALSE(copy.sort);
    EXPECT_EQ(0.5f, copy.color.r);
    EXPECT_EQ(group->GetFreeSlots(), copy.GetFreeSlots());
    EXPECT_FALSE(copy.GetSprite(1).free);
    EXPECT_EQ(2.0f, copy.GetSprite(1).position.y);
    EXPECT_EQ(group->GetModel().GetIndexBuffer().GetIndex(5),
              copy.GetModel().GetIndexBuffer().GetIndex(5));

    // With the model no longer visible, the pool's Update leaves this group alone. The second
    // sprite is therefore neither listed nor indexed.
    group->GetModel().ClearFlags(Model::kVisible);
    group->AddSprite({4, 5, 6}, 1.0f, {1, 1, 1, 1});
    m_services.Groups().Update();
    EXPECT_EQ(6u, group->GetModel().GetIndexBuffer().GetCount());
    EXPECT_EQ(1u, group->GetDrawList().size());

    m_services.Groups().GetPool().Remove(group);
    delete group;
    // The copy still holds its model when the original is deleted, so the pool count drops back by
    // exactly one to its starting size.
    EXPECT_EQ(models, m_services.Models().GetPool().GetList().size());
}
