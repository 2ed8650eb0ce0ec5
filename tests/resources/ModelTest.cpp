/*
 * Tests Model through its file loader, its empty-mesh, box and copy constructors, its flag
 * handling, its animation update and its D3D8 render path. The ModelTest fixture brings up a
 * ResourceTestSystem and builds a ShaderManager on its render system. It installs that manager as
 * the static ShaderManager::instance for the length of each test, so any Model built in a test
 * body can get a shader. Load writes a model file and its shader description into the test folder
 * through the support helpers, then builds a Model from the backslash form of that path. The
 * helpers read raw vertices back out of a VertexBuffer by byte offset, and the render tests record
 * D3D8 calls and parse render states and draws out of their text.
 */
#include "engine/resources/Model.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/d3d8/D3D8Control.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/resources/AnimationControl.h"
#include "engine/resources/Camera.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/Frustum.h"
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

// The order of set-up matters: the system must be ready before the shader manager is built from
// its render system, and teardown clears the static pointer before destroying the manager.
class ModelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT here ends the test before any model is built on a system that failed to start.
        ASSERT_TRUE(m_system.Ok());
        m_shaders = std::make_unique<ShaderManager>(m_system.Render());
        // Models reach shaders through this static pointer, so it must be set before any Model is
        // constructed in the test body.
        ShaderManager::instance = m_shaders.get();
    }

    void TearDown() override
    {
        // Cleared before the reset, so the static never points at a destroyed manager between
        // tests.
        ShaderManager::instance = nullptr;
        m_shaders.reset();
    }

    // Writes the model as models/<stem>.zml and loads it.
    std::unique_ptr<Model> Load(const std::string& stem, const Bytes& bytes,
                                std::uint32_t extraFlags = 0,
                                const ZesrfDescription* description = nullptr)
    {
        // The file is written under a forward-slash stem, but the Model is given the backslash
        // path with the .zml suffix. That backslash path is the form its error messages quote.
        WriteZemlfWithShader(m_system.Folder(), "models/" + stem, bytes, description);
        return std::make_unique<Model>("models\\" + stem + ".zml", extraFlags, false);
    }

    // Counts the messages logged in the current frame. Tests read it before and after a load to
    // see exactly how many lines a failure adds.
    std::size_t LogLines() { return m_system.Log().Log().GetFrameMessages().size(); }

    ResourceTestSystem m_system;
    std::unique_ptr<ShaderManager> m_shaders;
};

// Decoded view of one vertex as VertexAt lays it out: position and normal from the first 24 bytes,
// then u and v.
struct VertexData
{
    Vector3 position;
    Vector3 normal;
    float u = 0.0f;
    float v = 0.0f;
};

// Reads vertex index straight from the buffer bytes at index × stride. The first six floats are
// position then normal, so they are copied as one 24-byte block.
VertexData VertexAt(VertexBuffer& buffer, std::uint32_t index)
{
    const std::uint8_t* vertex = buffer.GetData() + std::size_t(index) * buffer.GetStride();
    float values[9] = {};
    std::memcpy(values, vertex, 24);
    // The texture coordinates follow the normal at byte 24, or at byte 28 when the buffer is
    // coloured, because a 4-byte colour then sits between normal and UV. For example, in a
    // coloured buffer the UV of vertex 3 is read from data + 3 × stride + 28.
    std::memcpy(values + 6, vertex + (buffer.IsColored() ? 28 : 24), 8);
    return {
        {values[0], values[1], values[2]}, {values[3], values[4], values[5]}, values[6], values[7]};
}

// Compares each axis with gtest's float tolerance, so each axis that does not match is reported on
// its own.
void ExpectVector(const std::array<float, 3>& expected, const Vector3& actual)
{
    EXPECT_FLOAT_EQ(expected[0], actual.x);
    EXPECT_FLOAT_EQ(expected[1], actual.y);
    EXPECT_FLOAT_EQ(expected[2], actual.z);
}

// The count is checked with ASSERT first, so the loop never reads past the shorter list. The
// streamed i names the first index that differs.
void ExpectIndices(const ZemlfModel& written, Model& model)
{
    IndexBuffer& indices = model.GetIndexBuffer();
    ASSERT_EQ(written.indices.size(), indices.GetCount());
    for (std::uint32_t i = 0; i < indices.GetCount(); ++i)
        ASSERT_EQ(written.indices[i], indices.GetIndex(i)) << i;
}

// Only the local extremes are compared. World bounds depend on the transform and are tested
// separately.
void ExpectBox(const ZemlfBox& written, const BoundingBox& box)
{
    ExpectVector(written.minimum, box.localMin);
    ExpectVector(written.maximum, box.localMax);
}

} // namespace

// Loads each of the three sample models in each of the file versions 201, 202 and 203, and checks
// every field read back against what was written, including data that only one kind of model
// keeps.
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
            // Checks the flag against the buffer itself: a dynamic buffer maps to kDynamicVertices
            // and a fixed one to 0, so flag and buffer must agree.
            EXPECT_EQ(isStatic ? 0u : Model::kDynamicVertices,
                      model->GetVertexBuffer().IsDynamic() ? Model::kDynamicVertices : 0u);
            // A loaded quad is a list of two triangles, not a strip.
            EXPECT_FALSE(model->IsStrip());
            EXPECT_EQ(2u, model->GetPrimitiveCount());
            ExpectIndices(written, *model);
            ASSERT_EQ(written.VertexCount(), model->GetVertexBuffer().GetCount());
            EXPECT_EQ(written.frameCount, model->GetAnimation().GetFrameCount());
            EXPECT_FLOAT_EQ(written.speed, model->GetAnimation().speed);
            // With no description file beside the model, a shader still exists, but it has no
            // layers.
            ASSERT_NE(nullptr, model->GetShader());
            EXPECT_TRUE(model->GetShader()->GetLayers().empty());
            // With no camera given, the loaded model takes the system's default camera.
            EXPECT_EQ(m_system.Cameras().GetDefaultCamera(), model->GetCamera());

            // A written vertex is eight floats in file order: u, v, normal, position. The buffer
            // stores position, normal, u, v, so this loop checks the reordering.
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
                // For a static model, the model box is the first box in the file.
                ExpectBox(written.boxes[0], model->GetBox());
            }
            if (c.kind == Model::VertexKind::Morph)
            {
                // The expected morph data is every written vertex's floats laid end to end in
                // vertex order, kept apart from the vertex buffer.
                std::vector<float> frames;
                for (const ZemlfVertex& w : written.vertices)
                    frames.insert(frames.end(), w.begin(), w.end());
                EXPECT_EQ(frames, model->GetMorphFrames());
                // The model keeps one box per frame, and its own box starts as frame 0's box.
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
                    // The two raw values stored for each bone in the file are kept unchanged.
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
                    // The UVs of a skinned vertex sit in the vertex buffer at the same index as
                    // its skin vertex. Positions and normals come from the influences, so only u
                    // and v are compared here.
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

// 65535 indices still fit the 16-bit range, while 70000 needs 32-bit indices. Each index is (i ×
// 7) % 4, so it always names one of the quad's four vertices: i = 1 gives 3 and i = 2 gives 2.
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
        // The division is integer: 65535 indices make 21845 triangles, and 70000 make 23333,
        // because the one leftover index forms no triangle.
        EXPECT_EQ(count / 3, model->GetPrimitiveCount());
    }
}

// A morph model with a base scale in the file is loaded with extra kStatic and kColored bits. The
// kind stays Morph, the colour bit reaches the vertex layout, and the scale becomes the base and
// world matrices.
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
    // Eight floats per written vertex are kept whatever the colour bit does to the buffer.
    EXPECT_EQ(written.vertices.size() * 8, model->GetMorphFrames().size());
    const Matrix4 base = model->GetBaseMatrix();
    // A diagonal matrix with x scaled by 2, y by 3, and z and w at 1. Row or column order makes no
    // difference here, since only m[0] and m[5] differ from the identity.
    const float expected[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(expected[i], base.m[i]) << i;
    // The world matrix starts as the base matrix, so it carries the same scales.
    EXPECT_FLOAT_EQ(2.0f, model->GetWorldMatrix().m[0]);
    EXPECT_FLOAT_EQ(3.0f, model->GetWorldMatrix().m[5]);
}

// A description written beside the model file supplies the shader layers. The layer name comes
// back with the model's folder in front in backslash form: "hull" becomes "models\hull".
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

// Every damaged sample must throw an Error whose text depends on its refusal kind, and must log
// exactly one error-level line. It must also leave the shader pool empty, so a half-built model
// keeps no shader.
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
            // Reached only if the load did not throw.
            ADD_FAILURE() << "loaded";
        }
        catch (const Error& error)
        {
            message = error.GetMessageText();
        }
        // Widens each byte of the name on its own, which is enough for the plain ASCII sample
        // names.
        const std::wstring path =
            L"models\\broken_" + std::wstring(file.name.begin(), file.name.end()) + L".zml";
        switch (file.refusal)
        {
        case Refusal::Incorrect:
            EXPECT_EQ(L"Incorrect '" + path + L"' file format", message);
            break;
        case Refusal::WrongVersion:
            // The message names 203, the newest version the round-trip test loads.
            EXPECT_EQ(L"Incorrect '" + path + L"' format version, current is 203", message);
            break;
        // Other damage shows up as a read failure. Only the "Failed to read" fragment is checked,
        // and the message is printed if it is missing.
        default:
            EXPECT_NE(std::wstring::npos, message.find(L"Failed to read")) << message;
            break;
        }
        ASSERT_EQ(before + 1, LogLines());
        EXPECT_EQ(MESSAGE_ERROR, m_system.Log().Log().GetFrameMessages().back().level);
        // Checked after every file, so any shader created before a failure must have been released
        // again.
        EXPECT_TRUE(m_shaders->GetPool().empty());
    }
}

// Model::Load does not throw on a damaged file. It logs one line and returns a box model: 24
// vertices spanning -1 to 1.
TEST_F(ModelTest, LoadFallsBackToTheBoxModel)
{
    const DamagedFile damaged = DamagedZemlfFiles().front();
    m_system.Folder().WriteFile("models/bad.zml",
                                std::string(damaged.bytes.begin(), damaged.bytes.end()));
    const std::size_t before = LogLines();
    std::unique_ptr<Model> box = Model::Load("models\\bad.zml", Model::kTransparent, false);
    EXPECT_EQ(before + 1, LogLines());
    EXPECT_EQ(24u, box->GetVertexBuffer().GetCount());
    // The box's default flags are kept, except that the requested kTransparent takes the place of
    // kOpaque.
    EXPECT_EQ((Model::kBoxFlags & ~Model::kOpaque) | Model::kTransparent, box->GetFlags());
    ExpectVector({-1, -1, -1}, box->GetBox().localMin);
    ExpectVector({1, 1, 1}, box->GetBox().localMax);

    // A later good load through the same entry point returns the real four-vertex quad, so the
    // earlier fallback does not carry over.
    WriteZemlfWithShader(m_system.Folder(), "models/good", MakeZemlf(StaticQuadZemlf()));
    std::unique_ptr<Model> good = Model::Load("models\\good.zml", 0, false);
    EXPECT_EQ(4u, good->GetVertexBuffer().GetCount());
}

// The primitive count depends on the form. A list makes indices / 3 triangles and a strip makes
// indices − 2, and both give 0 below three indices. Traced: 6 as a list gives 2, 6 as a strip
// gives 4, 3 as a strip gives 1, and 2 as a strip gives 0.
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
        // Uses the empty-mesh constructor with four vertices, no description, the case's index
        // count and no camera. kStatic is added so the buffer stays fixed.
        Model model(4, nullptr, c.flags | Model::kStatic, c.indices, nullptr, false, false);
        EXPECT_EQ(c.primitives, model.GetPrimitiveCount());
        // Strip is the default form, and only kList turns it off.
        EXPECT_EQ((c.flags & Model::kList) == 0, model.IsStrip());
    }
}

// The empty-mesh constructor sizes the vertex and index buffers exactly as asked. The final
// argument picks a pooled or an unpooled shader built from the same descriptor.
TEST_F(ModelTest, AnEmptyMeshIsSizedForItsCaller)
{
    ShaderDescriptor description;
    description.AddTexture("glyphs", false, false);
    // Eight coloured vertices, 12 indices, no camera, and a final false that keeps the shader
    // pooled.
    Model pooled(8, &description, Model::kColored, 12, nullptr, true, false);
    EXPECT_EQ(8u, pooled.GetVertexBuffer().GetCount());
    EXPECT_TRUE(pooled.GetVertexBuffer().IsColored());
    // Without the static bit the vertices are rewritten: a dynamic buffer.
    EXPECT_EQ(Model::kColored | Model::kDynamicVertices, pooled.GetFlags());
    EXPECT_TRUE(pooled.GetVertexBuffer().IsDynamic());
    EXPECT_EQ(12u, pooled.GetIndexBuffer().GetCount());
    // An empty mesh gets a tiny box reaching ±0.0001 around the origin, not a box of zero size.
    EXPECT_FLOAT_EQ(-0.0001f, pooled.GetBox().localMin.x);
    EXPECT_FLOAT_EQ(0.0001f, pooled.GetBox().localMax.z);
    // A mesh with no animation data still reports one frame.
    EXPECT_EQ(1u, pooled.GetAnimation().GetFrameCount());
    EXPECT_EQ(m_system.Cameras().GetDefaultCamera(), pooled.GetCamera());
    ASSERT_NE(nullptr, pooled.GetShader());
    EXPECT_FALSE(pooled.GetShader()->IsUnpooled());

    // The final true asks for an unpooled shader, and kStatic gives a fixed vertex buffer.
    Model unpooled(4, &description, Model::kStatic, 6, m_system.Cameras().GetDefaultCamera(), true,
                   true);
    EXPECT_FALSE(unpooled.GetVertexBuffer().IsDynamic());
    // A kind bit without its data (no frames, no skeleton) updates safely.
    Model bare(4, nullptr, Model::kSkinned | Model::kVisible, 6, nullptr, false, false);
    bare.Update(false);
    Model morphing(4, nullptr, Model::kMorph | Model::kVisible, 6, nullptr, false, false);
    morphing.Update(false);
    EXPECT_TRUE(unpooled.GetShader()->IsUnpooled());
    // Both ask for the same textures.
    EXPECT_EQ(pooled.GetShader()->GetShaderLayers()[0].textures,
              unpooled.GetShader()->GetShaderLayers()[0].textures);
}

// SetFlags keeps unrelated bits, so kLit stays beside kVisible. It treats kOpaque and kTransparent
// as one exclusive group, and kCullMode1, kCullMode2 and kTwoSided as another: setting one member
// clears its partners. When one call sets several members of a group, a single member wins, and
// kOpaque beats kTransparent.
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
        // No vertices or indices are needed, because only the flags are tested. kStatic is added
        // on both sides of the comparison.
        Model model(0, nullptr, c.before | Model::kStatic, 0, nullptr, false, false);
        model.SetFlags(c.set);
        EXPECT_EQ(c.after | Model::kStatic, model.GetFlags());
    }
}

// The box constructor builds 6 faces of 4 corners each, giving 24 vertices, and 2 triangles per
// face, giving 36 indices and 12 triangles. The requested kCullMode2 and kTransparent replace
// kCullMode1 and kOpaque among the box's default flags.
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

    // Face f owns vertices 4f to 4f+3 and indices 6f to 6f+5, in the pattern 0,1,2 then 2,3,0. For
    // example, face 2 uses indices 12 to 17, which name vertices 8, 9, 10, 10, 11, 8.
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
            // The average of the four corners gives the face centre.
            centre = centre + corner.position * 0.25f;
        }
        // The normal is a unit axis pointing from the box centre to the face.
        EXPECT_FLOAT_EQ(1.0f, normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
        // The box is centred on the origin, so a positive dot product between the face centre and
        // the normal means the normal points outward.
        EXPECT_GT(centre.x * normal.x + centre.y * normal.y + centre.z * normal.z, 0.0f);
        // Checks both triangles of the face: corners 0, 1, 2 and corners 2, 3, 0.
        for (const std::uint32_t* t : {pattern, pattern + 3})
        {
            const Vector3 a = corners[t[0]].position;
            const Vector3 e1 = corners[t[1]].position - a;
            const Vector3 e2 = corners[t[2]].position - a;
            const Vector3 cross{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z,
                                e1.x * e2.y - e1.y * e2.x};
            // Cameras look along -z with y up and x right, so a triangle
            // seen counter-clockwise from outside (kept when clockwise ones
            // are culled) has its cross product pointing outwards.
            EXPECT_GT(cross.x * normal.x + cross.y * normal.y + cross.z * normal.z, 0.0f);
        }
    }
}

// GetLocalBox walks the indices in order. On a tie it keeps the value it saw first, and the signed
// zeros show which vertex won. A NaN coordinate is skipped on its own axis while the vertex's
// other axes still count, and an index past the vertex count is skipped whole.
TEST_F(ModelTest, LocalBoxTakesTheIndicesInOrder)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Vertex 0 and 1 differ only in the sign of their zeros; the first one
    // the indices name wins a tie, wherever it stands in a long list.
    const std::array<std::array<float, 3>, 5> positions{{{-0.0f, -0.0f, 1.0f},
                                                         {0.0f, 0.0f, 1.0f},
                                                         {5.0f, 5.0f, 5.0f},
                                                         {nan, -3.0f, 7.0f},
                                                         {6.0f, 6.0f, 6.0f}}};
    struct Case
    {
        const char* name;
        std::vector<std::uint32_t> indices;
        std::array<float, 3> minimum;
        std::array<float, 3> maximum;
    };
    const Case cases[] = {
        {"+0 first", {2, 2, 2, 1, 0, 2, 2, 2, 2}, {0.0f, 0.0f, 1.0f}, {5, 5, 5}},
        {"-0 first", {2, 2, 2, 0, 1, 2, 2, 2, 2}, {-0.0f, -0.0f, 1.0f}, {5, 5, 5}},
        {"-0 in the tail", {2, 2, 2, 2, 0}, {-0.0f, -0.0f, 1.0f}, {5, 5, 5}},
        {"NaN and a missing vertex skipped", {3, 2, 99, 2, 4, 2, 2, 2}, {5, -3, 5}, {6, 6, 7}},
    };
    // The box model supplies a 24-vertex buffer. Its first five positions are overwritten with the
    // samples, and index 99 lies past the buffer's end.
    Model box({0, 0, 0}, {1, 1, 1}, 0);
    VertexBuffer& vertices = box.GetVertexBuffer();
    auto* data = static_cast<std::uint8_t*>(vertices.Lock(0, vertices.GetCount()));
    for (std::size_t i = 0; i < positions.size(); ++i)
        std::memcpy(data + i * vertices.GetStride(), positions[i].data(), 12);
    vertices.Unlock();
    // Compares bit patterns, so -0.0 and +0.0 can be told apart, which EXPECT_FLOAT_EQ would treat
    // as equal.
    const auto bits = [](float value)
    {
        std::uint32_t word;
        std::memcpy(&word, &value, sizeof word);
        return word;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both SetIndices and SetCount are called, so the count in use matches each case's list
        // length.
        box.GetIndexBuffer().SetIndices(static_cast<std::uint32_t>(c.indices.size()),
                                        c.indices.data());
        box.GetIndexBuffer().SetCount(static_cast<std::uint32_t>(c.indices.size()));
        const BoundingBox local = box.GetLocalBox();
        const float found[6] = {local.localMin.x, local.localMin.y, local.localMin.z,
                                local.localMax.x, local.localMax.y, local.localMax.z};
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_EQ(bits(c.minimum[axis]), bits(found[axis])) << "minimum " << axis;
            EXPECT_EQ(bits(c.maximum[axis]), bits(found[3 + axis])) << "maximum " << axis;
        }
    }
}

// Limiting the count to 6 indices leaves only the first face in use, so the local box is flat at
// that face's z. A count of 0 gives an all-zero box.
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

    // Transforms accumulate. Two translations add up to (5, 2, 0), which moves the unit box's
    // world bounds to (5, 2, 0) and (6, 3, 1). ResetTransform brings them back to the local box.
    box.MultiplyTransform(Matrix4::Translation({5, 0, 0}));
    box.MultiplyTransform(Matrix4::Translation({0, 2, 0}));
    ExpectVector({5, 2, 0}, box.GetBox().worldMin);
    ExpectVector({6, 3, 1}, box.GetBox().worldMax);
    box.ResetTransform();
    ExpectVector({0, 0, 0}, box.GetBox().worldMin);

    // Texture scales multiply: u becomes 2 × 3 = 6 and v becomes 0.5 × 1 = 0.5. The box UVs, which
    // start at 0 or 1, end up at 0 or the total scale.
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
    // ReplaceShader does not take over the given shader. The box ends up with a shader that
    // differs from both the source and its old one but carries the source's layers, so the test
    // releases the source itself.
    Shader* source = m_shaders->CreateShader(description, ShaderManager::kPrivate, true, false);
    Shader* old = box.GetShader();
    box.ReplaceShader(*source);
    EXPECT_NE(source, box.GetShader());
    EXPECT_NE(old, box.GetShader());
    ASSERT_EQ(1u, box.GetShader()->GetLayers().size());
    EXPECT_EQ("paint", box.GetShader()->GetLayers()[0].name);
    m_shaders->ReleaseShader(source);

    ShaderDescriptor other;
    other.AddTexture("rust", false, false);
    // The descriptor's ApplyToModel swaps the box's shader in the same way.
    other.ApplyToModel(box);
    ASSERT_EQ(1u, box.GetShader()->GetLayers().size());
    EXPECT_EQ("rust", box.GetShader()->GetLayers()[0].name);
    // The pool holds the box's shader alone: the replaced ones are gone.
    EXPECT_EQ(std::vector<Shader*>{box.GetShader()}, m_shaders->GetPool());
}

namespace
{

// Vertex 0's x of the morph quad at blend t between frames 0 and 1.
float MorphX(float t)
{
    // Linear blend of vertex 0's x, which is -1 in frame 0 and -2 in frame 1. For example, t =
    // 0.25 gives -0.75 − 0.5 = -1.25.
    return -1.0f * (1.0f - t) + -2.0f * t;
}

// Overwrites vertex 0's x with 99 behind the model's back, so a later read shows whether Update
// rewrote the vertices.
void Scribble(Model& model)
{
    VertexBuffer& buffer = model.GetVertexBuffer();
    auto* vertex = static_cast<std::uint8_t*>(buffer.Lock(0, 1));
    const float garbage = 99.0f;
    std::memcpy(vertex, &garbage, sizeof(garbage));
    buffer.Unlock();
}

} // namespace

// Update writes the morph pose only when it differs from the pose last written, so a second Update
// at the same time leaves the scribbled 99 in place.
TEST_F(ModelTest, AStillPoseIsWrittenOnce)
{
    std::unique_ptr<Model> model = Load("still", MakeZemlf(MorphQuadZemlf()), Model::kVisible);
    model->GetAnimation().time = 0.25f;
    model->Update(false);
    EXPECT_FLOAT_EQ(MorphX(0.25f), VertexAt(model->GetVertexBuffer(), 0).position.x);
    EXPECT_TRUE(model->GetLastPose().valid);
    Scribble(*model);
    model->Update(false);
    EXPECT_EQ(99.0f, VertexAt(model->GetVertexBuffer(), 0).position.x);
    // Vertices left alone keep their pose unwritten.
    model->animateVertices = false;
    model->GetAnimation().time = 0.75f;
    model->Update(false);
    EXPECT_EQ(99.0f, VertexAt(model->GetVertexBuffer(), 0).position.x);
    // With animateVertices off, the last pose still records blend 0.25, not the newer time 0.75.
    EXPECT_FLOAT_EQ(0.25f, model->GetLastPose().blend);
}

TEST_F(ModelTest, ASlowDriftReachesTheVerticesOnceItHasMovedEnough)
{
    std::unique_ptr<Model> model = Load("drift", MakeZemlf(MorphQuadZemlf()), Model::kVisible);
    model->GetAnimation().time = 0.25f;
    model->Update(false);
    // 0.00004 per frame: the first two steps stay under the epsilon from the
    // pose last written, the third does not.
    const float times[] = {0.25004f, 0.25008f, 0.25012f};
    // The expected blend equals the time, as it does at 0.25. Each step therefore writes either
    // the old 0.25 or the new time.
    const float written[] = {0.25f, 0.25f, 0.25012f};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        model->GetAnimation().time = times[i];
        model->Update(false);
        EXPECT_FLOAT_EQ(written[i], model->GetLastPose().blend);
        EXPECT_FLOAT_EQ(MorphX(written[i]), VertexAt(model->GetVertexBuffer(), 0).position.x);
    }
}

// The camera manager is updated before loading, so the default camera has been updated before the
// culling test runs.
TEST_F(ModelTest, ACulledModelKeepsItsPoseUntilItIsVisibleAgain)
{
    m_system.Cameras().Update();
    std::unique_ptr<Model> model = Load("culled", MakeZemlf(MorphQuadZemlf()), Model::kVisible);
    model->GetAnimation().time = 0.25f;
    model->Update(false);
    ASSERT_EQ(2u, model->GetVisiblePrimitiveCount());

    // Behind the default camera.
    model->MultiplyTransform(Matrix4::Translation({0.0f, 0.0f, 500.0f}));
    model->GetAnimation().time = 0.5f;
    // Update(true) allows culling. While the model is culled, its visible count is 0 and neither
    // the recorded pose nor the vertices follow the new time.
    model->Update(true);
    EXPECT_EQ(0u, model->GetVisiblePrimitiveCount());
    EXPECT_FLOAT_EQ(0.25f, model->GetLastPose().blend);
    EXPECT_FLOAT_EQ(MorphX(0.25f), VertexAt(model->GetVertexBuffer(), 0).position.x);

    model->ResetTransform();
    // Once back in view, the pending time 0.5 is written even though culling is off.
    model->Update(false);
    EXPECT_FLOAT_EQ(0.5f, model->GetLastPose().blend);
    EXPECT_FLOAT_EQ(MorphX(0.5f), VertexAt(model->GetVertexBuffer(), 0).position.x);
    // The box follows the blend of the frame boxes: half-way from 1 to 2.
    EXPECT_FLOAT_EQ(-1.5f, model->GetBox().localMin.x);
    EXPECT_FLOAT_EQ(1.5f, model->GetBox().localMax.y);
}

// At time 1, vertex 3's position is the average of its two influence positions, each moved by its
// bone's positionMatrix. The normals and UVs must stay as stored.
TEST_F(ModelTest, SkinnedNormalsTurnWithoutMoving)
{
    std::unique_ptr<Model> model = Load("skinned", MakeZemlf(SkinnedQuadZemlf()), Model::kVisible);
    model->GetAnimation().time = 1.0f;
    model->Update(false);
    const Skeleton& skeleton = *model->GetSkeleton();
    // Vertex 3: half on the tip at (-1, 0, 0), half on the root at (-1, 1, 0).
    const Vector3 expected =
        TransformPoint(skeleton.GetBone(1).positionMatrix, {-1.0f, 0.0f, 0.0f}) * 0.5f +
        TransformPoint(skeleton.GetBone(0).positionMatrix, {-1.0f, 1.0f, 0.0f}) * 0.5f;
    const VertexData vertex = VertexAt(model->GetVertexBuffer(), 3);
    EXPECT_FLOAT_EQ(expected.x, vertex.position.x);
    EXPECT_FLOAT_EQ(expected.y, vertex.position.y);
    EXPECT_FLOAT_EQ(expected.z, vertex.position.z);
    // The tip is moved by 2, yet the unrotated normals stay (0, 0, 1).
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const VertexData v = VertexAt(model->GetVertexBuffer(), i);
        EXPECT_FLOAT_EQ(0.0f, v.normal.x);
        EXPECT_FLOAT_EQ(0.0f, v.normal.y);
        EXPECT_FLOAT_EQ(1.0f, v.normal.z);
    }
    // The UVs come through unchanged from the skin vertices.
    EXPECT_FLOAT_EQ(0.0f, VertexAt(model->GetVertexBuffer(), 0).u);
    EXPECT_FLOAT_EQ(1.0f, VertexAt(model->GetVertexBuffer(), 2).v);
}

// The copy constructor takes the source, a camera, and bits added to the source's flags. A null
// camera keeps the source's camera. The copy gets its own buffers, animation, shader and skeleton.
TEST_F(ModelTest, ACopyOwnsItsBuffersAndKeepsTheVertexKind)
{
    ZesrfDescription description;
    description.layers.push_back({});
    description.layers[0].name = "skin";
    std::unique_ptr<Model> source =
        Load("copied", MakeZemlf(MorphQuadZemlf()), Model::kLit | Model::kVisible, &description);
    source->GetAnimation().time = 0.5f;
    source->Update(false);
    source->alpha = 0.5f;

    Model copy(*source, nullptr, Model::kStatic);
    EXPECT_EQ(Model::VertexKind::Morph, copy.GetVertexKind());
    EXPECT_EQ(source->GetFlags() | Model::kStatic, copy.GetFlags());
    EXPECT_EQ(source->GetCamera(), copy.GetCamera());
    EXPECT_NE(&source->GetVertexBuffer(), &copy.GetVertexBuffer());
    EXPECT_FLOAT_EQ(MorphX(0.5f), VertexAt(copy.GetVertexBuffer(), 0).position.x);
    EXPECT_EQ(source->GetMorphFrames(), copy.GetMorphFrames());
    // The copy's visible count starts at zero until the copy itself is updated.
    EXPECT_EQ(0u, copy.GetVisiblePrimitiveCount());
    EXPECT_FLOAT_EQ(0.5f, copy.alpha);
    EXPECT_TRUE(copy.GetLastPose().valid);
    EXPECT_NE(&source->GetAnimation(), &copy.GetAnimation());
    // Each model gets its own shader, asking for the same textures.
    ASSERT_NE(source->GetShader(), copy.GetShader());
    EXPECT_EQ(source->GetShader()->GetShaderLayers()[0].textures,
              copy.GetShader()->GetShaderLayers()[0].textures);

    // The copy still morphs, whatever bit was added.
    copy.GetAnimation().time = 1.0f;
    copy.Update(false);
    EXPECT_FLOAT_EQ(MorphX(1.0f), VertexAt(copy.GetVertexBuffer(), 0).position.x);
    // Animating the copy leaves the source's buffer at its own pose.
    EXPECT_FLOAT_EQ(MorphX(0.5f), VertexAt(source->GetVertexBuffer(), 0).position.x);

    std::unique_ptr<Model> skinned = Load("copied_skin", MakeZemlf(SkinnedQuadZemlf()));
    // The skeleton is duplicated rather than shared, while the bone keys and skin vertices match
    // the source.
    Model skinCopy(*skinned, nullptr, 0);
    ASSERT_NE(nullptr, skinCopy.GetSkeleton());
    EXPECT_NE(skinned->GetSkeleton(), skinCopy.GetSkeleton());
    EXPECT_EQ(skinned->GetBoneKeys(), skinCopy.GetBoneKeys());
    EXPECT_EQ(skinned->GetSkinVertices().size(), skinCopy.GetSkinVertices().size());
}

namespace
{

// Cull modes keep every value in order, because a two-sided model sets the mode once per pass.
// Each other state keeps only the last value set, and stays empty if it was never set.
struct RenderLog
{
    std::vector<std::string> cullModes;
    std::string lighting;
    std::string normalize;
    std::string depthTest;
    std::string depthWrite;
    std::string stencil;
    std::vector<std::string> draws;
};

// The values of "SetRenderState(state, value)" and the draws in the calls.
RenderLog Parse(const std::vector<std::string>& calls)
{
    RenderLog log;
    for (const std::string& call : calls)
    {
        unsigned state = 0;
        unsigned value = 0;
        // Only text matching the pattern with two unsigned numbers counts as a render state.
        // Anything else falls through to the draw check.
        if (std::sscanf(call.c_str(), "SetRenderState(%u, %u)", &state, &value) == 2)
        {
            const std::string text = std::to_string(value);
            if (state == 22)
                log.cullModes.push_back(text);
            else if (state == 137)
                log.lighting = text;
            else if (state == 143)
                log.normalize = text;
            else if (state == 7)
                log.depthTest = text;
            else if (state == 14)
                log.depthWrite = text;
            else if (state == 52)
                log.stencil = text;
        }
        else if (call.rfind("DrawIndexedPrimitiveUP(", 0) == 0)
        {
            // Type, first vertex, vertex count and primitive count.
            std::size_t end = 0;
            // Each pass moves to the next comma. After four passes, end is the comma that follows
            // the primitive count, so "DrawIndexedPrimitiveUP(4, 0, 4, 2, ..." is cut to
            // "DrawIndexedPrimitiveUP(4, 0, 4, 2".
            for (int field = 0; field < 4; ++field)
                end = call.find(',', end + 1);
            log.draws.push_back(call.substr(0, end));
        }
    }
    return log;
}

// A draw callback that counts its calls through the int the test passes as user data.
void CountDraw(Model&, void* user)
{
    ++*static_cast<int*>(user);
}

} // namespace

// Renders a four-vertex quad once for each flag combination while recording D3D8 calls, then
// compares the cull, lighting, depth and draw states. A model without kVisible sets nothing and
// draws nothing. Without stencil support, a kStencil model is not rendered at all.
TEST_F(ModelTest, RenderSetsTheStatesOfItsFlags)
{
    constexpr std::uint32_t kShown = Model::kStatic | Model::kVisible;
    struct Case
    {
        const char* name;
        std::uint32_t flags;
        std::vector<std::string> cullModes; // D3DCULL values per pass
        const char* lighting;
        const char* depthTest;
        const char* depthWrite;
        std::size_t draws;
    };
    const std::vector<Case> cases = {
        {"strip, no culling", kShown, {"1"}, "0", "0", "1", 1},
        {"cull mode 1", kShown | Model::kList | Model::kCullMode1, {"2"}, "0", "0", "1", 1},
        {"cull mode 2", kShown | Model::kList | Model::kCullMode2, {"3"}, "0", "0", "1", 1},
        {"two-sided", kShown | Model::kList | Model::kTwoSided, {"3", "2"}, "0", "0", "1", 2},
        {"lit", kShown | Model::kList | Model::kLit, {"1"}, "1", "0", "1", 1},
        {"depth",
         kShown | Model::kList | Model::kDepthTest | Model::kNoDepthWrite,
         {"1"},
         "0",
         "1",
         "0",
         1},
        {"hidden", Model::kStatic | Model::kList, {}, "", "", "", 0},
        // The render system here has no stencil.
        {"stencil", kShown | Model::kList | Model::kStencil, {}, "", "", "", 0},
    };
    ASSERT_FALSE(m_system.Render().IsStencilAvailable());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The six indices form the quad. As a list they make 2 triangles, and as a strip 4.
        Model model(4, nullptr, c.flags, 6, nullptr, false, false);
        const std::uint32_t quad[] = {0, 1, 2, 2, 3, 0};
        model.GetIndexBuffer().SetIndices(6, quad);
        // Update comes before Render, so the visible primitive count is set when the model draws.
        model.Update(false);
        m_system.Render().SetForce(true);
        compat::StartD3D8Recording();
        model.Render();
        compat::StopD3D8Recording();
        // Force is turned off again, so each later case starts from the same render-system state.
        m_system.Render().SetForce(false);
        const RenderLog log = Parse(compat::TakeD3D8Calls());
        EXPECT_EQ(c.cullModes, log.cullModes);
        EXPECT_EQ(c.lighting, log.lighting);
        // Normalising follows lighting, so both are compared with the same expected value.
        EXPECT_EQ(c.lighting, log.normalize);
        EXPECT_EQ(c.depthTest, log.depthTest);
        EXPECT_EQ(c.depthWrite, log.depthWrite);
        ASSERT_EQ(c.draws, log.draws.size());
        // A list (4) of 2 triangles or a strip (5) of 4, over all 4 vertices.
        const std::string draw = (c.flags & Model::kList) ? "DrawIndexedPrimitiveUP(4, 0, 4, 2"
                                                          : "DrawIndexedPrimitiveUP(5, 0, 4, 4";
        for (const std::string& made : log.draws)
            EXPECT_EQ(draw, made);
    }
}

// With a draw function set, Render calls it once per pass in place of an indexed draw, even though
// zero indices leave nothing visible. Here that is two calls, because the model is two-sided.
// Without a draw function, zero visible primitives means no pass and no recorded calls.
TEST_F(ModelTest, ADrawFunctionReplacesTheIndexedDraw)
{
    Model model(4, nullptr, Model::kStatic | Model::kVisible | Model::kTwoSided, 0, nullptr, false,
                false);
    int calls = 0;
    model.SetDrawFunction(&CountDraw, &calls);
    model.Update(false);
    ASSERT_EQ(0u, model.GetVisiblePrimitiveCount());
    compat::StartD3D8Recording();
    model.Render();
    compat::StopD3D8Recording();
    EXPECT_EQ(2, calls);
    EXPECT_TRUE(Parse(compat::TakeD3D8Calls()).draws.empty());

    // Without one, nothing to draw means no pass at all.
    model.SetDrawFunction(nullptr, nullptr);
    compat::StartD3D8Recording();
    model.Render();
    compat::StopD3D8Recording();
    EXPECT_TRUE(compat::TakeD3D8Calls().empty());
}
