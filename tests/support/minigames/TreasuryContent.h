#pragma once

// The treasury's content and state file made in code: a pack of caps whose
// three frames keep a small offset from each other, configurations as text
// and "treasury_minigame.mgs" written from its byte layout.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ImageFixtures.h"
#include "tests/support/TexturePackWriter.h"
#include "tests/support/minigames/ContentKit.h"

namespace TestSupport::TreasuryContent
{

// Every frame is a flat square of this side.
inline constexpr std::uint32_t kCapSide = 32;
inline constexpr std::uint32_t kNormalColour = 0x806020;
inline constexpr std::uint32_t kUseColour = 0x20A0F0;
inline constexpr std::uint32_t kSelectColour = 0xF0F020;
// The use and select frames lie this far from the normal one in the pack.
inline constexpr ContentKit::Point kUseOffset{-2.0f, -3.0f};
inline constexpr ContentKit::Point kSelectOffset{-4.0f, -1.0f};

struct Cap
{
    ContentKit::Point position;
    ContentKit::Point final;
};
using Links = std::vector<std::pair<int, int>>;

// "normal_<i>", "use_<i>" and "select_<i>" for caps 0 to caps - 1.
std::vector<PackLayerSpec> PackLayers(int caps);
Picture PackAtlas();

// The configuration's text with caps_number and links_number as given.
std::string Config(const std::vector<Cap>& caps, const Links& links);
// Three caps joined in a ring: no two links can cross.
std::string Triangle();
// Five caps on a circle of 120 round (300, 250) joined as a star, every
// link crossing two others; the final places, on a circle of 180, make the
// star a pentagon.
std::vector<Cap> StarCaps();
Links StarLinks();

// "treasury_minigame.mgs": the count (the number of positions unless
// given), then x and y of each.
std::string State(const std::vector<ContentKit::Point>& positions);
std::string State(std::int32_t count, const std::vector<ContentKit::Point>& positions);

} // namespace TestSupport::TreasuryContent
