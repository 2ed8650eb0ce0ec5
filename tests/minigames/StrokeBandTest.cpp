/*
 * Checks StrokeBand, which lays a unit quad along a segment to draw a thick stroke. BandMatrix and
 * TextureSpan are tested directly. The fixture then builds a band under a parent GUI window with a
 * flat shader and checks four things: the control's setup, its texture coordinates, its end point
 * and the pixels it draws.
 */
#include "game/minigames/StrokeBand.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Vector3.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/Model.h"
#include "engine/resources/Shader.h"
#include "engine/resources/VertexBuffer.h"
#include "scenes/SceneServices.h"
#include "tests/scenes/SceneTestSystem.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"

using TheGame::StrokeBand;
using ZephraEngine::Vector2;
using ZephraEngine::Vector3;

namespace
{

// Maps a point of the quad's plane (z = 0) through the matrix and keeps only x and y.
Vector2 Through(const ZephraEngine::Matrix4& matrix, float x, float y)
{
    const Vector3 point = ZephraEngine::TransformPoint(matrix, {x, y, 0.0f});
    return {point.x, point.y};
}

// Copies the texture coordinate pair of up to four vertices straight out of the raw vertex data,
// at an offset inside each stride that depends on whether vertices carry colour; a shorter buffer
// gives a shorter list.
std::vector<Vector2> QuadTexCoords(const ZephraEngine::GUIWindow& control)
{
    std::vector<Vector2> pairs;
    const ZephraEngine::VertexBuffer& vertices = control.GetModel()->GetVertexBuffer();
    const std::size_t offset = vertices.IsColored() ? 28 : 24;
    for (std::uint32_t i = 0; i < 4 && i < vertices.GetCount(); ++i)
    {
        Vector2 pair;
        std::memcpy(&pair, vertices.GetData() + i * vertices.GetStride() + offset, sizeof pair);
        pairs.push_back(pair);
    }
    return pairs;
}

} // namespace

// The unit quad's left edge lands on `from`, its right edge on `to`, and its
// height becomes the thickness, across the segment.
TEST(StrokeBandTest, TheMatrixLaysTheUnitQuadAlongTheSegment)
{
    struct Case
    {
        Vector2 origin, from, to;
        float thickness;
    };
    // Covers a reversed direction, a vertical segment, an offset origin, a diagonal and a
    // zero-length segment; for the last, the right-angle check is trivially met but the thickness
    // must still be 8.
    const Case cases[] = {
        {{0, 0}, {10, 20}, {110, 20}, 8},   {{0, 0}, {110, 20}, {10, 20}, 8},
        {{50, 7}, {10, 20}, {10, 220}, 8},  {{0, 0}, {0, 0}, {30, 40}, 16},
        {{-5, 3}, {100, 50}, {40, 130}, 8}, {{0, 0}, {5, 5}, {5, 5}, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
        const auto matrix = StrokeBand::BandMatrix(c.origin, c.from, c.to, c.thickness);
        // The midpoints of the left and right edges must land on origin plus from and origin plus
        // to.
        const Vector2 start = Through(matrix, 0.0f, 0.5f);
        const Vector2 end = Through(matrix, 1.0f, 0.5f);
        EXPECT_NEAR(c.origin.x + c.from.x, start.x, 1e-3f);
        EXPECT_NEAR(c.origin.y + c.from.y, start.y, 1e-3f);
        EXPECT_NEAR(c.origin.x + c.to.x, end.x, 1e-3f);
        EXPECT_NEAR(c.origin.y + c.to.y, end.y, 1e-3f);
        // The left edge, from v 0 to v 1, must be as long as the thickness and at right angles to
        // the segment, shown by a dot product near zero.
        const Vector2 across = Through(matrix, 0.0f, 1.0f) - Through(matrix, 0.0f, 0.0f);
        EXPECT_NEAR(c.thickness, across.Length(), 1e-3f);
        const Vector2 along = c.to - c.from;
        EXPECT_NEAR(0.0f, across.x * along.x + across.y * along.y, 1e-2f);
        // Flat: z is dropped.
        EXPECT_FLOAT_EQ(0.0f, ZephraEngine::TransformPoint(matrix, {0.3f, 0.3f, 5.0f}).z);
    }
}

TEST(StrokeBandTest, TheTextureSpanGrowsWithTheLengthUpToItsCap)
{
    const StrokeBand::Style style;
    // The expectations fit length / 610 capped at 0.5957: 305 gives 0.5, 363.377 reaches the cap,
    // and 2000 stays there.
    EXPECT_FLOAT_EQ(0.0f, StrokeBand::TextureSpan(0.0f, style));
    EXPECT_FLOAT_EQ(0.5f, StrokeBand::TextureSpan(305.0f, style));
    EXPECT_FLOAT_EQ(0.5957f, StrokeBand::TextureSpan(363.377f, style));
    EXPECT_FLOAT_EQ(0.5957f, StrokeBand::TextureSpan(2000.0f, style));
}

class StrokeBandSpriteTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        // Shader "band" draws in 0xFFFFFF, the colour the pixel test expects where the band lies.
        m_system.MakeFlatShader("band", 0xFFFFFF);
        // The parent sits at (40, 30), so band points land offset by it on screen.
        m_parent = ZephraEngine::GUIManager::instance->CreateGUIWindow({40.0f, 30.0f}, {700, 500},
                                                                       nullptr, nullptr, nullptr);
    }
    void TearDown() override { SceneTools::ReleaseGUIWindow(m_parent); }

    TestSupport::SceneTestSystem m_system;
    ZephraEngine::GUIWindow* m_parent = nullptr;
};

TEST_F(StrokeBandSpriteTest, EachEndPointReLaysTheBandUnderItsParent)
{
    ZephraEngine::Shader* shader = m_system.Keeper().GetShader("band");
    ASSERT_NE(nullptr, shader);
    // Resets layer 0's address mode so the check below shows that laying the band sets it to 1.
    shader->SetAddressMode(0, 0);
    StrokeBand::Style style;
    style.layer = -5;
    StrokeBand band(shader, m_parent, style);
    ZephraEngine::GUIWindow& control = *band.GetSprite().GetControl();
    EXPECT_EQ(m_parent, control.GetParent());
    EXPECT_TRUE(control.HasCustomTransform());
    EXPECT_TRUE(control.IsOwnVisible());
    EXPECT_EQ(-5, control.GetLayer());

    band.SetFrom({100.0f, 100.0f});
    band.SetTo({400.0f, 500.0f});
    EXPECT_EQ(1u, control.GetModel()->GetShader()->GetLayers()[0].addressMode);
    const std::vector<Vector2> uv = QuadTexCoords(control);
    ASSERT_EQ(4u, uv.size());
    // The segment is 300 by 400, so 500 long; 500 / 610 is about 0.82, above the cap, so span is
    // 0.5957.
    const float span = 500.0f / 610.0f < 0.5957f ? 500.0f / 610.0f : 0.5957f;
    // Left-edge vertices get u 0 and right-edge ones u span, with v running from 0.5 to 1.
    const Vector2 expected[4] = {{0.0f, 0.5f}, {0.0f, 1.0f}, {span, 0.5f}, {span, 1.0f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(expected[i].x, uv[i].x) << i;
        EXPECT_FLOAT_EQ(expected[i].y, uv[i].y) << i;
    }
    // The right end lies at the parent's (40, 30) plus to (400, 500), which is (440, 530).
    const Vector2 end = Through(control.GetCustomTransform(), 1.0f, 0.5f);
    EXPECT_NEAR(440.0f, end.x, 1e-3f);
    EXPECT_NEAR(530.0f, end.y, 1e-3f);
}

// A horizontal band 8 wide: lit along its middle, dark 5 units off it and
// past its ends.
TEST_F(StrokeBandSpriteTest, TheBandIsDrawnEightUnitsWide)
{
    StrokeBand band(m_system.Keeper().GetShader("band"), m_parent, StrokeBand::Style{});
    // Under the parent at (40, 30), this band spans x 100 to 300 at y 200 on screen.
    band.SetFrom({60.0f, 170.0f});
    band.SetTo({260.0f, 170.0f});
    m_system.Frame();
    m_system.Draw();
    for (const float x : {110.0f, 200.0f, 290.0f})
    {
        EXPECT_EQ(0xFFFFFFu, m_system.At(x, 199.0f)) << x;
        EXPECT_EQ(0xFFFFFFu, m_system.At(x, 202.0f)) << x;
        EXPECT_EQ(0u, m_system.At(x, 206.0f)) << x;
        EXPECT_EQ(0u, m_system.At(x, 194.0f)) << x;
    }
    EXPECT_EQ(0u, m_system.At(95.0f, 200.0f));
    EXPECT_EQ(0u, m_system.At(305.0f, 200.0f));
}
