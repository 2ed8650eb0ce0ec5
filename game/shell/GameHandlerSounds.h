#pragma once

// Chooses the music: the menu's playlist while the main menu is shown, the
// credits playlist during the final credits, the game logic's playlist in
// play; pauses it in the extras window and while the game is paused.

#include <string>

#include "framework/GameHandlerSoundsBase.h"

namespace GameTools
{
class SoundCatalogue;
}

namespace TheGame
{

class GameMainMenu;
class GUIGameUI;
class MusicManager;

class GameHandlerSounds : public GameFramework::GameHandlerSoundsBase
{
public:
    static constexpr const char* kMenuPlaylist = "main_menu_playlist";
    static constexpr const char* kCreditsPlaylist = "credits_playlist";
    static constexpr float kExtrasFade = 1.0f;
    static constexpr float kGamePauseFade = 0.1f;
    static constexpr float kGameResumeFade = 0.5f;

    // Loads the playlists (a missing or broken file aborts).
    GameHandlerSounds(GameMainMenu& menu, GUIGameUI& ui, GameTools::SoundCatalogue* sounds,
                      MusicManager& music);

    void Update() override;
    std::string GetName() const override;

    bool IsMenuMusic() const { return m_menuMusic; }
    bool IsCreditsMusic() const { return m_creditsMusic; }

private:
    void UpdateMenu();
    void UpdateGame();
    void PauseCurrent(float fadeTime);
    void ResumeCurrent(float fadeTime);

    GameMainMenu& m_menu;
    GUIGameUI& m_ui;
    MusicManager& m_music;
    std::string m_lastGamePlaylist;
    std::string m_gamePlaylist;
    bool m_menuMusic = false;
    bool m_creditsMusic = false;
};

} // namespace TheGame
