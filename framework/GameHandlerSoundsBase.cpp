/*
 * Keeps the music box playing: each frame updates the current playlist, if there is one, and
 * destroying the handler clears the box.
 */
#include "framework/GameHandlerSoundsBase.h"

#include "framework/MusicBox.h"

namespace GameFramework
{

GameHandlerSoundsBase::GameHandlerSoundsBase() = default;

GameHandlerSoundsBase::~GameHandlerSoundsBase()
{
    if (m_musicBox != nullptr)
        m_musicBox->Clear();
}

void GameHandlerSoundsBase::Update()
{
    if (m_musicBox != nullptr && m_musicBox->GetCurrent() != nullptr)
        m_musicBox->GetCurrent()->Update();
}

} // namespace GameFramework
