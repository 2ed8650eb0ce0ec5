#pragma once

#include "quests/MiniGamesFactoryBase.h"

namespace TheGame
{

// Makes the gameplay of a minigame entry from its exact, case-sensitive
// type name. An unknown name, or one whose game is not built yet, ends the
// program: "Unknown mini game type '<type>'!".
class MiniGamesFactory : public VovizUrozez::MiniGamesFactoryBase
{
public:
    std::unique_ptr<VovizUrozez::MiniGameBase>
    Create(const std::string& type, const VovizUrozez::MiniGameContext& context) override;
};

} // namespace TheGame
