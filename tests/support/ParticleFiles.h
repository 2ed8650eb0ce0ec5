#pragma once

// Writes ZEPSF particle system files from the format (versions 203 and 204,
// every field settable), the ".srf" description beside them, and the damaged
// variants the reader must refuse (shared by the tests and the fuzz seeds).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/DamagedImageFiles.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempDir.h"

namespace TestSupport
{

using ZepsfKeys = std::array<float, 6>;
using ZepsfVectorKeys = std::array<std::array<float, 3>, 6>;
using ZepsfColorKeys = std::array<std::array<float, 4>, 6>;

// The fields in file order; the defaults are those of the built-in system.
struct ZepsfSystem
{
    std::uint32_t particleCount = 100;
    float cycleLength = 1.0f;
    bool gravityOn = true;
    float gravity = 1.0f;
    bool floorOn = true;
    float floorHeight = -1.0f;
    float bounceFactor = 0.9f;
    bool dieWhenStopped = true;
    float minimumSpeedFactor = 0.4f;
    bool interpolateEmission = true;
    ZepsfKeys emission = {10, 10, 10, 10, 10, 10};
    ZepsfKeys lifetime = {1, 1, 1, 1, 1, 1};
    ZepsfKeys lifetimeSpread = {};
    ZepsfVectorKeys direction = {};
    ZepsfVectorKeys directionSpread = {
        {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}};
    ZepsfColorKeys color = {
        {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}};
    ZepsfKeys size = {1, 1, 1, 1, 1, 1};
    ZepsfKeys speed = {1, 1, 1, 1, 1, 1};
    ZepsfKeys speedSpread = {}; // written by version 204 only
    std::uint32_t emissionShape = 0;
    std::array<float, 3> boxMinimum = {-0.5f, -0.5f, -0.5f};
    std::array<float, 3> boxMaximum = {0.5f, 0.5f, 0.5f};
};

// Offsets of fields that damaged variants patch (the same in both versions).
constexpr std::size_t kZepsfParticleCount = 13;
constexpr std::size_t kZepsfCycleLength = 17;
constexpr std::size_t kZepsfGravity = 22;
constexpr std::size_t kZepsfLifetimeKeys = 65;
constexpr std::size_t kZepsfSize204 = 453;
constexpr std::size_t kZepsfSize203 = 429;

// The file with the version given and its length field lengthDelta bytes off
// the real size.
Bytes MakeZepsf(const ZepsfSystem& system, std::uint32_t version = 204,
                std::int32_t lengthDelta = 0);

// Writes stem + ".psf" below folder and, when srf is not empty, stem + ".srf"
// beside it. stem uses "/" between folders.
void WriteZepsf(const TempDir& folder, const std::string& stem, const Bytes& system,
                const Bytes& srf = {});

// Each damaged file with its refusal: Incorrect for the format message,
// WrongVersion for the version message, ShortRead for a read past the end.
std::vector<DamagedFile> DamagedZepsfFiles();

} // namespace TestSupport
