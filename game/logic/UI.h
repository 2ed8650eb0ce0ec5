#pragma once

// The in-game interface of a location. Its own issue builds it; the game
// logic calls only what is declared here and holds none until then.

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
};

} // namespace TheGame
