#pragma once

// The engine's own particle emitter: a fixed pool of particles described by a
// ZEPSF file, emitted over a cycle, moved along six-key curves with gravity
// and a bouncing floor, each drawn as one slot of the system's sprite group.
// Every random draw comes from the engine's one generator, so a run is
// reproducible from the seed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BoundingBox.h"
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace ZephraEngine
{

class FileBinary;
class ShaderDescriptor;
class SpriteGroup;

// Six keys are values at life (or cycle) fractions 0, 1/5, ..., 1.
constexpr std::size_t kParticleKeys = 6;

struct Particle
{
    bool dead = true;
    std::uint32_t sprite = 0; // slot in the sprite group
    float lifetime = 0.0f;
    float age = 0.0f;
    Vector3 direction; // unit length
    Vector3 directionKeys[kParticleKeys];
    float speedKeys[kParticleKeys] = {};
    float speedFactor = 1.0f; // lowered by bounces
    float fallSpeed = 0.0f;
};

// What a file describes; copied whole between systems.
struct ParticleParameters
{
    float cycleLength = 1.0f;
    bool gravityOn = true;
    float gravity = 1.0f;
    bool floorOn = true;
    float floorHeight = -1.0f;
    float bounceFactor = 0.9f;
    bool dieWhenStopped = true;
    float minimumSpeedFactor = 0.4f;
    bool interpolateEmission = true;
    float emission[kParticleKeys] = {10, 10, 10, 10, 10, 10};
    float lifetime[kParticleKeys] = {1, 1, 1, 1, 1, 1};
    float lifetimeSpread[kParticleKeys] = {};
    Vector3 direction[kParticleKeys];
    Vector3 directionSpread[kParticleKeys] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1},
                                              {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    Color color[kParticleKeys] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1},
                                  {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    float size[kParticleKeys] = {1, 1, 1, 1, 1, 1};
    // 100 x speed is the distance per second.
    float speed[kParticleKeys] = {1, 1, 1, 1, 1, 1};
    float speedSpread[kParticleKeys] = {};
};

class ParticleSystem
{
public:
    static constexpr std::uint32_t kFirstVersion = 203;
    static constexpr std::uint32_t kVersion = 204;
    static constexpr std::uint32_t kCacheLimit = 8388608;
    static constexpr std::uint32_t kDefaultParticleCount = 100;
    // Larger counts are refused: 4 vertices and 6 indices per particle must
    // stay small and within 32 bits.
    static constexpr std::uint32_t kMaxParticles = 100000;

    enum EmissionShape : std::uint32_t
    {
        EMIT_AT_OFFSET = 0,
        EMIT_IN_BOX = 1,
        EMIT_AT_POINTS = 2,
    };

    // The built-in "self_made" system.
    ParticleSystem();
    // Reads a ZEPSF file and the ".srf" description beside it; a damaged
    // file is logged and thrown as Error.
    ParticleSystem(const std::string& path, bool lazyTextures);
    // A live copy of a template: its parameters and a pooled copy of its
    // sprite group, with fresh particles and runtime state.
    ParticleSystem(const ParticleSystem& source);
    ParticleSystem& operator=(const ParticleSystem&) = delete;
    // Takes the sprite group out of the sprite-group manager's pool and
    // deletes it.
    virtual ~ParticleSystem();

    // The system of a file, or the built-in one when the file cannot be
    // read (the reader logs why). Not pooled.
    static std::unique_ptr<ParticleSystem> Load(const std::string& path, bool lazyTextures);

    // One frame of the main timer: cycle, emission and motion. Nothing while
    // paused or while the sprite group's model is hidden.
    void Update();
    // Ends emitting; live particles finish their lives.
    void Stop();

    const std::string& GetSourceName() const { return m_sourceName; }
    const ParticleParameters& GetParameters() const { return m_parameters; }
    SpriteGroup& GetSpriteGroup() { return *m_spriteGroup; }
    const std::vector<Particle>& GetParticles() const { return m_particles; }
    std::uint32_t GetParticleCount() const { return m_particleCount; }
    // Only the back is used: the most recently freed particle comes first.
    const std::vector<std::uint32_t>& GetFreeList() const { return m_freeList; }
    float GetAccumulator() const { return m_accumulator; }
    std::uint32_t GetLiveCount() const { return m_liveCount; }
    std::uint32_t GetPeakLiveCount() const { return m_peakLiveCount; }
    std::int32_t GetLastKey() const { return m_lastKey; }
    const BoundingBox& GetEmissionBox() const { return m_emissionBox; }

    // Set by the owner to start the system: cycle time 0, loop and emitting
    // set, offset and shape chosen, the sprite group's model shown.
    bool paused = false;
    float cycleTime = 0.0f;
    bool loop = false;
    bool emitting = false;
    Vector3 offset;
    std::uint32_t emissionShape = EMIT_AT_OFFSET;
    // Filled by the owner for shape 2; with alongLines a random point on a
    // random segment between consecutive points.
    std::vector<Vector3> points;
    bool alongLines = false;

private:
    void Read(const std::string& path);
    void CreateParticles(const ShaderDescriptor& description, bool lazyTextures);
    void AddSpriteGroup(SpriteGroup* group);
    void Emit(float lifetime, float spread);
    Vector3 EmissionPosition() const;
    void Move(Particle& particle, float step);

    std::string m_sourceName;
    ParticleParameters m_parameters;
    SpriteGroup* m_spriteGroup = nullptr;
    // Set while the sprite-group manager's pool owns the group.
    bool m_spriteGroupPooled = false;
    float m_accumulator = 0.0f;
    // A vector reserved to the particle count, so freeing and emitting never
    // allocate.
    std::vector<std::uint32_t> m_freeList;
    std::uint32_t m_particleCount = kDefaultParticleCount;
    std::vector<Particle> m_particles;
    std::uint32_t m_liveCount = 0;
    std::uint32_t m_peakLiveCount = 0;
    std::int32_t m_lastKey = -1;
    BoundingBox m_emissionBox;
};

} // namespace ZephraEngine
