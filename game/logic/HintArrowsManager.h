#pragma once

// The hint arrows over a location. Its own issue builds it; the game logic
// only owns and deletes one, and holds none until then.

namespace TheGame
{

class HintArrowsManager
{
public:
    virtual ~HintArrowsManager() = default;
};

} // namespace TheGame
