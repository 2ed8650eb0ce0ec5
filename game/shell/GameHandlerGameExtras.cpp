/*
 * Runs the main menu's extras window, which opens and closes with "_is_in_extras_window". While
 * the window is open it builds a music list from the track layers and track files and plays one
 * track at a time. It also takes one-shot id requests from scene variables (save a concept
 * picture, set the screen saver or the wallpaper, save the music) and runs the picture puzzle,
 * whose state lives in the current profile. The scene variables are held by reference and read
 * every frame; a request is used up by clearing its variable. ResetWindow releases the tracks and
 * stores an open puzzle; it runs on destruction and in every frame the window is closed.
 */
#include "game/shell/GameHandlerGameExtras.h"

#include <cmath>

#include "compat/win32/FileSystem.h"
#include "compat/win32/Win32Shell.h"
#include "engine/core/Color.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MessageManager.h"
#include "engine/core/Sound.h"
#include "engine/core/SoundManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/platform/Window.h"
#include "framework/ProfileManagerBase.h"
#include "game/ContentNames.h"
#include "game/shell/BuildPersonalWallpaper.h"
#include "game/shell/CollectedPieces.h"
#include "game/shell/ExtrasPuzzle.h"
#include "game/shell/ExtrasPuzzleState.h"
#include "game/shell/GUIGameCursor.h"
#include "game/shell/GameMainMenu.h"
#include "game/shell/PiecesManager.h"
#include "game/shell/ProductFolder.h"
#include "game/shell/Profile.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tools/GUITextTool.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"

using namespace ZephraEngine;

namespace TheGame
{
namespace
{

constexpr Color kCurrentTrackColor{0.6f, 0.6f, 0.0f, 1.0f};
constexpr Color kHoveredTrackColor{0.6f, 1.0f, 0.0f, 1.0f};
constexpr Color kTrackColor{1.0f, 1.0f, 1.0f, 1.0f};
// Desktops wider than 1.35 times their height count as wide: 1920x1080 gives 1.78, so it is wide;
// 1280x1024 gives 1.25, so it is not.
constexpr float kWideDesktop = 1.35f;

// Finds the layer at path and casts its sprite's control to Control. A missing layer, a missing
// sprite or a control of another type reports an abort.
template <typename Control>
Control& LayerControl(SceneTools::ScenePlayer& scene, const std::string& path)
{
    SceneTools::SceneLayer* layer = scene.GetLayer(path);
    Control* control = nullptr;
    if (layer != nullptr && layer->GetSprite() != nullptr)
        control = dynamic_cast<Control*>(layer->GetSprite()->GetControl());
    if (control == nullptr)
        MessageManager::instance->Abort(L"GUI: Cannot find layer '" + NarrowToWide(path) + L"'!");
    return *control;
}

std::wstring TwoDigits(std::uint64_t value)
{
    // Pads a value to two digits: 7 gives "07" and 42 gives "42". A value of 100 or more keeps all
    // its digits.
    return (value < 10 ? L"0" : L"") + std::to_wstring(value);
}

// The extras files lie beside the program, on disk only.
std::wstring ExtrasPath(const std::wstring& relative)
{
    return FileManager::instance->GetFullPath(L"extras\\" + relative);
}

void OpenFolder(const std::wstring& folder)
{
    // The shell's result is ignored, so a folder that fails to open is not reported.
    ShellExecuteW(nullptr, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace

GameHandlerGameExtras::GameHandlerGameExtras(GameMainMenu& menu, GUITools::GUITextTool& texts,
                                             GameTools::DataKeeper& keeper,
                                             GameTools::SoundCatalogue* sounds,
                                             GameFramework::ProfileManagerBase& profiles,
                                             GUIGameCursor& cursor)
    : m_menu(menu), m_texts(texts), m_cursor(cursor), m_sounds(sounds), m_keeper(keeper),
      m_profiles(profiles),
      m_isInWindow(menu.GetVariables().GetOrCreateVar("_is_in_extras_window")),
      m_windowState(menu.GetVariables().GetOrCreateVar("current_extras_wnd_state")),
      m_puzzleState(menu.GetVariables().GetOrCreateVar("_extras_puzzle_state_var")),
      m_conceptSave(menu.GetVariables().GetOrCreateVar("_extras_concept_save")),
      m_screenSaverSet(menu.GetVariables().GetOrCreateVar("_extras_screensaver_set")),
      m_wallpaperSet(menu.GetVariables().GetOrCreateVar("_extras_wallpaper_set")),
      m_musicSave(menu.GetVariables().GetOrCreateVar("_extras_music_save"))
{
}

GameHandlerGameExtras::~GameHandlerGameExtras()
{
    // Destruction releases the tracks and writes an open puzzle back into the current profile.
    ResetWindow();
}

std::string GameHandlerGameExtras::GetName() const
{
    return "GameHandlerGameExtras";
}

std::wstring GameHandlerGameExtras::FormatTrackLength(float seconds)
{
    // NaN, infinite and negative lengths all show as "00:00".
    if (!std::isfinite(seconds) || seconds < 0.0f)
        return L"00:00";
    // Clamping before the cast keeps the value inside the integer's range. For example, 125.7
    // seconds becomes 125 and shows as "02:05". Minutes are not capped, so 6000 seconds shows as
    // "100:00".
    const auto whole = static_cast<std::uint64_t>(std::min(seconds, 1.0e15f));
    return TwoDigits(whole / 60) + L":" + TwoDigits(whole % 60);
}

std::uint32_t GameHandlerGameExtras::WallpaperSizeIndex(std::uint32_t width, std::uint32_t height)
{
    // A height of zero skips the ratio test. 1024x768 (ratio 1.33) gives 1, 1280x1024 gives 2,
    // 800x600 gives 0 and 1920x1080 gives 3.
    if (height != 0 && static_cast<double>(width) / height > kWideDesktop)
        return 3;
    if (width == 1024)
        return 1;
    if (width == 1280)
        return 2;
    return 0;
}

Profile* GameHandlerGameExtras::CurrentProfile() const
{
    // Null when no profile is current or the current one is not a Profile.
    return dynamic_cast<Profile*>(m_profiles.GetCurrent());
}

float GameHandlerGameExtras::MusicVolume() const
{
    if (m_sounds == nullptr)
        return 0.0f;
    // Without a catalogue or a "music" group the volume is 0.
    const GameTools::SoundCatalogue::Group* group =
        m_sounds->GetGroup(m_sounds->FindGroup("music"));
    return group != nullptr ? group->volume : 0.0f;
}

void GameHandlerGameExtras::Update()
{
    // The window opens only on exactly "1" and closes only on empty; any other value keeps the
    // current state. Closing only stops the tracks here; the reset below releases them.
    if (!m_open && m_isInWindow == "1")
        Open();
    else if (m_open && m_isInWindow.empty())
    {
        m_open = false;
        StopTracks();
    }
    // ResetWindow runs in every frame the window is closed or the menu has no scene, so the next
    // opening builds the list afresh.
    if (!m_open || m_menu.GetScenePlayer() == nullptr)
    {
        ResetWindow();
        return;
    }
    // Also rebuilt in any frame the menu reports a start pending, which looks the controls up
    // again and, through ResetWindow, stores and drops an open puzzle.
    if (!m_trackListBuilt || m_menu.IsStartPending())
        BuildTrackList();
    // Ids become parts of file names: only plain numbers are taken.
    const auto takeId = [](std::string& variable) -> std::string
    {
        std::string id;
        // Swapping empties the scene variable, so each request is handled once, even when it is
        // refused.
        id.swap(variable);
        if (id.empty() || IsExtrasId(id))
            return id;
        MessageManager::instance->Error(L"Extras: refused id '" + NarrowToWide(id) + L"'");
        return std::string();
    };
    if (const std::string id = takeId(m_conceptSave); !id.empty())
        SaveConcept(id);
    if (const std::string id = takeId(m_screenSaverSet); !id.empty())
        SetScreenSaver(id);
    if (const std::string id = takeId(m_wallpaperSet); !id.empty())
        SetWallpaper(id);
    // The player runs before the music save, so SaveMusic sees this frame's current track.
    UpdateMusicPlayer();
    if (!m_musicSave.empty())
    {
        SaveMusic();
        // Cleared whether or not SaveMusic copied anything.
        m_musicSave.clear();
    }
    UpdatePuzzle();
}

void GameHandlerGameExtras::Open()
{
    m_open = true;
    Profile* profile = CurrentProfile();
    // Counts the distinct collected pieces; with no profile the count is 0.
    const std::size_t found =
        profile != nullptr ? LoadCollectedPieces(profile->GetCollectorState()).size() : 0;
    // "1" only when every piece has been found, otherwise empty.
    m_menu.GetVariables().SetVar("_extras_puzzle_all_pieces_collected",
                                 found == kPuzzlePieceCount ? "1" : "");
    std::wstring title = m_texts.GetText(Content::kPuzzleTitleText) +
                         m_texts.GetText(Content::kPuzzleTitleSecondText);
    // With 5 pieces found, "%CURRENT_PIECES%" becomes "5" and "%TOTAL_PIECES%" becomes
    // kPuzzlePieceCount.
    ReplaceAllW(title, L"%CURRENT_PIECES%", std::to_wstring(found));
    ReplaceAllW(title, L"%TOTAL_PIECES%", std::to_wstring(kPuzzlePieceCount));
    // An unloaded menu has no layers to look up; the frame ends in the reset.
    if (m_menu.GetScenePlayer() == nullptr)
        return;
    auto* label =
        dynamic_cast<GUITextLabel*>(m_menu.GetLayerSprite(kPuzzleTitleLayer).GetControl());
    // A missing label is reported as an error, not an abort; the window then opens without its
    // title.
    if (label == nullptr)
        MessageManager::instance->Error(L"Can't find text label " +
                                        NarrowToWide(kPuzzleTitleLayer));
    else
        label->SetText(title);
}

// Afterwards no control pointer, track or puzzle is held, and the next open frame builds the list
// again.
void GameHandlerGameExtras::ResetWindow()
{
    m_buttons.clear();
    m_titles.clear();
    m_lengths.clear();
    for (Sound* track : m_tracks)
    {
        // Without a sound manager the track pointers are simply dropped.
        if (SoundManager::instance != nullptr)
            SoundManager::instance->ReleaseSound(track);
    }
    m_tracks.clear();
    if (m_puzzle != nullptr)
    {
        StorePuzzle();
        m_puzzle.reset();
    }
    m_trackListBuilt = false;
}

void GameHandlerGameExtras::StopTracks()
{
    for (Sound* track : m_tracks)
        track->Stop();
    // -1 marks that nothing plays; UpdateMusicPlayer then keeps every box unchecked.
    m_currentTrack = -1;
}

void GameHandlerGameExtras::BuildTrackList()
{
    // Resetting first keeps old pointers and sounds from piling up. It also stores and drops an
    // open puzzle.
    ResetWindow();
    SceneTools::ScenePlayer& scene = *m_menu.GetScenePlayer();
    // Rows are counted from kTracksLayer + "0" up to the first missing layer. Each row must hold a
    // check box with "text" and "text_time" labels, or the lookup aborts.
    for (std::uint32_t n = 0;; ++n)
    {
        const std::string path = kTracksLayer + std::to_string(n);
        if (scene.GetLayer(path) == nullptr)
            break;
        auto& button = LayerControl<GUICheckBox>(scene, path);
        button.SetEnabled(false);
        m_buttons.push_back(&button);
        auto& title = LayerControl<GUITextLabel>(scene, path + "/text");
        title.SetText(L"");
        m_titles.push_back(&title);
        auto& length = LayerControl<GUITextLabel>(scene, path + "/text_time");
        length.SetText(L"");
        m_lengths.push_back(&length);
        button.SetChecked(false);
    }
    // Sounds are loaded as track_0.ogg, track_1.ogg and so on. The first missing file or failed
    // sound ends the loop, leaving the rest of the rows disabled and blank. Files beyond the last
    // row are never loaded.
    for (std::size_t k = 0; SoundManager::instance != nullptr && k < m_buttons.size(); ++k)
    {
        const std::string file =
            std::string(kTrackFolder) + "\\track_" + std::to_string(k) + ".ogg";
        if (!FileManager::instance->FileExists(file))
            break;
        Sound* track = SoundManager::instance->CreateSound(file, false, false);
        if (track == nullptr)
            break;
        track->SetVolume(MusicVolume());
        m_tracks.push_back(track);
        m_buttons[k]->SetEnabled(true);
        m_titles[k]->SetText(
            m_texts.GetText("main_menu/bonus_content/music/track_" + std::to_string(k)));
        m_lengths[k]->SetText(FormatTrackLength(track->GetLength()));
    }
    // The first track starts as soon as the list is built.
    if (!m_tracks.empty())
        PlayOnly(0);
    m_trackListBuilt = true;
}

// Needs track to be below m_tracks.size(); m_buttons is always at least as long as m_tracks.
void GameHandlerGameExtras::PlayOnly(std::size_t track)
{
    for (Sound* sound : m_tracks)
        sound->Stop();
    m_tracks[track]->Play();
    m_currentTrack = static_cast<std::int32_t>(track);
    for (GUICheckBox* button : m_buttons)
        button->SetChecked(false);
    m_buttons[track]->SetChecked(true);
}

void GameHandlerGameExtras::UpdateMusicPlayer()
{
    const float volume = MusicVolume();
    for (std::size_t i = 0; i < m_tracks.size(); ++i)
    {
        const auto index = static_cast<std::int32_t>(i);
        // A click on another row switches to that track. A click on the current row stops playback
        // only if its box now reads unchecked.
        if (m_buttons[i]->IsClicked())
        {
            if (index != m_currentTrack)
                PlayOnly(i);
            else if (!m_buttons[i]->IsChecked())
                StopTracks();
        }
        // The current track outranks hover, and hover outranks the plain colour.
        const Color& colour = index == m_currentTrack     ? kCurrentTrackColor
                              : m_buttons[i]->IsHovered() ? kHoveredTrackColor
                                                          : kTrackColor;
        m_titles[i]->SetTextColor(colour, m_titles[i]->GetBaseStyle());
        m_lengths[i]->SetTextColor(colour, m_lengths[i]->GetBaseStyle());
        // Set every frame, so changes to the music group's volume take effect at once.
        m_tracks[i]->SetVolume(volume);
    }
    if (m_currentTrack < 0)
    {
        for (GUICheckBox* button : m_buttons)
            button->SetChecked(false);
    }
    else if (static_cast<std::size_t>(m_currentTrack) < m_tracks.size() &&
             m_tracks[static_cast<std::size_t>(m_currentTrack)]->GetState() == Sound::STATE_STOPPED)
    {
        // When the current track ends on its own, the next one plays, wrapping round: with 3
        // tracks, track 2 is followed by track 0. A user stop sets -1 first, so it never advances.
        const auto next = (static_cast<std::size_t>(m_currentTrack) + 1) % m_tracks.size();
        PlayOnly(next);
    }
}

void GameHandlerGameExtras::SaveMusic()
{
    // Nothing is saved unless a track is current and in range.
    if (m_currentTrack < 0 || static_cast<std::size_t>(m_currentTrack) >= m_tracks.size())
        return;
    // An empty folder means none could be made, so nothing is copied.
    const std::wstring folder = MakeProductFolder(L"Music");
    if (folder.empty())
        return;
    try
    {
        // Copies the whole extras music folder, not just the current track.
        CopyFolderTo(ExtrasPath(L"music"), folder);
    }
    catch (const Error& error)
    {
        // A full or read-only documents folder is no reason to end the game.
        MessageManager::instance->Error(error.GetMessageText());
        return;
    }
    // The folder is opened only after a successful copy.
    OpenFolder(folder);
}

void GameHandlerGameExtras::SaveConcept(const std::string& id)
{
    // Id "3" gives "concept_3.jpg", copied from extras\concepts into the Concepts folder under the
    // same name.
    const std::wstring name = L"concept_" + NarrowToWide(id) + L".jpg";
    const std::wstring folder = MakeProductFolder(L"Concepts");
    if (folder.empty())
        return;
    try
    {
        CopyFileTo(ExtrasPath(L"concepts\\" + name), folder + L"\\" + name);
    }
    catch (const Error& error)
    {
        MessageManager::instance->Error(error.GetMessageText());
        return;
    }
    OpenFolder(folder);
}

void GameHandlerGameExtras::SetScreenSaver(const std::string& id)
{
    const std::wstring base = ExtrasPath(L"screensaver\\screensaver_" + NarrowToWide(id));
    // The .scr file is preferred; an .exe alone only draws a warning; with neither, nothing
    // happens.
    if (FileExistsOnDisk(base + L".scr"))
        InstallScreenSaver(base + L".scr");
    else if (FileExistsOnDisk(base + L".exe"))
        MessageManager::instance->Warning(L"Starting '" + compat::DisplayPath(base + L".exe") +
                                          L"' is not supported on this system");
}

void GameHandlerGameExtras::SetWallpaper(const std::string& id)
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Without a window the size stays 0x0, which gives size index 0.
    if (Window::instance != nullptr)
        Window::instance->GetDesktopResolution(width, height);
    const std::uint32_t size = WallpaperSizeIndex(width, height);
    const std::wstring wideId = NarrowToWide(id);
    std::wstring picture =
        ExtrasPath(L"wallpapers\\wallpaper_" + wideId + L"_" + std::to_wstring(size) + L".bmp");
    const std::wstring config = ExtrasPath(L"wallpapers\\wallpaper_config_" + wideId + L".xml");
    // With a config file, the built picture's path replaces the plain one; if the result is empty,
    // no wallpaper is set.
    if (FileExistsOnDisk(config))
        picture = BuildPersonalWallpaper(picture, config, *this, size);
    if (!picture.empty() && FileExistsOnDisk(picture) && Window::instance != nullptr)
        Window::instance->SetWallpaper(picture);
}

void GameHandlerGameExtras::UpdatePuzzle()
{
    if (m_puzzleState == "1")
    {
        // Moving to "activated" at once means the puzzle is built only in the frame that asked for
        // it.
        m_puzzleState = "activated";
        Profile* profile = CurrentProfile();
        const std::set<std::uint32_t> found =
            profile != nullptr ? LoadCollectedPieces(profile->GetCollectorState())
                               : std::set<std::uint32_t>();
        // A puzzle still open (the scripts asked twice) is stored first.
        if (m_puzzle != nullptr)
        {
            StorePuzzle();
            m_puzzle.reset();
        }
        m_puzzle = std::make_unique<ExtrasPuzzle>(m_menu.GetLayerSprite(kPuzzleLayer).GetControl(),
                                                  m_keeper, &m_texts, m_sounds);
        PiecesManager& pieces = m_puzzle->GetPieces();
        // The saved layout is restored before the found pieces are added.
        if (profile != nullptr)
            pieces.RestoreState(profile->GetPuzzleState());
        pieces.AddFoundPieces(found);
        // A puzzle whose pieces are already all in place completes as soon as it opens.
        if (pieces.IsComplete())
            m_puzzle->Complete();
    }
    else if (m_puzzleState == "activated" && m_puzzle != nullptr)
    {
        m_puzzle->Update();
        // The cursor is hidden while a piece is held.
        m_cursor.SetVisible(m_puzzle->IsNoPieceHeld());
        m_cursor.SetCursor(m_puzzle->GetCursorName());
        // A closed puzzle clears the state; the next frame's empty branch stores it, restores the
        // cursor and drops it.
        if (m_puzzle->GetState() == ExtrasPuzzle::STATE_CLOSED)
            m_puzzleState.clear();
        // Set again in every frame both conditions hold.
        if (m_puzzle->IsCompleted() && m_puzzle->IsInstructionClicked())
            m_menu.GetVariables().SetVar("_extras_puzzle_save_wallpaper", "1");
    }
    else if (m_puzzleState.empty() && m_puzzle != nullptr)
    {
        StorePuzzle();
        m_cursor.SetVisible(true);
        m_cursor.SetCursor("default");
        m_puzzle.reset();
    }
}

// Needs m_puzzle to be set; every caller checks this first. Without a profile nothing is stored.
void GameHandlerGameExtras::StorePuzzle()
{
    Profile* profile = CurrentProfile();
    if (profile == nullptr)
        return;
    m_puzzle->GetPieces().StoreState(profile->GetPuzzleState());
    // A failed save is reported but does not stop the game.
    if (!profile->Save())
        MessageManager::instance->Error(L"Extras: the profile could not be saved; its last "
                                        L"saved file stays");
}

} // namespace TheGame
