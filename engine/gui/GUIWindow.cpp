/*
 * A GUI window wraps one model, either a copy of a given model or a unit quad built from a shader
 * descriptor, and places it in a parent tree where ancestor positions add up to an absolute
 * position. The effective visible, enabled and alpha values come from the parent chain; each
 * setter pushes them down to the children, and SetParent reruns all three. Render writes the
 * effective alpha into the vertices only when it moved since it was last applied, then rebuilds
 * the model transform from the size and offset or from the custom transform. UpdateMouse and
 * ContainsPoint test a point against the same placed box, and texture flips and turns move UVs
 * among the four quad vertices.
 */
#include "engine/gui/GUIWindow.h"

#include <algorithm>
#include <cstring>

#include "engine/core/MathUtils.h"
#include "engine/core/RenderSystem.h"
#include "engine/resources/Camera.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/Model.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/Shader.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/VertexBuffer.h"

namespace ZephraEngine
{
namespace
{

constexpr std::uint32_t kQuadVertices = 4;
// Byte offset of the UV pair inside one vertex; the colored layout puts it 4 bytes further in.
constexpr std::size_t kPlainUvOffset = 24;
constexpr std::size_t kColoredUvOffset = 28;
// Flags a copied model loses and gains: no lighting, no depth test, not
// opaque, hidden until set below; transparent with the depth its window
// gives it.
constexpr std::uint32_t kCopyClearedFlags =
    Model::kLit | Model::kDepthTest | Model::kOpaque | Model::kVisible;
constexpr std::uint32_t kCopySetFlags = Model::kTransparent | Model::kNoDepthKey;

// Quad corners in construction order: lower right, upper right, lower left,
// upper left.
constexpr float kQuadCorners[kQuadVertices][2] = {{1, 0}, {1, 1}, {0, 0}, {0, 1}};

void SetVisibleBit(Model& model, bool visible)
{
    if (visible)
        model.SetFlags(Model::kVisible);
    else
        model.ClearFlags(Model::kVisible);
}

// Maps a 2D point through a 4x4 matrix at z = 0 and drops z.
Vector2 Through(const Matrix4& matrix, const Vector2& point)
{
    const Vector3 result = TransformPoint(matrix, {point.x, point.y, 0.0f});
    return {result.x, result.y};
}

} // namespace

GUIWindow::GUIWindow(Camera* guiCamera, GUIWindow* parent, const Vector2& position,
                     const Vector2& size, const Model* model, const ShaderDescriptor* description)
    : m_guiCamera(guiCamera)
{
    // Without the model manager no model is made, and the box then comes from the size alone.
    ModelManager* models = ModelManager::instance;
    if (model != nullptr && models != nullptr)
    {
        m_model = models->CopyModel(guiCamera, kCopyFlags, *model);
        m_model->ClearFlags(kCopyClearedFlags);
        m_model->SetFlags(kCopySetFlags);
        if (description != nullptr)
            description->ApplyToModel(*m_model);
        VertexBuffer& vertices = m_model->GetVertexBuffer();
        // The starting alpha is read from the first vertex's packed colour, so a translucent
        // source model stays translucent; an uncolored or empty buffer leaves m_alpha unchanged.
        if (vertices.IsColored() && vertices.GetCount() > 0)
        {
            std::uint32_t packed = 0;
            std::memcpy(&packed, vertices.GetData() + VertexBuffer::kColorOffset, sizeof packed);
            m_alpha = vertices.UnpackColor(packed).a;
        }
        m_model->SetFlags(Model::kVisible);
    }
    else if (description != nullptr && models != nullptr)
    {
        // With no model to copy but a descriptor, a unit quad from (0,0) to (1,1) is built, which
        // the size scales later.
        MakeQuadModel(*description);
    }

    // The model's local bounds are kept so GetPlacedBox can scale them by the size: bounds
    // -0.5..0.5 with a width of 200 give a box 200 wide that starts 100 left of the position.
    if (m_model != nullptr)
    {
        const BoundingBox& box = m_model->GetBox();
        m_boundsMinX = box.localMin.x;
        m_boundsMinY = box.localMin.y;
        m_boundsMaxX = box.localMax.x;
        m_boundsMaxY = box.localMax.y;
    }
    m_boxFromSize = m_model == nullptr;
    // SetParent below recomputes this from the parent; until then it equals the window's own
    // alpha.
    m_effectiveAlpha = m_alpha;

    // SetParent sets the depth and the effective flags and alpha, so it must come after the model
    // and m_alpha are known.
    SetParent(parent);
    m_position = position;
    m_size = size;

    if (m_model != nullptr && m_model->GetShader() != nullptr)
        m_model->GetShader()->SetBlending(true, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
}

GUIWindow::~GUIWindow()
{
    // Leaving the parent first keeps it from holding a pointer to this window.
    if (m_parent != nullptr)
        m_parent->RemoveChild(this);
    m_parent = nullptr;
    const std::vector<GUIWindow*> children = std::move(m_children);
    m_children.clear();
    // Children become top-level windows; this window's list is empty
    // already, so their leaving finds nothing to remove.
    for (GUIWindow* child : children)
        child->SetParent(nullptr);
    if (m_model != nullptr && ModelManager::instance != nullptr)
        ModelManager::instance->DeleteModel(m_model);
    m_model = nullptr;
}

void GUIWindow::MakeQuadModel(const ShaderDescriptor& description)
{
    // Four vertices and four indices in the order of kQuadCorners.
    m_model = ModelManager::instance->CreateModel(kQuadModelFlags, kQuadVertices, kQuadVertices,
                                                  &description, m_guiCamera, false, false);
    const std::uint32_t indices[kQuadVertices] = {0, 1, 2, 3};
    m_model->GetIndexBuffer().SetIndices(kQuadVertices, indices);
    m_model->UpdatePrimitiveCount();

    VertexBuffer& vertices = m_model->GetVertexBuffer();
    const std::size_t stride = vertices.GetStride();
    const std::size_t uv = vertices.IsColored() ? kColoredUvOffset : kPlainUvOffset;
    // The whole stride is zeroed before the position and UV go in, so any other attribute in the
    // layout, such as a colour, starts at zero.
    auto* data = static_cast<std::uint8_t*>(vertices.Lock(0, kQuadVertices));
    for (std::uint32_t i = 0; i < kQuadVertices; ++i)
    {
        std::uint8_t* vertex = data + i * stride;
        std::memset(vertex, 0, stride);
        const float position[3] = {kQuadCorners[i][0], kQuadCorners[i][1], 0.0f};
        std::memcpy(vertex, position, sizeof position);
        // The UV equals the corner's position, so the texture covers the quad exactly once.
        std::memcpy(vertex + uv, kQuadCorners[i], sizeof kQuadCorners[i]);
    }
    vertices.Unlock();

    // The box is taken from the vertices just written; the transform is reset because Render
    // rebuilds it from the size and offset.
    const BoundingBox local = m_model->GetLocalBox();
    m_model->GetBox().Set(local.localMin, local.localMax);
    m_model->ResetTransform();
    m_model->SetFlags(Model::kVisible);
}

bool GUIWindow::Update(const std::vector<Vector2>& points, bool held, bool hit)
{
    return UpdateMouse(points, held, hit);
}

bool GUIWindow::UpdateMouse(const std::vector<Vector2>& points, bool, bool)
{
    // m_inside is recomputed on every call; m_hover follows it unless latched, and any exit below
    // clears it even when latched.
    m_inside = false;
    if (!m_hoverLatch)
        m_hover = false;
    // Hidden, disabled or nearly transparent windows, or no points, are not tested and return
    // false; only the first point is used.
    if (!m_effectiveVisible || !m_effectiveEnabled || m_effectiveAlpha < kTolerance ||
        points.empty())
    {
        m_hover = false;
        return false;
    }
    m_cursor = points.front();

    Box box;
    if (m_customTransformOn)
    {
        // With the custom transform on, the cursor goes into the model's local space and is tested
        // against the raw bounds, unscaled by the size.
        m_cursor = Through(Matrix4::Invert(m_customTransform), m_cursor);
        box = {{m_boundsMinX, m_boundsMinY}, {m_boundsMaxX, m_boundsMaxY}};
    }
    else
    {
        box = GetPlacedBox();
        // Where a camera other than the GUI's draws the model, its
        // camera-space matrix moves the model and so the box.
        if (m_camera != nullptr && m_camera != m_guiCamera && m_camera->IsCameraSpaceEnabled())
        {
            box.maximum = Through(m_camera->GetCameraSpace(), box.maximum);
            box.minimum = Through(m_camera->GetCameraSpace(), box.minimum);
        }
    }
    // Applies in either branch: a camera that scales up has the cursor mapped back through the
    // inverse of its transform.
    if (m_camera != nullptr && m_camera->GetTransformScale() > 1.0f)
        m_cursor = Through(Matrix4::Invert(m_camera->GetTransformMatrix()), m_cursor);

    // Strict comparisons, so a point exactly on an edge is outside.
    m_inside = box.minimum.x < m_cursor.x && m_cursor.x < box.maximum.x &&
               box.minimum.y < m_cursor.y && m_cursor.y < box.maximum.y;
    if (!m_hoverLatch)
        m_hover = m_inside;
    return true;
}

GUIWindow::Box GUIWindow::GetPlacedBox() const
{
    const Vector2 position = GetAbsolutePosition();
    if (m_boxFromSize)
        return {position, position + m_size};
    // The model is drawn scaled by the size, so its bounds scale too.
    const Vector2 minimum{position.x + m_size.x * m_boundsMinX,
                          position.y + m_size.y * m_boundsMinY};
    return {minimum,
            {minimum.x + m_size.x * (m_boundsMaxX - m_boundsMinX),
             minimum.y + m_size.y * (m_boundsMaxY - m_boundsMinY)}};
}

void GUIWindow::GetPlacedBounds(Vector2& minimum, Vector2& maximum) const
{
    const Box box = GetPlacedBox();
    minimum = box.minimum;
    maximum = box.maximum;
}

// The same box test as UpdateMouse, but without the camera matrices and without the visible,
// enabled or alpha checks; edges count as outside.
bool GUIWindow::ContainsPoint(const Vector2& point) const
{
    Box box;
    Vector2 p = point;
    if (m_customTransformOn)
    {
        p = Through(Matrix4::Invert(m_customTransform), point);
        box = {{m_boundsMinX, m_boundsMinY}, {m_boundsMaxX, m_boundsMaxY}};
    }
    else
    {
        box = GetPlacedBox();
    }
    return box.minimum.x < p.x && p.x < box.maximum.x && box.minimum.y < p.y && p.y < box.maximum.y;
}

bool GUIWindow::Render()
{
    if (!m_effectiveVisible)
        return false;
    // The vertex alpha is rewritten only when the effective alpha moved by more than the
    // tolerance; at near-zero alpha the model's visible bit is cleared, so a faded window stops
    // drawing.
    if (m_model != nullptr && Absolute(m_effectiveAlpha - m_appliedAlpha) > kTolerance)
    {
        m_model->GetVertexBuffer().SetAlpha(m_effectiveAlpha);
        m_model->alpha = m_effectiveAlpha;
        SetVisibleBit(*m_model, m_effectiveAlpha > kTolerance);
    }
    // Recorded even without a model, so a model-less window does not retry every frame.
    m_appliedAlpha = m_effectiveAlpha;
    // A visible window with no model, or with a model hidden by a fade, still returns true.
    if (m_model == nullptr || (m_model->GetFlags() & Model::kVisible) == 0)
        return true;

    // The transform is rebuilt from identity each render: the custom matrix alone, or the size
    // scale multiplied in first and then the absolute offset, the same placement GetPlacedBox
    // computes.
    m_model->ResetTransform();
    if (m_customTransformOn)
    {
        m_model->MultiplyTransform(m_customTransform);
    }
    else
    {
        Matrix4 scale;
        scale.m[0] = m_size.x;
        scale.m[5] = m_size.y;
        const Vector2 offset = GetParentOffset() + m_position;
        m_model->MultiplyTransform(scale);
        m_model->MultiplyTransform(Matrix4::Translation({offset.x, offset.y, 0.0f}));
    }
    return true;
}

void GUIWindow::SetPosition(const Vector2& position)
{
    m_position = position;
}

void GUIWindow::SetSize(const Vector2& size)
{
    m_size = size;
}

void GUIWindow::SetLayer(std::int32_t layer)
{
    m_layer = layer;
    if (m_parent != nullptr)
    {
        // Depth is the parent's depth less the layer times the step, for example D - 2 * step for
        // layer 2; a top-level window only stores the layer and keeps the depth SetParent gave it.
        m_depth = m_parent->m_depth - static_cast<float>(layer) * kLayerDepthStep;
        if (m_model != nullptr)
            m_model->depth = DrawKey(m_depth);
    }
    // Each child re-derives its depth from this window's new depth with its own layer, so the
    // change reaches the whole subtree.
    for (GUIWindow* child : m_children)
        child->SetLayer(child->m_layer);
}

void GUIWindow::SetCamera(Camera* camera)
{
    m_camera = camera;
    if (m_model != nullptr)
    {
        // A null camera is stored as null, so UpdateMouse skips the camera mapping, while the
        // model is drawn by the default camera when a camera manager exists.
        Camera* drawing = camera;
        if (drawing == nullptr && CameraManager::instance != nullptr)
            drawing = CameraManager::instance->GetDefaultCamera();
        m_model->SetCamera(drawing);
    }
    for (GUIWindow* child : m_children)
        child->SetCamera(camera);
}

void GUIWindow::UpdateVisibility()
{
    const bool was = m_effectiveVisible;
    m_effectiveVisible = m_visible && (m_parent == nullptr || m_parent->m_effectiveVisible);
    // Becoming visible clears hover, so a hover from before the window was hidden does not carry
    // over.
    if (!was && m_effectiveVisible)
        m_hover = false;
    if (m_model != nullptr)
        SetVisibleBit(*m_model, m_effectiveVisible);
    for (GUIWindow* child : m_children)
        child->UpdateVisibility();
}

void GUIWindow::UpdateEnabled()
{
    // Disabled by its own flag and already so in effect: the subtree is
    // disabled whatever the parent does, and already knows it.
    if (!m_enabled && !m_effectiveEnabled)
        return;
    const bool was = m_effectiveEnabled;
    // Enabled only when its own flag and every ancestor's effective flag are set; becoming enabled
    // clears hover, as visibility does.
    m_effectiveEnabled = m_enabled && (m_parent == nullptr || m_parent->m_effectiveEnabled);
    if (!was && m_effectiveEnabled)
        m_hover = false;
    for (GUIWindow* child : m_children)
    {
        // The same test as at the top, without the call.
        if (child->m_enabled || child->m_effectiveEnabled)
            child->UpdateEnabled();
    }
}

void GUIWindow::UpdateAlpha()
{
    // The product along the chain: own alpha 0.5 under a parent whose effective alpha is 0.4 gives
    // 0.2, which Render writes to the vertices later.
    m_effectiveAlpha = m_alpha * (m_parent != nullptr ? m_parent->m_effectiveAlpha : 1.0f);
    for (GUIWindow* child : m_children)
        child->UpdateAlpha();
}

void GUIWindow::SetParent(GUIWindow* parent)
{
    // Detaching first means that setting the same parent again removes the window and appends it
    // once more, so the list holds no duplicates.
    if (m_parent != nullptr)
        m_parent->RemoveChild(this);
    m_parent = parent;
    if (parent != nullptr)
    {
        parent->m_children.push_back(this);
        // Recomputes the depth against the new parent, keeping the window's layer.
        SetLayer(m_layer);
    }
    else
    {
        // A top-level window gets the fixed top-level depth whatever its layer.
        m_depth = kTopLevelDepth;
        if (m_model != nullptr)
            m_model->depth = DrawKey(kTopLevelDepth);
    }
    // Visibility, enabled state and alpha all depend on the parent, so they are redone for this
    // window and its subtree.
    UpdateVisibility();
    UpdateEnabled();
    UpdateAlpha();
}

void GUIWindow::RemoveChild(GUIWindow* child)
{
    const auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found != m_children.end())
        m_children.erase(found);
}

Vector2 GUIWindow::GetParentOffset() const
{
    // Sums the positions of all ancestors; the window's own position is not included.
    Vector2 offset;
    for (const GUIWindow* ancestor = m_parent; ancestor != nullptr; ancestor = ancestor->m_parent)
        offset = offset + ancestor->m_position;
    return offset;
}

Vector2 GUIWindow::GetAbsolutePosition() const
{
    return GetParentOffset() + m_position;
}

void GUIWindow::SetColor(const Color& color)
{
    // Only the alpha enters the tree; the rgb part goes to the vertices alone.
    m_alpha = Clamp01(color.a);
    UpdateAlpha();
    if (m_model != nullptr)
    {
        m_model->GetVertexBuffer().SetColor(color);
        m_model->alpha = color.a;
        // The vertices hold this alpha now, so the next render writes the
        // effective alpha over it again.
        m_appliedAlpha = color.a;
    }
}

void GUIWindow::SetAlpha(float alpha)
{
    // Fades set their alpha every frame; the tree below only changes with it.
    const float clamped = Clamp01(alpha);
    if (clamped == m_alpha)
        return;
    m_alpha = clamped;
    UpdateAlpha();
}

float GUIWindow::ChangeAlpha(float delta)
{
    // Clamped to 0..1, so 0.9 plus 0.3 gives 1; returns the window's own alpha, not the effective
    // one.
    m_alpha = Clamp01(m_alpha + delta);
    UpdateAlpha();
    return m_alpha;
}

void GUIWindow::SetVisible(bool visible)
{
    // Panels set their flag every frame; the windows below only change with
    // it. (A model a fade hid stays hidden rather than being shown at no
    // alpha.)
    if (visible == m_visible)
        return;
    m_visible = visible;
    UpdateVisibility();
}

void GUIWindow::SetEnabled(bool enabled)
{
    // The effective flags below are kept current on every change, so an
    // unchanged flag changes nothing there.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    UpdateEnabled();
}

void GUIWindow::SetCustomTransform(bool enabled, const Matrix4& transform)
{
    // The matrix is stored even when the transform is switched off.
    m_customTransformOn = enabled;
    m_customTransform = transform;
}

void GUIWindow::MoveTexCoords(const int (&fromU)[4], const int (&fromV)[4])
{
    if (m_model == nullptr)
        return;
    VertexBuffer& vertices = m_model->GetVertexBuffer();
    // At least four vertices are needed, and only the first four are touched.
    if (vertices.GetCount() < kQuadVertices)
        return;
    const std::size_t stride = vertices.GetStride();
    const std::size_t uv = vertices.IsColored() ? kColoredUvOffset : kPlainUvOffset;
    auto* data = static_cast<std::uint8_t*>(vertices.Lock(0, kQuadVertices));
    // A snapshot of the old UVs, so a vertex written early in the loop does not feed a later one.
    float old[kQuadVertices][2];
    for (std::uint32_t i = 0; i < kQuadVertices; ++i)
        std::memcpy(old[i], data + i * stride + uv, sizeof old[i]);
    for (std::uint32_t i = 0; i < kQuadVertices; ++i)
    {
        // Vertex i takes its U from vertex fromU[i] and its V from vertex fromV[i].
        const float moved[2] = {old[fromU[i]][0], old[fromV[i]][1]};
        std::memcpy(data + i * stride + uv, moved, sizeof moved);
    }
    vertices.Unlock();
}

// Vertex order: 0 lower right, 1 upper right, 2 lower left, 3 upper left.
void GUIWindow::FlipHorizontally()
{
    // Swaps U between the right and left vertices on the same row, so lower right (0) takes the U
    // of lower left (2); V stays.
    static constexpr int kSwapped[kQuadVertices] = {2, 3, 0, 1};
    static constexpr int kKept[kQuadVertices] = {0, 1, 2, 3};
    MoveTexCoords(kSwapped, kKept);
}

void GUIWindow::FlipVertically()
{
    static constexpr int kKept[kQuadVertices] = {0, 1, 2, 3};
    // Swaps V between the lower and upper vertex on the same side, so lower right (0) takes the V
    // of upper right (1).
    static constexpr int kSwapped[kQuadVertices] = {1, 0, 3, 2};
    MoveTexCoords(kKept, kSwapped);
}

void GUIWindow::RotateTexture(bool direction)
{
    // true: lower right <- upper right <- upper left <- lower left <- lower
    // right; false turns the other way.
    static constexpr int kTurn[kQuadVertices] = {1, 3, 0, 2};
    // The inverse of kTurn (kTurn[kTurnBack[i]] == i for each i), so a turn one way followed by a
    // turn the other restores the UVs.
    static constexpr int kTurnBack[kQuadVertices] = {2, 0, 3, 1};
    const auto& from = direction ? kTurn : kTurnBack;
    // Using the same table for U and V moves whole UV pairs between vertices.
    MoveTexCoords(from, from);
}

} // namespace ZephraEngine
