#include "engine/resources/Model.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/resources/AnimationControl.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/Shader.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/Skeleton.h"
#include "engine/resources/VertexBuffer.h"
#include "tests/support/ModelFiles.h"
#include "tests/support/resources/ResourceTestSystem.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

class ModelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        m_shaders = std::make_unique<ShaderManager>(m_system.Render());
        ShaderManager::instance = m_shaders.get();
    }

    void TearDown() override
    {
        ShaderManager::instance = nullptr;
        m_shaders.reset();
    }

    // Writes the model as models/<stem>.zml and loads it.
    std::unique_ptr<Model> Load(const std::string& stem, const Bytes& bytes,
                                std::uint32_t extraFlags = 0,
                                const ZesrfDescription* description = nullptr)
    {
        WriteZemlfWithShader(m_system.Folder(), "models/" + stem, bytes, description);
        return std::make_unique<Model>("models\\" + stem + ".zml", extraFlags, false);
    }

    std::size_t LogLines() { return m_system.Log().Log().GetFrameMessages().size(); }

    ResourceTestSystem m_system;
    std::unique_ptr<ShaderManager> m_shaders;
};

struct VertexData
{
    Vector3 position;
    Vector3 normal;
    float u = 0.0f;
    float v = 0.0f;
};

VertexData VertexAt(VertexBuffer& buffer, std::uint32_t index)
{
    const std::uint8_t* vertex = buffer.GetData() + std::size_t(index) * buffer.GetStride();
    float values[9] = {};
    std::memcpy(values, vertex, 24);
    std::memcpy(values + 6, vertex + (buffer.IsColored() ? 28 : 24), 8);
    return {
        {values[0], values[1], values[2]}, {values[3], values[4], values[5]}, values[6], values[7]};
}

void ExpectVector(const std::array<float, 3>& expected, const Vector3& actual)
{
    EXPECT_FLOAT_EQ(expected[0], actual.x);
    EXPECT_FLOAT_EQ(expected[1], actual.y);
    EXPECT_FLOAT_EQ(expected[2], actual.z);
}

void ExpectIndices(const ZemlfModel& written, Model& model)
{
    IndexBuffer& indices = model.GetIndexBuffer();
    ASSERT_EQ(written.indices.size(), indices.GetCount());
    for (std::uint32_t i = 0; i < indices.GetCount(); ++i)
        ASSERT_EQ(written.indices[i], indices.GetIndex(i)) << i;
}

void ExpectBox(const ZemlfBox& written, const BoundingBox& box)
{
    ExpectVector(written.minimum, box.localMin);
    ExpectVector(written.maximum, box.localMax);
}

} // namespace

TEST_F(ModelTest, EachKindAndVersionRoundTrips)
{
    struct Case
    {
        const char* name;
        ZemlfModel model;
        Model::VertexKind kind;
    };
    const Case cases[] = {
        {"static", StaticQuadZemlf(), Model::VertexKind::Static},
        {"morph", MorphQuadZemlf(), Model::VertexKind::Morph},
        {"skinned", SkinnedQuadZemlf(), Model::VertexKind::Skinned},
    };
    for (const Case& c : cases)
    {
        for (std::uint32_t version : {201u, 202u, 203u})
        {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(version));
            const ZemlfModel& written = c.model;
            std::unique_ptr<Model> model =
                Load(std::string(c.name) + std::to_string(version), MakeZemlf(written, version));
            EXPECT_EQ(c.kind, model->GetVertexKind());
            const bool isStatic = c.kind == Model::VertexKind::Static;
            // Only a static model keeps a fixed vertex buffer.
            EXPECT_EQ(written.flags | (isStatic ? 0 : Model::kDynamicVertices), model->GetFlags());
            EXPECT_EQ(isStatic ? 0u : Model::kDynamicVertices,
                      model->GetVertexBuffer().IsDynamic() ? Model::kDynamicVertices : 0u);
            EXPECT_FALSE(model->IsStrip());
            EXPECT_EQ(2u, model->GetPrimitiveCount());
            ExpectIndices(written, *model);
            ASSERT_EQ(written.VertexCount(), model->GetVertexBuffer().GetCount());
            EXPECT_EQ(written.frameCount, model->GetAnimation().GetFrameCount());
            EXPECT_FLOAT_EQ(written.speed, model->GetAnimation().speed);
            ASSERT_NE(nullptr, model->GetShader());
            EXPECT_TRUE(model->GetShader()->GetLayers().empty());
            EXPECT_EQ(m_system.Cameras().GetDefaultCamera(), model->GetCamera());

            if (c.kind == Model::VertexKind::Static)
            {
                for (std::uint32_t i = 0; i < written.VertexCount(); ++i)
                {
                    const ZemlfVertex& w = written.vertices[i];
                    const VertexData read = VertexAt(model->GetVertexBuffer(), i);
                    EXPECT_FLOAT_EQ(w[0], read.u);
                    EXPECT_FLOAT_EQ(w[1], read.v);
                    ExpectVector({w[2], w[3], w[4]}, read.normal);
                    ExpectVector({w[5], w[6], w[7]}, read.position);
                }
                ExpectBox(written.boxes[0], model->GetBox());
            }
            if (c.kind == Model::VertexKind::Morph)
            {
                std::vector<float> frames;
                for (const ZemlfVertex& w : written.vertices)
                    frames.insert(frames.end(), w.begin(), w.end());
                EXPECT_EQ(frames, model->GetMorphFrames());
                ASSERT_EQ(written.boxes.size(), model->GetFrameBoxes().size());
                for (std::size_t f = 0; f < written.boxes.size(); ++f)
                    ExpectBox(written.boxes[f], model->GetFrameBoxes()[f]);
                ExpectBox(written.boxes[0], model->GetBox());
            }
            if (c.kind == Model::VertexKind::Skinned)
            {
                ASSERT_NE(nullptr, model->GetSkeleton());
                Skeleton& skeleton = *model->GetSkeleton();
                ASSERT_EQ(written.bones.size(), skeleton.GetBoneCount());
                for (std::uint16_t b = 0; b < skeleton.GetBoneCount(); ++b)
                {
                    const Bone& bone = skeleton.GetBone(b);
                    EXPECT_EQ(written.bones[b].name, bone.name);
                    EXPECT_EQ(written.bones[b].values[0], bone.fileValues[0]);
                    EXPECT_EQ(written.bones[b].values[1], bone.fileValues[1]);
                    // Version 201 stores no bind offset.
                    ExpectVector(version == 201 ? std::array<float, 3>{0, 0, 0}
                                                : written.bones[b].bindOffset,
                                 bone.bindOffset);
                    ExpectBox({written.bones[b].box}, bone.box);
                }
                EXPECT_EQ(written.boneKeys, model->GetBoneKeys());
                ASSERT_EQ(written.skinVertices.size(), model->GetSkinVertices().size());
                for (std::size_t i = 0; i < written.skinVertices.size(); ++i)
                {
                    const ZemlfSkinVertex& w = written.skinVertices[i];
                    const SkinVertex& read = model->GetSkinVertices()[i];
                    const VertexData vertex = VertexAt(model->GetVertexBuffer(), i);
                    EXPECT_FLOAT_EQ(w.u, vertex.u);
                    EXPECT_FLOAT_EQ(w.v, vertex.v);
                    ASSERT_EQ(w.influences.size(), read.influenceCount);
                    for (std::size_t k = 0; k < w.influences.size(); ++k)
                    {
                        EXPECT_EQ(w.influences[k].bone, read.influences[k].bone);
                        EXPECT_FLOAT_EQ(w.influences[k].weight, read.influences[k].weight);
                        ExpectVector(w.influences[k].normal, read.influences[k].normal);
                        ExpectVector(w.influences[k].position, read.influences[k].position);
                    }
                }
                // The model is bounded by the skeleton posed at frame 0.
                EXPECT_EQ(skeleton.GetBox().localMin.y, model->GetBox().localMin.y);
                EXPECT_EQ(skeleton.GetBox().localMax.y, model->GetBox().localMax.y);
            }
        }
    }
}

TEST_F(ModelTest, IndexWidthFollowsTheIndexCount)
{
    for (std::uint32_t count : {65535u, 70000u})
    {
        SCOPED_TRACE(count);
        ZemlfModel written = StaticQuadZemlf();
        written.indices.resize(count);
        for (std::uint32_t i = 0; i < count; ++i)
            written.indices[i] = (i * 7) % 4;
        std::unique_ptr<Model> model = Load("wide" + std::to_string(count), MakeZemlf(written));
        EXPECT_EQ(count > 65535, model->GetIndexBuffer().Is32Bit());
        ExpectIndices(written, *model);
        EXPECT_EQ(count / 3, model->GetPrimitiveCount());
    }
}

TEST_F(ModelTest, ExtraFlagsAndBaseScaleLeaveTheVertexKindAlone)
{
    ZemlfModel written = MorphQuadZemlf();
    written.flags |= kZemlfBaseScale;
    written.baseScaleX = 2.0f;
    written.baseScaleY = 3.0f;
    // A static bit added by the caller neither changes how the file is read
    // nor how the model is animated.
    std::unique_ptr<Model> model =
        Load("scaled", MakeZemlf(written), Model::kStatic | Model::kColored);
    EXPECT_EQ(Model::VertexKind::Morph, model->GetVertexKind());
    EXPECT_TRUE(model->GetVertexBuffer().IsColored());
    EXPECT_EQ(written.vertices.size() * 8, model->GetMorphFrames().size());
    const Matrix4 base = model->GetBaseMatrix();
    const float expected[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(expected[i], base.m[i]) << i;
    EXPECT_FLOAT_EQ(2.0f, model->GetWorldMatrix().m[0]);
    EXPECT_FLOAT_EQ(3.0f, model->GetWorldMatrix().m[5]);
}

TEST_F(ModelTest, TheDescriptionBesideTheFileGivesTheShader)
{
    ZesrfDescription description;
    description.layers.push_back({});
    description.layers[0].name = "hull";
    std::unique_ptr<Model> model = Load("ship", MakeZemlf(StaticQuadZemlf()), 0, &description);
    ASSERT_NE(nullptr, model->GetShader());
    ASSERT_EQ(1u, model->GetShader()->GetLayers().size());
    EXPECT_EQ("models\\hull", model->GetShader()->GetLayers()[0].name);
}

TEST_F(ModelTest, ADamagedFileIsRefusedWithOneLogLine)
{
    for (const DamagedFile& file : DamagedZemlfFiles())
    {
        SCOPED_TRACE(file.name);
        const std::size_t before = LogLines();
        std::wstring message;
        try
        {
            Load("broken_" + file.name, file.bytes);
            ADD_FAILURE() << "loaded";
        }
        catch (const Error& error)
        {
            message = error.GetMessageText();
        }
        const std::wstring path =
            L"models\\broken_" + std::wstring(file.name.begin(), file.name.end()) + L".zml";
        switch (file.refusal)
        {
        case Refusal::Incorrect:
            EXPECT_EQ(L"Incorrect '" + path + L"' file format", message);
            break;
        case Refusal::WrongVersion:
            EXPECT_EQ(L"Incorrect '" + path + L"' format version, current is 203", message);
            break;
        default:
            EXPECT_NE(std::wstring::npos, message.find(L"Failed to read")) << message;
            break;
        }
        ASSERT_EQ(before + 1, LogLines());
        EXPECT_EQ(MESSAGE_ERROR, m_system.Log().Log().GetFrameMessages().back().level);
        EXPECT_TRUE(m_shaders->GetPool().empty());
    }
}

TEST_F(ModelTest, PrimitiveCountsFollowTheIndicesAndTheirForm)
{
    struct Case
    {
        std::uint32_t indices;
        std::uint32_t flags;
        std::uint32_t primitives;
    };
    const Case cases[] = {
        {0, Model::kList, 0},
        {2, Model::kList, 0},
        {2, 0, 0},
        {3, 0, 1},
        {6, Model::kList, 2},
        {6, 0, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.indices) + " " + std::to_string(c.flags));
        Model model(4, nullptr, c.flags | Model::kStatic, c.indices, nullptr, false, false);
        EXPECT_EQ(c.primitives, model.GetPrimitiveCount());
        EXPECT_EQ((c.flags & Model::kList) == 0, model.IsStrip());
    }
}

TEST_F(ModelTest, AnEmptyMeshIsSizedForItsCaller)
{
    ShaderDescriptor description;
    description.AddTexture("glyphs", false, false);
    Model pooled(8, &description, Model::kColored, 12, nullptr, true, false);
    EXPECT_EQ(8u, pooled.GetVertexBuffer().GetCount());
    EXPECT_TRUE(pooled.GetVertexBuffer().IsColored());
    EXPECT_EQ(12u, pooled.GetIndexBuffer().GetCount());
    EXPECT_FLOAT_EQ(-0.0001f, pooled.GetBox().localMin.x);
    EXPECT_FLOAT_EQ(0.0001f, pooled.GetBox().localMax.z);
    EXPECT_EQ(1u, pooled.GetAnimation().GetFrameCount());
    EXPECT_EQ(m_system.Cameras().GetDefaultCamera(), pooled.GetCamera());
    ASSERT_NE(nullptr, pooled.GetShader());
    EXPECT_FALSE(pooled.GetShader()->IsUnpooled());

    Model unpooled(4, &description, 0, 6, m_system.Cameras().GetDefaultCamera(), true, true);
    EXPECT_TRUE(unpooled.GetShader()->IsUnpooled());
    // Both ask for the same textures.
    EXPECT_EQ(pooled.GetShader()->GetShaderLayers()[0].textures,
              unpooled.GetShader()->GetShaderLayers()[0].textures);
}

TEST_F(ModelTest, SetFlagsClearsThePartnersOfTheBitItSets)
{
    struct Case
    {
        std::uint32_t before;
        std::uint32_t set;
        std::uint32_t after;
    };
    const Case cases[] = {
        {Model::kOpaque, Model::kTransparent, Model::kTransparent},
        {Model::kTransparent, Model::kOpaque, Model::kOpaque},
        {Model::kTransparent, Model::kOpaque | Model::kTransparent, Model::kOpaque},
        {Model::kTwoSided | Model::kCullMode2, Model::kCullMode1, Model::kCullMode1},
        {Model::kCullMode1 | Model::kTwoSided, Model::kCullMode2, Model::kCullMode2},
        {Model::kCullMode1 | Model::kCullMode2, Model::kTwoSided, Model::kTwoSided},
        // The first set bit in the order 13, 22, 14 decides.
        {0, Model::kTwoSided | Model::kCullMode2, Model::kCullMode2},
        {0, Model::kCullMode1 | Model::kTwoSided | Model::kCullMode2, Model::kCullMode1},
        {Model::kLit, Model::kVisible, Model::kLit | Model::kVisible},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.before) + " + " + std::to_string(c.set));
        Model model(0, nullptr, c.before, 0, nullptr, false, false);
        model.SetFlags(c.set);
        EXPECT_EQ(c.after, model.GetFlags());
    }
}

TEST_F(ModelTest, TheBoxModelFacesOutwardUnderCullModeOne)
{
    const Vector3 minimum{-1.0f, -2.0f, -3.0f};
    const Vector3 maximum{1.0f, 2.0f, 3.0f};
    Model box(minimum, maximum, Model::kTransparent | Model::kCullMode2);
    EXPECT_EQ((Model::kBoxFlags & ~(Model::kOpaque | Model::kCullMode1)) | Model::kTransparent |
                  Model::kCullMode2,
              box.GetFlags());
    ASSERT_EQ(24u, box.GetVertexBuffer().GetCount());
    ASSERT_EQ(36u, box.GetIndexBuffer().GetCount());
    EXPECT_EQ(12u, box.GetPrimitiveCount());
    ExpectVector({-1, -2, -3}, box.GetBox().localMin);
    ExpectVector({1, 2, 3}, box.GetBox().localMax);

    for (std::uint32_t f = 0; f < 6; ++f)
    {
        SCOPED_TRACE(f);
        const std::uint32_t pattern[6] = {0, 1, 2, 2, 3, 0};
        for (std::uint32_t i = 0; i < 6; ++i)
            EXPECT_EQ(4 * f + pattern[i], box.GetIndexBuffer().GetIndex(6 * f + i));
        const VertexData corners[4] = {
            VertexAt(box.GetVertexBuffer(), 4 * f), VertexAt(box.GetVertexBuffer(), 4 * f + 1),
            VertexAt(box.GetVertexBuffer(), 4 * f + 2), VertexAt(box.GetVertexBuffer(), 4 * f + 3)};
        const Vector3 normal = corners[0].normal;
        Vector3 centre;
        for (const VertexData& corner : corners)
        {
            EXPECT_FLOAT_EQ(normal.x, corner.normal.x);
            EXPECT_FLOAT_EQ(normal.y, corner.normal.y);
            EXPECT_FLOAT_EQ(normal.z, corner.normal.z);
            EXPECT_TRUE(corner.u == 0.0f || corner.u == 1.0f);
            EXPECT_TRUE(corner.v == 0.0f || corner.v == 1.0f);
            centre = centre + corner.position * 0.25f;
        }
        // The normal is a unit axis pointing from the box centre to the face.
        EXPECT_FLOAT_EQ(1.0f, normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
        EXPECT_GT(centre.x * normal.x + centre.y * normal.y + centre.z * normal.z, 0.0f);
        for (const std::uint32_t* t : {pattern, pattern + 3})
        {
            const Vector3 a = corners[t[0]].position;
            const Vector3 e1 = corners[t[1]].position - a;
            const Vector3 e2 = corners[t[2]].position - a;
            const Vector3 cross{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z,
                                e1.x * e2.y - e1.y * e2.x};
            // Left-handed: a triangle seen counter-clockwise from outside
            // (kept when clockwise ones are culled) has its cross product
            // pointing inwards.
            EXPECT_LT(cross.x * normal.x + cross.y * normal.y + cross.z * normal.z, 0.0f);
        }
    }
}

TEST_F(ModelTest, BoxScaleAndShaderOperations)
{
    Model box({0, 0, 0}, {1, 1, 1}, 0);
    // The local box covers only the vertices the indices in use name.
    box.GetIndexBuffer().SetCount(6);
    const BoundingBox face = box.GetLocalBox();
    const VertexData first = VertexAt(box.GetVertexBuffer(), 0);
    EXPECT_FLOAT_EQ(first.position.z, face.localMin.z);
    EXPECT_FLOAT_EQ(first.position.z, face.localMax.z);
    box.GetIndexBuffer().SetCount(0);
    ExpectVector({0, 0, 0}, box.GetLocalBox().localMin);
    ExpectVector({0, 0, 0}, box.GetLocalBox().localMax);

    box.MultiplyTransform(Matrix4::Translation({5, 0, 0}));
    box.MultiplyTransform(Matrix4::Translation({0, 2, 0}));
    ExpectVector({5, 2, 0}, box.GetBox().worldMin);
    ExpectVector({6, 3, 1}, box.GetBox().worldMax);
    box.ResetTransform();
    ExpectVector({0, 0, 0}, box.GetBox().worldMin);

    box.ScaleTexCoords(2.0f, 0.5f);
    box.ScaleTexCoords(3.0f, 1.0f);
    EXPECT_FLOAT_EQ(6.0f, box.GetTextureScaleU());
    EXPECT_FLOAT_EQ(0.5f, box.GetTextureScaleV());
    for (std::uint32_t i = 0; i < 24; ++i)
    {
        const VertexData vertex = VertexAt(box.GetVertexBuffer(), i);
        EXPECT_TRUE(vertex.u == 0.0f || vertex.u == 6.0f);
        EXPECT_TRUE(vertex.v == 0.0f || vertex.v == 0.5f);
    }

    ShaderDescriptor description;
    description.AddTexture("paint", false, false);
    Shader* source = m_shaders->CreateShader(description, ShaderManager::kPrivate, true, false);
    Shader* old = box.GetShader();
    box.ReplaceShader(*source);
    EXPECT_NE(source, box.GetShader());
    EXPECT_NE(old, box.GetShader());
    ASSERT_EQ(1u, box.GetShader()->GetLayers().size());
    EXPECT_EQ("paint", box.GetShader()->GetLayers()[0].name);
    m_shaders->ReleaseShader(source);
}
