#pragma once

// The queue of score plates still to show. Its own issue builds it; the
// game logic calls only what is declared here and holds none until then.

namespace TheGame
{

class BonusPlateQueueState;

class BonusPlateQueue
{
public:
    virtual ~BonusPlateQueue() = default;

    virtual void SaveTo(BonusPlateQueueState& state) const = 0;
    virtual void LoadFrom(const BonusPlateQueueState& state) = 0;
};

} // namespace TheGame
