// The layer effect and the kit's adapters, with the real kit: the file
// interface, the device's codes, buffers, textures and vertex conversion, the
// effect's life on the kit's call log, its fatal texts, and pixels drawn
// offscreen.

#include "game/logic/effects/Pyro.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/pyro/PyroControl.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/Image.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/Shader.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureImage.h"
#include "engine/resources/TextureManager.h"
#include "engine/resources/VertexBuffer.h"
#include "game/logic/effects/PyroDevice.h"
#include "game/logic/effects/PyroFileIO.h"
#include "game/logic/effects/PyroTexture.h"
#include "game/logic/effects/PyroVertexBuffer.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/scenes/SceneTestSystem.h"
#include "tests/support/pyro/PyroFileWriter.h"

using namespace TestSupport;
using PyroParticles::PyroGraphics::CBitmap;
using PyroParticles::PyroGraphics::ITexture;
using PyroParticles::PyroGraphics::IVertexBuffer;
using TheGame::Pyro;
using TheGame::PyroDevice;
using TheGame::PyroFileIO;
using TheGame::PyroTexture;
using TheGame::PyroVertexBuffer;

namespace
{

// The scene variable the effect sets to "1" once it has been shown; cases that loop clear the
// variables so each one starts unset.
constexpr const char* kStarted = "fx_already_started";

// An opaque square of one colour, with bytes in red, green, blue, alpha order.
Picture Flat(std::uint32_t side, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    Picture picture{side, side, std::vector<std::uint8_t>(std::size_t(side) * side * 4)};
    for (std::uint32_t y = 0; y < side; ++y)
        for (std::uint32_t x = 0; x < side; ++x)
        {
            std::uint8_t* pixel = picture.At(x, y);
            pixel[0] = red;
            pixel[1] = green;
            pixel[2] = blue;
            pixel[3] = 255;
        }
    return picture;
}

// Top half red, bottom half blue.
Picture RedOverBlue()
{
    // The whole picture starts blue; rows 0 to 3, the top half, are then turned red.
    Picture picture = Flat(8, 0, 0, 255);
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 8; ++x)
        {
            // Red is set and blue cleared, so the top rows are pure red.
            picture.At(x, y)[0] = 255;
            picture.At(x, y)[2] = 0;
        }
    return picture;
}

// One layer of a 40 x 40 quad of the picture.
PyroFileSpec OneLayer(const PyroLayerSpec& layer, const Picture& picture)
{
    PyroFileSpec spec;
    // One shape with id 1 and one 40 x 40 frame, its picture stored as PNG.
    spec.shapes.push_back({"shape", 1, 0, "", {{MakePng(picture, 6), 40, 40}}});
    PyroEmitterSpec emitter;
    emitter.name = "main";
    emitter.layers.push_back(layer);
    // The layer draws the one shape pushed above.
    emitter.layers.back().shapeId = 1;
    spec.emitters.push_back(emitter);
    return spec;
}

// One particle born in the first step (50 per second over 0.02 s), none after.
PyroLayerSpec OneBirth(std::uint32_t flags, float life = 1)
{
    PyroLayerSpec layer;
    layer.flags = flags;
    // The births of the first step, then none; the life passed in goes to curve 2 as a constant.
    layer.curves[1] = PyroRamp(0, 50, 0.01f, 0);
    layer.curves[2] = PyroConstant(life);
    return layer;
}

PyroFileSpec Still(const Picture& picture = RedOverBlue())
{
    // Flag 0x2 with a single birth; the drawing tests expect this particle's frame at the layer's
    // point.
    return OneLayer(OneBirth(0x2), picture);
}

PyroFileSpec ShortLived()
{
    // A life of 0.05 s ends the one particle within three 20 ms frames, so the manual-loop test
    // sees it die.
    return OneLayer(OneBirth(0, 0.05f), Flat(4, 255, 255, 255));
}

PyroFileSpec NoBirths()
{
    // No birth curve is set, so no particle ever lives; the manual-loop test expects no Reset for
    // it.
    PyroLayerSpec layer;
    layer.curves[2] = PyroConstant(1);
    return OneLayer(layer, Flat(4, 255, 255, 255));
}

PyroFileSpec Spray()
{
    PyroLayerSpec layer;
    // Births never stop, so every step has particles to prepare and move.
    layer.curves[1] = PyroConstant(100);
    layer.curves[2] = PyroConstant(1);
    layer.curves[3] = PyroConstant(50);
    return OneLayer(layer, Flat(4, 255, 255, 255));
}

int Count(const std::vector<std::string>& calls, const std::string& prefix)
{
    // rfind(prefix, 0) == 0 matches only the calls that begin with the prefix.
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const std::string& call)
                                          { return call.rfind(prefix, 0) == 0; }));
}

// Steps of the pre-run.
int PreRunSteps(const std::vector<std::string>& calls)
{
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [](const std::string& call) {
                                              // Pre-run steps are told apart from frame steps by
                                              // their 0.2 s step, which ends the recorded call.
                                              return call.rfind("Prepare(", 0) == 0 &&
                                                     call.ends_with(", 0.2)");
                                          }));
}

std::uint32_t Channel(std::uint32_t colour, int shift)
{
    return (colour >> shift) & 0xFF;
}

// An effect layer "fx" at (400, 300) of an 800 x 600 scene, on the real kit.
class PyroTest : public testing::Test
{
protected:
    // Recording starts before any kit call, and the first take drops calls left over from earlier.
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        PyroParticles::StartPyroRecording();
        PyroParticles::TakePyroCalls();
    }

    void TearDown() override
    {
        // The effect goes before the player whose layer it was made on. Recording then stops and
        // its leftover calls are dropped, so the next test starts empty.
        m_pyro.reset();
        m_player.reset();
        PyroParticles::StopPyroRecording();
        PyroParticles::TakePyroCalls();
    }

    void WriteEffect(const std::string& name, const Bytes& bytes)
    {
        // Effects live under the particles folder that PyroFileIO and the effect_file names are
        // read from.
        m_system.Gui().Gui().Resources().Folder().WriteFile(
            "data/scenes/common/particles/" + name, std::string(bytes.begin(), bytes.end()));
    }

    void WriteEffect(const std::string& name, const PyroFileSpec& spec)
    {
        WriteEffect(name, MakePyroFile(spec));
    }

    // The scene with a grey background layer behind fx when asked.
    void Load(XmlAttributes attributes, bool grey = false)
    {
        SceneXml scene;
        if (grey)
        {
            // The grey shader is made once per fixture, even when several cases load with grey.
            if (!m_greyMade)
                m_system.MakeFlatShader("grey", 0x404040);
            m_greyMade = true;
            scene.Layer("back", {{"shader", "grey"},
                                 {"position", "0 0"},
                                 {"size", "800 600"},
                                 {"color", "1 1 1 1"}});
        }
        // Position and size go after the caller's attributes.
        attributes.emplace_back("position", "400 300");
        attributes.emplace_back("size", "10 10");
        scene.Layer("fx", attributes);
        m_player = m_system.Load(scene, &m_variables);
        m_player->Play();
    }

    void Make(const std::string& file, XmlAttributes attributes = {}, bool grey = false)
    {
        attributes.emplace_back("effect_file", file);
        Load(attributes, grey);
        // The case loops reset m_pyro before calling Make, so the old effect is gone before Load
        // replaces the player it was made on.
        m_pyro = std::make_unique<Pyro>(Layer(), m_variables);
    }

    SceneTools::SceneLayer& Layer() { return *m_player->GetLayer("fx"); }
    ZephraEngine::GUIWindow& Window() { return *Layer().GetControl(); }

    // A frame of that many milliseconds, then the effect's update.
    void Frame(std::uint32_t milliseconds = 20, bool paused = false)
    {
        // Update is called by hand between the system's frame start and end; paused asks the
        // effect not to step.
        m_system.Frame(milliseconds);
        m_pyro->Update(paused);
        m_system.EndFrame();
    }

    void Draw() { m_system.Draw(); }

    std::vector<std::string> Calls() { return PyroParticles::TakePyroCalls(); }

    SceneTestSystem m_system;
    SceneTools::SceneVariableManager m_variables;
    std::unique_ptr<SceneTools::ScenePlayer> m_player;
    std::unique_ptr<Pyro> m_pyro;
    bool m_greyMade = false;
};

TEST_F(PyroTest, FileInterfaceSeeksAndReads)
{
    WriteEffect("ten.bin", Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    PyroFileIO io("data\\scenes\\common\\particles\\ten.bin");
    struct Case
    {
        std::int32_t offset;
        int origin;
        int result;
        std::uint32_t position;
    };
    // Kit origin 2 counts back from the end as the engine does.
    const Case cases[] = {{4, 0, 0, 4},   {3, 1, 0, 7},    {0, 2, 0, 10},
                          {2, 2, 0, 8},   {-1, 2, -1, 10}, {11, 0, -1, 10},
                          {-1, 0, -1, 0}, {5, 7, 0, 5},    {-6, 1, -1, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.offset) + ", " + std::to_string(c.origin));
        EXPECT_EQ(c.result, io.Seek(c.offset, c.origin));
        EXPECT_EQ(c.position, io.Tell());
    }

    std::uint8_t buffer[16] = {};
    // From 6, only 4 of the 10 bytes remain. A read of 16 returns 4 with byte 9 landing in
    // buffer[3], the next read returns 0, and writing is refused with 0.
    io.Seek(6, 0);
    EXPECT_EQ(4u, io.Read(buffer, 16));
    EXPECT_EQ(9, buffer[3]);
    EXPECT_EQ(0u, io.Read(buffer, 1));
    EXPECT_EQ(0u, io.Write(buffer, 1));
}

TEST_F(PyroTest, DeviceMapsBlendCodes)
{
    Make("none.pyro");
    PyroDevice device(Window(), nullptr, nullptr);
    // Codes 1 to 10 pass through, and -1, 0 and 11 become 0. The destination runs from 12 down to
    // 0, so both sides meet codes outside that range.
    for (int code = -1; code <= 11; ++code)
    {
        SCOPED_TRACE(code);
        device.SetBlend(code, 11 - code);
        EXPECT_EQ(code >= 1 && code <= 10 ? code : 0, device.GetSourceBlend());
        EXPECT_EQ(11 - code >= 1 && 11 - code <= 10 ? 11 - code : 0, device.GetDestinationBlend());
    }
}

TEST_F(PyroTest, VertexBufferIndicesAtSixteenAndThirtyTwoBits)
{
    struct Case
    {
        std::uint32_t vertices;
        bool wide;
    };
    // 44,000 vertices need 66,000 indices, past what 16 bits can count.
    for (const Case& c : {Case{2048, false}, Case{44000, true}})
    {
        SCOPED_TRACE(c.vertices);
        PyroVertexBuffer buffer(c.vertices, 28, 1);
        ZephraEngine::IndexBuffer& indices = buffer.GetIndices();
        EXPECT_EQ(c.wide, indices.Is32Bit());
        ASSERT_EQ(c.vertices * 6 / 4, indices.GetCount());
        EXPECT_EQ(c.vertices, buffer.GetVertices().GetCount());
        // The first, second and last quads are checked.
        for (std::uint32_t quad : {0u, 1u, c.vertices / 4 - 1})
        {
            const std::uint32_t first = quad * 4;
            const std::uint32_t expected[6] = {first,     first + 1, first + 2,
                                               first + 2, first + 1, first + 3};
            for (std::uint32_t i = 0; i < 6; ++i)
                EXPECT_EQ(expected[i], indices.GetIndex(quad * 6 + i)) << quad << " " << i;
        }
        EXPECT_NE(nullptr, buffer.GetMemory());
    }
}

TEST_F(PyroTest, TexturesArePaddedAndNamedInTurn)
{
    Make("none.pyro");
    PyroDevice device(Window(), nullptr, nullptr);
    std::vector<std::uint8_t> pixels(100 * 30 * 4, 0xFF);
    const CBitmap bitmap(pixels.data(), 100, 30, 0);
    std::unique_ptr<ITexture> first;
    std::unique_ptr<ITexture> second;
    // Each texture is named with the prefix and a number one higher than the last, and the
    // device's current texture is the one made last.
    ASSERT_EQ(0, device.CreateTexture(bitmap, first));
    ASSERT_EQ(0, device.CreateTexture(bitmap, second));
    auto& made = static_cast<PyroTexture&>(*first);
    auto& next = static_cast<PyroTexture&>(*second);
    EXPECT_EQ(&next, device.GetCurrentTexture());

    const std::string prefix = PyroTexture::kNamePrefix;
    ASSERT_EQ(0u, made.GetName().rfind(prefix, 0));
    EXPECT_EQ(std::stoul(made.GetName().substr(prefix.size())) + 1,
              std::stoul(next.GetName().substr(prefix.size())));

    ZephraEngine::Texture2D* texture = made.GetTexture();
    ASSERT_NE(nullptr, texture);
    // 100 x 30 is padded up to the powers of two 128 x 32.
    EXPECT_EQ(128u, texture->GetWidth());
    EXPECT_EQ(32u, texture->GetHeight());
    const ZephraEngine::Image* image = texture->GetImage().GetSource();
    ASSERT_NE(nullptr, image);
    const auto alphaAt = [&](std::uint32_t x, std::uint32_t y)
    { return image->GetRow(y)[std::size_t(x) * 4 + 3]; };
    // The picture's own last pixel keeps its alpha; the padding right of x 99, below y 29 and in
    // the far corner is transparent.
    EXPECT_EQ(255, alphaAt(99, 29));
    EXPECT_EQ(0, alphaAt(100, 0));
    EXPECT_EQ(0, alphaAt(0, 30));
    EXPECT_EQ(0, alphaAt(127, 31));
    EXPECT_TRUE(made.GetShader().IsAlphaBlended());
    // These are the codes the glow sample's blend call carries, SetBlend(4, 5).
    EXPECT_EQ(4u, made.GetShader().GetSourceBlend());
    EXPECT_EQ(5u, made.GetShader().GetDestinationBlend());
}

TEST_F(PyroTest, DeviceRefusesUnusableBitmaps)
{
    Make("none.pyro");
    PyroDevice device(Window(), nullptr, nullptr);
    struct Case
    {
        std::uint32_t width;
        std::uint32_t height;
    };
    // Zero sides and sides over 32768 are each refused with a non-zero code and no texture; only
    // the wide one's log line is checked.
    for (const Case& c : {Case{0, 4}, Case{4, 0}, Case{32769, 1}, Case{1, 40000}})
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const CBitmap bitmap(nullptr, c.width, c.height, 0);
        std::unique_ptr<ITexture> texture;
        EXPECT_NE(0, device.CreateTexture(bitmap, texture));
        EXPECT_EQ(nullptr, texture);
    }
    EXPECT_TRUE(m_system.Log().Contains(L"Pyro particle picture of 32769 x 1 pixels refused"));
    // The widest texture the engine makes.
    EXPECT_EQ(32768u, PyroTexture::PaddedSide(32768));
    EXPECT_EQ(1u, PyroTexture::PaddedSide(1));
    EXPECT_EQ(128u, PyroTexture::PaddedSide(100));
}

TEST_F(PyroTest, ConversionRemapsNegatesAndFades)
{
    Make("none.pyro");
    PyroVertexBuffer buffer(8, 28, 1);
    auto* kit = static_cast<std::uint8_t*>(buffer.GetMemory());
    for (std::uint32_t vertex = 0; vertex < 8; ++vertex)
    {
        // Each kit vertex holds four position floats at 0, a colour at 16 and a uv at 20, 28 bytes
        // in all. The last two floats are expected to drop out, leaving z at 0.
        const float xy[4] = {float(vertex), 10.0f + float(vertex), 7, 7};
        // The alpha byte falls by one per vertex: vertex 3 has alpha 252, which at 0.5 becomes 126
        // = (255 - 3) / 2.
        const std::uint32_t colour = 0xFF112233 - (vertex << 24);
        const float uv[2] = {0.5f + float(vertex), 0.25f};
        std::memcpy(kit + vertex * 28, xy, sizeof xy);
        std::memcpy(kit + vertex * 28 + 16, &colour, sizeof colour);
        std::memcpy(kit + vertex * 28 + 20, uv, sizeof uv);
    }
    PyroDevice::ConvertVertices(buffer, 0.5f);

    const ZephraEngine::VertexBuffer& vertices = buffer.GetVertices();
    const std::uint32_t slotOfCorner[4] = {0, 2, 3, 1};
    for (std::uint32_t vertex = 0; vertex < 8; ++vertex)
    {
        SCOPED_TRACE(vertex);
        // Inside each quad, kit corner 1 lands in slot 2, corner 2 in slot 3 and corner 3 in slot
        // 1. For example vertex 5, corner 1 of quad 1, is read from slot 6.
        const std::uint32_t slot = vertex / 4 * 4 + slotOfCorner[vertex % 4];
        const std::uint8_t* out = vertices.GetData() + std::size_t(slot) * vertices.GetStride();
        float position[3];
        std::uint32_t colour;
        float uv[2];
        std::memcpy(position, out, sizeof position);
        std::memcpy(&colour, out + ZephraEngine::VertexBuffer::kColorOffset, sizeof colour);
        std::memcpy(uv, out + 28, sizeof uv);
        EXPECT_EQ(float(vertex), position[0]);
        // Y is negated between the kit's vertices and the engine's.
        EXPECT_EQ(-10.0f - float(vertex), position[1]);
        EXPECT_EQ(0.0f, position[2]);
        // (255 - vertex) x 0.5, truncated.
        EXPECT_EQ(((255 - vertex) / 2) << 24 | 0x112233, colour);
        EXPECT_EQ(0.5f + float(vertex), uv[0]);
        EXPECT_EQ(0.25f, uv[1]);
    }
}

TEST_F(PyroTest, ConversionCoversOnlyTheDrawnQuads)
{
    Make("none.pyro");
    PyroVertexBuffer buffer(12, 28, 1);
    auto* kit = static_cast<std::uint8_t*>(buffer.GetMemory());
    for (std::uint32_t vertex = 0; vertex < 12; ++vertex)
    {
        // Kit x is 1 + vertex, so any converted slot shows a non-zero x and any untouched slot
        // stays 0.
        const float x = 1.0f + float(vertex);
        std::memcpy(kit + vertex * 28, &x, sizeof x);
    }
    const auto xAt = [&buffer](std::uint32_t slot)
    {
        const ZephraEngine::VertexBuffer& vertices = buffer.GetVertices();
        float x;
        std::memcpy(&x, vertices.GetData() + std::size_t(slot) * vertices.GetStride(), sizeof x);
        return x;
    };
    // Quad 1 only; a count past the end stops at the last quad.
    PyroDevice::ConvertVertices(buffer, 1.0f, 1, 1);
    EXPECT_EQ(0.0f, xAt(0));
    EXPECT_EQ(5.0f, xAt(4));
    EXPECT_EQ(0.0f, xAt(8));
    // Of 100 quads from quad 2, only quad 2 exists in 12 vertices, so slot 8 gets 9.
    PyroDevice::ConvertVertices(buffer, 1.0f, 2, 100);
    EXPECT_EQ(0.0f, xAt(0));
    EXPECT_EQ(9.0f, xAt(8));
    // A first quad past the end converts nothing.
    PyroDevice::ConvertVertices(buffer, 1.0f, 3, 1);
    EXPECT_EQ(0.0f, xAt(0));
}

// The game device's buffers take engine vertices from the kit itself: every
// byte as the kit's staging array converted, over more quads than one batch.
TEST_F(PyroTest, KitWritesTheVerticesTheConversionMakes)
{
    // Draws the same effect twice through the kit, once into staging buffers and once into the
    // device's own, and requires identical bytes.
    const PyroLayerSpec layer = ThickSprayLayer(60);
    WriteEffect("many.pyro", OneLayer(layer, Flat(4, 255, 255, 255)));
    Make("many.pyro");

    // Either layout; each draw's engine vertices are kept.
    class Keeping : public PyroDevice
    {
    public:
        Keeping(ZephraEngine::GUIWindow& window, bool staging, float alpha)
            : PyroDevice(window, nullptr, nullptr), m_staging(staging), m_alpha(alpha)
        {
        }
        int CreateVertexBuffer(std::uint32_t count, std::uint32_t stride, std::uint32_t format,
                               std::unique_ptr<IVertexBuffer>& buffer) override
        {
            // The device's own buffers are y-up; staging buffers are made directly and are not, as
            // the check in Draw expects.
            if (!m_staging)
                return PyroDevice::CreateVertexBuffer(count, stride, format, buffer);
            buffer = std::make_unique<PyroVertexBuffer>(count, stride, format);
            return 0;
        }
        int Draw(IVertexBuffer& buffer, std::uint32_t first, std::uint32_t count) override
        {
            auto& ours = static_cast<PyroVertexBuffer&>(buffer);
            EXPECT_EQ(!m_staging, ours.IsYUp());
            PyroDevice::ConvertVertices(ours, m_alpha, first, count);
            const ZephraEngine::VertexBuffer& vertices = ours.GetVertices();
            // first and count are in quads, each of 4 engine vertices.
            const std::size_t bytes = std::size_t(4) * vertices.GetStride();
            const std::uint8_t* begin = vertices.GetData() + first * bytes;
            drawn.insert(drawn.end(), begin, begin + count * bytes);
            return 0;
        }
        std::vector<std::uint8_t> drawn;

    private:
        bool m_staging;
        float m_alpha;
    };
    const auto draw = [this](bool staging, float alpha)
    {
        Keeping device(Window(), staging, alpha);
        auto library = PyroParticles::CreateParticleLibrary(PyroParticles::PYRO_SDK_VERSION, 0);
        library->Init(device, 0);
        PyroFileIO io("data\\scenes\\common\\particles\\many.pyro");
        auto file = library->LoadPyroFile(io);
        file->CreateTextures();
        auto emitter = file->CreateEmitter("main");
        float time = 0;
        // 40 steps of 0.02 s at the point (10, 20) build up the particles drawn at Render.
        for (int step = 0; step < 40; ++step, time += 0.02f)
        {
            emitter->Prepare(time, 0.02f);
            emitter->Move(time, 0.02f, 10, 20, 0, true);
        }
        emitter->Render();
        return device.drawn;
    };
    for (float alpha : {1.0f, 0.5f})
    {
        SCOPED_TRACE(alpha);
        const std::vector<std::uint8_t> converted = draw(true, alpha);
        // 800 quads, more than the 512 a 2048-vertex buffer holds.
        EXPECT_EQ(800u * 4 * ZephraEngine::VertexBuffer::kColoredStride, converted.size());
        EXPECT_TRUE(converted == draw(false, alpha));
    }
}

TEST_F(PyroTest, DrawPastTheBufferDrawsNothing)
{
    Make("none.pyro");
    PyroDevice device(Window(), nullptr, nullptr);
    std::unique_ptr<IVertexBuffer> buffer;
    ASSERT_EQ(0, device.CreateVertexBuffer(2048, 28, 1, buffer));
    auto& ours = static_cast<PyroVertexBuffer&>(*buffer);
    ours.GetIndices().SetFirstIndex(6);
    // 2048 vertices make 512 quads. (511, 2) runs one quad over, (512, 1) starts past the end, and
    // the last range overflows. Each returns 0 without drawing, so the first index set to 6 stays.
    const std::pair<std::uint32_t, std::uint32_t> ranges[] = {{511, 2}, {512, 1}, {0, 0xFFFFFFFF}};
    for (auto [first, count] : ranges)
        EXPECT_EQ(0, device.Draw(*buffer, first, count));
    EXPECT_EQ(6u, ours.GetIndices().GetFirstIndex());
    std::unique_ptr<IVertexBuffer> narrow;
    // A stride of 20 is refused, where 28 is accepted above.
    EXPECT_NE(0, device.CreateVertexBuffer(16, 20, 1, narrow));
}

TEST_F(PyroTest, DeviceDecodesFramesTopRowFirst)
{
    Make("none.pyro");
    PyroDevice device(Window(), nullptr, nullptr);
    const Picture picture = RedOverBlue();
    struct Case
    {
        const char* name;
        Bytes file;
        std::uint32_t tolerance; // JPEG is lossy
    };
    const Case cases[] = {
        {"png", MakePng(picture, 6), 0},
        {"tga", MakeTga(picture, {.bits = 32}), 0},
        {"tga top-down", MakeTga(picture, {.bits = 24, .topDown = true}), 0},
        {"bmp", MakeBmp(picture), 0},
        {"jpeg", MakeJpeg(picture), 40},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> rgba;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        // Every format must decode to 8 x 8 RGBA with row 0 the red top, whatever row order the
        // file stores; TGA is checked both bottom-up and top-down.
        ASSERT_EQ(0, device.DecodeImage(c.file.data(), static_cast<std::uint32_t>(c.file.size()),
                                        rgba, width, height));
        ASSERT_EQ(8u, width);
        ASSERT_EQ(8u, height);
        ASSERT_EQ(8u * 8 * 4, rgba.size());
        const std::uint8_t* top = rgba.data();
        const std::uint8_t* bottom = rgba.data() + 7 * 8 * 4;
        EXPECT_GE(top[0], 255 - c.tolerance);
        EXPECT_LE(top[2], c.tolerance);
        EXPECT_LE(bottom[0], c.tolerance);
        EXPECT_GE(bottom[2], 255 - c.tolerance);
        EXPECT_EQ(255, top[3]);
    }
    std::vector<std::uint8_t> rgba;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const Bytes junk = {1, 2, 3};
    // Three bytes that are no picture give a non-zero code.
    EXPECT_NE(0, device.DecodeImage(junk.data(), 3, rgba, width, height));
}

TEST_F(PyroTest, UndecodableFrameIsLoggedAndDrawsNothing)
{
    PyroFileSpec spec = Still();
    spec.shapes[0].frames[0].image = Bytes{1, 2, 3};
    WriteEffect("junk.pyro", spec);
    Make("junk.pyro");
    m_system.Log().Log().ClearFrameMessages();
    Frame();
    Draw();
    // The particle is still born and the effect shown, but no texture is made; the failure is
    // logged and the pixel at the layer stays black.
    EXPECT_TRUE(m_pyro->IsShown());
    EXPECT_EQ(1u, m_pyro->GetEmitter()->GetNumParticles());
    EXPECT_EQ(0, Count(Calls(), "device.CreateTexture("));
    EXPECT_TRUE(m_system.Log().Contains(L"Pyro particle picture"));
    EXPECT_EQ(0u, m_system.At(400, 300));
}

TEST_F(PyroTest, SampleEffects)
{
    WriteEffect("glow.pyro", GlowEffect());
    WriteEffect("sparks.pyro", SparksEffect());
    struct Case
    {
        const char* file;
        bool immortal;
        const char* blend;
    };
    for (const Case& c : {Case{"glow.pyro", true, "device.SetBlend(4, 5)"},
                          Case{"sparks.pyro", false, "device.SetBlend(4, 1)"}})
    {
        SCOPED_TRACE(c.file);
        m_pyro.reset();
        Make(c.file);
        for (int frame = 0; frame < 10; ++frame)
            Frame();
        // The loading and stepping calls are dropped, so the count sees only what drawing asked
        // for.
        Calls();
        Draw();
        EXPECT_EQ(c.immortal, m_pyro->GetEmitter()->HasImmortalParticles());
        EXPECT_GT(m_pyro->GetEmitter()->GetNumParticles(), 0u);
        EXPECT_GE(Count(Calls(), c.blend), 1);
    }
}

TEST_F(PyroTest, ShowAndHideCallTheKitInOrder)
{
    WriteEffect("still.pyro", Still());
    Make("still.pyro");
    Frame();
    const std::vector<std::string> shown = {"CreateParticleLibrary(65807, 0)", "Init(0)",
                                            "device.CreateVertexBuffer(2048, 28, 1)",
                                            "LoadPyroFile()", "CreateTextures()"};
    std::vector<std::string> calls = Calls();
    ASSERT_GE(calls.size(), shown.size());
    // The first frame loads in this order: library, init, one vertex buffer of 2048, the file and
    // its textures. The emitter is then looked up and created once each.
    EXPECT_EQ(shown, std::vector<std::string>(calls.begin(), calls.begin() + 5));
    EXPECT_EQ(1, Count(calls, "GetFileEmitter(0)"));
    EXPECT_EQ(1, Count(calls, "CreateEmitter('main')"));
    EXPECT_EQ("1", m_variables.GetVar(kStarted));
    EXPECT_TRUE(m_pyro->IsShown());

    // Hiding releases the textures, file, emitter and library in that order, and resets time and
    // peak to 0.
    Window().SetVisible(false);
    Frame();
    EXPECT_FALSE(m_pyro->IsShown());
    const std::vector<std::string> hidden = {"DestroyTextures()", "DeleteFile()", "DeleteEmitter()",
                                             "Done()", "DeleteLibrary()"};
    EXPECT_EQ(hidden, Calls());
    EXPECT_EQ(0.0f, m_pyro->GetTime());
    EXPECT_EQ(0u, m_pyro->GetPeakParticles());
}

TEST_F(PyroTest, FrameRunsInStepsOfAtMostTwoHundredths)
{
    WriteEffect("spray.pyro", Spray());
    Make("spray.pyro");
    Frame(50);
    std::vector<std::string> calls = Calls();
    // Everything up to and including CreateEmitter is cut, so only the steps remain.
    calls.erase(calls.begin(), std::find(calls.begin(), calls.end(), "CreateEmitter('main')") + 1);
    // 50 ms runs as 0.02, 0.02 and 0.01. The emitter sits at (400, -300), the layer's point with y
    // negated.
    const std::vector<std::string> expected = {
        "Prepare(0, 0.02)",    "Move(0, 0.02, 400, -300, 0, 1)",
        "Prepare(0.02, 0.02)", "Move(0.02, 0.02, 400, -300, 0, 1)",
        "Prepare(0.04, 0.01)", "Move(0.04, 0.01, 400, -300, 0, 1)"};
    EXPECT_EQ(expected, calls);
    EXPECT_FLOAT_EQ(0.05f, m_pyro->GetTime());
}

TEST_F(PyroTest, LongFramesAreCutAtSixtyFourSteps)
{
    WriteEffect("spray.pyro", Spray());
    Make("spray.pyro");
    struct Case
    {
        std::uint32_t milliseconds;
        int steps;
    };
    // Single-precision steps split 1 s into 51.
    for (const Case& c : {Case{1000, 51}, Case{3000, 64}})
    {
        SCOPED_TRACE(c.milliseconds);
        Calls();
        Frame(c.milliseconds);
        EXPECT_EQ(c.steps, Count(Calls(), "Prepare("));
    }
}

TEST_F(PyroTest, StartedVariableAndPreRun)
{
    WriteEffect("spray.pyro", Spray());
    struct Case
    {
        const char* hotStart;
        const char* startTime;
        int firstShowSteps;
        int secondShowSteps;
    };
    // A start_time of 3 s pre-runs 15 steps of 0.2, the last being Prepare(2.8, 0.2). With
    // hot_start 0 only the second show pre-runs, after the started variable is set; a start_time
    // of 0 or nan never pre-runs.
    const Case cases[] = {
        {"0", "3", 0, 15},
        {"1", "3", 15, 15},
        {"1", "0", 0, 0},
        {"1", "nan", 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.hotStart) + " " + c.startTime);
        m_pyro.reset();
        m_variables.Clear();
        Make("spray.pyro", {{"hot_start", c.hotStart}, {"start_time", c.startTime}});
        Calls();
        // The clock has not moved, so any Prepare here belongs to the pre-run.
        m_pyro->Update(false); // shows; the clock has not moved
        EXPECT_EQ(c.firstShowSteps, Count(Calls(), "Prepare("));
        EXPECT_EQ("1", m_variables.GetVar(kStarted));
        Window().SetVisible(false);
        m_pyro->Update(false);
        Window().SetVisible(true);
        m_pyro->Update(false);
        const std::vector<std::string> calls = Calls();
        EXPECT_EQ(c.secondShowSteps, Count(calls, "Prepare("));
        EXPECT_EQ(c.secondShowSteps, Count(calls, "Move("));
        if (c.secondShowSteps > 0)
        {
            EXPECT_EQ(1, Count(calls, "Prepare(2.8, 0.2)"));
        }
    }
}

TEST_F(PyroTest, PreRunStopsAfterThreeHundredSeconds)
{
    WriteEffect("spray.pyro", Spray());
    Make("spray.pyro", {{"hot_start", "1"}, {"start_time", "1e9"}});
    m_pyro->Update(false);
    // 1e9 s stops at 1500 steps of 0.2, which is 300 s, and the stop is logged.
    EXPECT_EQ(1500, Count(Calls(), "Prepare("));
    EXPECT_TRUE(m_system.Log().Contains(L"Pyro effect of layer 'fx' stops its pre-run"));
}

TEST_F(PyroTest, PausedKeepsTheKitButDoesNotStep)
{
    WriteEffect("spray.pyro", Spray());
    Make("spray.pyro");
    // Paused keeps the effect shown without stepping, and time stays 0; the next unpaused frame
    // takes one 0.02 step.
    Frame(20, true);
    EXPECT_TRUE(m_pyro->IsShown());
    EXPECT_EQ(0, Count(Calls(), "Prepare("));
    EXPECT_EQ(0.0f, m_pyro->GetTime());
    Frame(20, false);
    EXPECT_EQ(1, Count(Calls(), "Prepare("));
}

TEST_F(PyroTest, FrameTimeOfZeroStillUpdatesThePeak)
{
    WriteEffect("spray.pyro", Spray());
    Make("spray.pyro", {{"hot_start", "1"}, {"start_time", "1"}});
    m_pyro->Update(false); // no frame has passed yet
    std::vector<std::string> calls = Calls();
    // A start_time of 1 s is 5 pre-run steps of 0.2. The peak is taken even though no frame time
    // passed, and it equals the live count.
    EXPECT_EQ(5, Count(calls, "Prepare("));
    EXPECT_GT(m_pyro->GetPeakParticles(), 0u);
    EXPECT_EQ(m_pyro->GetEmitter()->GetNumParticles(), m_pyro->GetPeakParticles());
}

TEST_F(PyroTest, ManualLoopRestartsOnlyADeadMortalEffect)
{
    WriteEffect("short.pyro", ShortLived());
    WriteEffect("still.pyro", Still());
    WriteEffect("empty.pyro", NoBirths());
    struct Case
    {
        const char* file;
        const char* manualLoop;
        bool resets;
    };
    // Only short.pyro with manual_loop 1 resets: its one particle dies within the 0.2 s of frames.
    // still.pyro's particle, with a life of 1 s, outlives them, and empty.pyro never had one.
    const Case cases[] = {
        {"short.pyro", "1", true},
        {"short.pyro", "0", false},
        {"still.pyro", "1", false},
        {"empty.pyro", "1", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + " " + c.manualLoop);
        m_pyro.reset();
        Make(c.file, {{"manual_loop", c.manualLoop}});
        Calls();
        for (int frame = 0; frame < 10; ++frame)
            Frame();
        const std::vector<std::string> calls = Calls();
        EXPECT_EQ(c.resets, Count(calls, "Reset()") > 0);
        if (c.resets)
        {
            // After a reset the time restarts, so 10 frames leave less than 0.2 s.
            EXPECT_LT(m_pyro->GetTime(), 0.2f);
        }
    }
}

TEST_F(PyroTest, FadingOutReleasesAndFadingInReloads)
{
    WriteEffect("spray.pyro", Spray());
    Make("spray.pyro", {{"start_time", "0.4"}});
    Frame();
    ASSERT_TRUE(m_pyro->IsShown());
    // An alpha this near 0 counts as faded out and releases the effect.
    Window().SetAlpha(0.00005f);
    Frame();
    EXPECT_FALSE(m_pyro->IsShown());
    Calls();
    Window().SetAlpha(1.0f);
    // Fading back in reloads the file once. The started variable is already set, so the start_time
    // of 0.4 pre-runs 2 steps of 0.2 even without hot_start.
    m_pyro->Update(false);
    const std::vector<std::string> calls = Calls();
    EXPECT_EQ(1, Count(calls, "LoadPyroFile()"));
    EXPECT_EQ(2, PreRunSteps(calls));
    EXPECT_TRUE(m_pyro->IsShown());

    // A disabled effect is released as well.
    m_pyro->SetEnabled(false);
    Frame();
    EXPECT_FALSE(m_pyro->IsShown());
}

TEST_F(PyroTest, EmitterFollowsTheLayerOrTheModelDoes)
{
    WriteEffect("spray.pyro", Spray());
    for (const char* offset : {"0", "1"})
    {
        SCOPED_TRACE(offset);
        m_pyro.reset();
        Make("spray.pyro", {{"offset_movement", offset}});
        Frame();
        Window().SetPosition({450, 250});
        Calls();
        Frame();
        const bool moves = offset[0] == '1';
        // Without offset movement the emitter moves to the layer's (450, -250) and the model stays
        // at the origin. With it, the emitter stays at (0, 0) and the model's world matrix carries
        // the move in m[3] and m[7], with y positive there.
        EXPECT_EQ(1, Count(Calls(), moves ? "Move(0.02, 0.02, 0, 0, 0, 1)"
                                          : "Move(0.02, 0.02, 450, -250, 0, 1)"));
        const ZephraEngine::Matrix4 world = m_pyro->GetDevice()->GetModel().GetWorldMatrix();
        EXPECT_EQ(moves ? 450.0f : 0.0f, world.m[3]);
        EXPECT_EQ(moves ? 250.0f : 0.0f, world.m[7]);
    }
}

TEST_F(PyroTest, ShowHideCyclesLeaveThePoolsAsBefore)
{
    WriteEffect("still.pyro", Still());
    Make("still.pyro");
    auto& shaders = *ZephraEngine::ShaderManager::instance;
    // Counts the textures, the live shaders and the live models; a live entry is one that is not
    // null.
    const auto counts = [&]
    {
        const auto live = [](const auto& list) {
            return std::count_if(list.begin(), list.end(),
                                 [](auto* item) { return item != nullptr; });
        };
        return std::vector<std::size_t>{
            shaders.GetTextureManager().GetTextures().size(), std::size_t(live(shaders.GetPool())),
            std::size_t(live(ZephraEngine::ModelManager::instance->GetPool().GetList()))};
    };
    const std::vector<std::size_t> before = counts();
    Frame();
    ASSERT_TRUE(m_pyro->IsShown());
    EXPECT_NE(before, counts());
    for (int cycle = 0; cycle < 100; ++cycle)
    {
        // Even cycles hide and odd ones show, and the last hide below must bring every pool count
        // back to where it was before the first show.
        Window().SetVisible(cycle % 2 == 1);
        Frame();
    }
    Window().SetVisible(false);
    Frame();
    EXPECT_EQ(before, counts());
}

TEST_F(PyroTest, FatalTexts)
{
    WriteEffect("bad.pyro", Bytes{'P', 'Y', 'R', 'O'});
    WriteEffect("none.pyro", PyroFileSpec{});
    Load({});
    EXPECT_EQ(L"Pyro effect hasnt effect file_name (fx)",
              SceneTestSystem::AbortMessage([&] { Pyro(Layer(), m_variables); }));
    struct Case
    {
        const char* file;
        std::wstring start;
        std::wstring contains;
    };
    // Each file aborts at the first Update with a message starting as listed. A missing file is
    // named, and a path climbing out of the folder is refused.
    const Case cases[] = {
        {"missing.pyro", L"Failed to open '", L"missing.pyro"},
        {"..\\..\\x", L"Refused path '..\\..\\x'", L""},
        {"bad.pyro",
         L"Pyro effect 'bad.pyro': Archive serialization error: Cannot read 4 bytes, 0 "
         L"readed",
         L""},
        {"none.pyro", L"Pyro effect 'none.pyro': Unable to find Pyro emitter #0", L""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        m_pyro.reset();
        Make(c.file);
        const std::size_t models = ZephraEngine::ModelManager::instance->GetPool().GetList().size();
        const std::wstring message = SceneTestSystem::AbortMessage([&] { m_pyro->Update(false); });
        EXPECT_EQ(0u, message.rfind(c.start, 0)) << message;
        EXPECT_NE(std::wstring::npos, message.find(c.contains)) << message;
        EXPECT_FALSE(m_pyro->IsShown());
        // A failed load leaves no more models in the pool than before it.
        EXPECT_GE(models, ZephraEngine::ModelManager::instance->GetPool().GetList().size());
    }
    // An extra byte is corrupted.
    Bytes longer = MakePyroFile(Still());
    longer.push_back(0);
    WriteEffect("long.pyro", longer);
    m_pyro.reset();
    Make("long.pyro");
    // One trailing byte past a valid file is enough to abort.
    EXPECT_EQ(L"Pyro effect 'long.pyro': Invalid or corrupted .pyro file ",
              SceneTestSystem::AbortMessage([&] { m_pyro->Update(false); }));
}

TEST_F(PyroTest, FramesDrawUprightAtTheLayer)
{
    WriteEffect("still.pyro", Still());
    Make("still.pyro");
    Frame();
    Draw();
    // At counts y upward: the red top half lands above the layer's 300, the blue bottom half below
    // it.
    const std::uint32_t top = m_system.At(400, 312);
    const std::uint32_t bottom = m_system.At(400, 288);
    EXPECT_GT(Channel(top, 16), 200u) << std::hex << top;
    EXPECT_LT(Channel(top, 0), 50u) << std::hex << top;
    EXPECT_GT(Channel(bottom, 0), 200u) << std::hex << bottom;
    EXPECT_LT(Channel(bottom, 16), 50u) << std::hex << bottom;
    // The 40 x 40 frame spans 380 to 420 around the point, so 330 and 430 lie outside it.
    EXPECT_EQ(0u, m_system.At(400, 330));
    EXPECT_EQ(0u, m_system.At(430, 300));
}

TEST_F(PyroTest, ParticlesFollowAMovingLayerOnlyWithOffsetMovement)
{
    WriteEffect("white.pyro", Still(Flat(8, 255, 255, 255)));
    for (const char* offset : {"0", "1"})
    {
        SCOPED_TRACE(offset);
        m_pyro.reset();
        Make("white.pyro", {{"offset_movement", offset}});
        Frame();
        Window().SetPosition({600, 300});
        Frame();
        Draw();
        const bool follows = offset[0] == '1';
        // Without offset movement, a particle already born stays at 400; with it, the whole
        // drawing moves to the layer's new 600.
        EXPECT_EQ(follows ? 0u : 0xFFFFFFu, m_system.At(400, 300));
        EXPECT_EQ(follows ? 0xFFFFFFu : 0u, m_system.At(600, 300));
    }
}

TEST_F(PyroTest, WindowAlphaScalesParticles)
{
    WriteEffect("white.pyro", Still(Flat(8, 255, 255, 255)));
    Make("white.pyro");
    Window().SetAlpha(0.5f);
    Frame();
    Draw();
    const std::uint32_t half = m_system.At(400, 300);
    for (int shift : {0, 8, 16})
    {
        // White drawn at a window alpha of 0.5 gives about 127 in each channel.
        EXPECT_GE(Channel(half, shift), 124u) << std::hex << half;
        EXPECT_LE(Channel(half, shift), 130u) << std::hex << half;
    }
}

TEST_F(PyroTest, AdditiveLayersAddToWhatLiesBelow)
{
    for (bool additive : {false, true})
    {
        SCOPED_TRACE(additive);
        PyroLayerSpec layer = OneBirth(0x2);
        layer.lb1 = additive;
        // With curves 8 to 10 at 0.25, the test expects the white frame to give about 0x40 per
        // channel. Blended, it shows 0x40; added to the grey 0x40 below, it shows 0x80.
        for (int curve : {8, 9, 10})
            layer.curves[curve] = PyroConstant(0.25f);
        WriteEffect("dim.pyro", OneLayer(layer, Flat(8, 255, 255, 255)));
        m_pyro.reset();
        Make("dim.pyro", {}, true);
        Frame();
        Draw();
        const std::uint32_t expected = additive ? 0x80 : 0x40;
        const std::uint32_t colour = m_system.At(400, 300);
        for (int shift : {0, 8, 16})
        {
            EXPECT_GE(Channel(colour, shift), expected - 2) << std::hex << colour;
            EXPECT_LE(Channel(colour, shift), expected + 2) << std::hex << colour;
        }
        // Away from the effect the grey background shows unchanged.
        EXPECT_EQ(0x404040u, m_system.At(100, 100));
    }
}

} // namespace
