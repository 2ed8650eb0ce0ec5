#pragma once

// What the shell needs of a location's game logic: staged loading, a frame
// of play (the base's Update), its status, and what to do once finished.

#include <cstdint>
#include <string>

#include "framework/GameLogicBase.h"

namespace TheGame
{

class PlayableGameLogic : public GameFramework::GameLogicBase
{
public:
    static constexpr std::int32_t kFinished = 2;

    // Logs the level being loaded (the base); nothing is loaded yet.
    PlayableGameLogic(GameFramework::LevelInfo* level, GameFramework::StageInfo* stage);

    // One loading step within the game logic's own budget per frame; true
    // once the location is fully loaded.
    virtual bool Load() = 0;

    // Escape closes the window on top of play first: true when one was
    // closed, and the key goes no further.
    virtual bool CloseTopWindow() { return false; }

    // Read once the status is finished: whether the player goes back to the
    // main menu, and the text the menu's congratulation window shows then.
    bool IsReturnToMenu() const { return m_returnToMenu; }
    const std::string& GetCongratulationText() const { return m_congratulationText; }

protected:
    void SetReturnToMenu(bool returnToMenu) { m_returnToMenu = returnToMenu; }
    void SetCongratulationText(const std::string& text) { m_congratulationText = text; }

private:
    bool m_returnToMenu = false;
    std::string m_congratulationText;
};

} // namespace TheGame
