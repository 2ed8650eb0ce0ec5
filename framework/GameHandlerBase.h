#pragma once

// A screen handler: the game base runs every handler's Update once a frame,
// in list order. Handlers never call each other; each polls what it is bound
// to.

#include <string>

namespace GameFramework
{

class GameHandlerBase
{
public:
    GameHandlerBase() = default;
    virtual ~GameHandlerBase() = default;

    GameHandlerBase(const GameHandlerBase&) = delete;
    GameHandlerBase& operator=(const GameHandlerBase&) = delete;

    virtual void Update();
    virtual std::string GetName() const;
};

// One kind of screen each; they add nothing to the base.
class GameHandlerGameExitBase : public GameHandlerBase
{
};
class GameHandlerGameLogicBase : public GameHandlerBase
{
};
class GameHandlerLoadingBase : public GameHandlerBase
{
};
class GameHandlerLogosBase : public GameHandlerBase
{
};
class GameHandlerProfilesBase : public GameHandlerBase
{
};

} // namespace GameFramework
