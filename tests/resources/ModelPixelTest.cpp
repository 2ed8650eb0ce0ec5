// Models drawn offscreen through Model::Render and read back: texel
// alignment, texture stages, net cells, culling, lighting, morphing and a
// model file with its shader description.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/resources/AnimationControl.h"
#include "engine/resources/Camera.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/Light.h"
#include "engine/resources/LightManager.h"
#include "engine/resources/Model.h"
#include "engine/resources/Shader.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/ShaderTextures.h"
#include "engine/resources/VertexBuffer.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ModelFiles.h"
#include "tests/support/resources/ResourceTestSystem.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 480;
constexpr std::uint32_t kQuadFlags = Model::kStatic | Model::kVisible | Model::kList;

struct Corner
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    std::uint32_t colour = 0xFFFFFFFF;
};

struct Rgb
{
    int r;
    int g;
    int b;
};

ResourceTestOptions FourStages()
{
    ResourceTestOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.textureUnits = 4;
    return options;
}

// A picture of one colour.
Picture Plain(std::uint32_t width, std::uint32_t height, Rgb colour, int alpha = 255)
{
    Picture picture{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
        {
            std::uint8_t* pixel = picture.At(x, y);
            pixel[0] = static_cast<std::uint8_t>(colour.r);
            pixel[1] = static_cast<std::uint8_t>(colour.g);
            pixel[2] = static_cast<std::uint8_t>(colour.b);
            pixel[3] = static_cast<std::uint8_t>(alpha);
        }
    return picture;
}

void ExpectPixel(const Rgb& expected, const Pixel& actual, int tolerance = 0)
{
    EXPECT_NEAR(expected.r, actual.r, tolerance);
    EXPECT_NEAR(expected.g, actual.g, tolerance);
    EXPECT_NEAR(expected.b, actual.b, tolerance);
}

// Writes the corners into the model's buffer (normals towards +z) and the
// indices after them.
void Fill(Model& model, const std::vector<Corner>& corners,
          const std::vector<std::uint32_t>& indices)
{
    VertexBuffer& buffer = model.GetVertexBuffer();
    ASSERT_EQ(corners.size(), buffer.GetCount());
    auto* bytes = static_cast<std::uint8_t*>(buffer.Lock(0, buffer.GetCount()));
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
        const Corner& c = corners[i];
        std::uint8_t* vertex = bytes + i * buffer.GetStride();
        const float position[6] = {c.x, c.y, c.z, 0.0f, 0.0f, 1.0f};
        const float uv[2] = {c.u, c.v};
        std::memcpy(vertex, position, sizeof(position));
        if (buffer.IsColored())
        {
            std::memcpy(vertex + 24, &c.colour, 4);
            std::memcpy(vertex + 28, uv, sizeof(uv));
        }
        else
        {
            std::memcpy(vertex + 24, uv, sizeof(uv));
        }
    }
    buffer.Unlock();
    model.GetIndexBuffer().SetIndices(static_cast<std::uint32_t>(indices.size()), indices.data());
    model.UpdatePrimitiveCount();
}

// A pixel-aligned device with four stages, the shader manager, black clears
// of colour and depth, and a GUI-style orthographic camera mapping world
// units to pixels, y up.
class ModelPixels : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        m_shaders = std::make_unique<ShaderManager>(m_system.Render());
        ShaderManager::instance = m_shaders.get();
        m_system.Render().SetClearFlags(3);
        m_system.Render().SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
        m_gui = m_system.Cameras().CreateCamera(true);
        m_gui->SetWidth(static_cast<float>(kWidth));
        m_gui->SetHeight(static_cast<float>(kHeight));
        m_gui->SetNear(500.0f);
        m_gui->SetFar(-500.0f);
    }

    void TearDown() override
    {
        m_models.clear();
        ShaderManager::instance = nullptr;
        m_shaders.reset();
    }

    void WriteTexture(const std::string& name, const Picture& picture, bool alpha = false)
    {
        BmpOptions options;
        options.bits = alpha ? 32 : 24;
        const Bytes bmp = MakeBmp(picture, options);
        m_system.Folder().WriteFile("textures/" + name + ".bmp",
                                    std::string(bmp.begin(), bmp.end()));
    }

    // An axis-aligned quad in GUI pixels with texture coordinates 0 to 1,
    // owned by the fixture.
    Model& Quad(float left, float bottom, float right, float top,
                const ShaderDescriptor* description, std::uint32_t extraFlags = 0,
                std::uint32_t colour = 0xFFFFFFFF)
    {
        m_models.push_back(std::make_unique<Model>(4, description, kQuadFlags | extraFlags, 6,
                                                   m_gui, false, false));
        Model& model = *m_models.back();
        Fill(model,
             {{left, bottom, 0, 0, 0, colour},
              {right, bottom, 0, 1, 0, colour},
              {right, top, 0, 1, 1, colour},
              {left, top, 0, 0, 1, colour}},
             {0, 1, 2, 2, 3, 0});
        return model;
    }

    // One frame of the models in order, read back.
    void Draw(const std::vector<Model*>& models)
    {
        m_system.Cameras().Update();
        m_system.Render().BeginScene();
        for (Model* model : models)
        {
            model->Update(false);
            model->Render();
        }
        m_system.Render().EndScene();
        m_system.ReadBack();
    }

    // Screen row (top first) of a GUI y.
    static std::uint32_t Row(std::uint32_t guiY) { return kHeight - 1 - guiY; }

    // The first and one past the last lit pixel along a row (or a column);
    // 0, 0 when none.
    std::pair<std::uint32_t, std::uint32_t> LitSpan(std::uint32_t line, bool column = false) const
    {
        std::uint32_t first = 0;
        std::uint32_t end = 0;
        for (std::uint32_t i = 0; i < (column ? kHeight : kWidth); ++i)
        {
            const Pixel pixel = column ? m_system.At(line, i) : m_system.At(i, line);
            if (pixel.r + pixel.g + pixel.b == 0)
                continue;
            if (end == 0)
                first = i;
            end = i + 1;
        }
        return {first, end};
    }

    ResourceTestSystem m_system{FourStages()};
    std::unique_ptr<ShaderManager> m_shaders;
    Camera* m_gui = nullptr;
    std::vector<std::unique_ptr<Model>> m_models;
};

} // namespace

// Filtered 1:1, the engine's half-texel shift lands every sample on a texel
// centre: alternating columns and rows come out exactly, not blurred.
TEST_F(ModelPixels, HalfTexelShiftReproducesTexelsOneToOne)
{
    Picture stripes = Plain(8, 8, {0, 0, 0});
    for (std::uint32_t y = 0; y < 8; ++y)
        for (std::uint32_t x = 0; x < 8; ++x)
        {
            stripes.At(x, y)[0] = x % 2 ? 255 : 0;
            stripes.At(x, y)[1] = y % 2 ? 255 : 0;
            stripes.At(x, y)[2] = 128;
        }
    WriteTexture("stripes", stripes);
    ShaderDescriptor description;
    description.AddTexture("textures\\stripes", false, false);
    Model& quad = Quad(100, 100, 108, 108, &description);
    ASSERT_TRUE(quad.GetShader()->IsFiltered());

    Draw({&quad});
    for (std::uint32_t y = 0; y < 8; ++y)
        for (std::uint32_t x = 0; x < 8; ++x)
        {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            // The picture's top row is at the quad's top (v runs upwards).
            const std::uint8_t* texel = stripes.At(x, y);
            ExpectPixel({texel[0], texel[1], texel[2]}, m_system.At(100 + x, Row(107) + y));
        }
    ExpectPixel({0, 0, 0}, m_system.At(99, Row(104)));
    ExpectPixel({0, 0, 0}, m_system.At(108, Row(104)));
}

// Stage 0 multiplies texture and vertex colour (alpha too), a second stage
// multiplies the colour while alpha stays stage 0's, a stage left without a
// texture passes through, and an untextured model shows its vertex colour.
TEST_F(ModelPixels, TextureStagesCombineAsTheDeviceDoes)
{
    WriteTexture("first", Plain(4, 4, {200, 100, 50}, 128), true);
    // Alpha 0 here would blank the picture if stage 1 decided alpha.
    WriteTexture("second", Plain(4, 4, {128, 255, 0}, 0), true);
    // Black: bound, it would show.
    WriteTexture("unused", Plain(4, 4, {0, 0, 0}));
    ZesrfDescription blended;
    blended.alphaBlend = true;
    blended.sourceBlend = BLEND_SRC_ALPHA;
    blended.destinationBlend = BLEND_INV_SRC_ALPHA;
    auto describe = [&](const std::vector<std::string>& names)
    {
        ZesrfDescription file = blended;
        for (const std::string& name : names)
            file.layers.push_back(ZesrfLayer{false, 0, 1, 1, 1, 0.0f, 1, "textures\\" + name});
        const std::string stem = "shaders/" + std::to_string(m_models.size());
        const Bytes bytes = MakeZesrf(file);
        m_system.Folder().WriteFile(stem + ".srf", std::string(bytes.begin(), bytes.end()));
        return ShaderDescriptor(stem + ".srf");
    };
    const ShaderDescriptor untextured = describe({});
    const ShaderDescriptor one = describe({"first"});
    const ShaderDescriptor two = describe({"first", "second"});
    // Its own key, so emptying its second set leaves the other's alone.
    const ShaderDescriptor emptied = describe({"first", "unused"});

    // Vertex colour (255, 128, 255) at alpha one half, over black.
    const std::uint32_t colour = 0x80FF80FF;
    Model& plain = Quad(0, 0, 16, 16, &untextured, Model::kColored, colour);
    Model& single = Quad(20, 0, 36, 16, &one, Model::kColored, colour);
    Model& both = Quad(40, 0, 56, 16, &two, Model::kColored, colour);
    Model& missing = Quad(60, 0, 76, 16, &emptied, Model::kColored, colour);
    // The second stage's set, emptied: nothing is bound there.
    missing.GetShader()->GetShaderLayers()[1].textures->SetTexture(0, nullptr);

    Draw({&plain, &single, &both, &missing});
    const std::uint32_t row = Row(8);
    // 0.5 of the vertex colour.
    ExpectPixel({128, 64, 128}, m_system.At(8, row), 2);
    // Texture x vertex, times alpha 0.5 x 0.5.
    ExpectPixel({50, 12, 12}, m_system.At(28, row), 2);
    // Stage 1 multiplies the colour by (0.5, 1, 0); alpha is unchanged.
    ExpectPixel({25, 12, 0}, m_system.At(48, row), 2);
    ExpectPixel({50, 12, 12}, m_system.At(68, row), 2);
}

// Apply unbinds the stages above a shader's layers, so a one-layer model
// drawn after a two-layer one looks as it does alone.
TEST_F(ModelPixels, UnboundStagesLeaveThePictureUnchanged)
{
    WriteTexture("pattern", PatternPicture(8, 8));
    WriteTexture("dark", Plain(8, 8, {40, 40, 40}));
    ShaderDescriptor one;
    one.AddTexture("textures\\pattern", false, false);
    ShaderDescriptor two;
    two.AddTexture("textures\\pattern", false, false);
    two.AddTexture("textures\\dark", false, false);
    Model& single = Quad(10, 10, 18, 18, &one);
    Model& layered = Quad(300, 300, 308, 308, &two);

    Draw({&single});
    std::vector<Pixel> alone;
    for (std::uint32_t y = Row(17); y <= Row(10); ++y)
        for (std::uint32_t x = 10; x < 18; ++x)
            alone.push_back(m_system.At(x, y));

    Draw({&layered, &single});
    std::size_t i = 0;
    for (std::uint32_t y = Row(17); y <= Row(10); ++y)
        for (std::uint32_t x = 10; x < 18; ++x, ++i)
        {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            ExpectPixel({alone[i].r, alone[i].g, alone[i].b}, m_system.At(x, y));
        }
    // The layered quad itself is darkened by its second stage.
    EXPECT_LT(m_system.At(304, Row(304)).r + m_system.At(304, Row(304)).g, 2 * 40 + 2);
}

// A 4 x 2 net at frame 5 drawn 1:1 shows cell (row 1, column 1) only, over
// the whole quad: the transform's offset reaches the device with the right q.
TEST_F(ModelPixels, NetTextureShowsOneCell)
{
    constexpr std::uint32_t kCell = 16;
    Picture net = Plain(4 * kCell, 2 * kCell, {0, 0, 0});
    auto cellColour = [](std::uint32_t row, std::uint32_t column) {
        return Rgb{static_cast<int>(40 + 60 * column), static_cast<int>(60 + 120 * row), 200};
    };
    for (std::uint32_t y = 0; y < 2 * kCell; ++y)
        for (std::uint32_t x = 0; x < 4 * kCell; ++x)
        {
            const Rgb colour = cellColour(y / kCell, x / kCell);
            net.At(x, y)[0] = static_cast<std::uint8_t>(colour.r);
            net.At(x, y)[1] = static_cast<std::uint8_t>(colour.g);
            net.At(x, y)[2] = static_cast<std::uint8_t>(colour.b);
        }
    WriteTexture("net", net);
    ShaderDescriptor description;
    description.AddNetTexture(4, 2, "textures\\net", 8, 0.0f, false, false);
    Model& quad = Quad(200, 200, 200 + kCell, 200 + kCell, &description);
    ShaderLayer& layer = quad.GetShader()->GetShaderLayers()[0];
    layer.animation->time = 5.0f;
    quad.GetShader()->Update();

    Draw({&quad});
    const Rgb expected = cellColour(1, 1);
    for (std::uint32_t y = Row(200 + kCell - 1); y <= Row(200); ++y)
        for (std::uint32_t x = 200; x < 200 + kCell; ++x)
        {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            ExpectPixel(expected, m_system.At(x, y));
        }
}

// Up the left side and down to the right: clockwise on screen. Cull mode 1
// removes it; cull mode 2, both sides and no culling draw it.
TEST_F(ModelPixels, CullModesFollowTheWindingOnScreen)
{
    const struct
    {
        const char* name;
        std::uint32_t flags;
        bool drawn;
    } cases[] = {
        {"cull mode 1", Model::kCullMode1, false},
        {"cull mode 2", Model::kCullMode2, true},
        {"two-sided", Model::kTwoSided, true},
        {"no culling", 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_models.push_back(
            std::make_unique<Model>(3, nullptr, kQuadFlags | c.flags, 3, m_gui, false, false));
        Model& triangle = *m_models.back();
        Fill(triangle, {{10, 10, 0}, {10, 50, 0}, {50, 10, 0}}, {0, 1, 2});
        Draw({&triangle});
        EXPECT_EQ(c.drawn ? 255 : 0, m_system.At(20, Row(20)).r);
    }
}

// A morph model at blend 0.5 lies between its frames: its right edge is
// halfway between theirs.
TEST_F(ModelPixels, MorphModelAtHalfBlendLiesBetweenItsFrames)
{
    ZemlfModel file = MorphQuadZemlf();
    file.speed = 0.0f;
    WriteZemlfWithShader(m_system.Folder(), "models/morph", MakeZemlf(file));
    std::unique_ptr<Model> loaded = Model::Load("models\\morph.zml", Model::kVisible, false);
    ASSERT_EQ(Model::VertexKind::Morph, loaded->GetVertexKind());
    // On the GUI camera: frame 0 spans -1 to 1, frame 1 -2 to 2; scaled to
    // pixels and moved to the middle of the screen.
    Model model(*loaded, m_gui, 0);
    Matrix4 place = Matrix4::Identity();
    place.m[0] = 40.0f;
    place.m[5] = 40.0f;
    place.m[3] = 320.0f;
    place.m[7] = 240.0f;
    model.MultiplyTransform(place);

    std::uint32_t edges[3] = {};
    const float times[3] = {0.0f, 1.0f, 0.5f};
    for (int i = 0; i < 3; ++i)
    {
        model.GetAnimation().time = times[i];
        Draw({&model});
        edges[i] = LitSpan(Row(240)).second;
    }
    EXPECT_EQ(0.5f, model.GetLastPose().blend);
    EXPECT_EQ(360u, edges[0]);
    EXPECT_EQ(400u, edges[1]);
    EXPECT_EQ(380u, edges[2]);
}

// A model file with its shader description beside it, loaded and drawn
// through the default (perspective) camera: the description's texture, point
// sampled, upright, each quarter where the picture has it.
TEST_F(ModelPixels, ModelFileDrawsWithTheTextureOfItsDescription)
{
    const Rgb quarters[2][2] = {{{255, 0, 0}, {0, 255, 0}}, {{0, 0, 255}, {255, 255, 255}}};
    // Large enough that the half-texel shift stays far inside a quarter.
    Picture picture = Plain(64, 64, {0, 0, 0});
    for (std::uint32_t y = 0; y < 64; ++y)
        for (std::uint32_t x = 0; x < 64; ++x)
        {
            const Rgb& colour = quarters[y / 32][x / 32];
            picture.At(x, y)[0] = static_cast<std::uint8_t>(colour.r);
            picture.At(x, y)[1] = static_cast<std::uint8_t>(colour.g);
            picture.At(x, y)[2] = static_cast<std::uint8_t>(colour.b);
        }
    WriteTexture("quarters", picture);
    ZemlfModel file = StaticQuadZemlf();
    // In front of the camera, which looks along -z.
    for (ZemlfVertex& vertex : file.vertices)
        vertex[7] = -2.0f;
    file.boxes = {ZemlfBox{{-1.0f, -1.0f, -2.0f}, {1.0f, 1.0f, -2.0f}}};
    ZesrfDescription description;
    description.filtered = false;
    description.layers.push_back(ZesrfLayer{false, 0, 1, 1, 1, 0.0f, 1, "textures\\quarters"});
    WriteZemlfWithShader(m_system.Folder(), "models/picture", MakeZemlf(file), &description);

    std::unique_ptr<Model> model = Model::Load("models\\picture.zml", Model::kVisible, false);
    ASSERT_EQ(1u, model->GetShader()->GetLayers().size());
    EXPECT_EQ(m_system.Cameras().GetDefaultCamera(), model->GetCamera());
    Draw({model.get()});
    const auto [left, right] = LitSpan(kHeight / 2);
    const auto [top, bottom] = LitSpan(kWidth / 2, true);
    // Centred (pixel centres sit on whole coordinates, so one more pixel may
    // count on one side), and smaller than the screen.
    EXPECT_NEAR(kWidth - right, left, 1);
    EXPECT_NEAR(kHeight - bottom, top, 1);
    ASSERT_GT(left, 0u);
    ASSERT_GT(top, 0u);
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t x = 0; x < 2; ++x)
        {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            ExpectPixel(quarters[y][x], m_system.At(left + (right - left) * (1 + 2 * x) / 4,
                                                    top + (bottom - top) * (1 + 2 * y) / 4));
        }
}

// The box model (lit, cull mode 1, depth tested) turned towards a
// perspective camera shows its three near faces, each lit by the cosine of
// its turned normal with the light, the one facing the camera in the middle.
TEST_F(ModelPixels, BoxModelShowsItsLitOutsideFaces)
{
    Light* light = m_system.Lights().CreateLight();
    light->kind = LIGHT_DIRECTIONAL;
    light->direction = {-0.3f, -0.4f, -1.0f};
    light->direction.Normalize(1.0f);
    light->ambient = {0.0f, 0.0f, 0.0f, 1.0f};
    light->specular = {0.0f, 0.0f, 0.0f, 1.0f};
    m_system.Lights().Update();

    std::unique_ptr<Model> box = Model::Load("models\\missing.zml", 0, false);
    ASSERT_EQ(Model::kBoxFlags, box->GetFlags());
    // 30 degrees about y, then 20 about x, then 5 units in front.
    const float y = 0.2617994f;
    const float x = 0.1745329f;
    const Matrix4 turn =
        Matrix4::Multiply(Matrix4::Rotation({std::sin(x), 0.0f, 0.0f, std::cos(x)}),
                          Matrix4::Rotation({0.0f, std::sin(y), 0.0f, std::cos(y)}));
    box->MultiplyTransform(turn);
    box->MultiplyTransform(Matrix4::Translation({0.0f, 0.0f, -5.0f}));
    Draw({box.get()});

    // The faces turned towards the camera and what the light gives them.
    std::vector<int> shades;
    int middle = -1;
    for (const Vector3& normal : {Vector3{1, 0, 0}, Vector3{-1, 0, 0}, Vector3{0, 1, 0},
                                  Vector3{0, -1, 0}, Vector3{0, 0, 1}, Vector3{0, 0, -1}})
    {
        const Vector3 turned = TransformPoint(turn, normal);
        if (turned.z <= 0.0f)
            continue;
        const float cosine = std::max(0.0f, -Dot(turned, light->direction));
        shades.push_back(static_cast<int>(std::lround(255.0f * cosine)));
        if (normal.z == 1.0f)
            middle = shades.back();
    }
    ASSERT_EQ(3u, shades.size());
    ASSERT_NE(-1, middle);
    ExpectPixel({middle, middle, middle}, m_system.At(320, 240), 2);
    // Every shade shows somewhere, and nothing else inside the box's area.
    std::vector<int> seen(shades.size(), 0);
    int other = 0;
    for (std::uint32_t row = 140; row < 340; ++row)
        for (std::uint32_t column = 220; column < 420; ++column)
        {
            const Pixel pixel = m_system.At(column, row);
            if (pixel.r + pixel.g + pixel.b == 0)
                continue;
            bool known = false;
            for (std::size_t i = 0; i < shades.size(); ++i)
                if (std::abs(pixel.r - shades[i]) <= 2 && pixel.g == pixel.r && pixel.b == pixel.r)
                {
                    ++seen[i];
                    known = true;
                }
            other += known ? 0 : 1;
        }
    for (std::size_t i = 0; i < shades.size(); ++i)
        EXPECT_GT(seen[i], 100) << shades[i];
    // Edges may blend a few pixels.
    EXPECT_LT(other, 200);
}
