// The library's contract with the device and the small simulation: staging
// buffer, textures, the queries, motion, caps, determinism, batches, blend
// codes, corners, frames over life, and the call log.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/pyro/PyroControl.h"
#include "engine/core/Random.h"
#include "tests/support/pyro/PyroFileWriter.h"
#include "tests/support/pyro/PyroTestDevice.h"

using namespace PyroParticles;
using namespace TestSupport;
using PyroTest::LoadedKit;
using PyroTest::Vertex;

namespace
{

// Default step length in seconds for Running::Steps and the Y-up test. At 0.02 a rate of 100 per
// second gives 2 births per step, which is why three steps make 6 particles below.
constexpr float kStep = 0.02f;

// One layer on a shape of one w x h frame, quad size 2 x 2 unless given.
PyroFileSpec OneLayerSpec(PyroLayerSpec layer, std::uint32_t width = 5, std::uint32_t height = 3,
                          float quadWidth = 2, float quadHeight = 2)
{
    // The shape has id 1 and a single frame: the picture's PNG bytes plus the quad size. The layer
    // is forced onto shape id 1 so that it finds that shape.
    PyroFileSpec spec;
    spec.shapes.push_back(
        {"shape", 1, 0, "", {{MakePng(PatternPicture(width, height), 6), quadWidth, quadHeight}}});
    layer.shapeId = 1;
    PyroEmitterSpec emitter;
    emitter.name = "main";
    emitter.layers.push_back(layer);
    spec.emitters.push_back(emitter);
    return spec;
}

// 0 at 0, 1 at 0.25, 0.6 at 1: 0.8667 at 0.5.
PyroCurve ThreeKeys()
{
    // The last key is copied so the new key keeps its other fields; only its time and value
    // change. Worked value at 0.5: 1 + (0.6 - 1) × (0.25 / 0.75) = 0.8667, so alpha × 255 = 221.
    PyroCurve curve = PyroRamp(0, 0, 0.25f, 1);
    curve.keys.push_back(curve.keys.back());
    curve.keys.back().time = 1;
    curve.keys.back().value = 0.6f;
    return curve;
}

// One birth in the first step, none after.
PyroCurve OneBirth()
{
    // In the first 0.02 step the rate is 50 per second at time 0, which works out to exactly one
    // particle. From 0.01 on the ramp holds at 0, so later steps add nobody.
    return PyroRamp(0, 50, 0.01f, 0);
}

// Holds one loaded file with its textures made, one emitter built from the file's first emitter,
// and a clock. Steps advances the clock; Drawn renders whatever the emitter holds at that moment.
struct Running
{
    explicit Running(const PyroFileSpec& spec, std::uint32_t flags = 0)
        : kit(MakePyroFile(spec), flags)
    {
        kit.file->CreateTextures();
        emitter = kit.file->CreateEmitter(kit.file->GetFileEmitter(0).GetName());
    }

    // Each step calls Prepare and then Move with the same start time, and only then advances the
    // clock. The emitter is placed at (x, y) for every step.
    void Steps(int count, float x = 0, float y = 0, float step = kStep)
    {
        for (int i = 0; i < count; ++i)
        {
            emitter->Prepare(time, step);
            emitter->Move(time, step, x, y, 0, true);
            time += step;
        }
    }

    std::vector<Vertex> Drawn()
    {
        // Clearing first means only this Render's draws are returned, not those of earlier calls.
        kit.device.draws.clear();
        emitter->Render();
        return kit.device.AllVertices();
    }

    LoadedKit kit;
    std::unique_ptr<IPyroParticleEmitter> emitter;
    float time = 0;
};

TEST(PyroLibrary, RefusesAnotherSdkVersion)
{
    try
    {
        // Any version other than PYRO_SDK_VERSION must throw. FAIL is reached only if the call
        // returns normally.
        CreateParticleLibrary(0x10110, 0);
        FAIL();
    }
    catch (const CPyroException& error)
    {
        EXPECT_STREQ("Incompatible Pyro.dll and SDK version (DLL = 1.1.15, SDK = 1.1.16)",
                     error.what());
    }
}

TEST(PyroLibrary, InitMakesTheStagingBufferAndDoneReleasesIt)
{
    PyroLayerSpec layer;
    layer.curves[1] = PyroConstant(100);
    Running run(OneLayerSpec(layer));
    // 2048 vertices of 28 bytes each. The 28 bytes are seven 4-byte fields: x, y, z, w, colour, u,
    // v. The 2048 vertices are 512 quads, which is the batch size seen in BatchesAndBlendCodes.
    EXPECT_EQ(2048u, run.kit.device.bufferCount);
    EXPECT_EQ(28u, run.kit.device.bufferStride);
    EXPECT_EQ(PYRO_VERTEX_FORMAT, run.kit.device.bufferFormat);
    run.Steps(3);
    EXPECT_FALSE(run.Drawn().empty());

    // After Done the emitter still exists, but Render must draw nothing.
    run.kit.library->Done();
    EXPECT_TRUE(run.Drawn().empty());

    // This library never had Init called, so loading a file must throw.
    auto uninitialised = CreateParticleLibrary(PYRO_SDK_VERSION, 0);
    PyroTest::MemoryFileIO io(MakePyroFile(SimplePyroSpec()));
    EXPECT_THROW(uninitialised->LoadPyroFile(io), CPyroException);
}

TEST(PyroLibrary, TexturesHoldTheFramePixelsAndGoWithTheFile)
{
    Running run(OneLayerSpec({}, 5, 3));
    ASSERT_EQ(1u, run.kit.device.textures.size());
    const PyroTest::MadeTexture& texture = run.kit.device.textures[0];
    EXPECT_EQ(5u, texture.width);
    EXPECT_EQ(3u, texture.height);
    EXPECT_EQ(PatternPicture(5, 3).rgba, texture.pixels); // top row first, RGBA
    // The device counts textures that are still alive. DestroyTextures, CreateTextures and
    // destroying the file must each move that count.
    EXPECT_EQ(1, run.kit.device.liveTextures);

    run.kit.file->DestroyTextures();
    EXPECT_EQ(0, run.kit.device.liveTextures);
    run.kit.file->CreateTextures();
    EXPECT_EQ(1, run.kit.device.liveTextures);
    run.kit.file.reset();
    EXPECT_EQ(0, run.kit.device.liveTextures);
}

TEST(PyroEmitter, TheFourQueries)
{
    PyroLayerSpec layer;
    layer.curves[1] = PyroConstant(100);
    layer.curves[2] = PyroConstant(0.1f);
    // Curve 1 is the birth rate per second and curve 2 is the life in seconds, here 0.1.
    Running mortal(OneLayerSpec(layer));
    EXPECT_FALSE(mortal.emitter->HasImmortalParticles());
    EXPECT_FALSE(mortal.emitter->HasLiveParticles());
    // 100 per second × 0.02 × 3 steps = 6 particles.
    mortal.Steps(3);
    EXPECT_EQ(6u, mortal.emitter->GetNumParticles());
    EXPECT_TRUE(mortal.emitter->HasLiveParticles());
    mortal.emitter->Reset();
    EXPECT_EQ(0u, mortal.emitter->GetNumParticles());
    EXPECT_FALSE(mortal.emitter->HasLiveParticles());

    // Without births the particles die of age after their life.
    mortal.Steps(1);
    // The two particles from the last step reach an age of at least 0.11, past their 0.1 life, so
    // both are gone.
    mortal.emitter->Move(mortal.time, 0.11f, 0, 0, 0, false);
    EXPECT_EQ(0u, mortal.emitter->GetNumParticles());

    // Layer flag 0x2 makes the particles immortal. The same two particles then survive an
    // hour-long move.
    layer.flags = 0x2;
    Running immortal(OneLayerSpec(layer));
    EXPECT_TRUE(immortal.emitter->HasImmortalParticles());
    immortal.Steps(1);
    immortal.emitter->Move(immortal.time, 3600, 0, 0, 0, false);
    EXPECT_EQ(2u, immortal.emitter->GetNumParticles());
}

TEST(PyroEmitter, OneParticleUnderSpeedAndGravity)
{
    PyroLayerSpec layer;
    layer.curves[1] = OneBirth();
    layer.curves[2] = PyroConstant(10);
    layer.curves[3] = PyroConstant(10); // along +x
    // lf1 is the downward acceleration; y grows downward here.
    layer.lf1 = 50;
    Running run(OneLayerSpec(layer));
    // The particle is born at (100, -40). The expectations below take the birth step as leaving it
    // there.
    run.Steps(1, 100, -40);
    ASSERT_EQ(1u, run.emitter->GetNumParticles());
    const int later = 5;
    run.Steps(later, 999, 999); // moving the emitter leaves the particle alone

    const std::vector<Vertex> quad = run.Drawn();
    ASSERT_EQ(4u, quad.size());
    const float centreX = (quad[0].x + quad[2].x) / 2;
    const float centreY = (quad[0].y + quad[2].y) / 2;
    EXPECT_NEAR(100 + 10 * later * kStep, centreX, 1e-4);
    // Velocity gains 50 × 0.02 before each move. Position therefore grows by g·step²·(1+…+k). For
    // k = 5: 50 × 0.0004 × 15 = 0.3, so y = -39.7. x: 100 + 10 × 5 × 0.02 = 101.
    EXPECT_NEAR(-40 + 50 * kStep * kStep * later * (later + 1) / 2, centreY, 1e-4);
}

TEST(PyroEmitter, CornersColoursAndPaddedUVs)
{
    PyroLayerSpec layer;
    layer.curves[1] = OneBirth();
    // The curves are: 7 alpha, 8 red, 9 green, 10 blue, and 6 the size multiplier.
    layer.curves[7] = PyroConstant(0.5f);
    layer.curves[8] = PyroConstant(1);
    layer.curves[9] = PyroConstant(0.2f);
    layer.curves[10] = PyroConstant(0);
    layer.curves[6] = PyroConstant(3);
    Running run(OneLayerSpec(layer, 5, 3, 4, 2));
    run.Steps(1, 10, 20);

    const std::vector<Vertex> quad = run.Drawn();
    // Size 3 turns the 4 × 2 quad into 12 × 6, centred at (10, 20). u = 5/8 and v = 3/4 because
    // the 5 × 3 picture sits in a padded 8 × 4 texture. Colour is packed ARGB: 0.5 → 0x80, 0.2 →
    // 0x33.
    ASSERT_EQ(4u, quad.size());
    // Top-left, top-right, bottom-right, bottom-left with y down; size 3 x 4 x 2.
    const float expected[4][4] = {
        {4, 17, 0, 0}, {16, 17, 0.625f, 0}, {16, 23, 0.625f, 0.75f}, {4, 23, 0, 0.75f}};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(expected[i][0], quad[i].x);
        EXPECT_FLOAT_EQ(expected[i][1], quad[i].y);
        EXPECT_FLOAT_EQ(expected[i][2], quad[i].u);
        EXPECT_FLOAT_EQ(expected[i][3], quad[i].v);
        EXPECT_EQ(0x80FF3300u, quad[i].colour);
    }
}

TEST(PyroEmitter, CurvesOverLifeAndOutsideTheirKeys)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        PyroCurve alpha;
        std::uint32_t expectedAlpha; // at half of the particle's life
    };
    // Each case is read at half of the life of 1. "linear" gives 127.5, rounded to 128. A key
    // range before or after the sample time holds the nearest key's value (0.2 → 51, 0.6 → 153).
    // Values are clamped to 1. The zero-length ramp takes its later value 0.4 → 102. The ±3e38
    // span overflows and falls back to the default 255.
    const Case cases[] = {
        {"linear", PyroRamp(0, 1, 1, 0), 128},
        {"held before", PyroRamp(0.8f, 0.2f, 1, 1), 51},
        {"held after", PyroRamp(0, 0, 0.25f, 0.6f), 153},
        {"empty gives the default", {}, 255},
        {"not finite gives the default", PyroConstant(nan), 255},
        {"clamped", PyroConstant(7), 255},
        {"three keys", ThreeKeys(), 221},
        {"zero-length ramp holds the later key", PyroRamp(0.3f, 0, 0.3f, 0.4f), 102},
        {"overflowing ramp gives the default", PyroRamp(0, -3e38f, 1, 3e38f), 255},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        PyroLayerSpec layer;
        layer.curves[1] = OneBirth();
        layer.curves[2] = PyroConstant(1);
        layer.curves[7] = test.alpha;
        Running run(OneLayerSpec(layer));
        run.Steps(1);
        // Moving by 0.5 with no Prepare puts the single particle at half of its 1-second life.
        run.emitter->Move(run.time, 0.5f, 0, 0, 0, false);
        const std::vector<Vertex> quad = run.Drawn();
        ASSERT_EQ(4u, quad.size());
        EXPECT_EQ(test.expectedAlpha, quad[0].colour >> 24);
    }
}

TEST(PyroEmitter, FrameFollowsTheLifeFraction)
{
    PyroLayerSpec layer;
    layer.curves[1] = OneBirth();
    layer.curves[2] = PyroConstant(1);
    PyroFileSpec spec = OneLayerSpec(layer);
    // A second 2 × 2 frame on the same shape; the device numbers the two textures 1 and 2.
    spec.shapes[0].frames.push_back({MakePng(PatternPicture(2, 2), 6), 1, 1});
    Running run(spec);
    run.Steps(1);
    run.Drawn();
    ASSERT_EQ(1u, run.kit.device.draws.size());
    EXPECT_EQ(1, run.kit.device.draws[0].texture);
    // At 0.6 of its life with two frames, the particle shows the second frame: 0.6 × 2 = 1.2, so
    // frame 1.
    run.emitter->Move(run.time, 0.6f, 0, 0, 0, false);
    run.Drawn();
    ASSERT_EQ(1u, run.kit.device.draws.size());
    EXPECT_EQ(2, run.kit.device.draws[0].texture);
}

TEST(PyroEmitter, CapsAtTenThousand)
{
    PyroLayerSpec layer;
    layer.curves[1] = PyroConstant(1e9f);
    layer.curves[2] = PyroConstant(1e9f); // life held at an hour
    Running run(OneLayerSpec(layer));
    run.Steps(1);
    // Births are capped at 10,000 per second: 10,000 × 0.02 = 200, even though the rate asks for
    // 1e9.
    EXPECT_EQ(200u, run.emitter->GetNumParticles()); // 10,000 per second
    // A 5-second step would add 50,000 particles. Even a 1e30 step stays at the total cap.
    run.Steps(1, 0, 0, 5);
    EXPECT_EQ(PYRO_MAX_PARTICLES, run.emitter->GetNumParticles());
    run.Steps(1, 0, 0, 1e30f);
    EXPECT_EQ(PYRO_MAX_PARTICLES, run.emitter->GetNumParticles());

    // An hour-long step, then no births: nothing is owed.
    layer.curves[1] = PyroRamp(0, 10000, 1, 0);
    layer.curves[2] = PyroConstant(0.001f);
    Running hour(OneLayerSpec(layer));
    hour.Steps(1, 0, 0, 3600);
    // Birth rate sampled at time 0 is 10,000 per second over 3600 s, clipped to the cap. The next
    // steps start at 3600, where the ramp is 0. Every particle is also long past its 0.001 life.
    EXPECT_EQ(PYRO_MAX_PARTICLES, hour.emitter->GetNumParticles());
    hour.Steps(2);
    EXPECT_EQ(0u, hour.emitter->GetNumParticles());
}

TEST(PyroEmitter, EqualStepsGiveEqualVerticesAndLeaveTheEngineSeed)
{
    const std::uint32_t seed = ZephraEngine::GetRandomSeed();
    Running first(SparksEffect());
    Running second(SparksEffect());
    first.Steps(40, 3, 4);
    second.Steps(40, 3, 4);
    const std::vector<Vertex> drawn = first.Drawn();
    ASSERT_GT(drawn.size(), 100u);
    // Only x, y, colour, u and v are compared.
    const auto same = [](const std::vector<Vertex>& a, const std::vector<Vertex>& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                                  [](const Vertex& l, const Vertex& r) {
                                                      return l.x == r.x && l.y == r.y &&
                                                             l.colour == r.colour && l.u == r.u &&
                                                             l.v == r.v;
                                                  });
    };
    EXPECT_TRUE(same(drawn, second.Drawn()));

    // Reset plus rewinding the clock must replay the same sequence. The engine's global seed must
    // stay untouched throughout.
    second.emitter->Reset();
    second.time = 0;
    second.Steps(40, 3, 4);
    EXPECT_TRUE(same(drawn, second.Drawn()));
    EXPECT_EQ(seed, ZephraEngine::GetRandomSeed());
}

TEST(PyroEmitter, BatchesAndBlendCodes)
{
    // 600 sparks (additive) then one glow (blended): 512 + 88, then 1 after them.
    PyroFileSpec spec = SparksEffect();
    PyroLayerSpec& sparks = spec.emitters[0].layers[0];
    // At 0.06 s this gives 10,000 × 0.06 = 600 sparks and 20 × 0.06 = 1.2, so one glow particle.
    sparks.curves[1] = PyroConstant(10000);
    sparks.curves[2] = PyroConstant(100);
    PyroFileSpec glow = GlowEffect();
    // Shape id 2 keeps the glow shape apart from the spark shape, so its layer finds its own
    // texture.
    glow.shapes[0].shapeId = 2;
    glow.emitters[0].layers[0].shapeId = 2;
    glow.emitters[0].layers[0].curves[1] = PyroConstant(20);
    spec.shapes.push_back(glow.shapes[0]);
    spec.emitters[0].layers.push_back(glow.emitters[0].layers[0]);
    Running run(spec);
    run.Steps(1, 0, 0, 0.06f);
    ASSERT_EQ(601u, run.emitter->GetNumParticles());

    StartPyroRecording();
    run.Drawn();
    StopPyroRecording();
    // 600 sparks fill one 512-quad buffer and then 88 quads. The glow quad follows at offset 88 in
    // the same fill. Texture and blend are set again before every draw. Blend (4, 1) is used for
    // sparks and (4, 5) for the glow.
    const std::vector<std::string> expected = {
        "Render()",
        "device.SetTexture(0, spark#0)",
        "device.SetBlend(4, 1)",
        "device.Draw(0, 512)",
        "device.SetTexture(0, spark#0)",
        "device.SetBlend(4, 1)",
        "device.Draw(0, 88)",
        "device.SetTexture(0, glow#0)",
        "device.SetBlend(4, 5)",
        "device.Draw(88, 1)",
    };
    EXPECT_EQ(expected, TakePyroCalls());
    const auto& draws = run.kit.device.draws;
    ASSERT_EQ(3u, draws.size());
    EXPECT_EQ(1, draws[0].texture);
    EXPECT_EQ(4, draws[0].source);
    EXPECT_EQ(1, draws[0].destination);
    EXPECT_EQ(2, draws[2].texture);
    EXPECT_EQ(5, draws[2].destination);
}

// A device whose buffer takes the Y-up layout; each draw keeps the quads
// turned back into the staging layout.
class YUpDevice : public PyroTest::PyroTestDevice
{
public:
    int CreateVertexBuffer(std::uint32_t count, std::uint32_t, std::uint32_t,
                           std::unique_ptr<PyroGraphics::IVertexBuffer>& buffer) override
    {
        // Each vertex takes PYRO_Y_UP_STRIDE bytes instead of the 28-byte staging stride.
        buffer = std::make_unique<Buffer>(std::size_t(count) * PYRO_Y_UP_STRIDE);
        return 0;
    }

    int Draw(PyroGraphics::IVertexBuffer& buffer, std::uint32_t firstQuad,
             std::uint32_t quadCount) override
    {
        struct Up
        {
            float x, y, z, zero[3];
            std::uint32_t colour;
            float u, v;
        };
        // Ties the reading struct to the stride the library writes with.
        static_assert(sizeof(Up) == PYRO_Y_UP_STRIDE);
        // Four vertices per quad, so the draw starts at vertex firstQuad × 4.
        const auto* up = static_cast<const Up*>(buffer.GetMemory()) + std::size_t(firstQuad) * 4;
        PyroTest::DrawCall draw{0, 0, 0, firstQuad, quadCount, {}};
        // Staging corners 0, 1, 2, 3 sit in slots 0, 2, 3, 1.
        for (std::uint32_t quad = 0; quad < quadCount; ++quad)
            for (int slot : {0, 2, 3, 1})
            {
                const Up& vertex = up[quad * 4 + slot];
                // The three padding floats between position and colour must be written as zeros.
                EXPECT_EQ((std::vector<float>{0, 0, 0}),
                          (std::vector<float>{vertex.zero[0], vertex.zero[1], vertex.zero[2]}));
                // y is negated and w set to 1, which rebuilds the staging vertex so it can be
                // compared byte for byte.
                draw.vertices.push_back(
                    {vertex.x, -vertex.y, vertex.z, 1, vertex.colour, vertex.u, vertex.v});
            }
        draws.push_back(std::move(draw));
        return 0;
    }

private:
    class Buffer : public PyroTest::MemoryVertexBuffer
    {
    public:
        using MemoryVertexBuffer::MemoryVertexBuffer;
        // This layout code is what makes the library write the Y-up form into this buffer.
        std::uint32_t GetLayout() const override { return PYRO_LAYOUT_Y_UP; }
    };
};

TEST(PyroEmitter, YUpBuffersTakeTheSameQuads)
{
    const PyroLayerSpec layer = ThickSprayLayer(30);
    const PyroFileSpec spec = OneLayerSpec(layer);
    Running staged(spec);
    staged.Steps(40);
    const std::vector<Vertex> expected = staged.Drawn();
    // Two batches.
    ASSERT_EQ(800u * 4, expected.size());

    YUpDevice device;
    auto library = CreateParticleLibrary(PYRO_SDK_VERSION, 0);
    library->Init(device, 0);
    PyroTest::MemoryFileIO io(MakePyroFile(spec));
    auto file = library->LoadPyroFile(io);
    file->CreateTextures();
    auto emitter = file->CreateEmitter("main");
    float time = 0;
    for (int step = 0; step < 40; ++step, time += kStep)
    {
        emitter->Prepare(time, kStep);
        emitter->Move(time, kStep, 0, 0, 0, true);
    }
    emitter->Render();
    const std::vector<Vertex> drawn = device.AllVertices();
    ASSERT_EQ(expected.size(), drawn.size());
    // memcmp also compares z and w, which the staging path and the Y-up rebuild must agree on.
    EXPECT_EQ(0, std::memcmp(expected.data(), drawn.data(), expected.size() * sizeof(Vertex)));
}

TEST(PyroEmitter, RefusedOrUndecodableFramesDrawNothing)
{
    PyroFileSpec spec = WideFramePyroSpec();
    spec.emitters[0].layers[0].curves[1] = OneBirth();
    // A frame whose bytes cannot be decoded, added after the wide frame.
    spec.shapes[0].frames.push_back({Bytes{1, 2, 3}, 1, 1});
    PyroLayerSpec second = spec.emitters[0].layers[0];
    spec.emitters[0].layers.push_back(second);
    // A second shape whose only frame is also undecodable, used by a copy of the layer.
    spec.shapes.push_back({"broken", 2, 0, "", {{Bytes{9, 9}, 1, 1}}});
    spec.emitters[0].layers[1].shapeId = 2;
    Running run(spec);
    // Three decode attempts in all: the wide frame and the two broken ones. None of them yields a
    // texture.
    EXPECT_EQ(3, run.kit.device.decodes);
    EXPECT_TRUE(run.kit.device.textures.empty());
    run.Steps(1);
    // Each layer still gets its one particle, but with no texture nothing is drawn.
    EXPECT_EQ(2u, run.emitter->GetNumParticles());
    EXPECT_TRUE(run.Drawn().empty());
}

TEST(PyroEmitter, OutlivesItsFileAndLibrary)
{
    Running run(SparksEffect());
    run.Steps(5);
    // Once the file is gone the emitter still simulates but draws nothing; the same holds once the
    // library is gone.
    run.kit.file.reset();
    run.Steps(1);
    EXPECT_TRUE(run.Drawn().empty());
    run.kit.library.reset();
    run.Steps(1);
    EXPECT_TRUE(run.Drawn().empty());
    EXPECT_GT(run.emitter->GetNumParticles(), 0u);
}

TEST(PyroRecording, LogsCallsOnlyWhileOn)
{
    PyroTest::PyroTestDevice device;
    auto library = CreateParticleLibrary(PYRO_SDK_VERSION, 0);
    library->Init(device, 0);
    // Init happens before recording starts, so it is not logged.
    EXPECT_TRUE(TakePyroCalls().empty());

    StartPyroRecording();
    PyroTest::MemoryFileIO io(MakePyroFile(GlowEffect()));
    auto file = library->LoadPyroFile(io);
    file->CreateTextures();
    auto emitter = file->CreateEmitter(file->GetFileEmitter(0).GetName());
    emitter->Prepare(0, 0.02f);
    emitter->Move(0, 0.02f, 10, -20, 0, true);
    StopPyroRecording();
    // Reset comes after StopPyroRecording and must not appear in the log.
    emitter->Reset();
    const std::vector<std::string> calls = TakePyroCalls();
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ("LoadPyroFile()", calls[0]);
    EXPECT_EQ("CreateTextures()", calls[1]);
    // 19 is the length of the prefix "device.DecodeImage(".
    EXPECT_EQ("device.DecodeImage(", calls[2].substr(0, 19));
    EXPECT_EQ("Prepare(0, 0.02)", calls[calls.size() - 2]);
    // The final bool argument is logged as 1.
    EXPECT_EQ("Move(0, 0.02, 10, -20, 0, 1)", calls.back());
}

} // namespace
