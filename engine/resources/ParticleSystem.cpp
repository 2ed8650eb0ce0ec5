/*
 * Loads, copies and runs a particle emitter whose particles are drawn as slots of one sprite
 * group. Read fills the parameters from a versioned binary file, and CreateParticles or the copy
 * constructor then sizes the particle array and free list to the particle count. Each Update
 * advances the cycle and turns the emission rate into whole particles through an accumulator. Emit
 * takes each new particle's index from the back of the free list, Move carries the living ones
 * along their key curves, and a particle that dies returns its index to the free list. KeyPosition
 * maps a cycle or life fraction onto the six keys.
 */
#include "engine/resources/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MathUtils.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimerManager.h"
#include "engine/resources/Model.h"
#include "engine/resources/ResourceFile.h"
#include "engine/resources/ResourceLog.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/SpriteGroup.h"
#include "engine/resources/SpriteGroupManager.h"

namespace ZephraEngine
{
namespace
{

constexpr char kSelfMade[] = "self_made";
// Index of the final key, 5, as a float for clamping.
constexpr float kLastKey = static_cast<float>(kParticleKeys - 1);
// Direction keys and spreads shorter than this repeat the key before.
constexpr float kStillDirection = 0.05f;
constexpr float kFloorLift = 0.001f;
constexpr float kPastLifetime = 0.0001f;
constexpr float kDistancePerSpeed = 100.0f;

// Key u, the next key and the fraction between them at position 0 to 5.
// Positions outside (only reachable through overflowing extreme keys) are
// held to the ends, so no index ever leaves the keys.
struct KeyPosition
{
    std::uint32_t key;
    std::uint32_t next;
    float fraction;

    // Example: position 2.4 gives key 2, next 3 and a fraction of about 0.4; NaN or negative
    // positions become 0.
    explicit KeyPosition(float position)
    {
        if (!(position >= 0.0f))
            position = 0.0f;
        else if (position > kLastKey)
            position = kLastKey;
        key = static_cast<std::uint32_t>(position);
        // At position 5 the key is the last one and next wraps to 0, but the fraction is then 0,
        // so only the last key counts.
        next = key + 1 == kParticleKeys ? 0 : key + 1;
        fraction = position - static_cast<float>(key);
    }
};

float Blend(const float* keys, const KeyPosition& at)
{
    return keys[at.key] * (1.0f - at.fraction) + keys[at.next] * at.fraction;
}

// The per-particle path spells out the vector arithmetic of Vector3's
// operators and Normalize (1), float for float: calls into the core library
// for each would cost more than the arithmetic.
Vector3 Blend(const Vector3* keys, const KeyPosition& at)
{
    const Vector3& a = keys[at.key];
    const Vector3& b = keys[at.next];
    const float keep = 1.0f - at.fraction;
    return {a.x * keep + b.x * at.fraction, a.y * keep + b.y * at.fraction,
            a.z * keep + b.z * at.fraction};
}

void NormalizeToUnit(Vector3& v)
{
    const float length =
        static_cast<float>(std::sqrt(static_cast<double>(v.x * v.x + v.y * v.y + v.z * v.z)));
    if (std::fabs(length) < kTolerance)
        return;
    v.x = v.x / length;
    v.y = v.y / length;
    v.z = v.z / length;
}

float ReadFinite(FileBinary& in, const std::wstring& name)
{
    // A NaN cycle or lifetime would otherwise reach a key index.
    const float value = in.ReadFloat();
    if (!std::isfinite(value))
        throw FileError(IncorrectFormatText(name));
    return value;
}

void ReadKeys(FileBinary& in, const std::wstring& name, float* keys)
{
    for (std::size_t k = 0; k < kParticleKeys; ++k)
        keys[k] = ReadFinite(in, name);
}

Vector3 ReadVector(FileBinary& in, const std::wstring& name)
{
    Vector3 value;
    value.x = ReadFinite(in, name);
    value.y = ReadFinite(in, name);
    value.z = ReadFinite(in, name);
    return value;
}

} // namespace

// Default parameters, a unit box around the origin and a default shader description.
ParticleSystem::ParticleSystem() : m_sourceName(kSelfMade)
{
    m_emissionBox.Set({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    CreateParticles(ShaderDescriptor(), false);
}

ParticleSystem::ParticleSystem(const std::string& path, bool lazyTextures) : m_sourceName(path)
{
    try
    {
        Read(path);
    }
    catch (const FileError& error)
    {
        LogResourceError(error.GetMessageText());
        // FileError is logged and rethrown as Error, which Load catches to fall back to the
        // built-in system.
        throw Error(error.GetMessageText());
    }

    std::string shaderPath = path;
    // The description is looked for at the same path with the extension changed to srf; if it is
    // absent or fails to read, a default one is used.
    ChangeExtension(shaderPath, "srf");
    ShaderDescriptor description;
    if (ResourceFileExists(shaderPath))
    {
        try
        {
            description = ShaderDescriptor(shaderPath);
        }
        catch (const Error&)
        {
            // Logged by the reader; the particles go untextured.
        }
    }
    CreateParticles(description, lazyTextures);
}

ParticleSystem::ParticleSystem(const ParticleSystem& source)
    : emissionShape(source.emissionShape), m_sourceName(source.m_sourceName),
      m_parameters(source.m_parameters), m_particleCount(source.m_particleCount),
      m_emissionBox(source.m_emissionBox)
{
    // The source's sprite group is copied, not shared, so each system frees only its own.
    AddSpriteGroup(new SpriteGroup(*source.m_spriteGroup));
    m_particles.resize(m_particleCount);
    m_freeList.reserve(m_particleCount);
    // Counting down pushes indices from last to 0, leaving index 0 at the back to be emitted
    // first.
    for (std::uint32_t i = m_particleCount; i > 0; --i)
        m_freeList.push_back(i - 1);
}

ParticleSystem::~ParticleSystem()
{
    // A pooled group whose manager has gone was deleted with the pool.
    if (!m_spriteGroupPooled)
        delete m_spriteGroup;
    else if (SpriteGroupManager::instance != nullptr &&
             SpriteGroupManager::instance->GetPool().Remove(m_spriteGroup))
        delete m_spriteGroup;
}

std::unique_ptr<ParticleSystem> ParticleSystem::Load(const std::string& path, bool lazyTextures)
{
    try
    {
        return std::make_unique<ParticleSystem>(path, lazyTextures);
    }
    catch (const Error&)
    {
        return std::make_unique<ParticleSystem>();
    }
}

void ParticleSystem::Read(const std::string& path)
{
    const std::wstring name = NarrowToWide(path);
    std::uint32_t version = 0;
    const std::unique_ptr<FileBinary> stream =
        OpenVersionedFile(path, "ZEPSF", kCacheLimit, kFirstVersion, kVersion, version);
    FileBinary& in = *stream;

    m_particleCount = in.ReadUInt32();
    // Counts above kMaxParticles are refused before anything is sized by them.
    if (m_particleCount > kMaxParticles)
        throw FileError(IncorrectFormatText(name));
    ParticleParameters& p = m_parameters;
    p.cycleLength = ReadFinite(in, name);
    // Looping wraps the cycle time by the cycle length.
    if (!(p.cycleLength > 0.0f))
        throw FileError(IncorrectFormatText(name));
    p.gravityOn = in.ReadUInt8() != 0;
    p.gravity = ReadFinite(in, name);
    p.floorOn = in.ReadUInt8() != 0;
    p.floorHeight = ReadFinite(in, name);
    p.bounceFactor = ReadFinite(in, name);
    p.dieWhenStopped = in.ReadUInt8() != 0;
    p.minimumSpeedFactor = ReadFinite(in, name);
    p.interpolateEmission = in.ReadUInt8() != 0;
    ReadKeys(in, name, p.emission);
    ReadKeys(in, name, p.lifetime);
    ReadKeys(in, name, p.lifetimeSpread);
    for (Vector3& key : p.direction)
        key = ReadVector(in, name);
    for (Vector3& key : p.directionSpread)
        key = ReadVector(in, name);
    for (Color& key : p.color)
    {
        key.r = ReadFinite(in, name);
        key.g = ReadFinite(in, name);
        key.b = ReadFinite(in, name);
        key.a = ReadFinite(in, name);
    }
    ReadKeys(in, name, p.size);
    ReadKeys(in, name, p.speed);
    // Version 204 files carry speed spreads; older ones get zeros.
    if (version >= 204)
        ReadKeys(in, name, p.speedSpread);
    else
        std::fill(std::begin(p.speedSpread), std::end(p.speedSpread), 0.0f);
    // The shape is stored as read; a value that is no known shape makes EmissionPosition use the
    // offset.
    emissionShape = in.ReadUInt32();
    const Vector3 minimum = ReadVector(in, name);
    const Vector3 maximum = ReadVector(in, name);
    m_emissionBox.Set(minimum, maximum);
    stream->Close();
}

void ParticleSystem::CreateParticles(const ShaderDescriptor& description, bool lazyTextures)
{
    AddSpriteGroup(new SpriteGroup(m_particleCount, description, lazyTextures));
    m_particles.resize(m_particleCount);
    // Index 0 at the back, handed out first.
    m_freeList.reserve(m_particleCount);
    for (std::uint32_t i = m_particleCount; i > 0; --i)
        m_freeList.push_back(i - 1);
}

void ParticleSystem::AddSpriteGroup(SpriteGroup* group)
{
    m_spriteGroup = group;
    if (SpriteGroupManager::instance != nullptr)
    {
        // Without a manager the group stays unpooled and the destructor deletes it directly.
        SpriteGroupManager::instance->GetPool().Add(group);
        m_spriteGroupPooled = true;
    }
}

void ParticleSystem::Stop()
{
    emitting = false;
    cycleTime = 0.0f;
    // Resetting the key means a restart in stepped mode adds key 0's emission count again.
    m_lastKey = -1;
    m_accumulator = 0.0f;
}

void ParticleSystem::Update()
{
    if ((m_spriteGroup->GetModel().GetFlags() & Model::kVisible) == 0 || paused)
        return;
    const float step =
        TimerManager::instance != nullptr ? TimerManager::instance->GetFrameTime() : 0.0f;
    const ParticleParameters& p = m_parameters;

    if (emitting)
        cycleTime += step;
    // Example with looping: length 2 and time 5.3 become 1.3. Without looping, emitting ends and
    // the cycle resets, while living particles keep aging below.
    if (cycleTime >= p.cycleLength)
    {
        // One remainder instead of a subtract loop: a long frame after a
        // suspend ends at once.
        if (loop)
            cycleTime = std::fmod(cycleTime, p.cycleLength);
        else
        {
            emitting = false;
            cycleTime = 0.0f;
            m_lastKey = -1;
        }
    }

    if (emitting)
    {
        // Length 2 and time 0.5 give position 1.25: key 1, a quarter of the way to key 2.
        const KeyPosition at(cycleTime / p.cycleLength * 5.0f);
        float lifetime = 0.0f;
        float spread = 0.0f;
        if (p.interpolateEmission)
        {
            // Interpolated emission is a rate per second: rate 10 over a 0.016 step adds 0.16
            // particles.
            m_accumulator += step * Blend(p.emission, at);
            lifetime = Blend(p.lifetime, at);
            spread = Blend(p.lifetimeSpread, at);
        }
        else
        {
            // Otherwise each key's emission is a count added once, on the first frame the cycle
            // enters that key; m_lastKey holds the previous frame's key.
            if (static_cast<std::int32_t>(at.key) != m_lastKey)
                m_accumulator += p.emission[at.key];
            lifetime = p.lifetime[at.key];
            spread = p.lifetimeSpread[at.key];
        }
        // Compared as floats: a huge accumulator must not overflow a count.
        const float whole = std::floor(m_accumulator);
        if (whole > 0.0f)
        {
            // Example: 2.7 emits two and keeps 0.7. Particles beyond the free list are dropped,
            // not carried over, since the whole part is already subtracted.
            m_accumulator -= whole;
            const std::size_t free = m_freeList.size();
            const std::size_t count =
                whole >= static_cast<float>(free) ? free : static_cast<std::size_t>(whole);
            for (std::size_t i = 0; i < count; ++i)
                Emit(lifetime, spread);
        }
        m_lastKey = static_cast<std::int32_t>(at.key);
    }

    m_liveCount = 0;
    // Particles emitted this frame are aged and moved in this same pass.
    for (std::uint32_t index = 0; index < m_particleCount; ++index)
    {
        Particle& particle = m_particles[index];
        if (particle.dead)
            continue;
        particle.age += step;
        if (particle.age >= particle.lifetime)
        {
            m_spriteGroup->RemoveSprite(particle.sprite);
            particle.dead = true;
            m_freeList.push_back(index);
            continue;
        }
        Move(particle, step);
        ++m_liveCount;
    }
    m_peakLiveCount = std::max(m_peakLiveCount, m_liveCount);
}

Vector3 ParticleSystem::EmissionPosition() const
{
    switch (emissionShape)
    {
    case EMIT_IN_BOX:
    {
        const Vector3& low = m_emissionBox.worldMin;
        const Vector3& high = m_emissionBox.worldMax;
        Vector3 position;
        position.x = RandomBetween(low.x, high.x);
        position.y = RandomBetween(low.y, high.y);
        position.z = RandomBetween(low.z, high.z);
        return offset + position;
    }
    case EMIT_AT_POINTS:
    {
        const auto count = static_cast<std::int32_t>(points.size());
        if (count == 0)
            return {};
        if (alongLines)
        {
            if (count == 1)
                return points[0];
            // i runs from 0 to count - 2, so i + 1 is a valid point: with three points a position
            // lies on segment 0-1 or 1-2.
            const std::int32_t i = RandomIntBetween(0, count - 2);
            const Vector3& from = points[std::size_t(i)];
            const Vector3& to = points[std::size_t(i) + 1];
            return from + (to - from) * RandomUnit();
        }
        // Points are returned as stored, without the offset the box adds.
        return points[std::size_t(RandomIntBetween(0, count - 1))];
    }
    default:
        return offset;
    }
}

void ParticleSystem::Emit(float lifetime, float spread)
{
    const ParticleParameters& p = m_parameters;
    // Update caps emissions at the free-list size, so back() is never taken from an empty list.
    const std::uint32_t index = m_freeList.back();
    m_freeList.pop_back();
    Particle& particle = m_particles[index];
    particle.dead = false;
    // The sprite starts with the first size and color keys; Move overwrites both by age.
    particle.sprite = m_spriteGroup->AddSprite(EmissionPosition(), p.size[0], p.color[0]);
    particle.lifetime = RandomAround(lifetime, spread);
    particle.age = 0.0f;
    particle.direction = {};
    for (std::size_t j = 0; j < kParticleKeys; ++j)
    {
        Vector3& key = particle.directionKeys[j];
        // Key 0 is always drawn, so a near-still later key always has a key to copy.
        if (j > 0 && p.direction[j].Length() < kStillDirection &&
            p.directionSpread[j].Length() < kStillDirection)
        {
            key = particle.directionKeys[j - 1];
        }
        else
        {
            key.x = RandomAround(p.direction[j].x, p.directionSpread[j].x);
            key.y = RandomAround(p.direction[j].y, p.directionSpread[j].y);
            key.z = RandomAround(p.direction[j].z, p.directionSpread[j].z);
        }
        key.Normalize(1.0f);
    }
    for (std::size_t j = 0; j < kParticleKeys; ++j)
        particle.speedKeys[j] = RandomAround(p.speed[j], p.speedSpread[j]);
    particle.speedFactor = 1.0f;
    particle.fallSpeed = 0.0f;
}

void ParticleSystem::Move(Particle& particle, float step)
{
    const ParticleParameters& p = m_parameters;
    Vector3& position = m_spriteGroup->GetSprite(particle.sprite).position;
    // Age over lifetime times 5 selects the key, so each particle runs through all six keys over
    // its own lifetime.
    const KeyPosition at(particle.age / particle.lifetime * 5.0f);

    const float speed = Blend(particle.speedKeys, at) * particle.speedFactor;
    Vector3& direction = particle.direction;
    direction = Blend(particle.directionKeys, at);
    NormalizeToUnit(direction);
    // Speed 1 over a 0.016 step moves 1.6 units.
    Vector3 displacement{direction.x * speed * kDistancePerSpeed * step,
                         direction.y * speed * kDistancePerSpeed * step,
                         direction.z * speed * kDistancePerSpeed * step};
    if (p.gravityOn)
    {
        // Gravity pulls along negative z and builds fallSpeed across frames until a floor contact
        // resets it.
        particle.fallSpeed += p.gravity * step;
        displacement.z -= particle.fallSpeed * kDistancePerSpeed * step;
    }
    position.x += displacement.x;
    position.y += displacement.y;
    position.z += displacement.z;

    // Example with bounce 0.9 and minimum 0.4: the factor falls 0.9, 0.81 and so on to about 0.387
    // on the ninth contact, which stops the particle.
    if (p.floorOn && p.floorHeight > position.z)
    {
        position.z = p.floorHeight + kFloorLift;
        particle.fallSpeed = 0.0f;
        particle.speedFactor *= p.bounceFactor;
        if (particle.speedFactor < p.minimumSpeedFactor)
        {
            particle.speedFactor = 0.0f;
            if (p.dieWhenStopped)
                particle.age = particle.lifetime + kPastLifetime;
        }
        Vector3 bounce = displacement;
        // The bounce keeps the step's direction but points upward, and every direction key is
        // replaced with it, so the particle keeps that heading for the rest of its life.
        bounce.z = std::fabs(bounce.z);
        NormalizeToUnit(bounce);
        direction = bounce;
        for (Vector3& key : particle.directionKeys)
            key = bounce;
    }

    Sprite& sprite = m_spriteGroup->GetSprite(particle.sprite);
    const Color& from = p.color[at.key];
    const Color& to = p.color[at.next];
    const float keep = 1.0f - at.fraction;
    sprite.color = {from.r * keep + to.r * at.fraction, from.g * keep + to.g * at.fraction,
                    from.b * keep + to.b * at.fraction, from.a * keep + to.a * at.fraction};
    sprite.size = Blend(p.size, at);
}

} // namespace ZephraEngine
