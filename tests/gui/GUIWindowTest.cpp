/*
 * Checks GUIWindow through a fixture that builds windows on the GUI test system's camera. It
 * covers hit testing of the mouse box, how visibility, enabling, alpha and depth pass down a
 * parent chain, the quad model made from a shader description or copied from another model, and
 * what Render writes into that model. Each test owns its windows through unique_ptr and links them
 * only by parent pointer, so a test can destroy a parent and then check its children. UVs and
 * packed colours are read straight from vertex bytes, so these tests depend on the quad's vertex
 * layout.
 */
#include "engine/gui/GUIWindow.h"

#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/resources/Camera.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/Model.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/Shader.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/VertexBuffer.h"
#include "tests/gui/GuiTestSystem.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

// One vertex's texture coordinate pair, with defaulted equality so a whole list of four can be
// checked in one comparison.
struct Uv
{
    float u = 0.0f;
    float v = 0.0f;
    bool operator==(const Uv&) const = default;
};

class GUIWindowTest : public testing::Test
{
protected:
    // Every test needs the offscreen render system; if it failed to start, the test stops here
    // instead of going on to use null managers.
    void SetUp() override { ASSERT_TRUE(m_system.Ok()); }

    // Makes a window on the GUI camera; with neither model nor description the window gets no
    // model, which the pure hit-test cases rely on.
    std::unique_ptr<GUIWindow> Window(GUIWindow* parent, Vector2 position, Vector2 size,
                                      const Model* model = nullptr,
                                      const ShaderDescriptor* description = nullptr)
    {
        return std::make_unique<GUIWindow>(m_system.GuiCamera(), parent, position, size, model,
                                           description);
    }

    // A top-level window whose quad model is built from the fixture's default shader description.
    std::unique_ptr<GUIWindow> Quad(Vector2 position, Vector2 size)
    {
        return Window(nullptr, position, size, nullptr, &m_description);
    }

    // Runs one mouse update at point with both buttons up and returns what UpdateMouse returns;
    // the tests read hover and inside state afterwards.
    static bool Test(GUIWindow& window, Vector2 point)
    {
        return window.UpdateMouse({point}, false, false);
    }

    // Copies the UV pair of each of the four quad vertices from byte 28 of that vertex's stride;
    // the window must have a model.
    static std::vector<Uv> Uvs(GUIWindow& window)
    {
        VertexBuffer& vertices = window.GetModel()->GetVertexBuffer();
        std::vector<Uv> uvs(4);
        for (std::uint32_t i = 0; i < 4; ++i)
            std::memcpy(&uvs[i], vertices.GetData() + i * vertices.GetStride() + 28, sizeof(Uv));
        return uvs;
    }

    GuiTestSystem m_system;
    // Default shader description handed to windows that should get a quad model.
    ShaderDescriptor m_description;
};

TEST_F(GUIWindowTest, MouseBoxIsStrictOnEverySide)
{
    const auto window = Window(nullptr, {10, 20}, {100, 50});
    // The window spans x 10..110 and y 20..70; each edge value itself is outside while 0.01 in is
    // inside, so the box is open on all four sides.
    const struct
    {
        Vector2 point;
        bool inside;
    } cases[] = {
        {{60, 45}, true},      {{10, 45}, false}, {{10.01f, 45}, true}, {{110, 45}, false},
        {{109.99f, 45}, true}, {{60, 20}, false}, {{60, 70}, false},    {{60, 69.99f}, true},
        {{9, 45}, false},      {{60, 71}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        // UpdateMouse returns true for every point here, inside or not, because the window is
        // enabled, visible and opaque.
        EXPECT_TRUE(Test(*window, c.point));
        EXPECT_EQ(c.inside, window->IsInside());
        EXPECT_EQ(c.inside, window->IsHovered());
        EXPECT_EQ(c.inside, window->ContainsPoint(c.point));
    }
}

TEST_F(GUIWindowTest, NearlyTransparentHiddenOrDisabledWindowsTakeNoPart)
{
    const auto window = Window(nullptr, {0, 0}, {10, 10});
    // Alpha 0.00009 makes the window ignore the mouse while 0.0001 does not, so the cut-off lies
    // between these two values.
    window->SetAlpha(0.00009f);
    EXPECT_FALSE(Test(*window, {5, 5}));
    EXPECT_FALSE(window->IsHovered());
    window->SetAlpha(0.0001f);
    EXPECT_TRUE(Test(*window, {5, 5}));
    EXPECT_TRUE(window->IsHovered());

    // Disabling or hiding also makes UpdateMouse return false and drops hover.
    window->SetEnabled(false);
    EXPECT_FALSE(Test(*window, {5, 5}));
    EXPECT_FALSE(window->IsHovered());
    window->SetEnabled(true);
    window->SetVisible(false);
    EXPECT_FALSE(Test(*window, {5, 5}));
}

TEST_F(GUIWindowTest, LatchFreezesHoverButNotInside)
{
    const auto window = Window(nullptr, {0, 0}, {10, 10});
    Test(*window, {5, 5});
    // With the latch on, moving the cursor out keeps IsHovered true while IsInside follows the
    // cursor.
    window->SetHoverLatch(true);
    Test(*window, {50, 5});
    EXPECT_TRUE(window->IsHovered());
    EXPECT_FALSE(window->IsInside());
}

TEST_F(GUIWindowTest, DepthsFollowLayersThroughTheSubtree)
{
    // A top-level window with no layer sits at depth -175; the test expects layer 7500 on a child
    // to give -250 and 5000 to give -225.
    const auto root = Window(nullptr, {0, 0}, {0, 0});
    EXPECT_FLOAT_EQ(-175.0f, root->GetDepth());
    const auto layer = Window(root.get(), {0, 0}, {0, 0});
    layer->SetLayer(7500);
    ASSERT_FLOAT_EQ(-250.0f, layer->GetDepth());
    const auto child = Window(layer.get(), {0, 0}, {0, 0}, nullptr, &m_description);
    // Layer 3 under that child adds 0.03 beyond it, and the grandchild without its own layer sits
    // another 0.01 further, so depths nest down the tree.
    child->SetLayer(3);
    const auto grandchild = Window(child.get(), {0, 0}, {0, 0});
    EXPECT_FLOAT_EQ(-250.03f, child->GetDepth());
    EXPECT_FLOAT_EQ(-250.04f, grandchild->GetDepth());

    // Changing the layer near the top moves the whole subtree by the same amount, here from
    // -250.03 to -225.03.
    layer->SetLayer(5000);
    EXPECT_FLOAT_EQ(-225.03f, child->GetDepth());
    EXPECT_FLOAT_EQ(-225.04f, grandchild->GetDepth());
    // The model manager draws ascending keys first: the child's quad comes
    // after (over) anything of its ancestors.
    EXPECT_FLOAT_EQ(225.03f, child->GetModel()->depth);
}

TEST_F(GUIWindowTest, HidingAParentHidesDescendantsAndShowingClearsTheirHover)
{
    const auto parent = Window(nullptr, {0, 0}, {100, 100});
    const auto child = Window(parent.get(), {10, 10}, {20, 20}, nullptr, &m_description);
    const auto grandchild = Window(child.get(), {0, 0}, {5, 5});
    // Hover is set first so the test can see it cleared once the parent is shown again.
    Test(*child, {15, 15});
    ASSERT_TRUE(child->IsHovered());

    // Hiding the parent hides the child's model but keeps the child's own flag, which is what lets
    // showing the parent restore the subtree.
    parent->SetVisible(false);
    EXPECT_FALSE(child->IsVisible());
    EXPECT_FALSE(grandchild->IsVisible());
    EXPECT_TRUE(child->IsOwnVisible());
    EXPECT_EQ(0u, child->GetModel()->GetFlags() & Model::kVisible);

    parent->SetVisible(true);
    EXPECT_TRUE(grandchild->IsVisible());
    EXPECT_FALSE(child->IsHovered());
    EXPECT_NE(0u, child->GetModel()->GetFlags() & Model::kVisible);

    // Enabling works like visibility: the effective flag follows the parent, the own flag does
    // not.
    parent->SetEnabled(false);
    EXPECT_FALSE(grandchild->IsEnabled());
    EXPECT_TRUE(grandchild->IsOwnEnabled());

    // A child disabled by its own flag keeps its subtree disabled through the
    // parent's changes; enabled again, the whole subtree follows the parent.
    parent->SetEnabled(true);
    Test(*child, {15, 15});
    ASSERT_TRUE(child->IsHovered());
    child->SetEnabled(false);
    parent->SetEnabled(false);
    parent->SetEnabled(true);
    EXPECT_FALSE(child->IsEnabled());
    EXPECT_FALSE(grandchild->IsEnabled());
    child->SetEnabled(true);
    EXPECT_TRUE(child->IsEnabled());
    EXPECT_TRUE(grandchild->IsEnabled());
    // Re-enabling the child also clears the hover it had before it was disabled.
    EXPECT_FALSE(child->IsHovered());
}

// Panels set their flags every frame: the same flag again leaves the tree
// below as it is (hover kept, a faded model left hidden), a change still
// reaches it.
TEST_F(GUIWindowTest, TheSameFlagAgainLeavesTheTreeBelowAsItIs)
{
    const auto parent = Window(nullptr, {0, 0}, {100, 100});
    const auto child = Window(parent.get(), {10, 10}, {20, 20}, nullptr, &m_description);
    const auto faded = Window(parent.get(), {50, 50}, {20, 20}, nullptr, &m_description);
    // Alpha 0 still lets Render succeed but leaves the model's visible flag off.
    faded->SetAlpha(0.0f);
    EXPECT_TRUE(faded->Render());
    ASSERT_EQ(0u, faded->GetModel()->GetFlags() & Model::kVisible);
    Test(*child, {15, 15});
    ASSERT_TRUE(child->IsHovered());

    // Setting each flag to the value it already has must not touch the subtree: the child keeps
    // its hover and the faded window stays hidden.
    parent->SetVisible(true);
    parent->SetEnabled(true);
    parent->SetAlpha(1.0f);
    EXPECT_TRUE(child->IsHovered());
    EXPECT_EQ(0u, faded->GetModel()->GetFlags() & Model::kVisible);
    EXPECT_EQ(1.0f, child->GetEffectiveAlpha());

    // A real change still passes down: half alpha halves the child's effective alpha, disabling
    // disables it, and a hide-show cycle clears hover and shows the child's model again.
    parent->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(0.5f, child->GetEffectiveAlpha());
    parent->SetEnabled(false);
    EXPECT_FALSE(child->IsEnabled());
    parent->SetVisible(false);
    parent->SetVisible(true);
    EXPECT_FALSE(child->IsHovered());
    EXPECT_NE(0u, child->GetModel()->GetFlags() & Model::kVisible);
}

TEST_F(GUIWindowTest, AlphaClampsAndMultipliesDownTheTree)
{
    // Own alpha is clamped to 0..1 by every setter: 1.5 becomes 1, ChangeAlpha(-2) from 1 gives 0,
    // and then +0.25 gives 0.25.
    const auto parent = Window(nullptr, {0, 0}, {1, 1});
    const auto child = Window(parent.get(), {0, 0}, {1, 1});
    parent->SetAlpha(1.5f);
    EXPECT_EQ(1.0f, parent->GetOwnAlpha());
    EXPECT_EQ(0.0f, parent->ChangeAlpha(-2.0f));
    EXPECT_FLOAT_EQ(0.25f, parent->ChangeAlpha(0.25f));
    // Effective alpha multiplies down the chain: the parent's 0.25 times the child's 0.5 is 0.125.
    child->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(0.125f, child->GetEffectiveAlpha());
    // SetColor also sets own alpha with the same clamp, so -3 gives 0.
    child->SetColor({1, 1, 1, -3});
    EXPECT_EQ(0.0f, child->GetOwnAlpha());
}

TEST_F(GUIWindowTest, QuadModelFromADescription)
{
    const auto window = Quad({0, 0}, {10, 10});
    Model* model = window->GetModel();
    ASSERT_NE(nullptr, model);
    // A described quad gets exactly the quad flags plus visible, a four-index strip 0..3 and UVs
    // in lower right, upper right, lower left, upper left order.
    EXPECT_EQ(GUIWindow::kQuadModelFlags | Model::kVisible, model->GetFlags());
    EXPECT_TRUE(model->IsStrip());
    const IndexBuffer& indices = model->GetIndexBuffer();
    ASSERT_EQ(4u, indices.GetCount());
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(i, indices.GetIndex(i));
    EXPECT_EQ((std::vector<Uv>{{1, 0}, {1, 1}, {0, 0}, {0, 1}}), Uvs(*window));
    EXPECT_EQ(m_system.GuiCamera(), model->GetCamera());
    ASSERT_NE(nullptr, model->GetShader());
    // The quad's shader is alpha blended with source and destination blend values 4 and 5, the
    // same values GuiTestSystem::LoadFont sets on font shaders.
    EXPECT_TRUE(model->GetShader()->IsAlphaBlended());
    EXPECT_EQ(4u, model->GetShader()->GetSourceBlend());
    EXPECT_EQ(5u, model->GetShader()->GetDestinationBlend());
    EXPECT_EQ(1.0f, window->GetOwnAlpha());
}

TEST_F(GUIWindowTest, CopiedModelLosesDepthAndLightAndTakesTheVertexAlpha)
{
    // A lit, depth-tested, opaque coloured box is copied into the window's model, and the copy
    // must drop those three flags.
    const std::unique_ptr<Model> box =
        ModelManager::CreateBox({-1, -1, -1}, {1, 1, 1},
                                Model::kLit | Model::kDepthTest | Model::kOpaque | Model::kColored);
    // The vertex alpha of 0.5 becomes the window's own alpha, within one 8-bit colour step.
    box->GetVertexBuffer().SetColor({1, 1, 1, 0.5f});
    // Position 100 and size 10 scale the box's -1..1 bounds into a 20-pixel box running from 90 to
    // 110 on each axis.
    const auto window = Window(nullptr, {100, 100}, {10, 10}, box.get());
    const std::uint32_t flags = window->GetModel()->GetFlags();
    EXPECT_EQ(0u, flags & (Model::kLit | Model::kDepthTest | Model::kOpaque));
    EXPECT_EQ(Model::kTransparent | Model::kNoDepthKey | Model::kVisible,
              flags & (Model::kTransparent | Model::kNoDepthKey | Model::kVisible));
    EXPECT_NEAR(0.5f, window->GetOwnAlpha(), 1.0f / 255);

    // The box's bounds (-1..1) scale with the size, as the model is drawn:
    // the mouse box runs from 100 - 10 to 100 - 10 + 20.
    const struct
    {
        Vector2 point;
        bool inside;
    } cases[] = {{{95, 95}, true},
                 {{109, 109}, true},
                 {{91, 105}, true},
                 {{89, 105}, false},
                 {{111, 105}, false}};
    // 91 is just inside the left edge at 90, 89 is outside it, and 111 is outside the right edge
    // at 110.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(c.inside, window->ContainsPoint(c.point));
    }
}

TEST_F(GUIWindowTest, RenderPlacesTheModelAndWritesAlphaOnlyWhenItMoves)
{
    // The parent at (5,6) adds its offset: the unit corner (1,1) maps to 5+10+30 = 45 and 6+20+40
    // = 66.
    const auto parent = Window(nullptr, {5, 6}, {0, 0});
    const auto window = Window(parent.get(), {10, 20}, {30, 40}, nullptr, &m_description);
    window->SetColor({1, 1, 1, 1});
    Model* model = window->GetModel();
    ASSERT_TRUE(window->Render());
    const Vector3 corner = TransformPoint(model->GetWorldMatrix(), {1, 1, 0});
    EXPECT_FLOAT_EQ(45.0f, corner.x);
    EXPECT_FLOAT_EQ(66.0f, corner.y);

    VertexBuffer& vertices = model->GetVertexBuffer();
    // Reads the packed colour at byte 24 of a vertex and unpacks its alpha, which is only kept to
    // 8-bit precision, hence the 1/255 tolerance.
    const auto alphaOf = [&vertices](std::uint32_t vertex)
    {
        std::uint32_t packed = 0;
        std::memcpy(&packed, vertices.GetData() + vertex * vertices.GetStride() + 24, 4);
        return vertices.UnpackColor(packed).a;
    };
    // After the parent fades to 0.5, Render writes 0.5 into both the vertex colour and the model's
    // alpha.
    parent->SetAlpha(0.5f);
    window->Render();
    EXPECT_NEAR(0.5f, alphaOf(3), 1.0f / 255);
    EXPECT_FLOAT_EQ(0.5f, model->alpha);

    // Zero effective alpha still renders successfully but hides the model; a hidden parent makes
    // Render return false.
    parent->SetAlpha(0.0f);
    EXPECT_TRUE(window->Render());
    EXPECT_EQ(0u, model->GetFlags() & Model::kVisible);

    parent->SetVisible(false);
    EXPECT_FALSE(window->Render());
}

TEST_F(GUIWindowTest, AColourWrittenIntoTheVerticesIsReplacedByTheEffectiveAlphaOnRender)
{
    const auto parent = Window(nullptr, {0, 0}, {0, 0});
    const auto window = Window(parent.get(), {0, 0}, {30, 40}, nullptr, &m_description);
    Model* model = window->GetModel();
    window->Render();
    // Each case sets the parent's alpha, then a colour carrying its own alpha, then the window's
    // own alpha; after Render the model must hold own times parent alpha, whatever the colour
    // said.
    struct Case
    {
        float colourAlpha;
        float ownAlpha;
        float parentAlpha;
    };
    // A transparent colour then shown; an opaque colour under a half-faded
    // parent; a colour whose alpha is the effective one already.
    for (const Case& c : {Case{0.0f, 1.0f, 1.0f}, Case{1.0f, 1.0f, 0.5f}, Case{0.0f, 0.0f, 1.0f}})
    {
        parent->SetAlpha(c.parentAlpha);
        window->SetColor({1, 1, 1, c.colourAlpha});
        window->SetAlpha(c.ownAlpha);
        window->Render();
        const float expected = c.ownAlpha * c.parentAlpha;
        EXPECT_FLOAT_EQ(expected, model->alpha) << c.colourAlpha << " " << c.parentAlpha;
        // The visible flag is checked only when the expected alpha is above 0.0001, the value the
        // hit-test case above accepts.
        if (expected > 0.0001f)
        {
            EXPECT_NE(0u, model->GetFlags() & Model::kVisible);
        }
        EXPECT_FLOAT_EQ(expected, window->GetAppliedAlpha());
    }
}

TEST_F(GUIWindowTest, FlipsAndTurnsOfTheQuadTexture)
{
    const auto window = Quad({0, 0}, {10, 10});
    const std::vector<Uv> start = Uvs(*window);
    // Order: lower right, upper right, lower left, upper left.
    window->RotateTexture(true);
    EXPECT_EQ((std::vector<Uv>{{1, 1}, {0, 1}, {1, 0}, {0, 0}}), Uvs(*window));
    window->RotateTexture(false);
    EXPECT_EQ(start, Uvs(*window));
    window->RotateTexture(false);
    EXPECT_EQ((std::vector<Uv>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}), Uvs(*window));
    for (int i = 0; i < 3; ++i)
        window->RotateTexture(false);
    EXPECT_EQ(start, Uvs(*window));

    // Each flip is its own inverse: a horizontal flip swaps u between 0 and 1, a vertical flip
    // swaps v.
    window->FlipHorizontally();
    EXPECT_EQ((std::vector<Uv>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}), Uvs(*window));
    window->FlipHorizontally();
    window->FlipVertically();
    EXPECT_EQ((std::vector<Uv>{{1, 1}, {1, 0}, {0, 1}, {0, 0}}), Uvs(*window));
    window->FlipVertically();
    EXPECT_EQ(start, Uvs(*window));

    // A window without a model receives a flip and a turn, with nothing expected beyond the calls
    // returning.
    const auto plain = Window(nullptr, {0, 0}, {1, 1});
    plain->FlipHorizontally();
    plain->RotateTexture(true);
}

TEST_F(GUIWindowTest, DeletedParentLeavesTopLevelChildren)
{
    // The parent is given a layer, then hidden and faded, so the test can show that deleting it
    // drops all three from its children.
    auto parent = Window(nullptr, {0, 0}, {10, 10});
    parent->SetLayer(20);
    const auto child = Window(parent.get(), {0, 0}, {5, 5}, nullptr, &m_description);
    const auto other = Window(parent.get(), {0, 0}, {5, 5});
    parent->SetVisible(false);
    parent->SetAlpha(0.5f);
    // Before deletion the child sits at -175.01; afterwards it is top-level at -175 with model
    // depth key 175.
    ASSERT_FLOAT_EQ(-175.01f, child->GetDepth());

    // Destroying the parent detaches each child; child and other are still alive and become
    // top-level windows.
    parent.reset();
    EXPECT_EQ(nullptr, child->GetParent());
    EXPECT_EQ(-175.0f, child->GetDepth());
    EXPECT_EQ(175.0f, child->GetModel()->depth);
    EXPECT_TRUE(child->IsVisible());
    EXPECT_EQ(1.0f, child->GetEffectiveAlpha());
    EXPECT_EQ(nullptr, other->GetParent());

    // Children list and removal keep order.
    const auto a = Window(child.get(), {0, 0}, {1, 1});
    const auto b = Window(child.get(), {0, 0}, {1, 1});
    const auto c = Window(child.get(), {0, 0}, {1, 1});
    // Removing a child keeps the others in order, and reattaching it with SetParent appends it at
    // the end.
    child->RemoveChild(b.get());
    EXPECT_EQ((std::vector<GUIWindow*>{a.get(), c.get()}), child->GetChildren());
    b->SetParent(child.get());
    EXPECT_EQ((std::vector<GUIWindow*>{a.get(), c.get(), b.get()}), child->GetChildren());
}

TEST_F(GUIWindowTest, CameraSpaceMovesTheBoxAndZoomScalesTheCursor)
{
    // A second camera from the camera manager; SetCamera moves the window's model onto it.
    Camera* camera = m_system.Resources().Cameras().CreateCamera(true);
    const auto window = Window(nullptr, {10, 10}, {20, 20}, nullptr, &m_description);
    window->SetCamera(camera);
    EXPECT_EQ(camera, window->GetModel()->GetCamera());

    // With camera space shifted by 100 on x, the box at 10..30 is hit at x 120 and missed at x 20.
    camera->SetCameraSpace(Matrix4::Translation({100, 0, 0}));
    camera->SetCameraSpaceEnabled(true);
    EXPECT_FALSE(Test(*window, {20, 20}) && window->IsInside());
    EXPECT_TRUE(Test(*window, {120, 20}) && window->IsInside());
    camera->SetCameraSpaceEnabled(false);

    // Zoom 2: the cursor goes through the inverse zoom matrix (halved).
    Matrix4 zoom;
    // Zoom 2 on x and y; with transform scale 2 the cursor is halved, so 40 lands at 20 inside the
    // box and 70 lands at 35 outside it.
    zoom.m[0] = 2.0f;
    zoom.m[5] = 2.0f;
    camera->SetTransformMatrix(zoom);
    camera->SetTransformScale(2.0f);
    EXPECT_TRUE(Test(*window, {40, 40}) && window->IsInside());
    EXPECT_FLOAT_EQ(20.0f, window->GetCursor().x);
    EXPECT_FALSE(Test(*window, {70, 40}) && window->IsInside());
    // A zoom of 1 leaves the cursor alone.
    camera->SetTransformScale(1.0f);
    // With the scale back at 1 the zoom is not applied to the cursor, so 40 falls outside the box.
    EXPECT_FALSE(Test(*window, {40, 40}) && window->IsInside());

    // Clearing the camera falls back to the camera manager's default camera.
    window->SetCamera(nullptr);
    EXPECT_EQ(CameraManager::instance->GetDefaultCamera(), window->GetModel()->GetCamera());
}

TEST_F(GUIWindowTest, CustomTransformDrawsAndTestsThroughItsInverse)
{
    // Scale 10 and offset (50,60) replace the window's own placement: the unit quad covers 50..60
    // by 60..70, and the window's position of 500 plays no part.
    const auto window = Quad({500, 500}, {1, 1});
    Matrix4 transform = Matrix4::Translation({50, 60, 0});
    transform.m[0] = 10.0f;
    transform.m[5] = 10.0f;
    window->SetCustomTransform(true, transform);
    EXPECT_TRUE(window->ContainsPoint({55, 65}));
    EXPECT_FALSE(window->ContainsPoint({505, 505}));
    EXPECT_TRUE(Test(*window, {59, 69}) && window->IsInside());
    window->Render();
    const Vector3 corner = TransformPoint(window->GetModel()->GetWorldMatrix(), {1, 1, 0});
    EXPECT_FLOAT_EQ(60.0f, corner.x);
    EXPECT_FLOAT_EQ(70.0f, corner.y);
}

} // namespace
