#pragma once

// The colony-of-ants maze's content and state file made in code: a pack of
// the hole and the arrow buttons' flat-coloured frames, and
// "ColonyOfAnts.mgs" written from its byte layout.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ImageFixtures.h"
#include "tests/support/TexturePackWriter.h"

namespace TestSupport::ColonyOfAntsContent
{

inline constexpr std::uint32_t kFrameSize = 32;

// "empty_circle" at (0, 0) and each arrow button's three frames, placed so
// that with the ant at P the button's square lies at P + ButtonCorner.
std::vector<PackLayerSpec> PackLayers();
Picture PackAtlas();
// Left, right, up, down: the lower-left corner of the button's square
// relative to the ant.
struct Offset
{
    float x = 0.0f;
    float y = 0.0f;
};
Offset ButtonCorner(int button);

struct Blob
{
    std::int32_t cellX = 14;
    std::int32_t cellY = 0;
    std::int32_t phase = 0;
    std::uint8_t moving = 0;
    std::uint8_t arrows = 1;
    float elapsed = 0.0f;
    float duration = 0.0f;
    float position[2] = {816.9f, 219.0f};
    float target[2] = {816.9f, 219.0f};
    float speed[2] = {0.0f, 0.0f};
    std::int32_t skipStep = 0;
    std::int32_t direction = 2;
};

// The blob's 54 bytes.
std::string BlobBytes(const Blob& blob);
// The file: the byte count, then the bytes.
std::string State(const Blob& blob);

struct NamedFile
{
    std::string name;
    std::string bytes;
};

// Files the game must refuse whole: cuts, counts -1, 53, 55 and
// 0x7FFFFFFF, and each value outside what the game can hold.
std::vector<NamedFile> DamagedStates();

} // namespace TestSupport::ColonyOfAntsContent
