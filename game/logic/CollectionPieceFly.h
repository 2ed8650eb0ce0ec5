#pragma once

// A found puzzle piece flying to its place. Its own issue builds it; the
// game logic calls only what is declared here and holds none until then.

namespace TheGame
{

class CollectionPieceFly
{
public:
    virtual ~CollectionPieceFly() = default;

    // Puts the piece in its place at once, as if the flight had ended.
    virtual void Finish() = 0;
};

} // namespace TheGame
