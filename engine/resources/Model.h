#pragma once

// One drawable mesh: a vertex and an index buffer of the render system, one
// shader, a world transform, a bounding box and the flags that choose its
// render states. Static, morphing between stored vertex frames, or skinned
// by a skeleton.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BoundingBox.h"
#include "engine/core/LiveCount.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"

namespace ZephraEngine
{

class AnimationControl;
class Camera;
class FileBinary;
class IndexBuffer;
class Shader;
class ShaderDescriptor;
class Skeleton;
class VertexBuffer;

struct SkinInfluence
{
    std::uint16_t bone = 0;
    float weight = 0.0f;
    Vector3 position; // in the bone's space
    Vector3 normal;
};

struct SkinVertex
{
    std::uint16_t influenceCount = 0; // at most 4
    SkinInfluence influences[4];
};

class Model : public LiveCount<Model>
{
public:
    // Called in place of the indexed draw, once per pass.
    using DrawFunction = void (*)(Model& model, void* user);

    // The pose last written into the vertex buffer.
    struct Pose
    {
        bool valid = false;
        std::uint32_t current = 0;
        std::uint32_t next = 0;
        float blend = 0.0f;
    };

    static constexpr std::uint32_t kStatic = 0x1;
    static constexpr std::uint32_t kMorph = 0x2;
    static constexpr std::uint32_t kSkinned = 0x4;
    static constexpr std::uint32_t kList = 0x8;
    static constexpr std::uint32_t kOwnerBit = 0x10;
    static constexpr std::uint32_t kColored = 0x20;
    static constexpr std::uint32_t kLit = 0x40;
    static constexpr std::uint32_t kDepthTest = 0x80;
    static constexpr std::uint32_t kOpaque = 0x200;
    static constexpr std::uint32_t kTransparent = 0x400;
    static constexpr std::uint32_t kNoDepthKey = 0x800;
    static constexpr std::uint32_t kDepthBias = 0x1000;
    static constexpr std::uint32_t kCullMode1 = 0x2000;
    static constexpr std::uint32_t kTwoSided = 0x4000;
    static constexpr std::uint32_t kVisible = 0x40000;
    static constexpr std::uint32_t kNoDepthWrite = 0x80000;
    static constexpr std::uint32_t kDynamicIndices = 0x100000;
    static constexpr std::uint32_t kDynamicVertices = 0x200000;
    static constexpr std::uint32_t kCullMode2 = 0x400000;
    static constexpr std::uint32_t kStencil = 0x800000;
    static constexpr std::uint32_t kBaseScale = 0x1000000;
    // Flags of the box model before its extra flags.
    static constexpr std::uint32_t kBoxFlags = 0x422C9;

    static constexpr std::uint32_t kFirstVersion = 201;
    static constexpr std::uint32_t kVersion = 203;
    static constexpr std::uint32_t kCacheLimit = 8388608;
    static constexpr std::uint32_t kMaxInfluences = 4;
    // Floats per morph frame record: u, v, normal, position.
    static constexpr std::uint32_t kMorphRecord = 8;
    // Blends closer than this to the last written one leave the vertices.
    static constexpr float kPoseEpsilon = 0.0001f;

    // How the vertices are rewritten, fixed when the model is built.
    enum class VertexKind
    {
        Static,
        Morph,
        Skinned,
    };

    // From a ZEMLF file; a damaged file is logged and thrown as Error.
    Model(const std::string& path, std::uint32_t extraFlags, bool lazyTextures);
    // Buffers of the counts, left for the caller to fill. Without a
    // description the shader is a default one.
    Model(std::uint32_t vertexCount, const ShaderDescriptor* description, std::uint32_t flags,
          std::uint32_t indexCount, Camera* camera, bool lazyTextures, bool unpooledShader);
    // An axis-aligned box of 24 vertices and 36 indices.
    Model(const Vector3& minimum, const Vector3& maximum, std::uint32_t extraFlags);
    // A copy with buffers, animation, skeleton and shader of its own. Without
    // a camera the source's is taken.
    Model(const Model& source, Camera* camera, std::uint32_t extraFlags);
    virtual ~Model();

    // The model of a ZEMLF file, or for a file that cannot be read (the
    // reader logs why) a box from (-1, -1, -1) to (1, 1, 1) with the extra
    // flags.
    static std::unique_ptr<Model> Load(const std::string& path, std::uint32_t extraFlags,
                                       bool lazyTextures);

    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // The frame step: animation, box, visibility, depth key and, when the
    // pose moved, the vertices.
    void Update(bool testVisibility);
    void Render();

    // ORs flags in; opaque and transparent exclude each other, and so do the
    // three cull bits (the first set one in the order 13, 22, 14 decides).
    void SetFlags(std::uint32_t flags);
    // Owners hide a model by clearing its visible bit.
    void ClearFlags(std::uint32_t flags) { m_flags &= ~flags; }
    void ReplaceShader(const Shader& shader);
    // Takes shader (made by the shader manager) and releases the old one.
    void SetShader(Shader* shader);
    void ScaleTexCoords(float u, float v);
    // Minimum and maximum over the vertices the indices in use name.
    BoundingBox GetLocalBox() const;
    void MultiplyTransform(const Matrix4& matrix);
    void ResetTransform();
    // Base matrix x world matrix.
    Matrix4 GetWorldMatrix() const;
    // Triangles of the indices in use, by the strip flag.
    void UpdatePrimitiveCount();

    std::uint32_t GetFlags() const { return m_flags; }
    VertexKind GetVertexKind() const { return m_kind; }
    bool IsStrip() const { return m_strip; }
    IndexBuffer& GetIndexBuffer() { return *m_indices; }
    VertexBuffer& GetVertexBuffer() { return *m_vertices; }
    AnimationControl& GetAnimation() { return *m_animation; }
    Shader* GetShader() const { return m_shader; }
    Skeleton* GetSkeleton() const { return m_skeleton.get(); }
    const std::vector<float>& GetBoneKeys() const { return m_boneKeys; }
    const std::vector<SkinVertex>& GetSkinVertices() const { return m_skinVertices; }
    const std::vector<float>& GetMorphFrames() const { return m_morphFrames; }
    const std::vector<BoundingBox>& GetFrameBoxes() const { return m_frameBoxes; }
    Camera* GetCamera() const { return m_camera; }
    void SetCamera(Camera* camera) { m_camera = camera; }
    BoundingBox& GetBox() { return m_box; }
    const Matrix4& GetBaseMatrix() const { return m_base; }
    std::uint32_t GetPrimitiveCount() const { return m_primitiveCount; }
    std::uint32_t GetVisiblePrimitiveCount() const { return m_visiblePrimitiveCount; }
    float GetTextureScaleU() const { return m_textureScaleU; }
    float GetTextureScaleV() const { return m_textureScaleV; }
    const Pose& GetLastPose() const { return m_lastPose; }
    // Creation order, unique per process: breaks depth ties in the render
    // lists without depending on addresses.
    std::uint64_t GetSerial() const { return m_serial; }
    bool HasDrawFunction() const { return m_drawFunction != nullptr; }
    void SetDrawFunction(DrawFunction function, void* user)
    {
        m_drawFunction = function;
        m_drawUser = user;
    }

    // Set directly by the owners.
    float depth = 0.0f;
    bool animateVertices = true;
    float alpha = 1.0f;

private:
    void Read(const std::string& path, std::uint32_t extraFlags);
    void ReadSkeleton(FileBinary& stream, std::uint32_t version, std::uint32_t frameCount,
                      const std::wstring& name);
    void ReadVertices(FileBinary& stream, std::uint32_t frameCount, const std::wstring& name);
    void CreateBuffers(std::uint32_t indexCount, std::uint32_t vertexCount);
    void SetDefaultShader();
    void WriteMorphPose(std::uint32_t current, std::uint32_t next, float blend);
    void WriteSkinnedPose();
    void DrawPass(std::int32_t cullMode);
    void ReleaseShaderIfAny();

    DrawFunction m_drawFunction = nullptr;
    void* m_drawUser = nullptr;
    std::uint32_t m_flags = 0;
    VertexKind m_kind = VertexKind::Static;
    bool m_strip = true;
    std::unique_ptr<IndexBuffer> m_indices;
    std::unique_ptr<VertexBuffer> m_vertices;
    std::unique_ptr<AnimationControl> m_animation;
    Shader* m_shader = nullptr;
    std::vector<SkinVertex> m_skinVertices;
    std::vector<float> m_morphFrames;
    std::unique_ptr<Skeleton> m_skeleton;
    std::vector<float> m_boneKeys;
    Camera* m_camera = nullptr;
    Matrix4 m_world;
    Matrix4 m_base;
    std::vector<BoundingBox> m_frameBoxes;
    BoundingBox m_box;
    std::uint32_t m_primitiveCount = 0;
    std::uint32_t m_visiblePrimitiveCount = 0;
    float m_textureScaleU = 1.0f;
    float m_textureScaleV = 1.0f;
    Pose m_lastPose;
    std::uint64_t m_serial = NextSerial();

    static std::uint64_t NextSerial();
};

} // namespace ZephraEngine
