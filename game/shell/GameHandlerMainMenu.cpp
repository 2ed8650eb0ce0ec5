/*
 * Each frame the menu is updated first, then at most one load or unload command is taken from the
 * two scene variables, which are cleared as they are taken.
 */
#include "game/shell/GameHandlerMainMenu.h"

#include "game/shell/GameMainMenu.h"
#include "scenes/SceneVariableManager.h"

namespace TheGame
{

GameHandlerMainMenu::GameHandlerMainMenu(GameMainMenu& menu)
    : m_menu(menu), m_create(menu.GetVariables().GetOrCreateVar("_engine_create_main_menu")),
      m_destroy(menu.GetVariables().GetOrCreateVar("_engine_destroy_main_menu"))
{
}

void GameHandlerMainMenu::Update()
{
    m_menu.Update();
    if (m_create == "1")
    {
        m_create.clear();
        m_menu.Load();
        // When both commands are set, the load runs now and the unload waits for the next update.
        return;
    }
    if (m_destroy == "1")
    {
        m_destroy.clear();
        m_menu.Unload();
    }
}

std::string GameHandlerMainMenu::GetName() const
{
    return "GameHandlerMainMenu";
}

} // namespace TheGame
