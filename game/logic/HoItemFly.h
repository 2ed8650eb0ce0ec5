#pragma once

// A found hidden object flying to the list. Its own issue builds it; the
// game logic only owns and deletes them, and holds none until then.

namespace TheGame
{

class HoItemFly
{
public:
    virtual ~HoItemFly() = default;
};

} // namespace TheGame
