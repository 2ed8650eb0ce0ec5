#pragma once

// The key-pairs board's content and state file made in code: a pack of
// eight flat-coloured fuses and the slider, and "KeyPairsState.mgs" written
// from its field layout.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ImageFixtures.h"
#include "tests/support/TexturePackWriter.h"

namespace TestSupport::KeyPairsContent
{

inline constexpr std::uint32_t kFuseSize = 32;
inline constexpr std::int32_t kNone = 800;

// Fuse n's colour (0xRRGGBB), all different and far from black.
std::uint32_t FuseColour(int fuse);
// "predohranitel_01" ... "_08" and "begunok", each one frame at (0, 0).
std::vector<PackLayerSpec> PackLayers();
Picture PackAtlas();

struct Slider
{
    std::uint8_t forward = 1;
    float t = 0.0f;
    std::int32_t carried = kNone;
    std::int32_t fuseInWork = kNone;
    std::uint8_t busy = 0;
    std::int32_t mode = 0;
    std::int32_t socket = kNone;
};

// The sockets' fuses at the start: sockets 0 to 7 hold 5, 6, 4, 2, 3, 0, 7, 1.
inline const std::vector<std::int32_t> kStartSockets = {5, 6, 4, 2, 3, 0, 7, 1};

// The file: the socket count (the number of values unless given), the
// sockets, slider A, slider B, the carriage and the two reserved fields.
std::string State(const std::vector<std::int32_t>& sockets, const Slider& sliderA,
                  const Slider& sliderB, std::int32_t carriage);
std::string State(std::int32_t count, const std::vector<std::int32_t>& sockets,
                  const Slider& sliderA, const Slider& sliderB, std::int32_t carriage);

struct NamedFile
{
    std::string name;
    std::string bytes;
};

// Files the game must refuse whole: every cut of a valid file, counts of
// -1, 7, 9 and 0x7FFFFFFF, and each value outside what the game can hold.
std::vector<NamedFile> DamagedStates();

} // namespace TestSupport::KeyPairsContent
