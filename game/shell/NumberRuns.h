#pragma once

// Numbers in the extras' text content: runs of letters, digits, "+", "-" and
// "." separated by anything else.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace TheGame
{

// Each run as a float; a run that is no finite number reads 0.
std::vector<float> ReadNumberRuns(const std::string& text);
// Red, green, blue and alpha from the first four runs, each clamped to 0..1;
// missing ones are 0.
ZephraEngine::Color ReadColourRuns(const std::string& text);
// Each run as a whole number, saturated to 32 bits; no number reads 0.
std::vector<std::int32_t> ReadWholeNumberRuns(const std::string& text);

} // namespace TheGame
