// One 0.02-s step and the drawing of 10,000 live particles by the particle
// kit, and, in the same run, a plain struct-of-arrays loop with the same
// motion, the same five curve lookups per particle and the same vertex writes
// into a 2,048-vertex buffer. The ratio of the two is the kit's overhead
// (at most 1.1). The game's path has the kit write engine vertices and the
// device's work at each draw; its plain twin writes engine vertices
// directly (at most 1.1 as well). The ratios of the best CPU times are
// printed; the exit status is 1 when one is over its limit.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/BenchServices.h"
#include "bench/support/CheckRun.h"
#include "bench/support/RatioReporter.h"
#include "compat/pyro/Pyro.h"
#include "engine/resources/VertexBuffer.h"
#include "game/logic/effects/PyroDevice.h"
#include "game/logic/effects/PyroVertexBuffer.h"
#include "tests/support/pyro/PyroFileWriter.h"
#include "tests/support/pyro/PyroTestDevice.h"

using namespace PyroParticles;
using namespace TestSupport;

namespace
{

constexpr std::uint32_t kParticles = 10000;
constexpr float kStep = 0.02f;
constexpr float kGravity = 30;

struct Vertex
{
    float x, y, z, w;
    std::uint32_t colour;
    float u, v;
};

class Texture : public PyroGraphics::ITexture
{
};

// Draws nothing: the figure is the kit's own work. Every frame decodes to one
// white pixel.
class NullDevice : public PyroGraphics::IDevice
{
public:
    int SetBlend(int, int) override { return 0; }
    int CreateVertexBuffer(std::uint32_t count, std::uint32_t stride, std::uint32_t,
                           std::unique_ptr<PyroGraphics::IVertexBuffer>& buffer) override
    {
        buffer = std::make_unique<PyroTest::MemoryVertexBuffer>(std::size_t(count) * stride);
        return 0;
    }
    int CreateTexture(const PyroGraphics::CBitmap&,
                      std::unique_ptr<PyroGraphics::ITexture>& texture) override
    {
        texture = std::make_unique<Texture>();
        return 0;
    }
    int CreateBitmap(const void* pixels, std::uint32_t width, std::uint32_t height,
                     std::uint32_t format, std::unique_ptr<PyroGraphics::CBitmap>& bitmap) override
    {
        bitmap = std::make_unique<PyroGraphics::CBitmap>(pixels, width, height, format);
        return 0;
    }
    int SetTexture(std::uint32_t, PyroGraphics::ITexture*) override { return 0; }
    int Draw(PyroGraphics::IVertexBuffer& buffer, std::uint32_t first, std::uint32_t count) override
    {
        benchmark::DoNotOptimize(static_cast<Vertex*>(buffer.GetMemory())[first * 4].x);
        quads += count;
        return 0;
    }
    int DecodeImage(const void*, std::uint32_t, std::vector<std::uint8_t>& rgba,
                    std::uint32_t& width, std::uint32_t& height) override
    {
        rgba.assign(4, 255);
        width = height = 1;
        return 0;
    }

    std::uint64_t quads = 0;
};

// The same, with the game's buffers as the game device makes them and the
// game device's conversion at every draw.
class ConvertingDevice : public NullDevice
{
public:
    int CreateVertexBuffer(std::uint32_t count, std::uint32_t stride, std::uint32_t format,
                           std::unique_ptr<PyroGraphics::IVertexBuffer>& buffer) override
    {
        buffer =
            std::make_unique<TheGame::PyroVertexBuffer>(count, stride, format, PYRO_LAYOUT_Y_UP);
        return 0;
    }
    int Draw(PyroGraphics::IVertexBuffer& buffer, std::uint32_t first, std::uint32_t count) override
    {
        auto& ours = static_cast<TheGame::PyroVertexBuffer&>(buffer);
        TheGame::PyroDevice::ConvertVertices(ours, 1.0f, first, count);
        benchmark::DoNotOptimize(ours.GetVertices().GetData()[first * 4]);
        quads += count;
        return 0;
    }
};

PyroFileSpec BenchSpec()
{
    PyroFileSpec spec;
    spec.shapes.push_back({"dot", 1, 0, "", {{Bytes{0}, 4, 4}}});
    PyroLayerSpec layer;
    layer.shapeId = 1;
    layer.lf1 = kGravity;
    layer.curves[1] = PyroConstant(10000);
    layer.curves[2] = PyroConstant(3600);
    layer.curves[3] = PyroConstant(40);
    layer.curves[5] = PyroConstant(360);
    layer.curves[6] = PyroRamp(0, 1, 1, 0.5f);
    layer.curves[7] = PyroRamp(0, 1, 1, 0);
    layer.curves[8] = PyroRamp(0, 1, 1, 0.2f);
    layer.curves[9] = PyroRamp(0, 0.8f, 1, 0.1f);
    layer.curves[10] = PyroRamp(0, 0.5f, 1, 0);
    PyroEmitterSpec emitter;
    emitter.name = "bench";
    emitter.layers.push_back(layer);
    spec.emitters.push_back(emitter);
    return spec;
}

template <typename Device>
void KitStepAndRender(benchmark::State& state)
{
    BenchSupport::BenchServices services({});
    if (!services.Ok())
    {
        state.SkipWithError("no render device");
        return;
    }
    Device device;
    auto library = CreateParticleLibrary(PYRO_SDK_VERSION, 0);
    library->Init(device, 0);
    PyroTest::MemoryFileIO io(MakePyroFile(BenchSpec()));
    auto file = library->LoadPyroFile(io);
    file->CreateTextures();
    auto emitter = file->CreateEmitter("bench");
    float time = 0;
    while (emitter->GetNumParticles() < kParticles && time < 2)
    {
        emitter->Prepare(time, kStep);
        emitter->Move(time, kStep, 0, 0, 0, true);
        time += kStep;
    }
    if (emitter->GetNumParticles() != kParticles)
    {
        state.SkipWithError("the emitter did not fill up");
        return;
    }
    for (auto _ : state)
    {
        emitter->Prepare(time, kStep);
        emitter->Move(time, kStep, 0, 0, 0, true);
        time += kStep;
        emitter->Render();
    }
    if (device.quads != std::uint64_t(state.iterations()) * kParticles)
        state.SkipWithError("the kit drew a different number of quads");
}

// The same lookup as a plain function: keys in time order with the slope
// towards the next, held outside them.
struct PlainKey
{
    float time, value, slope;
};

float PlainAt(const std::vector<PlainKey>& keys, float t)
{
    float value;
    if (!(t > keys.front().time))
        value = keys.front().value;
    else if (!(t < keys.back().time))
        value = keys.back().value;
    else
    {
        std::size_t i = 0;
        while (!(t < keys[i + 1].time))
            ++i;
        value = keys[i].value + keys[i].slope * (t - keys[i].time);
    }
    return std::isfinite(value) ? value : 1.0f;
}

std::vector<PlainKey> PlainRamp(float v0, float v1)
{
    return {{0, v0, v1 - v0}, {1, v1, 0}};
}

std::uint32_t Byte(float value)
{
    return std::uint32_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A particle's quad as the kit writes it.
struct KitQuad
{
    using Type = Vertex;
    static void Write(Vertex* v, float x, float y, float half, std::uint32_t colour)
    {
        v[0] = {x - half, y - half, 0, 1, colour, 0, 0};
        v[1] = {x + half, y - half, 0, 1, colour, 1, 0};
        v[2] = {x + half, y + half, 0, 1, colour, 1, 1};
        v[3] = {x - half, y + half, 0, 1, colour, 0, 1};
    }
};

// An engine vertex: position, normal, packed colour, u, v.
struct EngineVertex
{
    float x, y, z;
    float nx, ny, nz;
    std::uint32_t colour;
    float u, v;
};
static_assert(sizeof(EngineVertex) == 36);

// The quad as the game draws it: engine vertices in the order the index
// buffer walks, y pointing up.
struct EngineQuad
{
    using Type = EngineVertex;
    static void Write(EngineVertex* v, float x, float y, float half, std::uint32_t colour)
    {
        v[0] = {x - half, half - y, 0, 0, 0, 0, colour, 0, 0};
        v[2] = {x + half, half - y, 0, 0, 0, 0, colour, 1, 0};
        v[3] = {x + half, -y - half, 0, 0, 0, 0, colour, 1, 1};
        v[1] = {x - half, -y - half, 0, 0, 0, 0, colour, 0, 1};
    }
};

template <typename Quad>
void PlainStepAndRender(benchmark::State& state)
{
    std::vector<float> x(kParticles), y(kParticles), vx(kParticles), vy(kParticles),
        age(kParticles), life(kParticles, 3600);
    for (std::uint32_t i = 0; i < kParticles; ++i)
    {
        const float angle = float(i) * 0.000628f;
        vx[i] = 40 * std::cos(angle);
        vy[i] = 40 * std::sin(angle);
    }
    const std::vector<PlainKey> size = PlainRamp(1, 0.5f), alpha = PlainRamp(1, 0),
                                red = PlainRamp(1, 0.2f), green = PlainRamp(0.8f, 0.1f),
                                blue = PlainRamp(0.5f, 0);
    std::vector<typename Quad::Type> buffer(PYRO_STAGING_VERTICES);
    for (auto _ : state)
    {
        std::uint32_t live = 0;
        for (std::uint32_t i = 0; i < kParticles; ++i)
        {
            age[i] += kStep;
            live += age[i] < life[i];
            vy[i] += kGravity * kStep;
            x[i] += vx[i] * kStep;
            y[i] += vy[i] * kStep;
        }
        benchmark::DoNotOptimize(live);
        std::uint32_t quad = 0;
        for (std::uint32_t i = 0; i < kParticles; ++i)
        {
            const float a = std::clamp(age[i] / life[i], 0.0f, 1.0f);
            const float half = std::max(PlainAt(size, a), 0.0f) * 2;
            const std::uint32_t colour = Byte(PlainAt(alpha, a)) << 24 |
                                         Byte(PlainAt(red, a)) << 16 |
                                         Byte(PlainAt(green, a)) << 8 | Byte(PlainAt(blue, a));
            Quad::Write(buffer.data() + quad * 4, x[i], y[i], half, colour);
            if (++quad == PYRO_QUADS_PER_BATCH)
            {
                benchmark::DoNotOptimize(buffer[0].x);
                quad = 0;
            }
        }
        benchmark::DoNotOptimize(buffer[0].x);
    }
}

} // namespace

BENCHMARK_TEMPLATE(KitStepAndRender, NullDevice)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(PlainStepAndRender, KitQuad)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(KitStepAndRender, ConvertingDevice)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(PlainStepAndRender, EngineQuad)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    const BenchSupport::RatioCheck checks[] = {
        {"KitStepAndRender<NullDevice>", "PlainStepAndRender<KitQuad>",
         "kit step and drawing / plain loop", 1.1},
        {"KitStepAndRender<ConvertingDevice>", "PlainStepAndRender<EngineQuad>",
         "kit through the game device / plain loop into engine vertices", 1.1},
    };
    return BenchSupport::RunCheckingRatios(argc, argv, checks);
}
