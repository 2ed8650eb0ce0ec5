#pragma once

#include <memory>
#include <string>

namespace VovizUrozez
{

class MiniGameBase;
struct MiniGameContext;

// Makes a minigame from the type name of its level-list entry.
class MiniGamesFactoryBase
{
public:
    MiniGamesFactoryBase() = default;
    virtual ~MiniGamesFactoryBase();

    MiniGamesFactoryBase(const MiniGamesFactoryBase&) = delete;
    MiniGamesFactoryBase& operator=(const MiniGamesFactoryBase&) = delete;

    // A new minigame owned by the caller; an unknown type is the factory's
    // fatal error.
    virtual std::unique_ptr<MiniGameBase> Create(const std::string& type,
                                                 const MiniGameContext& context) = 0;
};

} // namespace VovizUrozez
