#pragma once

#include <string>

#include "framework/GameHandlerBase.h"

namespace ZephraEngine
{
class Engine;
}

namespace TheGame
{

class GUIGameUI;

// Ends the game after the frame in which the interface scene's
// "_engine_game_exit" is exactly "1".
class GameHandlerGameExit : public GameFramework::GameHandlerGameExitBase
{
public:
    GameHandlerGameExit(ZephraEngine::Engine& engine, GUIGameUI& ui);

    void Update() override;
    std::string GetName() const override;

private:
    ZephraEngine::Engine& m_engine;
    [[maybe_unused]] GUIGameUI& m_ui;
    std::string& m_exit;
};

} // namespace TheGame
