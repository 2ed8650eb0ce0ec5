// One frame of 10,000 live particles: ParticleSystem::Update plus
// SpriteGroup::Update with sorting, against a plain struct-of-arrays loop
// doing the same motion, colour and corner arithmetic and a std::sort of the
// same depths, in the same run. The engine frame reports its CPU time over the
// plain loop's as "vs_plain" (target: at most 1.3). Heap allocations during
// the timed updates are counted; any one fails the benchmark.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/FileManager.h"
#include "engine/core/TimerManager.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/SpriteGroup.h"
#include "engine/resources/SpriteGroupManager.h"
#include "engine/resources/VertexBuffer.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ParticleFiles.h"
#include "tests/support/StubRenderSystem.h"
#include "tests/support/TempDir.h"

using namespace ZephraEngine;

namespace
{

// Counts every call to the replaced operator new. Relaxed ordering is enough, since only the
// totals read before and after each frame matter.
std::atomic<std::uint64_t> g_allocations{0};

} // namespace

// Counting replacements of the global allocation functions. GCC takes the
// free() inside a replaced delete for a mismatch once both are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    // Counted before the allocation, so a failing request is counted too.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // A zero-byte request becomes one byte, so each successful call still gets a distinct non-null
    // block.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    // The standard contract for a failed throwing new.
    throw std::bad_alloc();
}

// Memory here always comes from malloc in the replaced new, so free releases it. The default array
// forms forward to these functions, so array allocations are counted as well.
void operator delete(void* memory) noexcept
{
    std::free(memory);
}

// The sized form ignores the size and frees the same way.
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
#pragma GCC diagnostic pop

namespace
{

// At 16 ms a frame, the plain loop's step is 0.016 seconds.
constexpr std::uint32_t kParticles = 10000;
constexpr std::uint64_t kFrameMilliseconds = 16;
constexpr std::size_t kKeys = kParticleKeys;
constexpr std::size_t kVertexStride = VertexBuffer::kColoredStride;

// Clamps to [0, 1] and rounds to the nearest of 256 levels: 0.5 gives 0.5 * 255 + 0.5 = 128. NaN
// fails value > 0 and packs to 0.
std::uint32_t PackComponent(float value)
{
    if (value >= 1.0f)
        return 255;
    if (!(value > 0.0f))
        return 0;
    return static_cast<std::uint32_t>(value * 255.0f + 0.5f);
}

// The device back end's packing, for both sides.
std::uint32_t Pack(float r, float g, float b, float a)
{
    // Alpha goes in the top byte, then red, green and blue.
    return PackComponent(a) << 24 | PackComponent(r) << 16 | PackComponent(g) << 8 |
           PackComponent(b);
}

// Buffers in memory. The fuzz targets have the same stand-in, but a benchmark
// may not include theirs.
class MemoryVertexBuffer : public VertexBuffer
{
public:
    using VertexBuffer::VertexBuffer;
    Color UnpackColor(std::uint32_t) const override { return {}; }
    std::uint32_t PackColor(const Color& color) const override
    {
        return Pack(color.r, color.g, color.b, color.a);
    }
    std::uint32_t SetPackedAlpha(std::uint32_t packed, float) const override { return packed; }
};

class MemoryRenderSystem : public TestSupport::StubRenderSystem
{
public:
    VertexBuffer* CreateVertexBuffer(bool dynamic, bool colored, std::uint32_t count) override
    {
        return new MemoryVertexBuffer(dynamic, colored, count);
    }
    IndexBuffer* CreateIndexBuffer(bool dynamic, std::uint32_t count) override
    {
        return new IndexBuffer(count, dynamic);
    }
    // The live system copies the template's sprite group.
    VertexBuffer* CreateVertexBuffer(const VertexBuffer& source) override
    {
        // Copies count times stride bytes of the source's vertices into a new buffer of the same
        // kind.
        auto* copy =
            new MemoryVertexBuffer(source.IsDynamic(), source.IsColored(), source.GetCount());
        std::memcpy(copy->Lock(0, source.GetCount()), source.GetData(),
                    std::size_t(source.GetCount()) * source.GetStride());
        copy->Unlock();
        return copy;
    }
    IndexBuffer* CreateIndexBuffer(const IndexBuffer& source) override
    {
        // Copy-constructs the index buffer, then copies capacity times index size bytes of data
        // through a lock.
        auto* copy = new IndexBuffer(source);
        std::memcpy(copy->Lock(0, source.GetCapacity()), source.GetData(),
                    std::size_t(source.GetCapacity()) * source.GetIndexSize());
        copy->Unlock();
        return copy;
    }
};

TestSupport::ZepsfSystem FountainFile()
{
    TestSupport::ZepsfSystem file;
    file.particleCount = kParticles;
    // The whole pool at once, and lives longer than any run.
    file.emission = {1e6f, 1e6f, 1e6f, 1e6f, 1e6f, 1e6f};
    file.lifetime = {1e6f, 1e6f, 1e6f, 1e6f, 1e6f, 1e6f};
    file.direction = {
        {{0, 0, 1}, {0.2f, 0, 1}, {0.4f, 0, 0.5f}, {0, 0.3f, 0}, {0, 0, -1}, {0, 0, -1}}};
    file.speedSpread = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    file.dieWhenStopped = false;
    // Particles that drop below -5 take the floor branch of the plain loop.
    file.floorHeight = -5.0f;
    file.emissionShape = 1;
    for (std::size_t k = 0; k < kKeys; ++k)
        file.color[k] = {1.0f, 0.9f - 0.1f * float(k), 0.5f, 1.0f - 0.15f * float(k)};
    file.size = {0.5f, 0.6f, 0.7f, 0.6f, 0.5f, 0.3f};
    return file;
}

// The engine's services in memory, with one live system of kParticles.
struct Engine
{
    // folder is declared before files, so it is constructed first and its path is ready here.
    Engine() : files(folder.EnginePath(), false)
    {
        FileManager::instance = &files;
        RenderSystem::instance = &render;
        TimerManager::instance = &timers;
        ModelManager::instance = &models;
        SpriteGroupManager::instance = &groups;
        const TestSupport::Bytes bytes = TestSupport::MakeZepsf(FountainFile());
        folder.WriteFile("fountain.psf", std::string(bytes.begin(), bytes.end()));
        // All instance pointers are set before loading, since the load and the copy run through
        // these services.
        source = ParticleSystem::Load("fountain.psf", true);
        live = std::make_unique<ParticleSystem>(*source);
        live->loop = true;
        live->emitting = true;
        // One frame emits the pool, so sprites exist before Plain copies them.
        Frame();
    }
    ~Engine()
    {
        // The systems go before the instance pointers are cleared. The members themselves are
        // destroyed afterwards, in reverse declaration order.
        live.reset();
        source.reset();
        SpriteGroupManager::instance = nullptr;
        ModelManager::instance = nullptr;
        TimerManager::instance = nullptr;
        RenderSystem::instance = nullptr;
        FileManager::instance = nullptr;
    }

    void Frame()
    {
        // The clock advances by exactly kFrameMilliseconds, and the timers update before the
        // system, so the particle update sees this frame's time.
        clock.AdvanceMilliseconds(kFrameMilliseconds);
        clock.ResetReadCount();
        timers.Update();
        live->Update();
        live->GetSpriteGroup().Update();
    }

    TestSupport::TempDir folder;
    FileManager files;
    MemoryRenderSystem render;
    // Frames of exactly the length asked for, without waiting.
    TestSupport::FakeClock clock{1000000000ull};
    TimerManager timers;
    ModelManager models;
    SpriteGroupManager groups;
    std::unique_ptr<ParticleSystem> source;
    std::unique_ptr<ParticleSystem> live;
};

// The same particles as plain arrays, moved by a hand-written loop.
struct Plain
{
    // Copies the parameters, and for each particle in system order its scalars, its sprite's
    // position and its per-key speed and direction into struct-of-arrays vectors.
    explicit Plain(ParticleSystem& system) : parameters(system.GetParameters())
    {
        SpriteGroup& group = system.GetSpriteGroup();
        for (const Particle& particle : system.GetParticles())
        {
            const Sprite& sprite = group.GetSprite(particle.sprite);
            age.push_back(particle.age);
            lifetime.push_back(particle.lifetime);
            speedFactor.push_back(particle.speedFactor);
            fall.push_back(particle.fallSpeed);
            x.push_back(sprite.position.x);
            y.push_back(sprite.position.y);
            z.push_back(sprite.position.z);
            for (std::size_t k = 0; k < kKeys; ++k)
            {
                speedKeys[k].push_back(particle.speedKeys[k]);
                directionX[k].push_back(particle.directionKeys[k].x);
                directionY[k].push_back(particle.directionKeys[k].y);
                directionZ[k].push_back(particle.directionKeys[k].z);
            }
        }
        const std::size_t n = age.size();
        size.resize(n);
        red.resize(n);
        green.resize(n);
        blue.resize(n);
        alpha.resize(n);
        order.resize(n);
        // Four corners per particle, each kVertexStride bytes.
        vertices.resize(n * 4 * kVertexStride);
    }

    // The length is taken in double, then cast to float. Vectors shorter than 0.0001 stay as they
    // are, so a zero direction stays zero. For example, (3, 4, 0) becomes (0.6, 0.8, 0).
    static void Normalize(float& vx, float& vy, float& vz)
    {
        const float length = static_cast<float>(std::sqrt(double(vx * vx + vy * vy + vz * vz)));
        if (std::fabs(length) < 0.0001f)
            return;
        vx = vx / length;
        vy = vy / length;
        vz = vz / length;
    }

    void Frame(float step)
    {
        const ParticleParameters& p = parameters;
        const std::size_t n = age.size();
        for (std::size_t i = 0; i < n; ++i)
        {
            age[i] += step;
            // s maps life onto the key range: age 0.5 of lifetime 1 gives s = 2.5, so u = 2, v = 3
            // and w = 0.5.
            float s = age[i] / lifetime[i] * 5.0f;
            s = std::clamp(s, 0.0f, 5.0f);
            const auto u = static_cast<std::size_t>(s);
            // v wraps to 0 only when u is the final key, which clamping allows only at s = 5,
            // where w is 0 and v adds nothing.
            const std::size_t v = u + 1 == kKeys ? 0 : u + 1;
            const float w = s - static_cast<float>(u);
            const float speed = (speedKeys[u][i] * (1 - w) + speedKeys[v][i] * w) * speedFactor[i];
            float dx = directionX[u][i] * (1 - w) + directionX[v][i] * w;
            float dy = directionY[u][i] * (1 - w) + directionY[v][i] * w;
            float dz = directionZ[u][i] * (1 - w) + directionZ[v][i] * w;
            Normalize(dx, dy, dz);
            // Displacement is the normalized direction times speed times 100 times step.
            float mx = dx * speed * 100.0f * step;
            float my = dy * speed * 100.0f * step;
            float mz = dz * speed * 100.0f * step;
            // fall accumulates gravity and pulls z down by fall times 100 times step.
            fall[i] += p.gravity * step;
            mz -= fall[i] * 100.0f * step;
            x[i] += mx;
            y[i] += my;
            z[i] += mz;
            // On crossing the floor, the particle sits just above it, loses its fall speed, has
            // its speed factor scaled by bounce (zeroed below the minimum), and takes its
            // reflected, upward-z movement as the direction for every key.
            if (p.floorHeight > z[i])
            {
                z[i] = p.floorHeight + 0.001f;
                fall[i] = 0.0f;
                speedFactor[i] *= p.bounceFactor;
                if (speedFactor[i] < p.minimumSpeedFactor)
                    speedFactor[i] = 0.0f;
                mz = std::fabs(mz);
                Normalize(mx, my, mz);
                for (std::size_t k = 0; k < kKeys; ++k)
                {
                    directionX[k][i] = mx;
                    directionY[k][i] = my;
                    directionZ[k][i] = mz;
                }
            }
            // Colour and size use the same u, v and w as the motion.
            red[i] = p.color[u].r * (1 - w) + p.color[v].r * w;
            green[i] = p.color[u].g * (1 - w) + p.color[v].g * w;
            blue[i] = p.color[u].b * (1 - w) + p.color[v].b * w;
            alpha[i] = p.color[u].a * (1 - w) + p.color[v].a * w;
            size[i] = p.size[u] * (1 - w) + p.size[v] * w;
        }

        // The camera at the origin: right +x, up +y, look +z.
        for (std::size_t i = 0; i < n; ++i)
            order[i] = {-z[i], static_cast<std::uint32_t>(i)};
        // Descending on -z means ascending z: particles at z 3 and 1 give -3 and -1, and the z = 1
        // particle comes first.
        std::sort(order.begin(), order.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        // Sizes act as half-extents: the corners are x ± size and y ± size at the particle's z.
        const float offsets[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
        std::uint8_t* out = vertices.data();
        for (const auto& [depth, i] : order)
        {
            // Packed once per particle and shared by its four corners. The position sits at offset
            // 0 and the colour at kColorOffset.
            const std::uint32_t packed = Pack(red[i], green[i], blue[i], alpha[i]);
            for (const auto& offset : offsets)
            {
                const float corner[3] = {x[i] + offset[0] * size[i], y[i] + offset[1] * size[i],
                                         z[i]};
                std::memcpy(out, corner, sizeof(corner));
                std::memcpy(out + VertexBuffer::kColorOffset, &packed, sizeof(packed));
                out += kVertexStride;
            }
        }
    }

    ParticleParameters parameters;
    std::vector<float> age, lifetime, speedFactor, fall, x, y, z, size;
    std::vector<float> red, green, blue, alpha;
    std::vector<float> speedKeys[kKeys], directionX[kKeys], directionY[kKeys], directionZ[kKeys];
    std::vector<std::pair<float, std::uint32_t>> order;
    std::vector<std::uint8_t> vertices;
};

// The thread's CPU seconds, as the benchmark's CPU column: other processes
// on a busy machine shift wall time far more.
double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Set by PlainLoop, registered first, and read by EngineFrame. It stays 0 and vs_plain is omitted
// if no PlainLoop run preceded it in this process.
double g_plainSeconds = 0.0;

// The same frame from the same state gives the same sprites both ways.
bool SameFrame(Engine& engine)
{
    // Plain is built before the engine frame, so both advance the same starting state by the
    // timer's frame time.
    Plain plain(*engine.live);
    engine.Frame();
    plain.Frame(TimerManager::instance->GetFrameTime());
    SpriteGroup& group = engine.live->GetSpriteGroup();
    // Every particle must be alive and in the draw list.
    if (group.GetDrawList().size() != kParticles || engine.live->GetLiveCount() != kParticles)
        return false;
    for (std::uint32_t i = 0; i < kParticles; ++i)
    {
        const Sprite& sprite = group.GetSprite(engine.live->GetParticles()[i].sprite);
        // Exact equality holds only if both sides do the same float operations in the same order.
        // Colours are not compared.
        if (sprite.position.x != plain.x[i] || sprite.position.y != plain.y[i] ||
            sprite.position.z != plain.z[i] || sprite.size != plain.size[i])
            return false;
    }
    return true;
}

void PlainLoop(benchmark::State& state)
{
    Engine engine;
    // The engine exists only to produce the starting particles and parameters.
    Plain plain(*engine.live);
    const float step = static_cast<float>(kFrameMilliseconds) / 1000.0f;
    // The CPU time spans the whole loop and is divided by iterations, so it includes the loop's
    // own overhead.
    const double start = CpuSeconds();
    for (auto _ : state)
    {
        plain.Frame(step);
        benchmark::DoNotOptimize(plain.vertices.data());
    }
    g_plainSeconds = (CpuSeconds() - start) / static_cast<double>(state.iterations());
}

void EngineFrame(benchmark::State& state)
{
    Engine engine;
    if (!SameFrame(engine))
    {
        state.SkipWithError("the plain loop and the engine disagree");
        return;
    }
    // Only allocations inside engine.Frame are summed, read before and after each frame.
    std::uint64_t allocations = 0;
    const double start = CpuSeconds();
    for (auto _ : state)
    {
        const std::uint64_t before = g_allocations.load(std::memory_order_relaxed);
        engine.Frame();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    const double seconds = (CpuSeconds() - start) / static_cast<double>(state.iterations());
    state.counters["allocations"] = static_cast<double>(allocations);
    if (g_plainSeconds > 0.0)
        state.counters["vs_plain"] = seconds / g_plainSeconds;
    // The counters are recorded first, so a failed run still reports how many allocations it made.
    if (allocations != 0)
        state.SkipWithError("heap allocations during the timed updates");
}

BENCHMARK(PlainLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineFrame)->Unit(benchmark::kMicrosecond);

} // namespace
