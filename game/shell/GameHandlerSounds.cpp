/*
 * Picks and drives the music every frame through one MusicBox, from the menu's and the game's
 * state. Update takes one of three branches: while the menu's start is pending it starts the menu
 * playlist; while the menu scene exists UpdateMenu handles menu music, the extras pause and the
 * credits; otherwise UpdateGame follows the MusicManager's playlist. The flags m_menuMusic and
 * m_creditsMusic remember across frames which playlist was started, so each Play is asked for once
 * and not every frame.
 */
#include "game/shell/GameHandlerSounds.h"

#include "framework/MusicBox.h"
#include "framework/Playlist.h"
#include "game/shell/GUIGameUI.h"
#include "game/shell/GameMainMenu.h"
#include "game/shell/MusicManager.h"

namespace TheGame
{
namespace
{

// The two PlayOptions used here differ only in which of their two flags is set: kPauseOld for the
// menu and game playlists, kAtOnce for the credits.
constexpr GameFramework::MusicBox::PlayOptions kPauseOld{true, false};
constexpr GameFramework::MusicBox::PlayOptions kAtOnce{false, true};

} // namespace

GameHandlerSounds::GameHandlerSounds(GameMainMenu& menu, GUIGameUI& ui,
                                     GameTools::SoundCatalogue* sounds, MusicManager& music)
    : m_menu(menu), m_ui(ui), m_music(music)
{
    // The playlists are loaded before the first Update, so every Play by name below can find its
    // playlist.
    m_musicBox = std::make_unique<GameFramework::MusicBox>(sounds);
    m_musicBox->LoadPlaylists();
}

std::string GameHandlerSounds::GetName() const
{
    return "GameHandlerSounds";
}

void GameHandlerSounds::Update()
{
    GameHandlerSoundsBase::Update();
    // GameMainMenu raises the start-pending flag on Load and lowers it at the end of its Update,
    // so this branch covers the frames before the menu's first update.
    if (m_menu.IsStartPending())
    {
        if (!m_menuMusic)
        {
            m_musicBox->Play(kMenuPlaylist, kPauseOld);
            m_menuMusic = true;
        }
    }
    else if (m_menu.GetScenePlayer() != nullptr)
    {
        UpdateMenu();
    }
    else
    {
        UpdateGame();
    }
}

void GameHandlerSounds::UpdateMenu()
{
    // After the credits have cleared m_menuMusic, the menu playlist starts again only once a
    // script sets "_activate_main_menu" to a non-empty value.
    if (!m_menuMusic && !m_menu.GetGameVar("_activate_main_menu").empty())
    {
        m_musicBox->Play(kMenuPlaylist, kPauseOld);
        m_menuMusic = true;
    }

    // Asked every frame; PauseCurrent and ResumeCurrent check the playlist's state, so the calls
    // that repeat change nothing.
    if (m_menu.IsInExtrasWindow())
        PauseCurrent(kExtrasFade);
    else
        ResumeCurrent(kExtrasFade);

    if (m_ui.IsFinalCredits())
    {
        if (!m_creditsMusic)
        {
            m_musicBox->Play(kCreditsPlaylist, kAtOnce);
            m_creditsMusic = true;
        }
    }
    else if (m_creditsMusic)
    {
        // The menu music starts again on the menu's next activation.
        m_creditsMusic = false;
        m_menuMusic = false;
    }
}

void GameHandlerSounds::UpdateGame()
{
    // Coming from the menu, the game's playlist is started if it has one; after that, only a name
    // that differs from m_lastGamePlaylist starts music again, so an unchanged name does not
    // restart it.
    m_gamePlaylist = m_music.playlist;
    if (m_menuMusic)
    {
        if (!m_gamePlaylist.empty())
            m_musicBox->Play(m_gamePlaylist, kPauseOld);
        m_menuMusic = false;
    }
    else if (!m_gamePlaylist.empty() && m_gamePlaylist != m_lastGamePlaylist)
    {
        m_lastGamePlaylist = m_gamePlaylist;
        m_musicBox->Play(m_gamePlaylist, kPauseOld);
    }

    // The pause fades out in 0.1 s and the resume fades back in over 0.5 s.
    if (m_music.musicPaused)
        PauseCurrent(kGamePauseFade);
    else
        ResumeCurrent(kGameResumeFade);
}

// Only a playing playlist: a pause asked again every frame would start its
// fade again from the faded volume, so the music would never reach the pause
// and would go on underneath.
void GameHandlerSounds::PauseCurrent(float fadeTime)
{
    GameFramework::Playlist* current = m_musicBox->GetCurrent();
    if (current != nullptr && current->GetState() == GameFramework::Playlist::STATE_PLAYING)
        current->Pause(fadeTime);
}

// Any state other than playing is resumed; a playlist that is already playing is left alone, so
// the per-frame call does not restart it.
void GameHandlerSounds::ResumeCurrent(float fadeTime)
{
    GameFramework::Playlist* current = m_musicBox->GetCurrent();
    if (current != nullptr && current->GetState() != GameFramework::Playlist::STATE_PLAYING)
        current->Play(fadeTime);
}

} // namespace TheGame
