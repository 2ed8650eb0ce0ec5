#pragma once

// The found pieces of the extras puzzle as the profile keeps them: one flag
// per piece in the collector state.

#include <cstdint>
#include <set>

namespace TheGame
{

class ExtrasPuzzleCollectorState;

constexpr std::uint32_t kPuzzlePieceCount = 45;

// The piece numbers (from 0) of the non-zero flags; the empty set unless the
// state holds exactly kPuzzlePieceCount flags.
std::set<std::uint32_t> LoadCollectedPieces(const ExtrasPuzzleCollectorState& state);
// kPuzzlePieceCount flags, 1 for each found piece; numbers beyond are ignored.
void StoreCollectedPieces(const std::set<std::uint32_t>& found, ExtrasPuzzleCollectorState& state);

} // namespace TheGame
