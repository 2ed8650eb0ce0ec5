#pragma once

// The base of the sounds handler: it owns the music box and runs the current
// playlist every frame.

#include <memory>

#include "framework/GameHandlerBase.h"

namespace GameFramework
{

class MusicBox;

class GameHandlerSoundsBase : public GameHandlerBase
{
public:
    GameHandlerSoundsBase();
    ~GameHandlerSoundsBase() override;

    void Update() override;

    MusicBox* GetMusicBox() const { return m_musicBox.get(); }

protected:
    // Made by the derived handler's constructor from the sound catalogue.
    std::unique_ptr<MusicBox> m_musicBox;
};

} // namespace GameFramework
