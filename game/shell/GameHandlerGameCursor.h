#pragma once

#include <string>

#include "framework/GameHandlerBase.h"

namespace TheGame
{

class GUIGameCursor;
class GUIGameUI;

// Shows the game cursor from its construction; registers the cursors in the
// first frame the interface is ready, then updates the cursor every frame.
class GameHandlerGameCursor : public GameFramework::GameHandlerBase
{
public:
    GameHandlerGameCursor(GUIGameUI& ui, GUIGameCursor& cursor);

    void Update() override;
    std::string GetName() const override;

    bool IsBound() const { return m_bound; }

private:
    GUIGameUI& m_ui;
    GUIGameCursor& m_cursor;
    bool m_bound = false;
};

} // namespace TheGame
