/*
 * Converts between the set of found puzzle piece numbers and the collector state's flag vector,
 * one flag per piece.
 */
#include "game/shell/CollectedPieces.h"

#include "game/shell/ExtrasPuzzleCollectorState.h"

namespace TheGame
{

std::set<std::uint32_t> LoadCollectedPieces(const ExtrasPuzzleCollectorState& state)
{
    std::set<std::uint32_t> found;
    // A state of any other length, such as an empty one, counts as no pieces found.
    if (state.values.size() != kPuzzlePieceCount)
        return found;
    for (std::uint32_t i = 0; i < kPuzzlePieceCount; ++i)
    {
        if (state.values[i] != 0)
            found.insert(i);
    }
    return found;
}

void StoreCollectedPieces(const std::set<std::uint32_t>& found, ExtrasPuzzleCollectorState& state)
{
    // Resetting all 45 flags first leaves at 0 any piece missing from the set.
    state.values.assign(kPuzzlePieceCount, 0);
    for (const std::uint32_t piece : found)
    {
        if (piece < kPuzzlePieceCount)
            state.values[piece] = 1;
    }
}

} // namespace TheGame
