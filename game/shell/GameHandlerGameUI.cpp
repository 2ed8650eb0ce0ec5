/*
 * Hands each frame's update to the interface scene.
 */
#include "game/shell/GameHandlerGameUI.h"

#include "game/shell/GUIGameUI.h"

namespace TheGame
{

GameHandlerGameUI::GameHandlerGameUI(GUIGameUI& ui) : m_ui(ui) {}

void GameHandlerGameUI::Update()
{
    m_ui.Update();
}

std::string GameHandlerGameUI::GetName() const
{
    return "GameHandlerGameUI";
}

} // namespace TheGame
