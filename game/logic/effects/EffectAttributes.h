#pragma once

// Reading the numbers of an effect's layer attributes, and the counts of the
// pieces an effect makes from its layer's area.

#include <cstdint>
#include <string>

#include "tools/XMLNode.h"

namespace TheGame
{

// Decimal text after leading blanks, up to the first character that is no
// part of the number; no number reads 0, a missing attribute keeps fallback.
double ReadEffectNumber(GameTools::XMLNode<char>& node, const char* name, double fallback);

// width x height / 10000 x density, truncated: a non-finite or negative
// result gives 0, one over cap gives cap with a warning naming the layer.
std::uint32_t EffectPieceCount(double width, double height, double density, std::uint32_t cap,
                               const std::string& layerPath, const wchar_t* pieces);

} // namespace TheGame
