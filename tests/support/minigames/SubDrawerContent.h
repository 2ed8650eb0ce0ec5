#pragma once

// The sub drawer's content and state made in code: a texture pack whose
// piece layers ("pic_NN", "final_NN", "glow_NN") have 93 frames each, the
// six buttons' places, and "SubDrawer.mgs" written from its byte layout.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/TexturePackWriter.h"

namespace TestSupport::SubDrawerContent
{

inline constexpr const char* kPackName = "sub_drawer";
inline constexpr std::uint32_t kFrames = 93;
inline constexpr const char* kSuffixes[7] = {"00", "01", "02", "22", "10", "20", "21"};

std::vector<PackLayerSpec> PackLayers();

struct Point
{
    float x = 0.0f;
    float y = 0.0f;
};
// The centre of "button_0<number>" (1 to 6), a 40 x 40 window.
Point ButtonCentre(int number);

// int32 byte count (the values' bytes unless given), then the values.
std::string State(const std::vector<std::int32_t>& pieces, std::int32_t count = -1);

} // namespace TestSupport::SubDrawerContent
