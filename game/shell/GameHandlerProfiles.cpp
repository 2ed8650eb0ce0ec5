/*
 * Keeps the main menu's profile windows in step with the profile manager. Each of four windows has
 * a command variable. "1" prepares the window and turns the command into "track", and Update then
 * sends each frame to that window's tracker. Controls are found in the menu's scene on the first
 * Update and whenever a start is pending, and nothing is tracked while the scene is gone. Trackers
 * add, delete and select profiles, and Refresh publishes the current profile's name, progress,
 * cross-gameplay variables and difficulty as menu variables.
 */
#include "game/shell/GameHandlerProfiles.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUITextLabel.h"
#include "framework/ProfileManagerBase.h"
#include "game/ContentNames.h"
#include "game/shell/GameHandlerGameLogic.h"
#include "game/shell/GameMainMenu.h"
#include "game/shell/LevelManager.h"
#include "game/shell/Profile.h"
#include "quests/GameplayProgress.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tools/GUITextTool.h"
#include "tools/Sprite2D.h"
#include "tools/XMLParser.h"

using namespace ZephraEngine;

namespace TheGame
{
namespace
{

// Listed in the order of the Window values, since Update casts each index here to Window.
constexpr const char* kCommandNames[] = {"_engine_track_welcome", "_engine_track_new_profile",
                                         "_engine_track_delete_profile", "_engine_track_profiles"};
constexpr const char* kTrack = "track";
constexpr const char* kNameEmpty = "_engine_is_profile_name_empty";
constexpr const char* kAnyProfile = "_engine_is_any_profile";
constexpr const char* kCorrupted = "_engine_is_profile_corrupted";
constexpr const char* kDefaultName = Content::kDefaultPlayerText;
constexpr const char* kEntryPrefix = "window_profiles/controls/window_users/name_";
constexpr const wchar_t* kNameMark = L"%PROFILE_NAME%";

// Returns a reference into the menu's variables, which the constructor keeps for the handler's
// whole life.
std::string& Bound(GameMainMenu& menu, const char* name)
{
    return menu.GetVariables().GetOrCreateVar(name);
}

std::wstring CurrentName(const GameFramework::ProfileManagerBase& profiles)
{
    return profiles.GetCurrent() != nullptr ? profiles.GetCurrent()->GetName() : std::wstring();
}

} // namespace

GameHandlerProfiles::GameHandlerProfiles(LevelManager& levels, GUITools::GUITextTool& texts,
                                         GameFramework::ProfileManagerBase& profiles,
                                         GameMainMenu& menu, GameHandlerGameLogic* gameLogicHandler)
    : m_levels(levels), m_texts(texts), m_profiles(profiles), m_menu(menu),
      m_gameLogicHandler(gameLogicHandler),
      m_addProfile((SkipMenusStart(), Bound(menu, "_engine_add_profile"))),
      m_deleteProfile(Bound(menu, "_engine_delete_profile")),
      m_selectGameplayType(Bound(menu, "_select_gameplay_type_bro")),
      m_gameplayTypeTemp(Bound(menu, "_gameplay_type_temp")),
      m_difficultyLevel(Bound(menu, "_engine_difficulty_level")),
      m_gameplayType(Bound(menu, "_gameplay_type"))
{
    for (std::size_t i = 0; i < WINDOW_COUNT; ++i)
        m_commands[i] = &Bound(menu, kCommandNames[i]);
}

std::string GameHandlerProfiles::GetName() const
{
    return "GameHandlerProfiles";
}

// Acts only when "_engine_skip_menus" is "1". With no profiles it adds "Player" and restarts both
// gameplays, bonus first, so the main one ends up current at its start place. Any current profile
// then gets its difficulty reset and its mode cleared.
void GameHandlerProfiles::SkipMenusStart()
{
    if (m_menu.GetGameVar("_engine_skip_menus") != "1")
        return;
    if (m_profiles.GetProfiles().empty())
    {
        AddProfile(L"Player");
        if (m_profiles.GetCurrent() != nullptr)
        {
            Profile& profile = RequireCurrent();
            profile.RestartBonusGameplay();
            profile.SetCurrentGameplayIndex(Profile::kBonusGameplay);
            profile.SetCurrentLevel(m_levels.GetStartPlace(true));
            profile.RestartMainGameplay();
            profile.SetCurrentGameplayIndex(Profile::kMainGameplay);
            profile.SetCurrentLevel(m_levels.GetStartPlace(false));
        }
    }
    if (m_profiles.GetCurrent() != nullptr)
    {
        DifficultySettings& settings = RequireCurrent().GetDifficulty();
        settings.Reset();
        settings.mode.clear();
    }
}

template <typename Control>
Control& GameHandlerProfiles::FindControl(const std::string& path) const
{
    auto* control = dynamic_cast<Control*>(m_menu.GetLayerSprite(path).GetControl());
    // A layer of another kind is as unusable as a missing one.
    if (control == nullptr)
        MessageManager::instance->Abort(L"GUI: Cannot find layer '" + NarrowToWide(path) + L"'!");
    return *control;
}

void GameHandlerProfiles::Bind()
{
    m_welcomeBox = &FindControl<GUIEditBox>("window_welcome/controls/edit_box/text");
    m_createBox = &FindControl<GUIEditBox>("window_create_profile/controls/edit_box/text");
    m_createConfirm = &FindControl<GUIButton>("window_create_profile/controls/button_0");
    m_createCancel = &FindControl<GUIButton>("window_create_profile/controls/button_1");
    m_deleteQuestion = &FindControl<GUITextLabel>("window_delete_profile/controls/text");
    m_profileName =
        &FindControl<GUITextLabel>("window_main_menu/controls/button_profile/profile_name_text");
    FindControl<GUIButton>("window_profiles/controls/button_0");
    m_bound = true;

    // Refresh runs before the list entries are looked up; it needs only m_profileName, which is
    // bound above, and the menu variables.
    if (!m_profiles.GetProfiles().empty())
        Refresh();

    m_buttons.clear();
    m_titles.clear();
    SceneTools::ScenePlayer& scene = *m_menu.GetScenePlayer();
    // Tries name_00 up to kMaxEntries - 1. An absent layer is skipped, so m_buttons and m_titles
    // hold only the entries present and stay paired by index.
    for (std::size_t i = 0; i < kMaxEntries; ++i)
    {
        char digits[3];
        std::snprintf(digits, sizeof(digits), "%02zu", i);
        const std::string path = kEntryPrefix + std::string(digits);
        if (!scene.IsLayer(path))
            continue;
        m_buttons.push_back(&FindControl<GUIButton>(path));
        m_titles.push_back(&FindControl<GUITextLabel>(path + "/title"));
    }
    m_slider = &FindControl<GUISlider>("window_profiles/controls/scroll_names");
    m_slider->SetInverted(true);

    m_welcomeBox->SetRefusingSymbols(true);
    m_createBox->SetRefusingSymbols(true);
    // Reset on every bind, so the default name placed in the welcome box below is cleared again on
    // the first key stroke.
    m_placeholderHandled = false;
    m_welcomeBox->SetText(Text(kDefaultName));

    SetGameVar(kAnyProfile, m_profiles.GetProfiles().empty() ? "0" : "1");
    if (m_profiles.IsSomeCorrupted())
        SetGameVar(kCorrupted, "1");
}

void GameHandlerProfiles::Update()
{
    if (!m_bound || m_menu.IsStartPending())
        Bind();
    // Runs before the scene check, so a gameplay start is handled even while the menu's scene is
    // unloaded.
    if (!m_gameplayType.empty())
        StartGameplay();
    // The menu's scene goes while a location plays, and every control bound
    // here with it: a window left open is tracked again once it is back.
    if (m_menu.GetScenePlayer() == nullptr)
        return;
    // Tracking comes before opening. While any window is tracked, the "1" checks wait, and only
    // the first tracked window in command order is served each frame.
    for (std::size_t i = 0; i < WINDOW_COUNT; ++i)
    {
        if (*m_commands[i] == kTrack)
        {
            Track(static_cast<Window>(i));
            return;
        }
    }
    for (std::size_t i = 0; i < WINDOW_COUNT; ++i)
    {
        if (*m_commands[i] == "1")
        {
            *m_commands[i] = kTrack;
            // Several windows set to "1" in the same frame are all prepared, and each is tracked
            // from the next frame.
            Prepare(static_cast<Window>(i));
        }
    }
}

// Aborts when no profile is current; otherwise it casts the manager's profile to this game's
// Profile.
Profile& GameHandlerProfiles::RequireCurrent() const
{
    if (m_profiles.GetCurrent() == nullptr)
        MessageManager::instance->Abort(L"GameHandlerProfiles: Cannot get active profile");
    return static_cast<Profile&>(*m_profiles.GetCurrent());
}

// Called before every change of current profile, every deletion and every gameplay start, so no
// game logic outlives the profile it was made for.
void GameHandlerProfiles::DeleteLeftVisit()
{
    if (m_gameLogicHandler != nullptr && m_gameLogicHandler->GetCreated() != nullptr)
        m_gameLogicHandler->DeleteGameLogic();
}

// A non-empty "_engine_set_start_location_se" restarts the main gameplay at its start place, and
// "_mn" does the same for the bonus one; both are cleared either way. "_gameplay_type" "mn" then
// picks the bonus gameplay, and any other value the main one. The profile is saved before the
// variable is cleared, so Update starts only once.
void GameHandlerProfiles::StartGameplay()
{
    DeleteLeftVisit();
    std::string& main = m_menu.GetVariables().GetOrCreateVar("_engine_set_start_location_se");
    const bool restartMain = !main.empty();
    main.clear();
    if (restartMain)
    {
        Profile& profile = RequireCurrent();
        profile.RestartMainGameplay();
        profile.SetCurrentGameplayIndex(Profile::kMainGameplay);
        profile.SetCurrentLevel(m_levels.GetStartPlace(false));
    }
    std::string& bonus = m_menu.GetVariables().GetOrCreateVar("_engine_set_start_location_mn");
    const bool restartBonus = !bonus.empty();
    bonus.clear();
    if (restartBonus)
    {
        Profile& profile = RequireCurrent();
        profile.RestartBonusGameplay();
        profile.SetCurrentGameplayIndex(Profile::kBonusGameplay);
        profile.SetCurrentLevel(m_levels.GetStartPlace(true));
    }
    Profile& profile = RequireCurrent();
    profile.SetCurrentGameplayIndex(m_gameplayType == "mn" ? Profile::kBonusGameplay
                                                           : Profile::kMainGameplay);
    profile.Save();
    m_gameplayType.clear();
}

void GameHandlerProfiles::Prepare(Window window)
{
    const std::size_t count = m_profiles.GetProfiles().size();
    switch (window)
    {
    case WINDOW_WELCOME:
        SetGameVar(kNameEmpty, m_welcomeBox->GetEditText().empty() ? "1" : "0");
        break;
    case WINDOW_NEW_PROFILE:
        SetGameVar(kNameEmpty, "1");
        m_createBox->SetText(L"");
        // Cancel is enabled only when at least one profile already exists.
        m_createCancel->SetEnabled(count > 0);
        break;
    case WINDOW_DELETE_PROFILE:
    {
        // Tells the scripts whether this deletion would remove the only profile.
        SetGameVar("_engine_is_last_profile", count == 1 ? "1" : "0");
        std::wstring question = Text(Content::kDeleteProfileText);
        ReplaceAllW(question, kNameMark, CurrentName(m_profiles));
        m_deleteQuestion->SetText(question);
        break;
    }
    case WINDOW_PROFILES:
        // Example: 7 profiles and 5 entries give a slider of 3 ticks (0 to 2); tick 2 puts the
        // last name in the last entry. With 5 or fewer profiles the slider is disabled with 2
        // ticks.
        RebuildNames();
        if (count > m_buttons.size())
        {
            m_slider->SetEnabled(true);
            m_slider->SetTickCount(static_cast<std::uint32_t>(count - m_buttons.size() + 1));
        }
        else
        {
            m_slider->SetEnabled(false);
            m_slider->SetTickCount(2);
        }
        m_slider->SetStep(1);
        m_slider->SetTick(0);
        m_tick = 0;
        Redraw();
        break;
    case WINDOW_COUNT:
        break;
    }
}

void GameHandlerProfiles::Track(Window window)
{
    switch (window)
    {
    case WINDOW_WELCOME:
        TrackWelcome();
        break;
    case WINDOW_NEW_PROFILE:
        TrackNewProfile();
        break;
    case WINDOW_DELETE_PROFILE:
        TrackDeleteProfile();
        break;
    case WINDOW_PROFILES:
        TrackProfiles();
        break;
    case WINDOW_COUNT:
        break;
    }
}

void GameHandlerProfiles::TrackWelcome()
{
    SetGameVar(kNameEmpty, m_welcomeBox->GetEditText().empty() ? "1" : "0");
    // On "_engine_add_profile" the box's text is trimmed, cut and defaulted when empty, and the
    // command is cleared. Refresh still runs when the name is a duplicate and nothing was added.
    if (m_addProfile == "1")
    {
        m_addProfile.clear();
        m_commands[WINDOW_WELCOME]->clear();
        AddProfile(TypedName(m_welcomeBox->GetEditText(), true));
        SetGameVar("is_game_completed_for_ui", "");
        SetGameVar("is_game_completed_for_ui_mn", "");
        Refresh();
    }
    // The default name stands in the box until the first key stroke, which
    // either erases it or leaves only what was typed.
    const std::wstring placeholder = Text(kDefaultName);
    // Example with a placeholder such as "Player": typing "a" before it gives "aPlayer", which
    // becomes "a". Deleting a letter leaves "Playe", which is shorter, so the box is emptied.
    if (!m_placeholderHandled && m_welcomeBox->GetEditText() != placeholder)
    {
        m_placeholderHandled = true;
        std::wstring text = m_welcomeBox->GetEditText();
        if (text.size() < placeholder.size())
            text.clear();
        else if (!placeholder.empty())
            ReplaceAllW(text, placeholder, L"");
        m_welcomeBox->SetText(text);
    }
}

void GameHandlerProfiles::TrackNewProfile()
{
    const std::wstring name = TypedName(m_createBox->GetEditText(), false);
    // With no profiles yet the confirm button always works, because an empty name then becomes the
    // default name below.
    if (m_profiles.GetProfiles().empty())
    {
        m_createConfirm->SetEnabled(true);
        SetGameVar(kNameEmpty, "0");
    }
    else
    {
        SetGameVar(kNameEmpty, name.empty() ? "1" : "0");
        m_createConfirm->SetEnabled(!name.empty());
    }
    if (m_addProfile != "1")
        return;
    m_addProfile.clear();
    // A name already in use adds nothing and raises the conflict variable instead of refreshing.
    if (AddProfile(name.empty() ? TypedName(L"", true) : name))
        Refresh();
    else
        SetGameVar("_engine_is_profile_name_conflict", "1");
}

void GameHandlerProfiles::TrackDeleteProfile()
{
    if (m_deleteProfile != "1")
        return;
    m_deleteProfile.clear();
    DeleteLeftVisit();
    // The current profile is the one deleted.
    if (m_profiles.GetCurrent() != nullptr)
        m_profiles.DeleteProfile(m_profiles.GetCurrent()->GetName());
    if (!m_profiles.GetProfiles().empty())
        Refresh();
    else
        SetGameVar(kAnyProfile, "0"); // or the menu would start a game with no player
}

void GameHandlerProfiles::TrackProfiles()
{
    // The list is redrawn only on the frame the slider moves.
    if (m_slider->GetTick() != m_tick)
    {
        m_tick = m_slider->GetTick();
        Redraw();
    }
    // Entries past the names show nothing and take no click or colour.
    const std::size_t shown =
        m_tick < m_names.size() ? std::min(m_buttons.size(), m_names.size() - m_tick) : 0;
    // Example: 7 names, 5 entries and tick 4 leave 3 shown entries (names 4 to 6). A tick at or
    // past the name count shows none.
    for (std::size_t i = 0; i < shown; ++i)
    {
        if (!m_buttons[i]->IsClicked())
            continue;
        DeleteLeftVisit();
        // Entry i shows m_names[i + m_tick]. Only the first clicked entry in a frame is acted on.
        m_profiles.SetCurrent(m_profiles.FindProfile(m_names[i + m_tick]));
        m_profiles.SaveList();
        Redraw();
        Refresh();
        break;
    }
    const std::wstring current = CurrentName(m_profiles);
    for (std::size_t i = 0; i < shown; ++i)
    {
        // The current profile keeps its colour even under the pointer; only other entries take the
        // hover colour.
        Color color = kOtherColor;
        if (m_names[i + m_tick] == current)
            color = kCurrentColor;
        else if (m_buttons[i]->IsHovered())
            color = kHoverColor;
        m_titles[i]->SetTextColor(color, m_titles[i]->GetBaseStyle());
    }
}

// The current profile always comes first, then the others in the manager's order.
void GameHandlerProfiles::RebuildNames()
{
    m_names.clear();
    const GameFramework::ProfileBase* current = m_profiles.GetCurrent();
    if (current != nullptr)
        m_names.push_back(current->GetName());
    for (const auto& profile : m_profiles.GetProfiles())
    {
        if (profile.get() != current)
            m_names.push_back(profile->GetName());
    }
}

void GameHandlerProfiles::Redraw()
{
    const std::size_t count = m_profiles.GetProfiles().size();
    const std::wstring current = CurrentName(m_profiles);
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
    {
        const std::size_t index = i + m_tick;
        const bool named = index < m_names.size();
        m_titles[i]->SetText(named ? m_names[index] : std::wstring());
        // An entry is disabled when its position is not below the profile count, or when it shows
        // the current profile.
        m_buttons[i]->SetEnabled(i < count && !(named && m_names[index] == current));
    }
}

void GameHandlerProfiles::Refresh()
{
    Profile* profile = static_cast<Profile*>(m_profiles.GetCurrent());
    if (profile != nullptr)
    {
        std::wstring label = Text(Content::kProfileNameText);
        ReplaceAllW(label, kNameMark, profile->GetName());
        m_profileName->SetText(label);

        // Progress flags are "1" or empty, never "0".
        SetGameVar("_is_game_completed_se", profile->GetMainGameplay().finished ? "1" : "");
        SetGameVar("_is_game_completed_mn", profile->GetBonusGameplay().finished ? "1" : "");
        SetGameVar("_se_gameplay_was_completed", profile->gameCompleted ? "1" : "");
        SetGameVar("_current_achievements_state", "");
        SetGameVar("_old_achievements_state", "");
        SetGameVar("_new_achievements_state", "");

        // Each child of the file's root that has a "name" attribute copies that variable from the
        // current gameplay's saved variables into the menu. A file error aborts.
        if (FileManager::instance->FileExists(Profile::kCrossGameplayFile))
        {
            std::unique_ptr<GameTools::XMLNode<char>> root;
            try
            {
                GameTools::XMLParser().ParseFile(Profile::kCrossGameplayFile, root);
            }
            catch (const FileError& error)
            {
                MessageManager::instance->Abort(error.GetMessageText());
            }
            SceneTools::SceneVariableManager& saved = profile->GetCurrentGameplayVariables();
            if (root != nullptr)
            {
                for (const auto* child : root->GetChildren())
                {
                    if (const char* name = child->node->GetAttribute("name"))
                        SetGameVar(name, saved.GetVar(name));
                }
            }
        }

        const DifficultySettings& settings = profile->GetDifficulty();
        m_difficultyLevel = settings.mode;
        SetGameVar("_difficulty_level_mode", settings.mode);
        // An unchosen mode publishes "1" as "_difficulty_level_mode"; a chosen one also publishes
        // the settings' own variables.
        if (settings.mode == DifficultySettings::kNotChosen)
            SetGameVar("_difficulty_level_mode", "1");
        else
            DifficultySettings::PublishVariables(settings, m_menu.GetVariables());
    }
    // "1" once the count reaches kTooManyProfiles, otherwise empty.
    SetGameVar("_too_many_profiles",
               m_profiles.GetProfiles().size() >= kTooManyProfiles ? "1" : "");
    if (m_profiles.IsSomeCorrupted())
    {
        SetGameVar(kCorrupted, "1");
        MessageManager::instance->Write(L"Some profiles were corrupted.", MESSAGE_INFORMATION);
    }
    SetGameVar(kAnyProfile, m_profiles.GetProfiles().empty() ? "0" : "1");
}

bool GameHandlerProfiles::AddProfile(const std::wstring& name)
{
    // A duplicate is refused before anything changes. A new profile becomes current and the list
    // is saved at once.
    if (m_profiles.FindProfile(name) != nullptr)
        return false;
    DeleteLeftVisit();
    m_profiles.SetCurrent(m_profiles.AddProfile(name));
    m_profiles.SaveList();
    return true;
}

// Trimmed both before and after cutting, so a cut ending in spaces leaves none. Whitespace-only
// text with defaultWhenEmpty set gives the default name.
std::wstring GameHandlerProfiles::TypedName(const std::wstring& text, bool defaultWhenEmpty) const
{
    std::wstring name = TrimW(text);
    if (name.empty() && defaultWhenEmpty)
        name = Text(kDefaultName);
    // The profile file holds the name in a one-byte length.
    return TrimW(Profile::CutName(name));
}

std::wstring GameHandlerProfiles::Text(const char* key) const
{
    return m_texts.GetText(key);
}

void GameHandlerProfiles::SetGameVar(const char* name, const std::string& value)
{
    m_menu.GetVariables().SetVar(name, value);
}

} // namespace TheGame
