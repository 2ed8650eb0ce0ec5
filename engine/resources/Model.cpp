/*
 * Builds drawable models from a versioned model file, from a vertex count or from a box, with
 * index and vertex buffers from the render system, a shader from the shader manager and an
 * animation control. Static vertices are written once. Morph models keep per-frame float records
 * that are blended into the vertex buffer, and skinned models keep per-vertex bone influences that
 * are transformed by the skeleton's matrices. Update advances the animation, refreshes the box,
 * tests it against the camera's frustum, sets the depth key and rewrites vertices only when the
 * pose moved. Render then sets the states and draws one or two passes, so it expects Update to
 * have run.
 */
#include "engine/resources/Model.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/RenderSystem.h"
#include "engine/core/StringUtils.h"
#include "engine/resources/AnimationControl.h"
#include "engine/resources/Camera.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/Frustum.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/LightManager.h"
#include "engine/resources/ResourceFile.h"
#include "engine/resources/ResourceLog.h"
#include "engine/resources/Shader.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/Skeleton.h"
#include "engine/resources/VertexBuffer.h"

namespace ZephraEngine
{
namespace
{

// Byte offsets inside a vertex record.
constexpr std::size_t kNormalOffset = 12;
// Position (12 bytes) plus normal (12 bytes) put the UVs at 24; the coloured layout has four more
// bytes ahead of them.
constexpr std::size_t kPlainUvOffset = 24;
constexpr std::size_t kColoredUvOffset = 28;
// The smallest bone record: flag, empty name, box, two u16 values; the
// bind offset comes on top from version 202 on.
constexpr std::uint64_t kBoneRecordBase = 1 + 1 + 24 + 4;
constexpr std::uint64_t kBindOffsetSize = 12;
// The smallest skinned vertex record: u, v and a zero influence count.
constexpr std::uint64_t kSkinRecordBase = 10;
constexpr std::uint64_t kBoxSize = 24;
// Bytes per vertex per frame; the record holds u, v, normal and position in the order
// WriteMorphPose reads them.
constexpr std::uint64_t kMorphRecordSize = Model::kMorphRecord * 4;
// Half the side of the tiny box a model built from a vertex count starts with.
constexpr float kEmptyBox = 0.0001f;
// Starting extremes for GetLocalBox, replaced by the first coordinates inside them.
constexpr float kLocalBoxStart = 100000.0f;

Vector3 ReadVector(FileBinary& stream)
{
    // Separate statements fix the read order x, y, z, which arguments of one call would not.
    Vector3 value;
    value.x = stream.ReadFloat();
    value.y = stream.ReadFloat();
    value.z = stream.ReadFloat();
    return value;
}

BoundingBox ReadBox(FileBinary& stream)
{
    // Minimum then maximum: the 24 bytes of kBoxSize.
    const Vector3 minimum = ReadVector(stream);
    const Vector3 maximum = ReadVector(stream);
    BoundingBox box;
    box.Set(minimum, maximum);
    return box;
}

Model::VertexKind KindOf(std::uint32_t flags)
{
    // Static wins over Morph and Morph over Skinned: kMorph | kSkinned gives Morph. No kind bit
    // gives Static.
    if (flags & Model::kStatic)
        return Model::VertexKind::Static;
    if (flags & Model::kMorph)
        return Model::VertexKind::Morph;
    if (flags & Model::kSkinned)
        return Model::VertexKind::Skinned;
    return Model::VertexKind::Static;
}

std::size_t UvOffset(const VertexBuffer& buffer)
{
    return buffer.IsColored() ? kColoredUvOffset : kPlainUvOffset;
}

void StoreVector(std::uint8_t* vertex, std::size_t offset, const Vector3& value)
{
    // Vertex bytes carry no type and may be unaligned, so values go in through memcpy.
    const float values[3] = {value.x, value.y, value.z};
    std::memcpy(vertex + offset, values, sizeof(values));
}

void StoreUv(std::uint8_t* vertex, std::size_t offset, float u, float v)
{
    const float values[2] = {u, v};
    std::memcpy(vertex + offset, values, sizeof(values));
}

// Grows the box by the vertices the indices in use name, from index first
// on; indices past the vertices are skipped. std::min and std::max keep the
// running value on a tie, so the first of equal values wins (+0 or -0) and a
// NaN coordinate is passed over.
template <typename Index>
void ExtendByIndicesFrom(const IndexBuffer& indices, const VertexBuffer& vertices,
                         std::uint32_t first, float (&low)[3], float (&high)[3])
{
    const std::uint8_t* indexData = indices.GetData();
    const std::uint8_t* vertexData = vertices.GetData();
    const std::uint32_t count = indices.GetCount();
    const std::uint32_t vertexCount = vertices.GetCount();
    const std::size_t stride = vertices.GetStride();
    // Starting at first lets this loop finish the indices the lane loop left over.
    for (std::uint32_t i = first; i < count; ++i)
    {
        Index index;
        std::memcpy(&index, indexData + std::size_t(i) * sizeof(Index), sizeof(Index));
        if (index >= vertexCount)
            continue;
        float p[3];
        // The position is the first 12 bytes of each vertex.
        std::memcpy(p, vertexData + std::size_t(index) * stride, sizeof p);
        for (int axis = 0; axis < 3; ++axis)
        {
            low[axis] = std::min(low[axis], p[axis]);
            high[axis] = std::max(high[axis], p[axis]);
        }
    }
}

#if defined(__SSE__)
constexpr int kBoxLanes = 4;

// Whether the lanes' boxes merge into the box one running value gives: only
// a tie of +0 with -0 can tell the two apart.
bool MergeBoxLanes(const float (&lanes)[kBoxLanes][4], float (&merged)[3], bool lowest)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        // Lanes are folded in order with the same tie rule as the running value.
        float value = lanes[0][axis];
        for (int lane = 1; lane < kBoxLanes; ++lane)
            value =
                lowest ? std::min(value, lanes[lane][axis]) : std::max(value, lanes[lane][axis]);
        // Example: lane 0 holds low x +0 and lane 2 holds -0. The fold keeps +0, but one running
        // value might have met -0 first, so the result is refused.
        for (int lane = 0; lane < kBoxLanes; ++lane)
            if (lanes[lane][axis] == value &&
                std::signbit(lanes[lane][axis]) != std::signbit(value))
                return false;
        merged[axis] = value;
    }
    return true;
}

// Text pages rebuild their box after every rewrite, so this loop is hot: a
// position is three floats of one 16-byte load (the normal follows it in
// every vertex), and four running boxes let consecutive steps overlap.
template <typename Index>
std::uint32_t ExtendByIndicesInLanes(const IndexBuffer& indices, const VertexBuffer& vertices,
                                     float (&low)[3], float (&high)[3])
{
    // A 16-byte load from a position stays inside its vertex; the fourth float, the normal's x, is
    // ignored.
    static_assert(VertexBuffer::kPlainStride >= 16 && VertexBuffer::kColoredStride >= 16);
    const std::uint8_t* indexData = indices.GetData();
    const std::uint8_t* vertexData = vertices.GetData();
    const std::uint32_t count = indices.GetCount();
    const std::uint32_t vertexCount = vertices.GetCount();
    const std::size_t stride = vertices.GetStride();
    // Example: 10 indices give 8 for the lanes and 2 for ExtendByIndicesFrom.
    const std::uint32_t whole = count - count % kBoxLanes;
    if (whole == 0)
        return 0;
    __m128 laneLow[kBoxLanes];
    __m128 laneHigh[kBoxLanes];
    for (int lane = 0; lane < kBoxLanes; ++lane)
    {
        // Every lane starts from the incoming box; the fourth component is never read back.
        laneLow[lane] = _mm_setr_ps(low[0], low[1], low[2], 0.0f);
        laneHigh[lane] = _mm_setr_ps(high[0], high[1], high[2], 0.0f);
    }
    // Lane k sees indices k, k + 4, k + 8 and so on, in order.
    for (std::uint32_t i = 0; i < whole; i += kBoxLanes)
    {
        Index index[kBoxLanes];
        std::memcpy(index, indexData + std::size_t(i) * sizeof(Index), sizeof index);
        for (int lane = 0; lane < kBoxLanes; ++lane)
        {
            if (index[lane] >= vertexCount)
                continue;
            const __m128 p = _mm_loadu_ps(
                reinterpret_cast<const float*>(vertexData + std::size_t(index[lane]) * stride));
            // Operand order as std::min and std::max: the running value
            // stays on a tie or a NaN.
            laneLow[lane] = _mm_min_ps(p, laneLow[lane]);
            laneHigh[lane] = _mm_max_ps(p, laneHigh[lane]);
        }
    }
    float lows[kBoxLanes][4];
    float highs[kBoxLanes][4];
    for (int lane = 0; lane < kBoxLanes; ++lane)
    {
        _mm_storeu_ps(lows[lane], laneLow[lane]);
        _mm_storeu_ps(highs[lane], laneHigh[lane]);
    }
    float mergedLow[3];
    float mergedHigh[3];
    // On refusal low and high are still untouched and 0 is returned, so the scalar loop redoes
    // every index.
    if (!MergeBoxLanes(lows, mergedLow, true) || !MergeBoxLanes(highs, mergedHigh, false))
        return 0;
    std::memcpy(low, mergedLow, sizeof low);
    std::memcpy(high, mergedHigh, sizeof high);
    return whole;
}
#endif

template <typename Index>
void ExtendByIndices(const IndexBuffer& indices, const VertexBuffer& vertices, Vector3& minimum,
                     Vector3& maximum)
{
    float low[3] = {minimum.x, minimum.y, minimum.z};
    float high[3] = {maximum.x, maximum.y, maximum.z};
    // Stays 0 without SSE, and the scalar loop then does all the work.
    std::uint32_t done = 0;
#if defined(__SSE__)
    done = ExtendByIndicesInLanes<Index>(indices, vertices, low, high);
#endif
    ExtendByIndicesFrom<Index>(indices, vertices, done, low, high);
    minimum = {low[0], low[1], low[2]};
    maximum = {high[0], high[1], high[2]};
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t)
{
    // t = 0 gives a, t = 1 gives b, and 0.5 the midpoint.
    return a * (1.0f - t) + b * t;
}

} // namespace

std::uint64_t Model::NextSerial()
{
    static std::atomic<std::uint64_t> next{0};
    // Relaxed is enough: callers only need distinct numbers, starting at 0, not any ordering with
    // other memory.
    return next.fetch_add(1, std::memory_order_relaxed);
}

Model::Model(const std::string& path, std::uint32_t extraFlags, bool lazyTextures)
{
    try
    {
        Read(path, extraFlags);
    }
    catch (const FileError& error)
    {
        // A throwing constructor runs no destructor, so the shader is released here. The file
        // error is logged and rethrown as an Error with the same text.
        ReleaseShaderIfAny();
        LogResourceError(error.GetMessageText());
        throw Error(error.GetMessageText());
    }
    m_camera =
        CameraManager::instance != nullptr ? CameraManager::instance->GetDefaultCamera() : nullptr;
    if (m_kind == VertexKind::Skinned)
    {
        // Poses the skeleton at frame 0 so the box is right before the first Update.
        m_skeleton->Update(m_boneKeys, 0, 0, 0.0f);
        m_box.Assign(m_skeleton->GetBox());
    }

    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of("\\/");
    // The extension is cut only after the last slash: "models/ship.zem" gives "models/ship.srf",
    // but "data/ship.v2/hull" gives "data/ship.v2/hull.srf".
    const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                 ? path.substr(0, dot)
                                 : path;
    const std::string shaderPath = stem + ".srf";
    // Shader textures load now unless lazyTextures is set; without a matching shader file the
    // default shader is used.
    if (ShaderManager::instance != nullptr && ResourceFileExists(shaderPath))
        m_shader = ShaderManager::instance->LoadShader(!lazyTextures, shaderPath,
                                                       ShaderManager::kSharedPooled);
    else
        SetDefaultShader();
    UpdatePrimitiveCount();
}

Model::Model(std::uint32_t vertexCount, const ShaderDescriptor* description, std::uint32_t flags,
             std::uint32_t indexCount, Camera* camera, bool lazyTextures, bool unpooledShader)
    : m_flags(flags), m_kind(KindOf(flags)), m_strip((flags & kList) == 0), m_camera(camera)
{
    // Non-static models rewrite their vertices, so they get a dynamic vertex buffer.
    if ((m_flags & kStatic) == 0)
        m_flags |= kDynamicVertices;
    if (m_camera == nullptr && CameraManager::instance != nullptr)
        m_camera = CameraManager::instance->GetDefaultCamera();
    CreateBuffers(indexCount, vertexCount);
    // A box of ±0.0001 around the origin, so the visibility test has something to test.
    m_box.Set({-kEmptyBox, -kEmptyBox, -kEmptyBox}, {kEmptyBox, kEmptyBox, kEmptyBox});
    m_animation = std::make_unique<AnimationControl>(1, AnimationControl::kOpen);
    // unpooledShader asks for a shared shader outside the pool.
    if (description != nullptr && ShaderManager::instance != nullptr)
        m_shader = ShaderManager::instance->CreateShader(
            *description, unpooledShader ? ShaderManager::kShared : ShaderManager::kSharedPooled,
            !lazyTextures, false);
    else
        SetDefaultShader();
    UpdatePrimitiveCount();
}

Model::Model(const Vector3& minimum, const Vector3& maximum, std::uint32_t extraFlags)
    : m_flags(kBoxFlags)
{
    // The extra flags pass through the exclusivity rules of SetFlags; kind and strip mode follow
    // from the result.
    SetFlags(extraFlags);
    m_kind = KindOf(m_flags);
    m_strip = (m_flags & kList) == 0;
    if (CameraManager::instance != nullptr)
        m_camera = CameraManager::instance->GetDefaultCamera();
    constexpr std::uint32_t kFaces = 6;
    // 36 indices and 24 vertices: each face has four vertices of its own, so each keeps its own
    // normal and UVs.
    CreateBuffers(kFaces * 6, kFaces * 4);

    // Per face: the outward normal and its four corners, counter-clockwise
    // seen from outside from the bottom right on, so that both triangles
    // survive cull mode 1 (clockwise culled).
    const Vector3& a = minimum;
    const Vector3& b = maximum;
    struct Face
    {
        Vector3 normal;
        Vector3 corners[4];
    };
    const Face faces[kFaces] = {
        {{0, 0, -1}, {{a.x, a.y, a.z}, {a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, a.y, a.z}}},
        {{0, 0, 1}, {{b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}, {a.x, a.y, b.z}}},
        {{-1, 0, 0}, {{a.x, a.y, b.z}, {a.x, b.y, b.z}, {a.x, b.y, a.z}, {a.x, a.y, a.z}}},
        {{1, 0, 0}, {{b.x, a.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {b.x, a.y, b.z}}},
        {{0, 1, 0}, {{a.x, b.y, a.z}, {a.x, b.y, b.z}, {b.x, b.y, b.z}, {b.x, b.y, a.z}}},
        {{0, -1, 0}, {{a.x, a.y, b.z}, {a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}}},
    };
    // UV per corner in the face's corner order.
    const float uvs[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    auto* vertices = static_cast<std::uint8_t*>(m_vertices->Lock(0, kFaces * 4));
    const std::size_t stride = m_vertices->GetStride();
    std::vector<std::uint32_t> indices;
    for (std::uint32_t f = 0; f < kFaces; ++f)
    {
        for (std::uint32_t c = 0; c < 4; ++c)
        {
            std::uint8_t* vertex = vertices + (f * 4 + c) * stride;
            StoreVector(vertex, 0, faces[f].corners[c]);
            StoreVector(vertex, kNormalOffset, faces[f].normal);
            StoreUv(vertex, UvOffset(*m_vertices), uvs[c][0], uvs[c][1]);
        }
        // Two triangles per face, 0 1 2 and 2 3 0: face 2 gives 8, 9, 10, 10, 11, 8.
        for (std::uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u})
            indices.push_back(4 * f + i);
    }
    m_vertices->Unlock();
    // 36 indices make a 16-bit buffer, which keeps each value's low bits.
    m_indices->SetIndices(static_cast<std::uint32_t>(indices.size()), indices.data());

    // Sorting per axis gives a proper box even when minimum and maximum are swapped, while the
    // vertices use them as given.
    m_box.Set({std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
              {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)});
    m_animation = std::make_unique<AnimationControl>(1, AnimationControl::kOpen);
    SetDefaultShader();
    UpdatePrimitiveCount();
}

// Animation state, skin vertices, morph frames and bone keys are copied by value, and the skeleton
// is copied deeply when present. New buffers and a shader copy come from the render system and the
// shader manager.
Model::Model(const Model& source, Camera* camera, std::uint32_t extraFlags)
    : m_drawFunction(source.m_drawFunction), m_drawUser(source.m_drawUser),
      m_flags(source.m_flags | extraFlags), m_kind(source.m_kind), m_strip(source.m_strip),
      m_animation(std::make_unique<AnimationControl>(*source.m_animation)),
      m_skinVertices(source.m_skinVertices), m_morphFrames(source.m_morphFrames),
      m_boneKeys(source.m_boneKeys), m_camera(camera != nullptr ? camera : source.m_camera),
      m_world(source.m_world), m_base(source.m_base), m_frameBoxes(source.m_frameBoxes),
      m_box(source.m_box), m_primitiveCount(source.m_primitiveCount),
      m_textureScaleU(source.m_textureScaleU), m_textureScaleV(source.m_textureScaleV),
      m_lastPose(source.m_lastPose)
{
    depth = source.depth;
    animateVertices = source.animateVertices;
    alpha = source.alpha;
    if ((m_flags & kStatic) == 0)
        m_flags |= kDynamicVertices;
    if (m_camera == nullptr && CameraManager::instance != nullptr)
        m_camera = CameraManager::instance->GetDefaultCamera();
    if (source.m_skeleton != nullptr)
        m_skeleton = std::make_unique<Skeleton>(*source.m_skeleton);
    // Fails before either buffer is made.
    if (RenderSystem::instance == nullptr)
        throw Error(L"No render system for a model's buffers");
    m_indices.reset(RenderSystem::instance->CreateIndexBuffer(*source.m_indices));
    m_vertices.reset(RenderSystem::instance->CreateVertexBuffer(*source.m_vertices));
    if (source.m_shader != nullptr && ShaderManager::instance != nullptr)
        m_shader = ShaderManager::instance->CopyShader(*source.m_shader);
}

Model::~Model()
{
    ReleaseShaderIfAny();
}

std::unique_ptr<Model> Model::Load(const std::string& path, std::uint32_t extraFlags,
                                   bool lazyTextures)
{
    try
    {
        // Any Error, including a file error that the file constructor rethrows, gives a 2 x 2 x 2
        // box around the origin instead. An Error from the box constructor itself still leaves
        // Load.
        return std::make_unique<Model>(path, extraFlags, lazyTextures);
    }
    catch (const Error&)
    {
        return std::make_unique<Model>(Vector3{-1.0f, -1.0f, -1.0f}, Vector3{1.0f, 1.0f, 1.0f},
                                       extraFlags);
    }
}

void Model::ReleaseShaderIfAny()
{
    if (m_shader != nullptr && ShaderManager::instance != nullptr)
        ShaderManager::instance->ReleaseShader(m_shader);
    // Nulled so that a later call, as from the destructor, releases nothing twice.
    m_shader = nullptr;
}

void Model::SetDefaultShader()
{
    // Without a shader manager the shader is left as it was.
    if (ShaderManager::instance != nullptr)
        m_shader = ShaderManager::instance->CreateShader(ShaderDescriptor(),
                                                         ShaderManager::kSharedPooled, true, false);
}

void Model::CreateBuffers(std::uint32_t indexCount, std::uint32_t vertexCount)
{
    // Buffers need a render system; resetting replaces any earlier buffers.
    if (RenderSystem::instance == nullptr)
        throw Error(L"No render system for a model's buffers");
    m_indices.reset(
        RenderSystem::instance->CreateIndexBuffer((m_flags & kDynamicIndices) != 0, indexCount));
    m_vertices.reset(RenderSystem::instance->CreateVertexBuffer(
        (m_flags & kDynamicVertices) != 0, (m_flags & kColored) != 0, vertexCount));
}

void Model::Read(const std::string& path, std::uint32_t extraFlags)
{
    const std::wstring name = NarrowToWide(path);
    std::uint32_t version = 0;
    const std::unique_ptr<FileBinary> stream =
        OpenVersionedFile(path, "ZEMLF", kCacheLimit, kFirstVersion, kVersion, version);
    FileBinary& in = *stream;

    // The file's own flags fix the vertex kind; extra flags only add states.
    const std::uint32_t fileFlags = in.ReadUInt32();
    m_kind = KindOf(fileFlags);
    m_flags = fileFlags | extraFlags;
    // Non-static models are rewritten per pose and get a dynamic vertex buffer.
    if ((m_flags & kStatic) == 0)
        m_flags |= kDynamicVertices;
    m_strip = (m_flags & kList) == 0;

    std::uint32_t frameCount = 1;
    float speed = 0.0f;
    // Only morph and skinned files store a frame count and speed. Zero frames would leave no frame
    // 0 for the boxes or the pose.
    if (fileFlags & (kMorph | kSkinned))
    {
        frameCount = in.ReadUInt32();
        speed = in.ReadFloat();
        if (frameCount == 0)
            throw FileError(IncorrectFormatText(name));
    }
    if (fileFlags & kBaseScale)
    {
        // The scale fills the first two diagonal entries of an identity base.
        m_base = Matrix4::Identity();
        m_base.m[0] = in.ReadFloat();
        m_base.m[5] = in.ReadFloat();
    }
    if (m_kind == VertexKind::Skinned)
        ReadSkeleton(in, version, frameCount, name);

    const std::uint32_t indexCount = in.ReadUInt32();
    const std::uint32_t vertexCount = in.ReadUInt32();
    // The width must follow IndexBuffer's rule, or the budget would disagree with what is read.
    const std::uint64_t indexSize = indexCount > IndexBuffer::kMax16BitCapacity ? 4 : 2;
    std::uint64_t vertexBytes = 0;
    // Static vertices take one record each, morph vertices one per frame, and skinned vertices at
    // least 10 bytes.
    if (m_kind == VertexKind::Static && (fileFlags & kStatic))
        vertexBytes = std::uint64_t(vertexCount) * kMorphRecordSize;
    else if (m_kind == VertexKind::Morph)
        vertexBytes = std::uint64_t(frameCount) * vertexCount * kMorphRecordSize;
    else if (m_kind == VertexKind::Skinned)
        vertexBytes = std::uint64_t(vertexCount) * kSkinRecordBase;
    // Without a kind bit the file holds no vertex data; vertices it names
    // could never be filled, and their count would size the buffer unchecked.
    if ((fileFlags & (kStatic | kMorph | kSkinned)) == 0 && vertexCount != 0)
        throw FileError(IncorrectFormatText(name));
    // Morph files hold a box per frame, the others one.
    const std::uint64_t boxBytes = (m_kind == VertexKind::Morph ? frameCount : 1) * kBoxSize;
    const std::uint64_t needed = std::uint64_t(indexCount) * indexSize + vertexBytes + boxBytes;
    // All of this is checked in 64 bits before anything is allocated, so a header claiming a
    // million indices in a 1 KB file is refused.
    if (needed > std::uint64_t(in.GetSize()) - in.Tell())
        throw FileError(IncorrectFormatText(name));

    CreateBuffers(indexCount, vertexCount);
    if (indexCount > 0)
    {
        void* indices = m_indices->Lock(0, indexCount);
        // The raw indices are read in the buffer's own width.
        in.Read(indices, indexCount, m_indices->GetIndexSize());
        m_indices->Unlock();
    }
    // Every index must name an existing vertex: with 3 vertices, index 3 is refused.
    for (std::uint32_t i = 0; i < indexCount; ++i)
        if (m_indices->GetIndex(i) >= vertexCount)
            throw FileError(IncorrectFormatText(name));

    ReadVertices(in, frameCount, name);

    if (m_kind == VertexKind::Morph)
    {
        for (std::uint32_t f = 0; f < frameCount; ++f)
            m_frameBoxes.push_back(ReadBox(in));
        // frameCount is at least 1, so frame box 0 exists.
        m_box.Assign(m_frameBoxes[0]);
    }
    else
    {
        m_box.Assign(ReadBox(in));
    }
    in.Close();
    m_animation = std::make_unique<AnimationControl>(frameCount, AnimationControl::kOpen);
    m_animation->speed = speed;
}

void Model::ReadSkeleton(FileBinary& in, std::uint32_t version, std::uint32_t frameCount,
                         const std::wstring& name)
{
    const std::uint16_t boneCount = in.ReadUInt16();
    // The bind offset adds 12 bytes from version 202 on.
    const std::uint64_t record = kBoneRecordBase + (version >= 202 ? kBindOffsetSize : 0);
    const std::uint64_t keyBytes =
        std::uint64_t(frameCount) * boneCount * Skeleton::kKeySize * sizeof(float);
    // The bone part uses the smallest record, since names vary in length.
    if (boneCount * record + keyBytes > std::uint64_t(in.GetSize()) - in.Tell())
        throw FileError(IncorrectFormatText(name));

    m_skeleton = std::make_unique<Skeleton>(boneCount);
    for (std::uint16_t b = 0; b < boneCount; ++b)
    {
        Bone& bone = m_skeleton->GetBone(b);
        bone.excludedFromBounds = in.ReadUInt8() != 0;
        bone.name = in.ReadString();
        if (version >= 202)
            bone.bindOffset = ReadVector(in);
        const Vector3 minimum = ReadVector(in);
        const Vector3 maximum = ReadVector(in);
        bone.box.Set(minimum, maximum);
        bone.fileValues[0] = in.ReadUInt16();
        bone.fileValues[1] = in.ReadUInt16();
    }
    // Checked again once the real names have been read.
    if (keyBytes > std::uint64_t(in.GetSize()) - in.Tell())
        throw FileError(IncorrectFormatText(name));
    // kKeySize floats per bone per frame, frame after frame.
    m_boneKeys.resize(std::size_t(frameCount) * boneCount * Skeleton::kKeySize);
    if (!m_boneKeys.empty())
        in.Read(m_boneKeys.data(), static_cast<std::uint32_t>(m_boneKeys.size()), sizeof(float));
}

void Model::ReadVertices(FileBinary& in, std::uint32_t frameCount, const std::wstring& name)
{
    const std::uint32_t count = m_vertices->GetCount();
    const std::size_t stride = m_vertices->GetStride();
    const std::size_t uv = UvOffset(*m_vertices);
    if (m_kind == VertexKind::Morph)
    {
        // Morph frames stay as floats outside the buffer; WriteMorphPose fills the vertices later.
        m_morphFrames.resize(std::size_t(frameCount) * count * kMorphRecord);
        if (!m_morphFrames.empty())
            in.Read(m_morphFrames.data(), static_cast<std::uint32_t>(m_morphFrames.size()),
                    sizeof(float));
        return;
    }
    if (count == 0)
        return;
    auto* vertices = static_cast<std::uint8_t*>(m_vertices->Lock(0, count));
    // The catch unlocks before rethrowing, so a failed read or check never leaves the buffer
    // locked.
    try
    {
        if (m_kind == VertexKind::Skinned)
            m_skinVertices.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            std::uint8_t* vertex = vertices + i * stride;
            const float u = in.ReadFloat();
            const float v = in.ReadFloat();
            StoreUv(vertex, uv, u, v);
            if (m_kind == VertexKind::Static)
            {
                StoreVector(vertex, kNormalOffset, ReadVector(in));
                // The file stores the normal before the position.
                StoreVector(vertex, 0, ReadVector(in));
                continue;
            }
            SkinVertex skin;
            skin.influenceCount = in.ReadUInt16();
            // More influences than the fixed array holds are refused.
            if (skin.influenceCount > kMaxInfluences)
                throw FileError(IncorrectFormatText(name));
            for (std::uint16_t k = 0; k < skin.influenceCount; ++k)
            {
                SkinInfluence& influence = skin.influences[k];
                influence.bone = in.ReadUInt16();
                // WriteSkinnedPose indexes bone matrices with this value unchecked.
                if (influence.bone >= m_skeleton->GetBoneCount())
                    throw FileError(IncorrectFormatText(name));
                influence.weight = in.ReadFloat();
                influence.normal = ReadVector(in);
                influence.position = ReadVector(in);
            }
            m_skinVertices.push_back(skin);
        }
    }
    catch (...)
    {
        m_vertices->Unlock();
        throw;
    }
    m_vertices->Unlock();
}

void Model::Update(bool testVisibility)
{
    // Cleared first, so every early return leaves nothing for Render to draw.
    m_visiblePrimitiveCount = 0;
    std::uint32_t current = 0;
    std::uint32_t next = 0;
    float blend = 0.0f;
    if (m_kind != VertexKind::Static)
    {
        // The animation advances even when the model is hidden.
        m_animation->Update();
        current = m_animation->currentFrame;
        next = m_animation->nextFrame;
        blend = m_animation->blend;
    }
    if ((m_flags & kVisible) == 0)
        return;

    // The box is blended by centre and half size: x from 0 to 2 in frame a and 4 to 8 in frame b,
    // at blend 0.5, gives centre 3.5, half 1.5, box 2 to 5.
    if (m_kind == VertexKind::Morph && current < m_frameBoxes.size() && next < m_frameBoxes.size())
    {
        const BoundingBox& a = m_frameBoxes[current];
        const BoundingBox& b = m_frameBoxes[next];
        const Vector3 centre =
            Lerp((a.localMin + a.localMax) * 0.5f, (b.localMin + b.localMax) * 0.5f, blend);
        const Vector3 half =
            Lerp((a.localMax - a.localMin) * 0.5f, (b.localMax - b.localMin) * 0.5f, blend);
        m_box.localMin = centre - half;
        m_box.localMax = centre + half;
        m_box.boxMatrix = GetWorldMatrix();
        m_box.Update(true);
    }
    else if (m_kind == VertexKind::Skinned && m_skeleton != nullptr)
    {
        m_skeleton->Update(m_boneKeys, current, next, blend);
        m_box.Assign(m_skeleton->GetBox());
        m_box.boxMatrix = GetWorldMatrix();
        m_box.Update(true);
    }

    UpdatePrimitiveCount();
    m_visiblePrimitiveCount = m_primitiveCount;
    if (m_visiblePrimitiveCount != 0 && testVisibility && m_camera != nullptr)
    {
        // A copy, re-transformed with the world matrix, which includes the camera space when that
        // is on.
        BoundingBox tested = m_box;
        if (m_camera->IsCameraSpaceEnabled())
        {
            tested.boxMatrix = GetWorldMatrix();
            tested.Update(true);
        }
        if (!m_camera->GetFrustum().TestBox(tested))
            m_visiblePrimitiveCount = 0;
    }
    if (m_visiblePrimitiveCount == 0)
        return;

    if ((m_flags & kNoDepthKey) == 0 && m_camera != nullptr)
        depth = Dot(m_camera->GetPosition() - m_box.centre, m_camera->GetLook());

    // Only a pose that was written counts: a blend creeping by less than the
    // epsilon per frame still reaches the vertices once it has moved enough.
    const bool unchanged = m_lastPose.valid && m_lastPose.current == current &&
                           m_lastPose.next == next &&
                           std::fabs(m_lastPose.blend - blend) < kPoseEpsilon;
    // Static models and models with animateVertices off never rewrite their vertices.
    if (unchanged || !animateVertices || m_kind == VertexKind::Static)
        return;
    // Stored only when written, so the epsilon compares against the last written pose.
    m_lastPose = {true, current, next, blend};
    if (m_kind == VertexKind::Morph)
        WriteMorphPose(current, next, blend);
    else
        WriteSkinnedPose();
}

void Model::WriteMorphPose(std::uint32_t current, std::uint32_t next, float blend)
{
    const std::uint32_t count = m_vertices->GetCount();
    const std::size_t frameSize = std::size_t(count) * kMorphRecord;
    // Both frames must lie in the stored data: with four frames, next = 4 is skipped.
    if (count == 0 || (std::size_t(std::max(current, next)) + 1) * frameSize > m_morphFrames.size())
        return;
    const std::size_t stride = m_vertices->GetStride();
    const std::size_t uv = UvOffset(*m_vertices);
    auto* vertices = static_cast<std::uint8_t*>(m_vertices->Lock(0, count));
    const float* a = m_morphFrames.data() + current * frameSize;
    const float* b = m_morphFrames.data() + next * frameSize;
    for (std::uint32_t i = 0; i < count; ++i, a += kMorphRecord, b += kMorphRecord)
    {
        float values[kMorphRecord];
        for (std::uint32_t k = 0; k < kMorphRecord; ++k)
            values[k] = a[k] * (1.0f - blend) + b[k] * blend;
        std::uint8_t* vertex = vertices + i * stride;
        // Record order: u, v, normal, position.
        StoreUv(vertex, uv, values[0], values[1]);
        StoreVector(vertex, kNormalOffset, {values[2], values[3], values[4]});
        StoreVector(vertex, 0, {values[5], values[6], values[7]});
    }
    m_vertices->Unlock();
}

void Model::WriteSkinnedPose()
{
    const std::uint32_t count = std::min<std::uint32_t>(
        m_vertices->GetCount(), static_cast<std::uint32_t>(m_skinVertices.size()));
    if (count == 0 || m_skeleton == nullptr)
        return;
    // Each bone's position rows and normal 3 x 3 side by side, so that the
    // loop below is plain loads and arithmetic (the vector helpers are calls
    // into another unit); the sums keep the helpers' order, so the vertices
    // come out the same to the bit.
    constexpr std::size_t kBoneFloats = 24;
    const std::uint16_t boneCount = m_skeleton->GetBoneCount();
    std::vector<float> bones(std::size_t(boneCount) * kBoneFloats);
    for (std::uint16_t b = 0; b < boneCount; ++b)
    {
        const float* p = m_skeleton->GetBone(b).positionMatrix.m;
        const float* n = m_skeleton->GetBone(b).normalMatrix.m;
        float* target = bones.data() + std::size_t(b) * kBoneFloats;
        std::memcpy(target, p, 12 * sizeof(float));
        // The upper 3 x 3 of a 4-column matrix sits at 0 to 2, 4 to 6 and 8 to 10.
        const float normal[9] = {n[0], n[1], n[2], n[4], n[5], n[6], n[8], n[9], n[10]};
        std::memcpy(target + 12, normal, sizeof(normal));
    }

    const std::size_t stride = m_vertices->GetStride();
    auto* vertices = static_cast<std::uint8_t*>(m_vertices->Lock(0, count));
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const SkinVertex& skin = m_skinVertices[i];
        float position[3] = {0.0f, 0.0f, 0.0f};
        float normal[3] = {0.0f, 0.0f, 0.0f};
        for (std::uint16_t k = 0; k < skin.influenceCount; ++k)
        {
            const SkinInfluence& influence = skin.influences[k];
            // Bone indices were checked against the skeleton when read.
            const float* m = bones.data() + std::size_t(influence.bone) * kBoneFloats;
            const float* n = m + 12;
            const Vector3& p = influence.position;
            const Vector3& d = influence.normal;
            const float w = influence.weight;
            for (int r = 0; r < 3; ++r)
            {
                // Row r of the position matrix has its translation at 4r + 3. Weighted sums are
                // not renormalised; lit models get normalised normals in Render.
                position[r] =
                    position[r] +
                    (m[4 * r] * p.x + m[4 * r + 1] * p.y + m[4 * r + 2] * p.z + m[4 * r + 3]) * w;
                normal[r] =
                    normal[r] + (n[3 * r] * d.x + n[3 * r + 1] * d.y + n[3 * r + 2] * d.z) * w;
            }
        }
        std::uint8_t* vertex = vertices + i * stride;
        // Only position and normal change; the UVs read from the file stay.
        std::memcpy(vertex, position, sizeof(position));
        std::memcpy(vertex + kNormalOffset, normal, sizeof(normal));
    }
    m_vertices->Unlock();
}

void Model::Render()
{
    RenderSystem* render = RenderSystem::instance;
    // Nothing drawn has nothing to draw, unless a draw function takes over.
    if (render == nullptr || (m_flags & kVisible) == 0 ||
        (m_visiblePrimitiveCount == 0 && m_drawFunction == nullptr))
        return;
    // A shader with more layers than the device has texture units is not drawn at all.
    if (m_shader != nullptr && m_shader->GetLayers().size() > render->GetTextureUnits())
        return;
    if ((m_flags & kStencil) != 0 && !render->IsStencilAvailable())
        return;

    CameraManager* cameras = CameraManager::instance;
    const bool biased = (m_flags & kDepthBias) != 0;
    // The camera is applied again only when it or its depth-bias state differs from the current
    // one.
    if (cameras != nullptr && m_camera != nullptr &&
        (cameras->GetCurrentCamera() != m_camera || cameras->IsCurrentZBiased() != biased))
    {
        cameras->SetCurrentCamera(m_camera, biased);
        if (biased)
            m_camera->ApplyZBiased();
        else
            m_camera->Apply();
    }

    const bool lit = (m_flags & kLit) != 0;
    if (lit && LightManager::instance != nullptr)
        LightManager::instance->Apply(true);
    else
        render->SetLighting(false);
    // Blended normals need not be unit length, so lit models have them normalised.
    render->SetNormalizeNormals(lit);
    render->SetWorldMatrix(GetWorldMatrix());
    render->SetZ((m_flags & kDepthTest) != 0);
    // Depth writing is on unless kNoDepthWrite is set.
    render->SetZWrite((m_flags & kNoDepthWrite) == 0);
    render->SetStencil((m_flags & kStencil) != 0);

    if (m_flags & kTwoSided)
    {
        // Two-sided models draw the clockwise faces first, then the counter-clockwise ones.
        DrawPass(CULL_COUNTER_CLOCKWISE);
        DrawPass(CULL_CLOCKWISE);
        return;
    }
    // Cull mode 1 wins over cull mode 2; neither means no culling.
    DrawPass((m_flags & kCullMode1)   ? CULL_CLOCKWISE
             : (m_flags & kCullMode2) ? CULL_COUNTER_CLOCKWISE
                                      : CULL_NONE);
}

void Model::DrawPass(std::int32_t cullMode)
{
    RenderSystem& render = *RenderSystem::instance;
    render.SetCullMode(cullMode);
    // The shader is applied for each pass.
    if (m_shader != nullptr)
        m_shader->Apply();
    if (m_drawFunction != nullptr)
        m_drawFunction(*this, m_drawUser);
    else
        render.DrawIndexedPrimitive(m_strip, *m_indices, *m_vertices, m_primitiveCount);
}

void Model::SetFlags(std::uint32_t flags)
{
    // kOpaque clears kTransparent, and kTransparent alone clears kOpaque.
    if (flags & kOpaque)
        m_flags &= ~kTransparent;
    else if (flags & kTransparent)
        m_flags &= ~kOpaque;
    // Example: a two-sided model given kCullMode1 loses kTwoSided and kCullMode2.
    if (flags & kCullMode1)
        m_flags &= ~(kTwoSided | kCullMode2);
    else if (flags & kCullMode2)
        m_flags &= ~(kCullMode1 | kTwoSided);
    else if (flags & kTwoSided)
        m_flags &= ~(kCullMode1 | kCullMode2);
    // A set bit keeps its partners out of the same call too.
    if (flags & kOpaque)
        flags &= ~kTransparent;
    // Inside one call kCullMode1 beats both others and kCullMode2 beats kTwoSided: kCullMode2 |
    // kTwoSided gives kCullMode2.
    if (flags & kCullMode1)
        flags &= ~(kTwoSided | kCullMode2);
    else if (flags & kCullMode2)
        flags &= ~kTwoSided;
    m_flags |= flags;
}

void Model::SetShader(Shader* shader)
{
    Shader* old = m_shader;
    m_shader = shader;
    // The old shader goes back to the manager after the new one is in place.
    if (old != nullptr && ShaderManager::instance != nullptr)
        ShaderManager::instance->ReleaseShader(old);
}

void ShaderDescriptor::ApplyToModel(Model& model) const
{
    if (ShaderManager::instance != nullptr)
        model.SetShader(ShaderManager::instance->CreateShader(*this, ShaderManager::kSharedPooled,
                                                              true, false));
}

void Model::ReplaceShader(const Shader& shader)
{
    if (ShaderManager::instance != nullptr)
        SetShader(ShaderManager::instance->CopyShader(shader));
}

void Model::ScaleTexCoords(float u, float v)
{
    const std::uint32_t count = m_vertices->GetCount();
    const std::size_t stride = m_vertices->GetStride();
    const std::size_t uv = UvOffset(*m_vertices);
    if (count > 0)
    {
        auto* vertices = static_cast<std::uint8_t*>(m_vertices->Lock(0, count));
        for (std::uint32_t i = 0; i < count; ++i)
        {
            float values[2] = {};
            std::memcpy(values, vertices + i * stride + uv, sizeof(values));
            // Scales each vertex's UVs in place.
            StoreUv(vertices + i * stride, uv, values[0] * u, values[1] * v);
        }
        m_vertices->Unlock();
    }
    // Morph frames are scaled as well, or the next pose would write unscaled UVs.
    for (std::size_t i = 0; i + kMorphRecord <= m_morphFrames.size(); i += kMorphRecord)
    {
        m_morphFrames[i] *= u;
        m_morphFrames[i + 1] *= v;
    }
    // Scales accumulate: 2 then 3 gives 6.
    m_textureScaleU *= u;
    m_textureScaleV *= v;
}

BoundingBox Model::GetLocalBox() const
{
    BoundingBox box;
    const std::uint32_t count = m_indices->GetCount();
    if (count == 0)
    {
        // No indices give a zero box at the origin.
        box.Set({}, {});
        return box;
    }
    Vector3 minimum{kLocalBoxStart, kLocalBoxStart, kLocalBoxStart};
    Vector3 maximum{-kLocalBoxStart, -kLocalBoxStart, -kLocalBoxStart};
    // The raw indices by their width.
    if (m_indices->Is32Bit())
        ExtendByIndices<std::uint32_t>(*m_indices, *m_vertices, minimum, maximum);
    else
        ExtendByIndices<std::uint16_t>(*m_indices, *m_vertices, minimum, maximum);
    box.Set(minimum, maximum);
    return box;
}

void Model::MultiplyTransform(const Matrix4& matrix)
{
    // The new matrix goes on the left of the product; the box follows m_world without the base.
    m_world = Matrix4::Multiply(matrix, m_world);
    m_box.boxMatrix = m_world;
    m_box.Update(true);
}

void Model::ResetTransform()
{
    m_world = Matrix4::Identity();
    m_box.boxMatrix = m_world;
    m_box.Update(true);
}

Matrix4 Model::GetWorldMatrix() const
{
    // Base, then world, then the camera space when it is on.
    Matrix4 world = Matrix4::Multiply(m_base, m_world);
    if (m_camera != nullptr && m_camera->IsCameraSpaceEnabled())
        world = Matrix4::Multiply(world, m_camera->GetCameraSpace());
    return world;
}

void Model::UpdatePrimitiveCount()
{
    const std::uint32_t count = m_indices->GetCount();
    // Lists make count / 3 triangles and strips count - 2: 36 indices give 12 or 34, 10 in a list
    // give 3, fewer than 3 give none.
    if (count < 3)
        m_primitiveCount = 0;
    else
        m_primitiveCount = m_strip ? count - 2 : count / 3;
}

} // namespace ZephraEngine
