/*
 * Holds the scene's "_engine_game_exit" variable by reference, created empty if missing, and
 * checks it every frame.
 */
#include "game/shell/GameHandlerGameExit.h"

#include "engine/runtime/Engine.h"
#include "game/shell/GUIGameUI.h"
#include "scenes/SceneVariableManager.h"

namespace TheGame
{

GameHandlerGameExit::GameHandlerGameExit(ZephraEngine::Engine& engine, GUIGameUI& ui)
    : m_engine(engine), m_ui(ui), m_exit(ui.GetVariables().GetOrCreateVar("_engine_game_exit"))
{
}

void GameHandlerGameExit::Update()
{
    // Any other value, including empty, does nothing; the variable is never cleared here.
    if (m_exit == "1")
        m_engine.RequestExit();
}

std::string GameHandlerGameExit::GetName() const
{
    return "GameHandlerGameExit";
}

} // namespace TheGame
