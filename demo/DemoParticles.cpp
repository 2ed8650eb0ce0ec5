/*
 * Writes a fountain particle file and its sprite description file, then loads the particle file
 * back and starts a looping live system drawn through a camera of its own. FileBytes lays out each
 * file as a four-byte length, a five-character magic, a version and then fields in call order. In
 * FountainFile and FountainDescription the order of the calls is the file layout. ReleaseFountain
 * undoes CreateFountain and skips any manager that no longer exists.
 */
#include "demo/DemoParticles.h"

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/RenderSystem.h"
#include "engine/resources/ByteReader.h"
#include "engine/resources/Camera.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/ParticleSystemManager.h"
#include "engine/resources/ResourceFile.h"
#include "engine/resources/SpriteGroup.h"

using namespace ZephraEngine;

namespace QuillmoraDemo
{
namespace
{

// Written into each file header after its magic.
constexpr std::uint32_t kParticleVersion = 204;
constexpr std::uint32_t kDescriptionVersion = 302;
// The particle count, written as the first field after the particle file header.
constexpr std::uint32_t kParticles = 600;

// Appends binary fields to a byte buffer; Finish fills in the total length and returns the buffer.
class FileBytes
{
public:
    // magic must have at least five characters; exactly five are copied and no terminator is
    // written.
    explicit FileBytes(const char* magic, std::uint32_t version)
    {
        // This placeholder keeps the header offsets fixed until Finish overwrites it.
        AppendU32(m_bytes, 0); // the length, set by Finish
        // Byte by byte: g++ 12 at -O3 misreads a range insert here.
        for (int i = 0; i < 5; ++i)
            AppendU8(m_bytes, static_cast<std::uint8_t>(magic[i]));
        AppendU32(m_bytes, version);
    }

    // Each bool takes one byte, either 1 or 0.
    void Flag(bool value) { AppendU8(m_bytes, value ? 1 : 0); }
    void U16(std::uint16_t value) { AppendU16(m_bytes, value); }
    void U32(std::uint32_t value) { AppendU32(m_bytes, value); }
    // Stores the float's raw bit pattern, not a converted integer.
    void F32(float value) { AppendU32(m_bytes, std::bit_cast<std::uint32_t>(value)); }
    // The keys are written in index order with nothing between them.
    void Keys(const float (&values)[kParticleKeys])
    {
        for (float value : values)
            F32(value);
    }
    void Vector(const Vector3& value)
    {
        F32(value.x);
        F32(value.y);
        F32(value.z);
    }
    // A count byte including the terminating zero, the characters, the zero.
    void Text(const std::string& text)
    {
        // The count must fit in one byte. For "drop.png" the count is 9, followed by eight
        // characters and a zero, ten bytes in all.
        AppendU8(m_bytes, static_cast<std::uint8_t>(text.size() + 1));
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        AppendU8(m_bytes, 0);
    }

    const std::vector<std::uint8_t>& Finish()
    {
        // The length counts the whole buffer, its own four bytes included. It is written low byte
        // first, so 1000 bytes gives E8 03 00 00.
        const auto length = static_cast<std::uint32_t>(m_bytes.size());
        for (int i = 0; i < 4; ++i)
            m_bytes[std::size_t(i)] = static_cast<std::uint8_t>(length >> (8 * i));
        return m_bytes;
    }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Pixels under the fountain's camera: speed 1 is 100 pixels a second.
ParticleParameters FountainParameters()
{
    ParticleParameters p;
    p.cycleLength = 2.0f;
    p.gravityOn = true;
    p.gravity = 6.0f;
    p.floorOn = true;
    p.floorHeight = 8.0f;
    p.bounceFactor = 0.35f;
    p.dieWhenStopped = true;
    p.minimumSpeedFactor = 0.1f;
    p.interpolateEmission = true;
    const float emission[kParticleKeys] = {220, 160, 120, 200, 260, 220};
    for (std::size_t k = 0; k < kParticleKeys; ++k)
    {
        // f rises evenly from 0 and reaches 1 at key 5, so the last emission key gets the end
        // value of every ramp below.
        const float f = static_cast<float>(k) / 5.0f;
        p.emission[k] = emission[k];
        p.lifetime[k] = 2.2f;
        p.lifetimeSpread[k] = 0.4f;
        // Only the first key is drawn; the still keys after it repeat it, so
        // each drop keeps its heading and gravity bends it down.
        p.direction[k] = k == 0 ? Vector3{0.0f, 0.0f, 1.0f} : Vector3{};
        p.directionSpread[k] = k == 0 ? Vector3{0.22f, 0.02f, 0.05f} : Vector3{};
        // A drop starts at {0.55, 0.8, 1.0, 1.0} and ends at {1.0, 0.8, 0.6, 0}, fully transparent
        // at the last key.
        p.color[k] = {0.55f + 0.45f * f, 0.8f, 1.0f - 0.4f * f, 1.0f - f};
        // Drops shrink from 11 to 4 and slow from 6.2 to 4.7, that is from 620 to 470 pixels a
        // second.
        p.size[k] = 11.0f - 7.0f * f;
        p.speed[k] = 6.2f - 1.5f * f;
        p.speedSpread[k] = 0.7f;
    }
    return p;
}

std::vector<std::uint8_t> FountainFile()
{
    const ParticleParameters p = FountainParameters();
    // Each field below is written in the order it appears in the file.
    FileBytes out("ZEPSF", kParticleVersion);
    out.U32(kParticles);
    out.F32(p.cycleLength);
    out.Flag(p.gravityOn);
    out.F32(p.gravity);
    out.Flag(p.floorOn);
    out.F32(p.floorHeight);
    out.F32(p.bounceFactor);
    out.Flag(p.dieWhenStopped);
    out.F32(p.minimumSpeedFactor);
    out.Flag(p.interpolateEmission);
    out.Keys(p.emission);
    out.Keys(p.lifetime);
    out.Keys(p.lifetimeSpread);
    for (const Vector3& key : p.direction)
        out.Vector(key);
    for (const Vector3& key : p.directionSpread)
        out.Vector(key);
    for (const Color& key : p.color)
    {
        out.F32(key.r);
        out.F32(key.g);
        out.F32(key.b);
        out.F32(key.a);
    }
    out.Keys(p.size);
    out.Keys(p.speed);
    out.Keys(p.speedSpread);
    // The box runs from its first corner to its second: x from -6 to 6, y from -1 to 1 and z from
    // 0 to 6.
    out.U32(ParticleSystem::EMIT_IN_BOX);
    out.Vector({-6.0f, -1.0f, 0.0f});
    out.Vector({6.0f, 1.0f, 6.0f});
    return out.Finish();
}

// Filtered, additive, one clamped texture.
std::vector<std::uint8_t> FountainDescription(const std::string& texture)
{
    FileBytes out("ZESRF", kDescriptionVersion);
    out.Flag(true);
    out.Flag(true);
    out.U32(BLEND_SRC_ALPHA);
    out.U32(BLEND_ONE);
    out.U32(1);
    out.Flag(false);
    out.U32(0); // a single texture
    out.U32(1);
    out.U32(1);
    out.U16(1);
    out.F32(0.0f);
    out.U32(0); // clamped
    // The texture name comes last, after every fixed-size field.
    out.Text(texture);
    return out.Finish();
}

} // namespace

Fountain CreateFountain(const std::wstring& folder, const std::string& texture, float x,
                        float width, float height)
{
    // Both files are written into folder before the particle file is loaded below by its bare
    // name.
    WriteDiskFile(folder + L"\\demo_fountain.psf", FountainFile());
    WriteDiskFile(folder + L"\\demo_fountain.srf", FountainDescription(texture));

    Fountain fountain;
    fountain.camera = CameraManager::instance->CreateCamera(true);
    Camera& camera = *fountain.camera;
    // A quarter turn about x: the view's up becomes +z, its look +y.
    constexpr float kHalfSquareRoot = 0.70710678f;
    // 0.70710678 is both sin 45° and cos 45°, so this quaternion turns 90° about x.
    camera.SetOrientation({kHalfSquareRoot, 0.0f, 0.0f, kHalfSquareRoot});
    camera.SetWidth(width);
    camera.SetHeight(height);
    camera.SetNear(500.0f);
    camera.SetFar(-500.0f);
    camera.Update();

    fountain.source = ParticleSystem::Load("demo_fountain.psf", false);
    ParticleSystem& live = *ParticleSystemManager::instance->CreateParticleSystem(*fountain.source);
    live.GetSpriteGroup().SetCamera(&camera);
    // x places the fountain sideways, and z lifts its source 24 above the camera's origin.
    live.offset = {x, 0.0f, 24.0f};
    live.emissionShape = ParticleSystem::EMIT_IN_BOX;
    live.loop = true;
    live.emitting = true;
    // The manager owns the live system; Fountain keeps only a pointer to it, which ReleaseFountain
    // hands back.
    fountain.live = &live;
    return fountain;
}

void ReleaseFountain(Fountain& fountain)
{
    // The null checks let this run after the managers are gone; the pointers are cleared either
    // way.
    if (ParticleSystemManager::instance != nullptr)
        ParticleSystemManager::instance->ReleaseParticleSystem(fountain.live);
    fountain.live = nullptr;
    // The live system is released before the source it was created from.
    fountain.source.reset();
    if (CameraManager::instance != nullptr)
        CameraManager::instance->ReleaseCamera(fountain.camera);
    fountain.camera = nullptr;
}

} // namespace QuillmoraDemo
