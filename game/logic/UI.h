#pragma once

// The in-game interface of a location. Its own issue builds it; the game
// logic calls only what is declared here and holds none until then.

#include <string>

namespace SceneTools
{
class ScenePlayer;
}

namespace TheGame
{

class UI
{
public:
    virtual ~UI() = default;

    // The interface scene the profile saves and restores.
    virtual SceneTools::ScenePlayer& GetScenePlayer() const = 0;
    // Frees every score pop-up layer and makes it transparent.
    virtual void HideAllPopups() = 0;
    virtual void SetSkipChargeTime(float seconds) = 0;
    virtual void SetItemsListShown(bool shown) = 0;

    // What the frame of play asks each frame.
    virtual bool IsMouseOver() const = 0;
    virtual bool IsMouseOverItemsList() const = 0;
    virtual const std::string& GetCursorName() const = 0;
    virtual bool IsPenaltyVideoPlaying() const = 0;
    virtual bool IsDiaryButtonClicked() const = 0;
    // The map button's command; empty when it was not clicked.
    virtual const std::string& GetClickOnMap() const = 0;
    virtual void SetButtonsEnabled(bool enabled) = 0;
    virtual void SetDiaryButtonEnabled(bool enabled) = 0;
    // 1: the skip button of a minigame; 0: the hint button.
    virtual void SetButtonMode(int mode) = 0;
    virtual void SetPanelShown(bool shown) = 0;
    virtual void Update(bool paused, bool diaryOpen, bool mapOpen) = 0;
};

} // namespace TheGame
