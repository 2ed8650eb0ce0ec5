#pragma once

#include "quests/MiniGamesFactoryBase.h"

namespace QuillmoraDemo
{

// Every type the level list names makes the demo's one minigame.
class DemoMiniGamesFactory : public VovizUrozez::MiniGamesFactoryBase
{
public:
    std::unique_ptr<VovizUrozez::MiniGameBase>
    Create(const std::string& type, const VovizUrozez::MiniGameContext& context) override;
};

} // namespace QuillmoraDemo
