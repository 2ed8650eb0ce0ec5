#pragma once

#include <string>
#include <vector>

#include "quests/HintPoint.h"

namespace VovizUrozez
{

// One authored hint of a scene: shown while its condition holds.
struct HintEntry
{
    std::string condition;
    std::vector<HintPoint> points;
};

} // namespace VovizUrozez
