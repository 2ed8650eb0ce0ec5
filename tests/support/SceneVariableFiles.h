#pragma once

// Variables files ("SVMSF", version 100, no sums) and bare variables blocks
// written from the format, with the damage a reader must refuse.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport
{

using VariablePairs = std::vector<std::pair<std::string, std::string>>;

enum class VariablesDamage
{
    None,
    HugePairCount,     // P = 0xFFFFFFFF
    HugeStringLength,  // the first string's n = 0xFFFFFFFF
    LengthPastTheEnd,  // the last string's n one past the bytes left
    MissingFinalZero,  // the last string's terminator cut off
    NonZeroTerminator, // the first string's terminator replaced by '!'
};

// u32 P, then per string u32 n and n + 1 bytes (the text and a zero).
std::string MakeVariablesBlock(const VariablePairs& pairs,
                               VariablesDamage damage = VariablesDamage::None);
std::string MakeVariablesFile(const VariablePairs& pairs,
                              VariablesDamage damage = VariablesDamage::None,
                              std::int32_t version = 100, const std::string& magic = "SVMSF");

} // namespace TestSupport
