#pragma once

// The runes puzzle's content and state made in code: its scene's layers
// (twenty 16 x 16 dots, the chalks, the rag, the selection
// areas, the rune symbols and glows, the two cursor zones), one flat
// colour per stroke and tool shader, and "runes_on_the_floor.mgs" written
// from its byte layout. "parent_lines" and "parent_dots" sit at the origin.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/SceneXml.h"

namespace TestSupport::RunesContent
{

struct Point
{
    float x = 0.0f;
    float y = 0.0f;
};

// The centre of dot id (1 to 20); dots are at least 80 units apart.
Point DotCentre(int id);
// The centre of a 40 x 40 layer: "chalk_red", "chalk_blue", "chalk_green",
// "tryapka", "rune_selection_0N", "active_zone_go_back",
// "active_zone_sub_book".
Point LayerCentre(const std::string& name);

// Every layer the game names, with its attributes.
std::vector<std::pair<std::string, XmlAttributes>> Layers();

// Shader name and 0xRRGGBB: the strokes by colour (plain, then "...2"
// highlighted) and the three tools.
std::vector<std::pair<std::string, std::uint32_t>> Shaders();
// The flat colour of the stroke shader of colour code 1 to 3.
std::uint32_t StrokeColour(int colour, bool highlighted);

struct Blob
{
    std::int32_t mode = 0;
    std::vector<std::int32_t> ribColours = std::vector<std::int32_t>(32, 0);
    std::int32_t selectedColour = 0;
    std::int32_t runeInHand = 10;
    // The colours' count as written; their number unless given.
    std::int32_t count = -1;
};
std::string State(const Blob& blob);

} // namespace TestSupport::RunesContent
