// One frame of a skinned model: Model::Update re-skinning 20,000 vertices of
// 4 influences each over 32 bones, and, in the same run, a plain loop doing
// the same arithmetic on flat arrays. The ratio of the two times is the cost
// of the model's path (target: at most 1.25).

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/resources/AnimationControl.h"
#include "engine/resources/IndexBuffer_D3D8.h"
#include "engine/resources/Model.h"
#include "engine/resources/Skeleton.h"
#include "engine/resources/VertexBuffer_D3D8.h"
#include "tests/support/ModelFiles.h"
#include "tests/support/StubRenderSystem.h"
#include "tests/support/TempDir.h"

using namespace ZephraEngine;

namespace
{

// These counts size both the generated file and the flat arrays. The frame count also bounds the
// animation time, which UpdateModel keeps in [0, kFrames - 1).
constexpr std::uint32_t kVertices = 20000;
constexpr std::uint32_t kInfluences = 4;
constexpr std::uint16_t kBones = 32;
constexpr std::uint32_t kFrames = 4;
// Floats per vertex of the reference's output: position, normal, u, v.
constexpr std::size_t kOutputStride = 8;

// Buffers in system memory, as the Direct3D 8 back end makes them; nothing
// is drawn.
class BufferRenderSystem : public TestSupport::StubRenderSystem
{
public:
    VertexBuffer* CreateVertexBuffer(bool dynamic, bool colored, std::uint32_t count) override
    {
        return new VertexBuffer_D3D8(nullptr, dynamic, colored, count);
    }
    IndexBuffer* CreateIndexBuffer(bool dynamic, std::uint32_t count) override
    {
        return new IndexBuffer_D3D8(dynamic, count);
    }
};

// A linear congruential generator with a fixed starting seed, so every run builds the same mesh
// and the same keys.
class Random
{
public:
    // In [low, high).
    float Next(float low, float high)
    {
        // Multiply-add modulo 2^32 through unsigned wraparound. Bits 8 to 23 of the new seed
        // become a fraction in [0, 65535/65536], so high itself is never returned. For example,
        // those bits equal to 32768 give low + 0.5 * (high - low).
        m_seed = m_seed * 1664525u + 1013904223u;
        return low + static_cast<float>((m_seed >> 8) % 65536u) / 65536.0f * (high - low);
    }

private:
    std::uint32_t m_seed = 4711;
};

// Builds a skinned, list-indexed model: 32 bones sharing one zero position and one unit box, one
// random pose per bone for each of kFrames frames, and vertices whose four influences each name a
// random bone.
TestSupport::ZemlfModel SkinnedMesh()
{
    Random random;
    TestSupport::ZemlfModel model;
    model.flags = TestSupport::kZemlfSkinned | TestSupport::kZemlfList;
    model.frameCount = kFrames;
    for (std::uint16_t b = 0; b < kBones; ++b)
        model.bones.push_back({false,
                               "bone" + std::to_string(b),
                               {0.0f, 0.0f, 0.0f},
                               {{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}},
                               {0, 0}});
    // kFrames * kBones = 128 keys of ten floats each: three in [-2, 2), a rotation of four
    // normalized components, then three in [0.8, 1.2).
    for (std::uint32_t key = 0; key < kFrames * kBones; ++key)
    {
        // The fourth component is drawn from [0.5, 1), so length is at least 0.5 and the division
        // below never meets zero.
        const float rotation[4] = {random.Next(-1, 1), random.Next(-1, 1), random.Next(-1, 1),
                                   random.Next(0.5f, 1)};
        const float length = std::sqrt(rotation[0] * rotation[0] + rotation[1] * rotation[1] +
                                       rotation[2] * rotation[2] + rotation[3] * rotation[3]);
        model.boneKeys.insert(model.boneKeys.end(),
                              {random.Next(-2, 2), random.Next(-2, 2), random.Next(-2, 2),
                               rotation[0] / length, rotation[1] / length, rotation[2] / length,
                               rotation[3] / length, random.Next(0.8f, 1.2f),
                               random.Next(0.8f, 1.2f), random.Next(0.8f, 1.2f)});
    }
    for (std::uint32_t v = 0; v < kVertices; ++v)
    {
        TestSupport::ZemlfSkinVertex vertex{random.Next(0, 1), random.Next(0, 1), {}};
        float weights[kInfluences];
        float total = 0.0f;
        // Each raw weight is at least 0.1, so total is at least 0.4 and the normalized weights of
        // a vertex sum to 1 up to rounding.
        for (float& weight : weights)
            total += weight = random.Next(0.1f, 1.0f);
        for (std::uint32_t k = 0; k < kInfluences; ++k)
            vertex.influences.push_back(
                {static_cast<std::uint16_t>(static_cast<std::uint32_t>(random.Next(0, kBones))),
                 weights[k] / total,
                 {random.Next(-1, 1), random.Next(-1, 1), random.Next(-1, 1)},
                 {random.Next(-1, 1), random.Next(-1, 1), random.Next(-1, 1)}});
        model.skinVertices.push_back(vertex);
    }
    // Consecutive triples: i stops at 19995, giving 6666 triangles, and vertices 19998 and 19999
    // are in no triangle.
    for (std::uint32_t i = 0; i + 2 < kVertices; i += 3)
        model.indices.insert(model.indices.end(), {i, i + 1, i + 2});
    model.boxes = {TestSupport::ZemlfBox{{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}}};
    return model;
}

// The model loaded from a file through the engine's services, and the same
// influences as flat arrays for the reference loop.
class SkinnedScene
{
public:
    SkinnedScene()
    {
        const TestSupport::ZemlfModel mesh = SkinnedMesh();
        const TestSupport::Bytes bytes = TestSupport::MakeZemlf(mesh);
        m_folder.WriteFile("skinned.zml", std::string(bytes.begin(), bytes.end()));
        // The three instance pointers are set before the Model is built, so whatever it reaches
        // through them while loading skinned.zml is already in place.
        m_log =
            std::make_unique<MessageManager>(L"Bench", L"", false, false, m_folder.EnginePath());
        MessageManager::instance = m_log.get();
        m_files = std::make_unique<FileManager>(m_folder.EnginePath(), false);
        FileManager::instance = m_files.get();
        RenderSystem::instance = &m_render;
        m_model = std::make_unique<Model>("skinned.zml", Model::kVisible, false);

        // Influence k of vertex v lands at index v * kInfluences + k in m_bones and m_weights, and
        // at three times that index in m_positions and m_normals; SkinReference relies on this
        // layout.
        for (const TestSupport::ZemlfSkinVertex& vertex : mesh.skinVertices)
        {
            m_uvs.insert(m_uvs.end(), {vertex.u, vertex.v});
            for (const TestSupport::ZemlfInfluence& influence : vertex.influences)
            {
                m_bones.push_back(influence.bone);
                m_weights.push_back(influence.weight);
                m_positions.insert(m_positions.end(), influence.position.begin(),
                                   influence.position.end());
                m_normals.insert(m_normals.end(), influence.normal.begin(), influence.normal.end());
            }
        }
        // Eight floats per vertex, sized once, so SkinReference only overwrites.
        m_output.resize(std::size_t(kVertices) * kOutputStride);
    }

    // Tears down in reverse: the model goes while its services still exist, and each instance
    // pointer is cleared before the object it points to is destroyed.
    ~SkinnedScene()
    {
        m_model.reset();
        RenderSystem::instance = nullptr;
        FileManager::instance = nullptr;
        m_files.reset();
        MessageManager::instance = nullptr;
        m_log.reset();
    }

    // A pose that differs from the last one, so the vertices are rewritten.
    void UpdateModel()
    {
        // A step of 0.37 wraps into [0, 3): from 2.96 the next time is 3.33 - 3 = 0.33.
        // Consecutive calls therefore never ask for the same time.
        m_time += 0.37f;
        if (m_time >= static_cast<float>(kFrames - 1))
            m_time -= static_cast<float>(kFrames - 1);
        m_model->GetAnimation().time = m_time;
        m_model->Update(false);
    }

    // The bone matrices of the model's current pose, flattened: the top
    // three rows of each position matrix and the top-left 3 x 3 of each
    // normal matrix.
    void TakeBoneMatrices()
    {
        m_positionMatrices.clear();
        m_normalMatrices.clear();
        // Reads the pose left by the last Update, so callers run UpdateModel first.
        const Skeleton& skeleton = *m_model->GetSkeleton();
        for (std::uint16_t b = 0; b < kBones; ++b)
        {
            const float* p = skeleton.GetBone(b).positionMatrix.m;
            const float* n = skeleton.GetBone(b).normalMatrix.m;
            // The first 12 of the 16 floats; in SkinReference, index r * 4 + c is row r, column c.
            m_positionMatrices.insert(m_positionMatrices.end(), p, p + 12);
            // Indices 0-2, 4-6 and 8-10 pick the upper-left 3 x 3, which is then stored with a row
            // stride of 3.
            m_normalMatrices.insert(m_normalMatrices.end(),
                                    {n[0], n[1], n[2], n[4], n[5], n[6], n[8], n[9], n[10]});
        }
    }

    // Linear blend skinning over the flat arrays. Each vertex sums, over its four influences, the
    // weight times the bone's affine transform of the influence position, and the weight times the
    // bone's 3 x 3 transform of the influence normal.
    void SkinReference()
    {
        const float* positionMatrices = m_positionMatrices.data();
        const float* normalMatrices = m_normalMatrices.data();
        for (std::uint32_t v = 0; v < kVertices; ++v)
        {
            float position[3] = {0.0f, 0.0f, 0.0f};
            float normal[3] = {0.0f, 0.0f, 0.0f};
            for (std::uint32_t k = 0; k < kInfluences; ++k)
            {
                const std::size_t i = std::size_t(v) * kInfluences + k;
                const float* m = positionMatrices + m_bones[i] * 12;
                const float* n = normalMatrices + m_bones[i] * 9;
                const float* p = &m_positions[i * 3];
                const float* d = &m_normals[i * 3];
                const float w = m_weights[i];
                for (int r = 0; r < 3; ++r)
                {
                    // Row r dotted with (p, 1), so the fourth column adds the translation.
                    position[r] += (m[r * 4] * p[0] + m[r * 4 + 1] * p[1] + m[r * 4 + 2] * p[2] +
                                    m[r * 4 + 3]) *
                                   w;
                    // Normals get no translation and are not renormalized after blending.
                    normal[r] += (n[r * 3] * d[0] + n[r * 3 + 1] * d[1] + n[r * 3 + 2] * d[2]) * w;
                }
            }
            // Per-vertex output is position, normal, u, v: the same eight floats SameVertices
            // reads from each model vertex.
            float* out = &m_output[std::size_t(v) * kOutputStride];
            std::memcpy(out, position, sizeof(position));
            std::memcpy(out + 3, normal, sizeof(normal));
            out[6] = m_uvs[v * 2];
            out[7] = m_uvs[v * 2 + 1];
        }
        // Keeps the stores to m_output from being discarded as unused inside the timed loop.
        benchmark::DoNotOptimize(m_output.data());
        benchmark::ClobberMemory();
    }

    // The model's vertices equal the reference's for the same pose.
    bool SameVertices()
    {
        // The model goes first, then the matrices of that same pose, then the reference, so both
        // sides skin with one pose.
        UpdateModel();
        TakeBoneMatrices();
        SkinReference();
        VertexBuffer& buffer = m_model->GetVertexBuffer();
        // A wrong vertex count, or a last pose whose blend is 0, fails the check before any vertex
        // is compared.
        if (buffer.GetCount() != kVertices || m_model->GetLastPose().blend == 0.0f)
            return false;
        for (std::uint32_t v = 0; v < kVertices; ++v)
        {
            float vertex[kOutputStride] = {};
            // Copies eight floats from the start of each vertex, stepping by the buffer's stride,
            // so any bytes after them in a vertex are not compared.
            std::memcpy(vertex, buffer.GetData() + std::size_t(v) * buffer.GetStride(),
                        sizeof(vertex));
            for (std::size_t i = 0; i < kOutputStride; ++i)
            {
                const float expected = m_output[v * kOutputStride + i];
                // Relative tolerance: for an expected 2.0 the allowed gap is 1e-5 * 3 = 3e-5, and
                // near 0 it is 1e-5.
                if (std::fabs(vertex[i] - expected) > 1e-5f * (1.0f + std::fabs(expected)))
                    return false;
            }
        }
        return true;
    }

private:
    // Declared first, so it is destroyed last, after the model and the services that read its
    // files.
    TestSupport::TempDir m_folder;
    std::unique_ptr<MessageManager> m_log;
    std::unique_ptr<FileManager> m_files;
    BufferRenderSystem m_render;
    std::unique_ptr<Model> m_model;
    float m_time = 0.0f;
    std::vector<std::uint16_t> m_bones;
    std::vector<float> m_weights;
    std::vector<float> m_positions;
    std::vector<float> m_normals;
    std::vector<float> m_uvs;
    std::vector<float> m_positionMatrices;
    std::vector<float> m_normalMatrices;
    std::vector<float> m_output;
};

// kModel picks the timed body at compile time. Both variants first check the model against the
// reference once, outside the timed loop.
template <bool kModel>
void Skinning(benchmark::State& state)
{
    SkinnedScene scene;
    if (!scene.SameVertices())
    {
        state.SkipWithError("the model and the reference skin differently");
        return;
    }
    for (auto _ : state)
    {
        // The model variant times UpdateModel alone. The reference variant times only
        // SkinReference, reusing the matrices taken during SameVertices.
        if constexpr (kModel)
            scene.UpdateModel();
        else
            scene.SkinReference();
    }
    // kIsRate divides iterations times 20,000 by the elapsed time, giving vertices per second.
    state.counters["vertices/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kVertices, benchmark::Counter::kIsRate);
}

} // namespace

// These names are the pair that main's ratio check compares, ModelUpdate over FlatLoop, with a
// limit of 1.25.
BENCHMARK(Skinning<true>)->Name("ModelUpdate")->Unit(benchmark::kMicrosecond);
BENCHMARK(Skinning<false>)->Name("FlatLoop")->Unit(benchmark::kMicrosecond);
