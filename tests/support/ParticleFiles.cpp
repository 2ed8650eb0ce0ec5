/*
 * Writes a ZepsfSystem as ZEPSF bytes through ByteWriter, field by field in file order. The
 * leading length is patched in once the size is known. The damaged files start from a good version
 * 204 file and are patched at the fixed offsets the header declares. WriteZepsf places a system
 * file, and an optional description, in a TempDir.
 */
#include "tests/support/ParticleFiles.h"

#include <bit>
#include <limits>

namespace TestSupport
{
namespace
{

void F32(ByteWriter& out, float value)
{
    // Floats are stored as their raw 32-bit patterns, so NaN and infinity reach the file
    // unchanged.
    out.U32(std::bit_cast<std::uint32_t>(value));
}

template <std::size_t N>
void Floats(ByteWriter& out, const std::array<float, N>& values)
{
    for (float value : values)
        F32(out, value);
}

void Flag(ByteWriter& out, bool value)
{
    // A flag takes a single byte, which is why offsets after a flag are not multiples of four
    // (gravity at 22, after cycleLength at 17 to 20 and the flag at 21).
    out.U8(value ? 1 : 0);
}

Bytes WithLength(Bytes bytes)
{
    // Stores the shortened size as the length, so only the cut itself is wrong.
    PatchU32(bytes, 0, static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

Bytes PatchedFloat(Bytes bytes, std::size_t offset, float value)
{
    PatchU32(bytes, offset, std::bit_cast<std::uint32_t>(value));
    return bytes;
}

} // namespace

Bytes MakeZepsf(const ZepsfSystem& system, std::uint32_t version, std::int32_t lengthDelta)
{
    ByteWriter out;
    // Placeholder for the length, patched at the end.
    out.U32(0);
    out.Text("ZEPSF");
    out.U32(version);
    out.U32(system.particleCount);
    F32(out, system.cycleLength);
    Flag(out, system.gravityOn);
    F32(out, system.gravity);
    Flag(out, system.floorOn);
    F32(out, system.floorHeight);
    F32(out, system.bounceFactor);
    Flag(out, system.dieWhenStopped);
    F32(out, system.minimumSpeedFactor);
    Flag(out, system.interpolateEmission);
    Floats(out, system.emission);
    Floats(out, system.lifetime);
    Floats(out, system.lifetimeSpread);
    for (const auto& key : system.direction)
        Floats(out, key);
    for (const auto& key : system.directionSpread)
        Floats(out, key);
    for (const auto& key : system.color)
        Floats(out, key);
    Floats(out, system.size);
    Floats(out, system.speed);
    // Only version 204 and later write speedSpread; with it the defaults give 453 bytes at 204,
    // and without it 429 at 203, six floats or 24 bytes fewer.
    if (version >= 204)
        Floats(out, system.speedSpread);
    out.U32(system.emissionShape);
    Floats(out, system.boxMinimum);
    Floats(out, system.boxMaximum);
    // lengthDelta is added in int64 so a negative delta does not wrap before the cast; for
    // example, -1 with 453 bytes stores 452.
    out.PatchU32(0,
                 static_cast<std::uint32_t>(static_cast<std::int64_t>(out.Size()) + lengthDelta));
    return out.Data();
}

void WriteZepsf(const TempDir& folder, const std::string& stem, const Bytes& system,
                const Bytes& srf)
{
    folder.WriteFile(stem + ".psf", std::string(system.begin(), system.end()));
    // An empty srf writes no description file.
    if (!srf.empty())
        folder.WriteFile(stem + ".srf", std::string(srf.begin(), srf.end()));
}

std::vector<DamagedFile> DamagedZepsfFiles()
{
    const ZepsfSystem system;
    const Bytes good = MakeZepsf(system);
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();

    Bytes badMagic = good;
    // Byte 4 is the first letter of the magic, just after the length.
    badMagic[4] = 'X';
    Bytes hugeCount = good;
    PatchU32(hugeCount, kZepsfParticleCount, 0xFFFFFFFF);
    Bytes countPastBound = good;
    PatchU32(countPastBound, kZepsfParticleCount, 100001);
    // Key 3 of the lifetimes.
    const Bytes nanLifetime = PatchedFloat(good, kZepsfLifetimeKeys + 3 * 4, kNaN);

    // The two length cases keep the real contents and change only the length field; versions 202
    // and 205 lie on either side of the 203 and 204 that MakeZepsf lays out.
    return {
        {"bad_magic", badMagic, Refusal::Incorrect},
        {"length_one_more", MakeZepsf(system, 204, 1), Refusal::Incorrect},
        {"length_one_less", MakeZepsf(system, 204, -1), Refusal::Incorrect},
        {"version_202", MakeZepsf(system, 202), Refusal::WrongVersion},
        {"version_205", MakeZepsf(system, 205), Refusal::WrongVersion},
        {"cut_in_header", WithLength(Truncated(good, 11)), Refusal::ShortRead},
        {"cut_in_keys", WithLength(Truncated(good, kZepsfLifetimeKeys + 6)), Refusal::ShortRead},
        {"cut_before_box", WithLength(Truncated(good, kZepsfSize204 - 4)), Refusal::ShortRead},
        {"cycle_zero", PatchedFloat(good, kZepsfCycleLength, 0.0f), Refusal::Incorrect},
        {"cycle_negative", PatchedFloat(good, kZepsfCycleLength, -1.0f), Refusal::Incorrect},
        {"cycle_nan", PatchedFloat(good, kZepsfCycleLength, kNaN), Refusal::Incorrect},
        {"lifetime_nan", nanLifetime, Refusal::Incorrect},
        {"gravity_infinite", PatchedFloat(good, kZepsfGravity, kInfinity), Refusal::Incorrect},
        {"count_past_bound", countPastBound, Refusal::Incorrect},
        {"count_huge", hugeCount, Refusal::Incorrect},
    };
}

} // namespace TestSupport
