/*
 * Updates its video player each frame, and only when one is held; while m_player is null, Update
 * does nothing.
 */
#include "game/shell/GameHandlerVideo.h"

#include "tools/VideoPlayer.h"

namespace TheGame
{

GameHandlerVideo::GameHandlerVideo(GUIGameUI& ui) : m_ui(ui) {}

// Defaulted here so that unique_ptr deletes a VideoPlayer whose type is complete.
GameHandlerVideo::~GameHandlerVideo() = default;

void GameHandlerVideo::Update()
{
    if (m_player != nullptr)
        m_player->Update();
}

std::string GameHandlerVideo::GetName() const
{
    return "GameHandlerVideo";
}

} // namespace TheGame
