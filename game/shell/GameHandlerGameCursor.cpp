/*
 * Registers the cursors only after the interface is ready; until then it neither registers nor
 * updates the cursor.
 */
#include "game/shell/GameHandlerGameCursor.h"

#include "game/shell/GUIGameCursor.h"
#include "game/shell/GUIGameUI.h"

namespace TheGame
{

GameHandlerGameCursor::GameHandlerGameCursor(GUIGameUI& ui, GUIGameCursor& cursor)
    : m_ui(ui), m_cursor(cursor)
{
    m_cursor.SetVisible(true);
}

void GameHandlerGameCursor::Update()
{
    if (!m_bound)
    {
        if (!m_ui.IsReady())
            return;
        m_bound = true;
        m_cursor.RegisterCursors();
    }
    m_cursor.Update();
}

std::string GameHandlerGameCursor::GetName() const
{
    return "GameHandlerGameCursor";
}

} // namespace TheGame
