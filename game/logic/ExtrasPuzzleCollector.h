#pragma once

// The extras-puzzle pieces found in play. Its own issue builds it; the game
// logic calls only what is declared here and holds none until then.

namespace TheGame
{

class ExtrasPuzzleCollectorState;

class ExtrasPuzzleCollector
{
public:
    virtual ~ExtrasPuzzleCollector() = default;

    virtual void StoreCollectedPieces(ExtrasPuzzleCollectorState& state) const = 0;
    virtual void LoadCollectedPieces(const ExtrasPuzzleCollectorState& state) = 0;
};

} // namespace TheGame
