/*
 * Keeps a fixed array of sprite slots and rewrites the occupied ones each frame as camera-facing
 * quads in one pooled model. The constructor builds a constant index buffer and writes every
 * vertex's texture coordinates once. Update then overwrites only positions and colours, packed to
 * the front of the vertex buffer in draw order, and trims the index count to match. AddSprite and
 * RemoveSprite move slot indices between the free stack and use; without a camera, Update uses a
 * fixed unrotated view.
 */
#include "engine/resources/SpriteGroup.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/BoundingBox.h"
#include "engine/resources/Camera.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/Model.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/VertexBuffer.h"

namespace ZephraEngine
{
namespace
{

// Byte offset inside each vertex of the two texture-coordinate floats; Update never writes here,
// so the values set by the constructor stay.
constexpr std::size_t kUvOffset = 28;
constexpr float kRotationTolerance = 0.0001f;
// Where the local box's minimum and maximum start, as for any model.
constexpr float kBoxStart = 100000.0f;

// Greatest depth first and NaN last, as one unsigned key: a total order of
// the bit patterns, so the sort is valid for every float.
std::uint32_t DrawOrderKey(float depth)
{
    // NaN is tested first because its bit patterns would otherwise land anywhere in the order.
    if (std::isnan(depth))
        return 0xFFFFFFFFu;
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(depth);
    // Maps floats to unsigned integers in ascending float order: negatives are inverted and
    // positives get the top bit, so -0.0 and +0.0 get distinct adjacent keys.
    const std::uint32_t ascending = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
    // Inverting reverses the order. For 2.0f (bits 0x40000000) the key is 0x3FFFFFFF, and for 1.0f
    // (0x3F800000) it is 0x407FFFFF, so 2.0 sorts first.
    return ~ascending;
}

// Dot (eye - position, look), spelt out: the call into the core library for
// each sprite would cost more than the arithmetic.
float DepthAlong(const Vector3& eye, const Vector3& position, const Vector3& look)
{
    return (eye.x - position.x) * look.x + (eye.y - position.y) * look.y +
           (eye.z - position.z) * look.z;
}

void StorePosition(std::uint8_t* vertex, const Vector3& position)
{
    const float values[3] = {position.x, position.y, position.z};
    std::memcpy(vertex, values, sizeof(values));
}

// Rotation by angle about a unit axis, right-hand rule.
struct Rotation
{
    float m[9];

    Rotation(const Vector3& axis, float angle)
    {
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        const float t = 1.0f - c;
        const float x = axis.x;
        const float y = axis.y;
        const float z = axis.z;
        // Row-major; the axis must be unit length, which Update ensures by normalising the look
        // vector.
        const float values[9] = {t * x * x + c,     t * x * y - s * z, t * x * z + s * y,
                                 t * x * y + s * z, t * y * y + c,     t * y * z - s * x,
                                 t * x * z - s * y, t * y * z + s * x, t * z * z + c};
        std::memcpy(m, values, sizeof(m));
    }

    Vector3 Apply(const Vector3& v) const
    {
        return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
                m[6] * v.x + m[7] * v.y + m[8] * v.z};
    }
};

} // namespace

SpriteGroup::SpriteGroup(std::uint32_t capacity, const ShaderDescriptor& description,
                         bool lazyTextures)
    : m_capacity(capacity), m_sprites(capacity)
{
    if (CameraManager::instance != nullptr)
        m_camera = CameraManager::instance->GetDefaultCamera();
    // Four vertices and six indices per slot, sized once for the full capacity; the camera may
    // still be null here.
    m_model = ModelManager::instance->CreateModel(kModelFlags, 4 * capacity, 6 * capacity,
                                                  &description, m_camera, lazyTextures, false);

    std::vector<std::uint32_t> indices(std::size_t(capacity) * 6);
    for (std::uint32_t quad = 0; quad < capacity; ++quad)
    {
        const std::uint32_t base = 4 * quad;
        // Two triangles per quad that share the edge between its second and third corners; quad 1
        // gives 4, 5, 6, 6, 5, 7.
        const std::uint32_t values[6] = {base, base + 1, base + 2, base + 2, base + 1, base + 3};
        std::copy(values, values + 6, indices.begin() + std::size_t(quad) * 6);
    }
    m_model->GetIndexBuffer().SetIndices(static_cast<std::uint32_t>(indices.size()),
                                         indices.data());

    VertexBuffer& vertices = m_model->GetVertexBuffer();
    if (capacity > 0)
    {
        // The corners of every quad get (0,0), (0,1), (1,0), (1,1) in the order of Update's corner
        // offsets; a zero capacity skips the lock.
        auto* data = static_cast<std::uint8_t*>(vertices.Lock(0, 4 * capacity));
        const float uvs[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
        for (std::uint32_t vertex = 0; vertex < 4 * capacity; ++vertex)
            std::memcpy(data + std::size_t(vertex) * vertices.GetStride() + kUvOffset,
                        uvs[vertex % 4], sizeof(uvs[0]));
        vertices.Unlock();
    }

    m_freeSlots.reserve(capacity);
    // Slots are queued in ascending order, so with capacity 3 the first AddSprite takes slot 2.
    for (std::uint32_t slot = 0; slot < capacity; ++slot)
        m_freeSlots.push_back(slot);
    m_drawList.reserve(capacity);
    m_sortKeys.reserve(capacity);
}

SpriteGroup::SpriteGroup(const SpriteGroup& source)
    : sort(source.sort), color(source.color), m_freeSlots(source.m_freeSlots),
      m_capacity(source.m_capacity), m_sprites(source.m_sprites), m_camera(source.m_camera),
      m_centre(source.m_centre)
{
    // A copied vector is sized to its contents, so the free list is reserved again to keep later
    // pushes from allocating; the draw and sort lists start empty until the next Update.
    m_freeSlots.reserve(m_capacity);
    m_drawList.reserve(m_capacity);
    m_sortKeys.reserve(m_capacity);
    // The copy gets its own pooled model, so each group's destructor deletes only its own.
    m_model = ModelManager::instance->CopyModel(m_camera, 0, *source.m_model);
}

SpriteGroup::~SpriteGroup()
{
    if (ModelManager::instance != nullptr)
        ModelManager::instance->DeleteModel(m_model);
}

void SpriteGroup::SetCamera(Camera* camera)
{
    m_camera = camera;
    m_model->SetCamera(camera);
}

std::uint32_t SpriteGroup::AddSprite(const Vector3& position, float size, const Color& spriteColor)
{
    if (m_freeSlots.empty())
        return 0;
    const std::uint32_t index = m_freeSlots.back();
    m_freeSlots.pop_back();
    Sprite& sprite = m_sprites[index];
    sprite.free = false;
    sprite.position = position;
    sprite.size = size;
    sprite.color = spriteColor;
    // A reused slot would otherwise keep the previous sprite's rotation; depth is left as it is
    // and is rewritten by the next sorted Update.
    sprite.rotation = 0.0f;
    return index;
}

void SpriteGroup::RemoveSprite(std::uint32_t index)
{
    if (index >= m_capacity || m_sprites[index].free)
        return;
    m_sprites[index].free = true;
    m_freeSlots.push_back(index);
}

void SpriteGroup::Update()
{
    // A hidden group keeps the vertices, draw list, centre and box of its last visible update.
    if ((m_model->GetFlags() & Model::kVisible) == 0)
        return;

    // Without a camera the sprites face an unrotated view.
    Vector3 eye;
    Vector3 right{1.0f, 0.0f, 0.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
    Vector3 look{0.0f, 0.0f, 1.0f};
    if (m_camera != nullptr)
    {
        eye = m_camera->GetPosition();
        right = m_camera->GetRight();
        up = m_camera->GetUp();
        look = m_camera->GetLook();
    }
    m_centre = {};

    m_drawList.clear();
    m_sortKeys.clear();
    for (std::uint32_t slot = 0; slot < m_capacity; ++slot)
    {
        Sprite& sprite = m_sprites[slot];
        if (sprite.free)
            continue;
        if (sort)
        {
            sprite.depth = DepthAlong(eye, sprite.position, look);
            // The depth key goes in the upper 32 bits and the slot in the lower, so equal depths
            // fall back to ascending slot order; truncating the key recovers the slot.
            m_sortKeys.push_back(std::uint64_t(DrawOrderKey(sprite.depth)) << 32 | slot);
        }
        else
            m_drawList.push_back(slot);
    }
    if (sort)
    {
        std::sort(m_sortKeys.begin(), m_sortKeys.end());
        for (std::uint64_t key : m_sortKeys)
            m_drawList.push_back(static_cast<std::uint32_t>(key));
    }

    const Vector3 back{-right.x, -right.y, -right.z};
    // Corner offsets in vertex order: left-down, left-up, right-down, right-up. With size 2 at the
    // origin and the unrotated view, they are (-2,-2,0), (-2,2,0), (2,-2,0), (2,2,0).
    const Vector3 offsets[4] = {back - up, back + up, right - up, right + up};
    Vector3 axis = look;
    axis.Normalize(1.0f);

    const auto count = static_cast<std::uint32_t>(m_drawList.size());
    VertexBuffer& vertices = m_model->GetVertexBuffer();
    const std::size_t stride = vertices.GetStride();
    Vector3 minimum{kBoxStart, kBoxStart, kBoxStart};
    Vector3 maximum{-kBoxStart, -kBoxStart, -kBoxStart};
    // Quads are packed from vertex 0 in draw order, so the first count quads of the constant index
    // buffer cover exactly them.
    auto* out = static_cast<std::uint8_t*>(vertices.Lock(0, 4 * count));
    for (std::uint32_t slot : m_drawList)
    {
        const Sprite& sprite = m_sprites[slot];
        const Vector3& p = sprite.position;
        m_centre = {m_centre.x + p.x, m_centre.y + p.y, m_centre.z + p.z};
        Vector3 corners[4];
        for (int c = 0; c < 4; ++c)
            corners[c] = {p.x + offsets[c].x * sprite.size, p.y + offsets[c].y * sprite.size,
                          p.z + offsets[c].z * sprite.size};
        if (std::fabs(sprite.rotation) > kRotationTolerance)
        {
            const Rotation rotation(axis, sprite.rotation);
            for (Vector3& corner : corners)
                corner = p + rotation.Apply(corner - p);
        }
        const Color tinted{color.r * sprite.color.r, color.g * sprite.color.g,
                           color.b * sprite.color.b, color.a * sprite.color.a};
        // Packed once per sprite and shared by its four corners.
        const std::uint32_t packed = vertices.PackColor(tinted);
        for (const Vector3& corner : corners)
        {
            StorePosition(out, corner);
            std::memcpy(out + VertexBuffer::kColorOffset, &packed, sizeof(packed));
            out += stride;
            // The box every model takes from the vertices its indices name.
            minimum = {std::min(minimum.x, corner.x), std::min(minimum.y, corner.y),
                       std::min(minimum.z, corner.z)};
            maximum = {std::max(maximum.x, corner.x), std::max(maximum.y, corner.y),
                       std::max(maximum.z, corner.z)};
        }
    }
    vertices.Unlock();
    if (count > 0)
        m_centre = {m_centre.x / count, m_centre.y / count, m_centre.z / count};

    // Only the quads written are drawn; the empty lock marks the index range
    // stale, so it is recomputed before the draw.
    IndexBuffer& indices = m_model->GetIndexBuffer();
    indices.SetCount(6 * count);
    indices.Lock(0, 0);
    indices.Unlock();

    BoundingBox& box = m_model->GetBox();
    if (count == 0)
        box.Set({}, {});
    else
        box.Set(minimum, maximum);
    box.boxMatrix = m_model->GetWorldMatrix();
    box.Update(true);
}

} // namespace ZephraEngine
