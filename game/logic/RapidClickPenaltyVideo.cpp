/*
 * Creates its own window under parent and builds a 1024 x 768 video player in it from the colour
 * and alpha files. Play marks the object as playing, shows and starts the player and plays the
 * sound when a catalogue was given. Nothing here clears m_playing; that is left to SetPlaying.
 */
#include "game/logic/RapidClickPenaltyVideo.h"

#include "engine/core/Vector2.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "scenes/SceneServices.h"
#include "tools/SoundCatalogue.h"
#include "tools/VideoPlayer.h"

using ZephraEngine::Vector2;

namespace TheGame
{

RapidClickPenaltyVideo::RapidClickPenaltyVideo(GameTools::SoundCatalogue* soundCatalogue,
                                               ZephraEngine::GUIWindow* parent)
    : m_soundCatalogue(soundCatalogue)
{
    m_window = ZephraEngine::GUIManager::instance->CreateEmptyGUIWindow(parent);
    m_window->SetPosition(Vector2{0.0f, 0.0f});
    m_window->SetVisible(true);
    try
    {
        m_player = std::make_unique<GameTools::VideoPlayer>(
            GameTools::VideoPlayerFiles{kColourFile, kAlphaFile, "", ""}, soundCatalogue,
            Vector2{0.0f, 0.0f}, Vector2{1024.0f, 768.0f}, m_window);
    }
    catch (...)
    {
        // If the player throws, the window made above is released before the error goes on, so a
        // failed construction leaves no window behind.
        SceneTools::ReleaseGUIWindow(m_window);
        throw;
    }
    m_window->SetLayer(kGuiLayer);
}

RapidClickPenaltyVideo::~RapidClickPenaltyVideo()
{
    // The player is destroyed before the window it lives in.
    m_player.reset();
    SceneTools::ReleaseGUIWindow(m_window);
}

void RapidClickPenaltyVideo::Play()
{
    m_playing = true;
    m_player->SetShown(true);
    m_player->Play();
    if (m_soundCatalogue != nullptr)
        m_soundCatalogue->PlaySound(kSound, false, 0.0f);
}

} // namespace TheGame
