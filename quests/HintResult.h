#pragma once

#include <string>

namespace VovizUrozez
{

// The answer of a hint query.
struct HintResult
{
    // The layer of the current scene to point at; empty for no hint.
    std::string layer;
    // True when giving this hint spends the hint button's charge.
    bool wasteHint = false;
    // An inventory item to highlight; empty for none.
    std::string item;
};

} // namespace VovizUrozez
