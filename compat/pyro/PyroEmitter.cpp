// The small simulation and the drawing of a running emitter (the rules are in
// Pyro.h).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "compat/pyro/PyroLocal.h"

namespace PyroParticles::Local
{
namespace
{

// Fixed seed, so every emitter and every Reset replays the same sequence of birth directions.
constexpr std::uint32_t kSeed = 0x5EED1234;
// PrepareAt clamps the sampled birth rate to [0, kMaxBirthRate] and caps life at kMaxLife.
constexpr float kMaxBirthRate = 10000;
constexpr float kMaxLife = 3600;
// Added both relatively and absolutely before births are floored in Move.
constexpr double kBirthSlack = 1e-6;
// Blend factor pair handed to SetBlend for additive layers; the pair below serves every other
// layer.
constexpr int kAdditiveSource = 4;
constexpr int kAdditiveDestination = 1;
constexpr int kBlendSource = 4;
constexpr int kBlendDestination = 5;
// Particles drawn per run of curve lookups: small enough to stay in the cache.
constexpr std::size_t kRenderRun = 256;

// One vertex of the default staging layout; the static_assert makes any field change fail to build
// rather than draw with a wrong stride.
struct Vertex
{
    float x;
    float y;
    float z;
    float w;
    std::uint32_t colour;
    float u;
    float v;
};
static_assert(sizeof(Vertex) == PYRO_VERTEX_STRIDE);

// The three unused floats pad each vertex out to PYRO_Y_UP_STRIDE.
struct YUpVertex
{
    float x;
    float y;
    float z;
    float unused[3];
    std::uint32_t colour;
    float u;
    float v;
};
static_assert(sizeof(YUpVertex) == PYRO_Y_UP_STRIDE);

// A particle's quad in each layout, from its edges in kit space.
struct StagingQuad
{
    using Type = Vertex;
    static void Write(Vertex* quad, float left, float top, float right, float bottom,
                      std::uint32_t colour, float uMax, float vMax)
    {
        // Corners go round the edges, left-top, right-top, right-bottom, left-bottom; texture
        // coordinates run from 0 to uMax and vMax, the share of a padded texture the image fills.
        quad[0] = {left, top, 0, 1, colour, 0, 0};
        quad[1] = {right, top, 0, 1, colour, uMax, 0};
        quad[2] = {right, bottom, 0, 1, colour, uMax, vMax};
        quad[3] = {left, bottom, 0, 1, colour, 0, vMax};
    }
};

struct YUpQuad
{
    using Type = YUpVertex;
    static void Write(YUpVertex* quad, float left, float top, float right, float bottom,
                      std::uint32_t colour, float uMax, float vMax)
    {
        // Y is negated so the kit's y points the other way, and the corners go left-top,
        // left-bottom, right-top, right-bottom rather than round the edges.
        quad[0] = {left, -top, 0, {0, 0, 0}, colour, 0, 0};
        quad[1] = {left, -bottom, 0, {0, 0, 0}, colour, 0, vMax};
        quad[2] = {right, -top, 0, {0, 0, 0}, colour, uMax, 0};
        quad[3] = {right, -bottom, 0, {0, 0, 0}, colour, uMax, vMax};
    }
};

#if defined(__SSE2__)
// a where mask, else b.
__m128 Select(__m128 mask, __m128 a, __m128 b)
{
    // Masks come from the compare intrinsics, each lane all ones or all zeros, so this picks whole
    // lanes.
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// Clamp01 of four values, keeping a NaN.
__m128 Clamp01Four(__m128 value)
{
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    // A NaN lane compares false both times and passes through unchanged, as in the scalar Clamp01.
    value = Select(_mm_cmpgt_ps(value, one), one, value);
    return Select(_mm_cmplt_ps(value, zero), zero, value);
}
#endif

// A curve as the simulation reads it: keys of finite time in time order, with
// the slope of each span worked out once.
class SimCurve
{
public:
    // Keys with an infinite or NaN time are dropped; stable_sort keeps keys of equal time in their
    // given order. Keys (0, 0) and (2, 10) give the first a slope of 5.
    SimCurve(const Curve& curve, float fallback) : m_fallback(fallback)
    {
        for (const CurveKey& key : curve.keys)
        {
            if (std::isfinite(key.time))
                m_keys.push_back({key.time, key.value, 0});
        }
        std::stable_sort(m_keys.begin(), m_keys.end(),
                         [](const Key& a, const Key& b) { return a.time < b.time; });
        for (std::size_t i = 1; i < m_keys.size(); ++i)
        {
            const Key& before = m_keys[i - 1];
            const float span = m_keys[i].time - before.time;
            // A zero-length span gets slope 0; the last key keeps the 0 it started with.
            m_keys[i - 1].slope = span > 0 ? (m_keys[i].value - before.value) / span : 0;
        }
    }

    // With keys (0, 0) and (2, 10), At(0.5) is 0 + 5 * 0.5 = 2.5, At(-1) is 0 and At(3) is 10.
    float At(float t) const
    {
        if (m_keys.empty())
            return m_fallback;
        float value;
        // Written negated so a NaN t also takes the first key's value.
        if (!(t > m_keys.front().time))
        {
            value = m_keys.front().value;
        }
        else if (!(t < m_keys.back().time))
        {
            value = m_keys.back().value;
        }
        else
        {
            // Curves hold a handful of keys: a walk beats a binary search.
            std::size_t i = 0;
            // The walk cannot run off the end: t is below the last key's time here, so some later
            // key stops it.
            while (!(t < m_keys[i + 1].time))
                ++i;
            const Key& key = m_keys[i];
            // A zero-length span jumps straight to the later key's value.
            value = key.time < m_keys[i + 1].time ? key.value + key.slope * (t - key.time)
                                                  : m_keys[i + 1].value;
        }
        // An infinite or NaN key value, or an overflowing ramp, ends here as the fallback.
        return std::isfinite(value) ? value : m_fallback;
    }

    // At for each of count times. A constant or a single ramp, by far the
    // usual curves, runs without branches on keys held in registers.
    void Fill(const float* times, float* values, std::size_t count) const
    {
        // Fewer than two keys give the same value at every time, so At(0) is taken once; no keys
        // give the fallback.
        if (m_keys.size() < 2)
        {
            std::fill_n(values, count, At(0.0f));
            return;
        }
        if (m_keys.size() > 2)
        {
            for (std::size_t i = 0; i < count; ++i)
                values[i] = At(times[i]);
            return;
        }
        // The same choices as At: before the first key, from the last key on,
        // else along the ramp (a zero-length ramp has no inside).
        const Key first = m_keys[0];
        const Key last = m_keys[1];
        const float fallback = m_fallback;
        std::size_t i = 0;
#if defined(__SSE2__)
        // Four at a time with the same operations, so the same roundings.
        const __m128 firstTime = _mm_set1_ps(first.time);
        const __m128 firstValue = _mm_set1_ps(first.value);
        const __m128 slope = _mm_set1_ps(first.slope);
        const __m128 lastTime = _mm_set1_ps(last.time);
        const __m128 lastValue = _mm_set1_ps(last.value);
        const __m128 fallbacks = _mm_set1_ps(fallback);
        // Clears the sign bit: |value| <= FLT_MAX fails for infinities and NaN, matching At's
        // isfinite test.
        const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
        const __m128 largest = _mm_set1_ps(std::numeric_limits<float>::max());
        for (; i + 4 <= count; i += 4)
        {
            const __m128 t = _mm_loadu_ps(times + i);
            // The selects run in the scalar order, so for t at or before the first key the first
            // value wins even when that time also reaches the last key.
            __m128 value = _mm_add_ps(firstValue, _mm_mul_ps(slope, _mm_sub_ps(t, firstTime)));
            value = Select(_mm_cmplt_ps(t, lastTime), value, lastValue);
            value = Select(_mm_cmpgt_ps(t, firstTime), value, firstValue);
            value = Select(_mm_cmple_ps(_mm_and_ps(value, magnitude), largest), value, fallbacks);
            _mm_storeu_ps(values + i, value);
        }
#endif
        for (; i < count; ++i)
        {
            const float t = times[i];
            float value = first.value + first.slope * (t - first.time);
            value = t < last.time ? value : last.value;
            value = t > first.time ? value : first.value;
            // Not finite (NaN compares false): the default.
            values[i] = std::fabs(value) <= std::numeric_limits<float>::max() ? value : fallback;
        }
    }

private:
    struct Key
    {
        float time;
        float value;
        float slope; // towards the next key
    };

    std::vector<Key> m_keys;
    float m_fallback;
};

float Clamp01(float value)
{
    // NaN fails both tests and comes back as NaN.
    return value < 0 ? 0 : (value > 1 ? 1 : value);
}

std::uint32_t Byte(float value)
{
    // Rounds to nearest: 1 gives 255.5, truncated to 255; 0.5 gives 128.
    return static_cast<std::uint32_t>(Clamp01(value) * 255.0f + 0.5f);
}

// Clamp01 of each value, keeping a NaN.
void Clamp01All(float* values, std::size_t count)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4)
        _mm_storeu_ps(values + i, Clamp01Four(_mm_loadu_ps(values + i)));
#endif
    for (; i < count; ++i)
        values[i] = Clamp01(values[i]);
}

// colours |= Byte(value) << shift for each of count finite values (as Fill
// gives them).
void OrBytes(const float* values, std::uint32_t* colours, std::size_t count, int shift)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128 scale = _mm_set1_ps(255.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    // _mm_sll_epi32 takes its shift count from the low bits of a register.
    const __m128i move = _mm_cvtsi32_si128(shift);
    for (; i + 4 <= count; i += 4)
    {
        const __m128 value = Clamp01Four(_mm_loadu_ps(values + i));
        // From 0.5 to 255.5: the signed conversion truncates as the unsigned.
        const __m128i bytes = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(value, scale), half));
        auto* out = reinterpret_cast<__m128i*>(colours + i);
        // Or-ing keeps channels placed by earlier calls, so the colours must start at zero.
        _mm_storeu_si128(out, _mm_or_si128(_mm_loadu_si128(out), _mm_sll_epi32(bytes, move)));
    }
#endif
    for (; i < count; ++i)
        colours[i] |= Byte(values[i]) << shift;
}

// life is set once at birth; a particle dies when age stops being less than it.
struct Particle
{
    float x;
    float y;
    float vx;
    float vy;
    float age;
    float life;
};

struct LayerState
{
    // Curves come by fixed slots: 0 birth rate, 1 life, 2 speed, 3 direction, 4 spread, 5 size, 6
    // alpha, 7 to 9 red, green, blue. The second argument is each curve's fallback, so an empty
    // curve gives no births, life 1, size 1 and opaque white.
    explicit LayerState(const Layer& layer)
        : shapeIndex(layer.shapeIndex), birthRate(layer.curves[0], 0), life(layer.curves[1], 1),
          speed(layer.curves[2], 0), direction(layer.curves[3], 0), spread(layer.curves[4], 0),
          size(layer.curves[5], 1), alpha(layer.curves[6], 1), red(layer.curves[7], 1),
          green(layer.curves[8], 1), blue(layer.curves[9], 1),
          gravity(std::isfinite(layer.floats[0]) ? layer.floats[0] : 0), additive(layer.bools[0]),
          immortal((layer.flags & kLayerImmortal) != 0)
    {
    }

    int shapeIndex;
    SimCurve birthRate, life, speed, direction, spread;
    SimCurve size, alpha, red, green, blue;
    // Added to vertical velocity per unit of time; a non-finite value in the file becomes 0.
    float gravity;
    bool additive;
    bool immortal;

    // The emitter-time values of the coming step.
    float preparedRate = 0;
    float preparedLife = 0;
    float preparedSpeed = 0;
    float preparedDirection = 0;
    float preparedSpread = 0;
    // Fractional births left over from earlier steps, kept in double and never negative.
    double birthCarry = 0;
    std::vector<Particle> particles;
};

// Holds the particles of each layer, advances them in Move and draws them in Render through the
// target and texture set it shares.
class PyroEmitter : public IPyroParticleEmitter
{
public:
    // Each LayerState is built from its layer description in order, so m_layers matches
    // description.layers index for index.
    PyroEmitter(std::shared_ptr<const FileData> file, const Emitter& description,
                std::shared_ptr<const RenderTarget> target,
                std::shared_ptr<const TextureSet> textures)
        : m_file(std::move(file)), m_target(std::move(target)), m_textures(std::move(textures)),
          m_random(kSeed)
    {
        m_layers.reserve(description.layers.size());
        for (const Layer& layer : description.layers)
            m_layers.emplace_back(layer);
    }

    ~PyroEmitter() override
    {
        if (Recording())
            Record("DeleteEmitter()");
    }

    // step is only logged; the curves are sampled at time so the next Move at the same time can
    // reuse them.
    void Prepare(float time, float step) override
    {
        if (Recording())
            Record("Prepare(" + FormatNumber(time) + ", " + FormatNumber(step) + ")");
        PrepareAt(time);
    }

    void Move(float time, float step, float x, float y, float z, bool emit) override
    {
        if (Recording())
            Record("Move(" + FormatNumber(time) + ", " + FormatNumber(step) + ", " +
                   FormatNumber(x) + ", " + FormatNumber(y) + ", " + FormatNumber(z) + ", " +
                   (emit ? "1" : "0") + ")");
        // Samples afresh unless Prepare ran at exactly this time; a NaN time never compares equal
        // and so is sampled each call.
        if (!m_prepared || !(m_preparedTime == time))
            PrepareAt(time);
        // Prepared values serve one Move only; the next Move samples again unless Prepare comes
        // first.
        m_prepared = false;
        // Zero, negative, NaN or infinite steps become 0: nothing ages, moves or is born.
        if (!(step > 0) || !std::isfinite(step))
            step = 0;

        std::uint32_t live = 0;
        for (LayerState& layer : m_layers)
        {
            // Gravity is added to velocity before the position update, so the move uses the new
            // velocity: gravity 10 and step 0.1 raise vy by 1, then y by 0.1 times the new vy.
            const float pull = layer.gravity * step;
            const float ageing = layer.immortal ? 0.0f : step;
            bool anyDead = false;
            for (Particle& particle : layer.particles)
            {
                particle.age += ageing;
                // Written negated so a NaN age or life also counts as dead.
                anyDead |= !(particle.age < particle.life);
                particle.vy += pull;
                particle.x += particle.vx * step;
                particle.y += particle.vy * step;
            }
            // The erase pass runs only when some particle has died, and never on immortal layers.
            if (anyDead && !layer.immortal)
                std::erase_if(layer.particles, [](const Particle& p) { return !(p.age < p.life); });
            const std::size_t kept = layer.particles.size();
            live += static_cast<std::uint32_t>(kept);
        }
        // With emit off, particles still move and die but none are born and the birth carry stays
        // as it is.
        if (!emit)
            return;
        for (LayerState& layer : m_layers)
        {
            // Rate 30 and step 0.02 add 0.6 and give no birth; the next step brings the carry to
            // 1.2, one birth, and 0.2 carried on.
            layer.birthCarry += double(layer.preparedRate) * step;
            // Single-precision steps fall a hair short of whole births (100 per
            // second over 0.02 s is 1.9999999), by a few parts in 10^8.
            const double births =
                std::max(0.0, std::floor(layer.birthCarry * (1 + kBirthSlack) + kBirthSlack));
            // Never below 0: after a huge step the slack exceeds a whole birth,
            // and a negative carry would make a negative count.
            layer.birthCarry = std::max(0.0, layer.birthCarry - births);
            // Births are capped to the room left under PYRO_MAX_PARTICLES across all layers,
            // counting those born in earlier layers of this step.
            const std::uint32_t room = PYRO_MAX_PARTICLES - live;
            const auto count = births < room ? static_cast<std::uint32_t>(births) : room;
            // The births are already taken from the carry, so a layer without a positive life
            // drops them rather than saving them.
            if (count == 0 || !(layer.preparedLife > 0))
                continue;
            // All births of one step start at the emitter's x and y; z is only logged.
            for (std::uint32_t i = 0; i < count; ++i)
                layer.particles.push_back(Born(layer, x, y));
            live += count;
        }
    }

    std::uint32_t GetNumParticles() const override
    {
        std::uint32_t count = 0;
        for (const LayerState& layer : m_layers)
            count += static_cast<std::uint32_t>(layer.particles.size());
        return count;
    }

    // Decided by the layers' flags alone, even when those layers hold no particles.
    bool HasImmortalParticles() const override
    {
        return std::any_of(m_layers.begin(), m_layers.end(),
                           [](const LayerState& layer) { return layer.immortal; });
    }

    bool HasLiveParticles() const override { return GetNumParticles() > 0; }

    // Clears particles and carries and reseeds, so the run after Reset repeats the run from
    // construction; the next Move samples the curves again.
    void Reset() override
    {
        if (Recording())
            Record("Reset()");
        for (LayerState& layer : m_layers)
        {
            layer.particles.clear();
            layer.birthCarry = 0;
        }
        m_prepared = false;
        m_random.seed(kSeed);
    }

    void Render() override;

private:
    template <typename Quad>
    void RenderQuads();

    // Rate is clamped to [0, kMaxBirthRate] but life is only capped above, so a non-positive life
    // later blocks births in Move.
    void PrepareAt(float time)
    {
        for (LayerState& layer : m_layers)
        {
            layer.preparedRate = std::clamp(layer.birthRate.At(time), 0.0f, kMaxBirthRate);
            layer.preparedLife = std::min(layer.life.At(time), kMaxLife);
            layer.preparedSpeed = layer.speed.At(time);
            layer.preparedDirection = layer.direction.At(time);
            layer.preparedSpread = layer.spread.At(time);
        }
        m_prepared = true;
        m_preparedTime = time;
    }

    // Direction spreads evenly about the prepared one: direction 90, spread 40 and unit 0.75 give
    // 90 + 40 * 0.25 = 100 degrees.
    Particle Born(const LayerState& layer, float x, float y)
    {
        // 24 bits of the generator as a fraction in [0, 1).
        const float unit = float(m_random() >> 8) * (1.0f / 16777216.0f);
        const float degrees = layer.preparedDirection + layer.preparedSpread * (unit - 0.5f);
        const float radians = degrees * (std::numbers::pi_v<float> / 180.0f);
        // Velocity splits the prepared speed by cosine and sine; age starts at 0 and life at the
        // prepared value.
        return {x,
                y,
                layer.preparedSpeed * std::cos(radians),
                layer.preparedSpeed * std::sin(radians),
                0,
                layer.preparedLife};
    }

    // Keeps the shapes RenderQuads reads alive after the file object is gone.
    std::shared_ptr<const FileData> m_file;
    // Shared with the library, which empties it on Done, a new Init or its own destruction; Render
    // checks it on each call.
    std::shared_ptr<const RenderTarget> m_target;
    // Shared with the file; emptied by DestroyTextures or the file's destruction, after which
    // RenderQuads skips every layer.
    std::shared_ptr<const TextureSet> m_textures;
    std::vector<LayerState> m_layers;
    std::mt19937 m_random;
    bool m_prepared = false;
    float m_preparedTime = 0;
};

// Quads collected into the staging buffer and drawn in runs of one texture and
// one blend, at most a buffer's worth at a time.
template <typename Quad>
class Batcher
{
public:
    using Vertex = typename Quad::Type;

    Batcher(PyroGraphics::IDevice& device, PyroGraphics::IVertexBuffer& buffer)
        : m_device(device), m_buffer(buffer)
    {
    }

    // Returns room for one quad's four vertices, flushing first when the texture or blend changes
    // or the buffer is full. A new run locks the buffer and, if the last run ended at its end,
    // starts again at quad 0.
    Vertex* Next(PyroGraphics::ITexture* texture, bool additive, const std::string& textureName)
    {
        if (m_count > 0 && (texture != m_texture || additive != m_additive ||
                            m_first + m_count == PYRO_QUADS_PER_BATCH))
            Flush();
        if (m_count == 0)
        {
            if (m_first == PYRO_QUADS_PER_BATCH)
                m_first = 0;
            m_texture = texture;
            m_textureName = &textureName;
            m_additive = additive;
            m_buffer.Lock();
            m_memory = static_cast<Vertex*>(m_buffer.GetMemory());
        }
        // Quads sit four vertices apart: m_first 10 and m_count 2 give vertex 48, and m_count
        // becomes 3.
        return m_memory + std::size_t(m_first + m_count++) * 4;
    }

    // Doing nothing when no quads are pending lets RenderQuads end with an unconditional Flush.
    void Flush()
    {
        if (m_count == 0)
            return;
        // The buffer is unlocked before the device draws from it.
        m_buffer.Unlock();
        const int source = m_additive ? kAdditiveSource : kBlendSource;
        const int destination = m_additive ? kAdditiveDestination : kBlendDestination;
        if (Recording())
        {
            Record("device.SetTexture(0, " + *m_textureName + ")");
            Record("device.SetBlend(" + std::to_string(source) + ", " +
                   std::to_string(destination) + ")");
            Record("device.Draw(" + std::to_string(m_first) + ", " + std::to_string(m_count) + ")");
        }
        m_device.SetTexture(0, m_texture);
        m_device.SetBlend(source, destination);
        m_device.Draw(m_buffer, m_first, m_count);
        // The next run continues after these quads in the same buffer rather than writing over
        // them.
        m_first += m_count;
        m_count = 0;
    }

private:
    PyroGraphics::IDevice& m_device;
    PyroGraphics::IVertexBuffer& m_buffer;
    Vertex* m_memory = nullptr;
    PyroGraphics::ITexture* m_texture = nullptr;
    const std::string* m_textureName = nullptr;
    bool m_additive = false;
    std::uint32_t m_first = 0;
    std::uint32_t m_count = 0;
};

// Draws nothing until the library has a device and a staging buffer; the buffer's layout picks the
// vertex type.
void PyroEmitter::Render()
{
    if (Recording())
        Record("Render()");
    if (m_target->device == nullptr || !m_target->staging)
        return;
    if (m_target->yUp)
        RenderQuads<YUpQuad>();
    else
        RenderQuads<StagingQuad>();
}

template <typename Quad>
void PyroEmitter::RenderQuads()
{
    // One batcher per call, so runs never carry over between Render calls.
    Batcher<Quad> batcher(*m_target->device, *m_target->staging);
    // Life fractions, sizes and colours of a run of particles, worked out a
    // curve at a time before any vertex is written.
    std::array<float, kRenderRun> fractions;
    std::array<float, kRenderRun> scales;
    std::array<float, kRenderRun> values;
    std::array<std::uint32_t, kRenderRun> colours;
    for (const LayerState& layer : m_layers)
    {
        // Layers whose shape has no entry in the texture set are skipped; with the set emptied,
        // that is every layer.
        if (layer.shapeIndex < 0 || std::size_t(layer.shapeIndex) >= m_textures->shapes.size())
            continue;
        // The same index serves m_file->shapes because CreateTextures sizes the set to the file's
        // shape count.
        const Shape& shape = m_file->shapes[layer.shapeIndex];
        const std::vector<FrameTexture>& textures = m_textures->shapes[layer.shapeIndex];
        const std::size_t frames = std::min(shape.frames.size(), textures.size());
        if (frames == 0)
            continue;
        const std::vector<Particle>& particles = layer.particles;
        for (std::size_t run = 0; run < particles.size(); run += kRenderRun)
        {
            const Particle* first = particles.data() + run;
            const std::size_t count = std::min(kRenderRun, particles.size() - run);
            // Immortal particles never age and are drawn at fraction 0, the start of every curve.
            if (layer.immortal)
            {
                std::fill_n(fractions.begin(), count, 0.0f);
            }
            else
            {
                for (std::size_t i = 0; i < count; ++i)
                    fractions[i] = first[i].age / first[i].life;
                Clamp01All(fractions.data(), count);
            }
            layer.size.Fill(fractions.data(), scales.data(), count);
            for (std::size_t i = 0; i < count; ++i)
                scales[i] = std::max(scales[i], 0.0f) * 0.5f;
            // Cleared first because OrBytes only sets bits; alpha lands in the top byte, then red,
            // green and blue.
            std::fill_n(colours.begin(), count, 0u);
            layer.alpha.Fill(fractions.data(), values.data(), count);
            OrBytes(values.data(), colours.data(), count, 24);
            layer.red.Fill(fractions.data(), values.data(), count);
            OrBytes(values.data(), colours.data(), count, 16);
            layer.green.Fill(fractions.data(), values.data(), count);
            OrBytes(values.data(), colours.data(), count, 8);
            layer.blue.Fill(fractions.data(), values.data(), count);
            OrBytes(values.data(), colours.data(), count, 0);

            for (std::size_t i = 0; i < count; ++i)
            {
                // Picks the frame by life fraction: 4 frames at fraction 0.6 give frame 2, and
                // fraction 1 gives 4, capped to 3.
                const std::size_t index =
                    frames == 1 ? 0
                                : std::min(std::size_t(fractions[i] * float(frames)), frames - 1);
                const FrameTexture& texture = textures[index];
                // A frame whose texture failed to build is skipped and takes no slot in the batch.
                if (!texture.texture)
                    continue;
                const Frame& frame = shape.frames[index];
                const float halfWidth = scales[i] * frame.width;
                const float halfHeight = scales[i] * frame.height;
                Quad::Write(batcher.Next(texture.texture.get(), layer.additive, texture.name),
                            first[i].x - halfWidth, first[i].y - halfHeight, first[i].x + halfWidth,
                            first[i].y + halfHeight, colours[i], texture.uMax, texture.vMax);
            }
        }
    }
    batcher.Flush();
}

} // namespace

// The emitter shares the file data, target and texture set, so it stays usable after the file
// object is gone, drawing nothing once the set is emptied.
std::unique_ptr<IPyroParticleEmitter> MakeEmitter(std::shared_ptr<const FileData> file,
                                                  const Emitter& description,
                                                  std::shared_ptr<const RenderTarget> target,
                                                  std::shared_ptr<const TextureSet> textures)
{
    return std::make_unique<PyroEmitter>(std::move(file), description, std::move(target),
                                         std::move(textures));
}

} // namespace PyroParticles::Local
