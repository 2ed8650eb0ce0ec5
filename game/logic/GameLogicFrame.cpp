// The frame of play: GameLogic::Update and its steps, in the order the
// scripts rely on. A command a script sets during the scene update is seen
// by the steps after it in this frame and by those before it in the next.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string_view>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Timer.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "engine/resources/AnimationControl.h"
#include "game/logic/CollectionPieceFly.h"
#include "game/logic/Dialog.h"
#include "game/logic/ExtrasPuzzleCollector.h"
#include "game/logic/GameLogic.h"
#include "game/logic/GameLogicVariableManager.h"
#include "game/logic/HintArrowsManager.h"
#include "game/logic/HoItemFly.h"
#include "game/logic/Inventory.h"
#include "game/logic/MiniGameDescription.h"
#include "game/logic/UI.h"
#include "game/shell/DifficultySettings.h"
#include "game/shell/GUIGameCursor.h"
#include "game/shell/GUIGameUI.h"
#include "game/shell/LevelManager.h"
#include "game/shell/MusicManager.h"
#include "game/shell/Profile.h"
#include "game/shell/PublishState.h"
#include "quests/Diary.h"
#include "quests/EffectBase.h"
#include "quests/EffectsManager.h"
#include "quests/GameplayProgress.h"
#include "quests/GlintManager.h"
#include "quests/HoAlternativeMinigame.h"
#include "quests/InventoryBase.h"
#include "quests/InventoryItemInfo.h"
#include "quests/InventoryItemManager.h"
#include "quests/InventorySlotBase.h"
#include "quests/Map.h"
#include "quests/MiniGameBase.h"
#include "quests/MiniGamesManager.h"
#include "quests/Subscreen.h"
#include "quests/SubscreenManager.h"
#include "quests/WrongClickCrosses.h"
#include "scenes/SceneCameraAnimation.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneSoundManager.h"
#include "scenes/SceneVariableManager.h"
#include "tools/GUITextTool.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"

using namespace ZephraEngine;

namespace TheGame
{

namespace
{

using Vars = GameLogicVariableManager;

// UpdateVeil passes this as +0.7 while the diary is open and as -0.7 otherwise, so only the sign
// follows the diary's state.
constexpr float kVeilAlpha = 0.7f;
// The fallback cursor name, used whenever no layer, panel or minigame names a cursor of its own.
constexpr const char* kDefaultCursor = "default";
// TrackImpNameWindow looks this path up in the current scene, and its control must be a GUIEditBox
// for the name to be read.
constexpr const char* kImpNameLayer = "window_input_zedadod_name/controls/edit_box/text";
// The text key read through the text tool when the player confirms an empty name box.
constexpr const char* kDefaultImpNameKey = "gameplay/extras_puzzle/default_imp_name";

// A GUI coordinate as a whole number, cut towards zero, written into the
// variable's own storage (no text is built per frame).
void SetWholeNumber(std::string& variable, float value)
{
    // Stays 0 for NaN and for either infinity, so such a value publishes "0".
    std::int32_t whole = 0;
    if (std::isfinite(value))
    {
        // Finite here: plain comparisons clamp as fmin/fmax would, without
        // their calls, and the conversion cuts towards zero.
        const double number = value;
        // The limit is taken as a double because 2147483647 is exact there, while as a float it
        // rounds up to 2147483648 and the conversion would overflow.
        constexpr double kLimit = std::numeric_limits<std::int32_t>::max();
        // Clamped to plus or minus 2147483647, then cut towards zero: 640.7 gives 640, -3.9 gives
        // -3 and 1e12 gives 2147483647.
        whole = static_cast<std::int32_t>(number < -kLimit ? -kLimit
                                                           : (number > kLimit ? kLimit : number));
    }
    // The longest output, "-2147483647", takes 11 characters, so 16 is always enough and to_chars
    // never fails here.
    char text[16];
    const std::to_chars_result written = std::to_chars(std::begin(text), std::end(text), whole);
    // to_chars writes no terminator, so the view runs only from the buffer's start to the returned
    // end pointer.
    PublishState(variable, std::string_view(text, written.ptr));
}

// The cursor a scene asks for over its first hovered layer; the scene has
// no cursor of its own, so "default" otherwise. Read in place: asked every
// frame.
std::string_view SceneCursor(const SceneTools::ScenePlayer& scene)
{
    const auto& under = scene.GetLayers().GetUnderCursor();
    // A hovered layer whose own cursor name is empty also falls back to the default.
    if (under.empty() || under.front()->GetCursor().empty())
        return kDefaultCursor;
    return under.front()->GetCursor();
}

// Compares pointers, so a layer matches only when it is the very object held in the list, not
// merely one with the same name.
bool Contains(const std::vector<SceneTools::SceneLayer*>& layers,
              const SceneTools::SceneLayer* layer)
{
    return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

} // namespace

// A step with nothing to do in an idle frame is called only when its
// command (or its state) is there: the test stays here, in line, and the
// step's body out of the way.
void GameLogic::Update()
{
    // Before loading, no step runs, including the first-frame setup below.
    if (!m_loaded)
        return;
    // A null publisher marks the first loaded frame: the publisher and both cursor pointers are
    // set up together, and ChooseCursor then writes through those pointers every frame.
    if (m_difficultyVariables == nullptr) [[unlikely]]
    {
        m_difficultyVariables = std::make_unique<DifficultySettings::Published>(*m_variables);
        m_cursorX = &m_variables->GetOrCreateVar("_cursor_x");
        m_cursorY = &m_variables->GetOrCreateVar("_cursor_y");
    }
    // Every later step reads this flag, so any status other than kRunning counts as paused for the
    // rest of the frame.
    m_paused = m_status != kRunning;
    RunHook(Hook::AllAchievements);
    CheckAllAchievements();
    UpdateEffects();
    UpdatePlayTime();
    UpdateVeil();
    CloseDiaryOnVeilClick();
    // CheckGameOver replaces the "1" with "check", so the game-over step runs in a single frame
    // only.
    if (Command(Vars::GAME_IS_OVER) == "1") [[unlikely]]
        CheckGameOver();
    PublishDifficulty();
    UpdateMusic();
    RunHook(Hook::Dialogs);
    UpdateDialogs();
    RunHook(Hook::FullScreenVideo);
    UpdateFullScreenVideo();
    UpdateMenuButton();
    RunHook(Hook::RapidClicks);
    UpdateRapidClicks();
    // Read once here; the scene choice, cursor, subscreen and interface steps below all use this
    // same minigame for the frame.
    m_currentMinigame = m_minigames->GetMiniGame();
    // The order matters: the current scene is chosen first, the click flags come from that scene's
    // hovered layer, SetSceneInput reads flag 0, and ChooseCursor reads the input state it has
    // just set.
    ChooseCurrentScene();
    ChooseClickFlags();
    SetSceneInput();
    ChooseCursor();
    // Both are cleared before ClickScene, so no later step in this frame sees a value left from
    // the previous frame's click.
    m_clickResult = 0;
    m_itemAnimatedUse = false;
    ClickScene();
    UpdateSubscreens();
    // Runs when either the mute or the unmute command holds text, and the step clears each command
    // after applying it.
    if (!Command(Vars::MUTE_SOUND_GROUPS).empty() || !Command(Vars::UNMUTE_SOUND_GROUPS).empty())
        [[unlikely]]
        UpdateSoundGroups();
    UpdateSceneSounds();
    UpdateScenes();
    UpdateCameraAnimation();
    // A subscreen queued in m_pendingSubscreen counts as a command as well, alongside the two
    // script commands.
    if (!m_pendingSubscreen.empty() || !Command(Vars::OPEN_SUBSCREEN).empty() ||
        !Command(Vars::CLOSE_SUBSCREEN).empty()) [[unlikely]]
        RunSubscreenCommands();
    // Hints and skips are served only while unpaused; the hook before them is skipped too while
    // paused.
    if (!m_paused)
    {
        RunHook(Hook::HintAndSkip);
        HintAndSkip();
    }
    RunHook(Hook::ItemInHand);
    // The follow-up also runs with nothing in hand when a drop-after-use command is set, so that
    // the command is still handled.
    if (IsItemInHand() || !Command(Vars::DROP_ITEM_AFTER_USE).empty())
        FollowUpItemInHand();
    UpdateInventoryPanel();
    RunHook(Hook::CardPairs);
    if (m_cardPairs != nullptr || !Command(Vars::HO_ALTERNATIVE_MINIGAME_ACTIVE).empty())
        [[unlikely]]
        UpdateCardPairs();
    UpdateInterface();
    UpdatePanels();
    PublishItemInHand();
    RunHook(Hook::ScriptItems);
    if (!Command(Vars::COLLECT_ITEM).empty() || !Command(Vars::REMOVE_ITEM).empty()) [[unlikely]]
        GiveScriptItems();
    RunHook(Hook::HiddenObjectsDone);
    CheckHiddenObjectsDone();
    RunHook(Hook::Comments);
    if (!Command(Vars::SHOW_COMMENT).empty() || !Command(Vars::SHOW_RANDOM_COMMENT).empty() ||
        (m_inventory != nullptr && !m_inventory->PendingComment().empty())) [[unlikely]]
        ShowComments();
    UpdateGlints();
    if (m_crosses != nullptr)
        m_crosses->Update();
    RunHook(Hook::ItemFlies);
    if (!m_itemFlies.empty())
        UpdateItemFlies();
    // The name is passed as a copy because the command's own text is cleared straight after the
    // call.
    if (std::string& item = Command(Vars::COLLECT_HO_ITEM); !item.empty()) [[unlikely]]
    {
        RunHook(Hook::CollectHiddenObject);
        CollectHiddenObjectByName(std::string(item));
        item.clear();
    }
    RunHook(Hook::Achievements);
    ReceiveAchievements();
    // Cleared each frame, so a startup mark set by a script is seen by the steps that follow it in
    // this frame and by those before this line in the next.
    Command(Vars::SCENE_STARTUP).clear();
    if (!Command(Vars::GO_TO_PLACE).empty()) [[unlikely]]
        TravelOnCommand();
    RunHook(Hook::AchievementStates);
    PublishAchievementStates();
    if (!Command(Vars::ENGINE_TRACK_IMP_NAME_WINDOW).empty()) [[unlikely]]
        TrackImpNameWindow();
}

bool GameLogic::IsOverInterface() const
{
    // The game UI's menu button lies over play too.
    return (m_ui != nullptr && m_ui->IsMouseOver()) ||
           (m_gameUI != nullptr && m_gameUI->IsMouseOverButton());
}

bool GameLogic::IsOverItemsList() const
{
    return m_ui != nullptr && m_ui->IsMouseOverItemsList();
}

bool GameLogic::IsOverInventory() const
{
    return m_inventory != nullptr && m_inventory->IsMouseOver();
}

bool GameLogic::IsItemInHand() const
{
    return m_inventory != nullptr && m_inventory->GetItemInHand() != nullptr;
}

bool GameLogic::IsDialogActive() const
{
    return m_dialog != nullptr && m_dialog->IsActive();
}

bool GameLogic::IsGiveItemPopUpShowing() const
{
    return m_inventory != nullptr && m_inventory->IsPopUpShowing();
}

bool GameLogic::IsInventoryMovingItem() const
{
    return m_inventory != nullptr && m_inventory->IsMovingItem();
}

bool GameLogic::IsPenaltyVideoPlaying() const
{
    return m_ui != nullptr && m_ui->IsPenaltyVideoPlaying();
}

bool GameLogic::IsCardPairsRunning() const
{
    return m_cardPairs != nullptr;
}

bool GameLogic::IsDiaryOpen() const
{
    return m_diary != nullptr && m_diary->IsOpen();
}

bool GameLogic::IsMapOpen() const
{
    return m_map != nullptr && m_map->IsOpen();
}

// Every click test in the frame goes through this; it is false whenever no Controls instance
// exists.
bool GameLogic::IsMouseDown() const
{
    return Controls::instance != nullptr && Controls::instance->IsMouse1PressedOnce();
}

void GameLogic::UpdateEffects()
{
    // Each effect receives the frame's pause flag and must handle pausing itself.
    for (const auto& effect : m_effects->GetEffects())
        effect->Update(m_paused);
}

void GameLogic::UpdatePlayTime()
{
    // The timer counts only unpaused time: the switch advances it first.
    if (m_playTimer != nullptr && m_playTimer->paused != m_paused)
        m_playTimer->SetPaused(m_paused);
}

void GameLogic::UpdateVeil()
{
    // Set every frame, so the veil follows the diary's state without any separate open or close
    // event.
    m_veil->SetAlpha(IsDiaryOpen() ? kVeilAlpha : -kVeilAlpha);
}

void GameLogic::CloseDiaryOnVeilClick()
{
    if (!IsDiaryOpen())
        return;
    // Closes the diary only on a press that falls on the veil outside all of the diary's own
    // layers, and not over the interface that lies on top.
    if (m_diary->GetPlayer().GetLayers().GetUnderCursor().empty() &&
        m_veil->GetControl()->IsHovered() && IsMouseDown() && !IsOverInterface())
        m_diary->Close();
}

void GameLogic::CheckGameOver()
{
    std::string& gameOver = Command(Vars::GAME_IS_OVER);
    SetStatus(kFinished);
    SetReturnToMenu(true);
    // The bonus gameplay gets the "mn" text key and every other gameplay gets "se".
    const bool bonus = m_profile->GetCurrentGameplayIndex() == Profile::kBonusGameplay;
    SetCongratulationText(bonus ? "mn" : "se");
    gameOver = "check";
    // A finished logic is updated no more but stays drawn under the
    // credits: a fly still running would leave its item on screen.
    m_itemFlies.clear();
    if (m_gameUI != nullptr)
    {
        // Makes the shell start in its main menu once the finished logic hands control back.
        m_gameUI->GetVariables().SetVar("main_menu_init_on_startup", "1");
        m_gameUI->GetVariables().SetVar("_activate_main_menu", "1");
    }
    m_profile->GetCurrentGameplay().finished = true;
    m_profile->gameCompleted = true;
}

void GameLogic::PublishDifficulty()
{
    // Refilled from the profile every frame, so a change of difficulty reaches the timings and the
    // published variables on the next frame.
    m_timings.Fill(m_profile->GetDifficulty());
    m_difficultyVariables->Publish(m_profile->GetDifficulty());
}

void GameLogic::UpdateMusic()
{
    if (m_musicManager == nullptr)
        return;
    // The playlist name is handed over once, and the command is cleared so it is not set again on
    // every frame.
    if (std::string& playlist = Command(Vars::CHANGE_PLAYLIST); !playlist.empty()) [[unlikely]]
    {
        m_musicManager->playlist = playlist;
        playlist.clear();
    }
    // Recomputed every frame: the music stays paused while the mute command holds any text, while
    // the game is paused, or while the diary is open.
    m_musicManager->musicPaused =
        !Command(Vars::MUTE_GAME_MUSIC).empty() || m_paused || IsDiaryOpen();
}

void GameLogic::UpdateMenuButton()
{
    if (m_gameUI == nullptr)
        return;
    const bool enabled = !IsDialogActive() && Command(Vars::FULLSCREEN_VIDEO_STATE) != "playing" &&
                         Command(Vars::HIDE_UI).empty();
    // Each change moves the button in or out: only on a change.
    if (enabled != m_gameUI->IsMenuEnabled())
        m_gameUI->SetMenuDisabled(!enabled);
}

void GameLogic::ChooseCurrentScene()
{
    VovizUrozez::Subscreen* closeUp = m_subscreens->GetCurrent();
    if (closeUp != nullptr)
    {
        m_currentScene = &closeUp->GetPlayer();
        // Both the location and the close-up's parent lose input, but only the parent one level up
        // is switched off; the close-up's own input is decided later by SetSceneInput.
        m_locationScene->GetLayers().SetInputEnabled(false);
        if (closeUp->GetParent() != nullptr)
            closeUp->GetParent()->GetPlayer().GetLayers().SetInputEnabled(false);
        PublishState(m_currentSceneName, closeUp->GetName());
    }
    else
    {
        m_currentScene = m_locationScene;
        m_locationScene->GetLayers().SetInputEnabled(true);
        PublishState(m_currentSceneName, m_place);
    }
    // The scripts' CURRENT_SCENE command receives the chosen name again on every frame, so a
    // script that overwrites it sees the name restored.
    PublishState(Command(Vars::CURRENT_SCENE), m_currentSceneName);
}

void GameLogic::ChooseClickFlags()
{
    // All three flags start false, and they stay false when no layer is hovered.
    m_clickFlags = {};
    const auto& under = m_currentScene->GetLayers().GetUnderCursor();
    if (under.empty())
        return;
    const SceneTools::SceneLayer* layer = under.front();
    // Slot 0 lets SetSceneInput keep input on while an item is in hand; slots 1 and 2 record
    // whether the layer is in the keep-item list or the no-rapid-click list.
    m_clickFlags[0] = Contains(m_alwaysAllowClickLayers, layer);
    m_clickFlags[1] = Contains(m_keepItemLayers, layer);
    m_clickFlags[2] = Contains(m_noRapidClickLayers, layer);
}

void GameLogic::SetSceneInput()
{
    // Input needs every condition at once; an item in hand blocks input unless the hovered layer
    // is in the always-allow list.
    const bool input = m_loaded && !m_paused && !IsOverInterface() && !IsOverInventory() &&
                       (!IsItemInHand() || m_clickFlags[0]) && !IsGiveItemPopUpShowing() &&
                       !IsInventoryMovingItem() && !IsDialogActive() && !IsDiaryOpen() &&
                       !IsMapOpen() && Command(Vars::LOCK_SCENE).empty() && !IsCardPairsRunning() &&
                       !IsPenaltyVideoPlaying();
    m_currentScene->GetLayers().SetInputEnabled(input);
}

void GameLogic::ChooseCursor()
{
    // The hide command matters only in the last two branches; every earlier branch decides
    // visibility on its own.
    const bool hideAsked = !Command(Vars::HIDE_CURSOR).empty();
    // The branches run in priority order: pause, interface, diary, map, card pairs, a minigame
    // that owns the cursor, an item in hand, then the scene.
    if (m_paused)
    {
        m_cursorName = kDefaultCursor;
        m_cursorShown = true;
    }
    else if (IsOverInterface() || IsOverItemsList() || IsOverInventory())
    {
        // The inventory is tested before the rest of the interface, so it decides the cursor
        // wherever the two overlap.
        if (IsOverInventory())
        {
            m_cursorName = m_inventory->GetCursorName();
            m_cursorShown = m_inventory->IsCursorShown();
        }
        else
        {
            m_cursorName = m_ui->GetCursorName();
            m_cursorShown = true;
        }
    }
    else if (IsDiaryOpen())
    {
        m_cursorName = SceneCursor(m_diary->GetPlayer());
        m_cursorShown = true;
    }
    else if (IsMapOpen())
    {
        m_cursorName = SceneCursor(m_map->GetPlayer());
        m_cursorShown = true;
    }
    else if (IsCardPairsRunning())
    {
        m_cursorName = m_cardPairs->GetCursorName();
        m_cursorShown = m_cardPairs->IsCursorVisible();
    }
    else if (m_currentMinigame != nullptr && m_currentMinigame->IsCursorOwner())
    {
        const std::string& name = m_currentMinigame->GetCursorName();
        // A minigame that gives no cursor name gets the default cursor, shown whatever its own
        // visibility says.
        m_cursorName = name.empty() ? kDefaultCursor : name;
        m_cursorShown = name.empty() || m_currentMinigame->IsCursorVisible();
    }
    else if (IsItemInHand())
    {
        // The item itself follows the mouse.
        m_cursorName = kDefaultCursor;
        m_cursorShown = false;
    }
    else if (m_currentScene->GetLayers().IsInputEnabled())
    {
        m_cursorName = SceneCursor(*m_currentScene);
        m_cursorShown = !hideAsked;
    }
    else
    {
        m_cursorName = kDefaultCursor;
        m_cursorShown = !hideAsked;
    }
    // The cursor's name and visibility are kept on the logic even when there is no cursor object
    // to show them.
    if (m_cursor != nullptr)
    {
        m_cursor->SetCursor(m_cursorName);
        m_cursor->SetVisible(m_cursorShown);
    }
    if (GUIManager::instance != nullptr)
    {
        // Published as whole numbers for the scripts: a mouse at 640.7 and 359.2 gives "640" and
        // "359".
        const Vector2 mouse = GUIManager::instance->GetCursorPosition();
        SetWholeNumber(*m_cursorX, mouse.x);
        SetWholeNumber(*m_cursorY, mouse.y);
    }
}

void GameLogic::ClickScene()
{
    // No cursor moves by itself here, and an item in hand does not stop the
    // click.
    if (m_loaded && !m_paused && !IsGiveItemPopUpShowing() && IsMouseDown() && !IsOverInventory() &&
        !IsInventoryMovingItem() && Command(Vars::LOCK_SCENE).empty() && !IsPenaltyVideoPlaying() &&
        !IsOverInterface() && !IsDialogActive() && !IsMapOpen() && !IsCardPairsRunning() &&
        !IsDiaryOpen())
    {
        RunHook(Hook::Click);
        ClickOnScene(*m_currentScene);
    }
}

void GameLogic::UpdateSubscreens()
{
    // Closing is refused while a script forbids it, while the scene is locked, while the diary or
    // map is open, or while the current minigame does not allow it.
    const bool allowed = Command(Vars::DISABLE_CLOSE_SUBSCREEN).empty() &&
                         Command(Vars::LOCK_SCENE).empty() && !IsDiaryOpen() && !IsMapOpen() &&
                         (m_currentMinigame == nullptr || m_currentMinigame->IsAllowedToClose());
    m_subscreens->SetCloseAllowed(allowed);
    // A click on what lies over a close-up (the panels, the bar, the menu
    // button) is not one on its darkening.
    m_subscreens->Update(m_paused || IsOverInterface() || IsOverItemsList() || IsOverInventory());
}

void GameLogic::UpdateSoundGroups()
{
    // Mute is applied before unmute, so if both commands name the same group in one frame, the
    // group ends up unmuted.
    const std::pair<Vars::Variable, bool> commands[] = {{Vars::MUTE_SOUND_GROUPS, true},
                                                        {Vars::UNMUTE_SOUND_GROUPS, false}};
    for (const auto& [variable, muted] : commands)
    {
        std::string& value = Command(variable);
        if (value.empty()) [[likely]]
            continue;
        // Text that is no number names group 0.
        const std::uint32_t group = StrToUInt32(value);
        for (const auto& player : m_scenes->GetPlayers())
            player->GetSounds().SetSoundsGroupMuted(group, muted);
        // Cleared only after every scene player has the new state, so each command acts once.
        value.clear();
    }
}

void GameLogic::UpdateSceneSounds()
{
    // The map pauses scene sounds here, but UpdateScenes does not pause the scenes for the map, so
    // with the map open the scenes keep running without sound.
    const bool paused = m_paused || IsDiaryOpen() || IsMapOpen();
    for (const auto& player : m_scenes->GetPlayers())
        player->GetSounds().SetPaused(paused);
}

void GameLogic::UpdateScenes()
{
    m_scenes->SetPaused(m_paused || IsDiaryOpen());
    m_scenes->Update();
}

void GameLogic::UpdateCameraAnimation()
{
    SceneTools::SceneCameraAnimation& animation = *m_cameraAnimation;
    // The model is set before the state command, so a script that sets both in one frame has the
    // command applied to the new model.
    if (std::string& model = Command(Vars::SCENE_ANIMATION); !model.empty()) [[unlikely]]
    {
        animation.SetModel(model);
        model.clear();
    }
    if (std::string& state = Command(Vars::SCENE_ANIMATION_STATE); !state.empty()) [[unlikely]]
    {
        animation.ApplyCommand(state);
        state.clear();
    }
    std::string& speedText = Command(Vars::SCENE_ANIMATION_SPEED);
    if (!speedText.empty()) [[unlikely]]
    {
        char* end = nullptr;
        // Only the start of the text must parse: "1.5x" gives 1.5, while "abc" or "inf" is refused
        // with a warning.
        const float speed = std::strtof(speedText.c_str(), &end);
        // A speed that is no number would stop or run away the camera.
        if (end == speedText.c_str() || !std::isfinite(speed))
            MessageManager::instance->Write(L"Camera animation speed '" + NarrowToWide(speedText) +
                                                L"' is not a number; the speed is kept",
                                            MESSAGE_WARNING);
        else if (speed != animation.GetSpeed())
            animation.SetSpeed(speed);
        speedText.clear();
    }
    AnimationControl* control = animation.GetControl();
    const std::string& last = animation.GetLastCommand();
    // With no animation control, "playing" is inferred from the last command, and only "start" or
    // "loop" counts.
    const bool playing =
        control != nullptr ? control->playing : (last == "start" || last == "loop");
    // Published even while paused, so the scripts always see either "playing" or empty text.
    PublishState(Command(Vars::SCENE_ANIMATION_PLAYING), playing ? "playing" : "");
    if (m_paused)
        return;
    if (control != nullptr)
    {
        // The control is paused whenever it is not playing, so a stopped animation does not
        // advance.
        control->paused = !control->playing;
        animation.UpdateCameraMatrix();
    }
    if (playing)
    {
        // While playing, every scene player, not only the current one, draws through the animated
        // camera.
        for (const auto& player : m_scenes->GetPlayers())
            player->GetLayers().SetCamera(m_camera.get());
    }
}

void GameLogic::RunSubscreenCommands()
{
    std::string& open = Command(Vars::OPEN_SUBSCREEN);
    // A queued subscreen takes precedence, and the script's open command from the same frame is
    // dropped.
    if (!m_pendingSubscreen.empty()) [[unlikely]]
    {
        const std::string name = std::move(m_pendingSubscreen);
        // Cleared after the move, because a moved-from string is not guaranteed to be empty.
        m_pendingSubscreen.clear();
        open.clear();
        m_subscreens->OpenSubscreen(name);
    }
    else if (!open.empty()) [[unlikely]]
    {
        // Copied first, since the reference points at the command's storage, which is cleared
        // before the subscreen opens.
        const std::string name = open;
        open.clear();
        m_subscreens->OpenSubscreen(name);
    }
    std::string& close = Command(Vars::CLOSE_SUBSCREEN);
    if (!close.empty()) [[unlikely]]
    {
        VovizUrozez::Subscreen* subscreen = m_subscreens->FindSubscreen(close);
        if (subscreen == nullptr)
            MessageManager::instance->Abort(L"CloseSubscreen: Cannot find subscreen '" +
                                            NarrowToWide(close) + L"'!");
        // The command is cleared before the subscreen is closed, so it is gone whatever the close
        // does.
        close.clear();
        m_subscreens->CloseSubscreen(*subscreen);
    }
}

void GameLogic::UpdateInterface()
{
    // The buttons go off while any of these holds, and the same value goes to the interface.
    m_buttonsEnabled = !IsItemInHand() && Command(Vars::SHOW_BLACK_STRIPES).empty() &&
                       !IsDialogActive() && !IsDiaryOpen() && !IsMapOpen() &&
                       Command(Vars::DISABLE_HINT).empty() && !IsGiveItemPopUpShowing();
    if (m_ui != nullptr)
        m_ui->SetButtonsEnabled(m_buttonsEnabled);
    const bool minigameActive = m_currentMinigame != nullptr && m_currentMinigame->IsActive();
    // A hidden-object location never uses minigame mode and always shows its list; elsewhere both
    // follow whether the current minigame is active.
    const bool minigameMode = m_isHiddenObjectLocation ? false : minigameActive;
    const bool listShown = m_isHiddenObjectLocation ? true : minigameActive;
    UpdateDiaryButton();
    RunHook(Hook::PieceFlight);
    if (m_pieceFly != nullptr || !Command(Vars::COLLECT_COLLECTION_PIECE_LAYER_NAME).empty())
        [[unlikely]]
        UpdatePieceFlight();
    RunHook(Hook::ScoreAndPlates);
    UpdateScore();
    UpdatePlates();
    UpdateMap();
    RunHook(Hook::PuzzleCollector);
    if (m_collector != nullptr)
        m_collector->Update();
    RunHook(Hook::MiniGameDescription);
    if (m_ui != nullptr)
    {
        MiniGameDescription& description = m_ui->GetDescription();
        // The banner takes the bar's place once the bar is down, so the two
        // never lie over each other.
        const bool barOut =
            m_inventory != nullptr && m_inventory->IsVisible() && m_inventory->GetShowing() > 0.0f;
        description.SetShown(minigameMode && !barOut);
        if (m_currentMinigame != nullptr)
            description.SetText(m_currentMinigame->GetDescription());
        // Mode 1 is used in minigame mode and mode 0 otherwise.
        m_ui->SetButtonMode(minigameMode ? 1 : 0);
        m_ui->SetItemsListShown(listShown);
        m_ui->SetPanelShown(Command(Vars::HIDE_UI).empty() && !IsDialogActive() &&
                            Command(Vars::SHOW_BLACK_STRIPES).empty());
        // The diary and map flags passed here come from this frame's UpdateDiaryButton and
        // UpdateMap, which run before it.
        m_ui->Update(m_paused, m_diaryOpen, m_mapOpen);
    }
    if (m_hintArrows != nullptr)
        m_hintArrows->Update();
    RunHook(Hook::HintArrows);
}

void GameLogic::UpdateDiaryButton()
{
    if (m_diary == nullptr)
        return;
    // Also off while paused, whereas the interface buttons above ignore the pause.
    const bool buttonEnabled = !IsDialogActive() && Command(Vars::SHOW_BLACK_STRIPES).empty() &&
                               !IsGiveItemPopUpShowing() && !IsItemInHand() &&
                               Command(Vars::DISABLE_DIARY).empty() && !m_paused;
    if (m_ui != nullptr)
        m_ui->SetDiaryButtonEnabled(buttonEnabled);
    const bool buttonClicked = m_ui != nullptr && m_ui->IsDiaryButtonClicked();
    // A close request is honoured only while the pointer is off the interface and the items list;
    // a button click or an open map closes the diary in any case.
    if (m_diary->IsOpen())
    {
        if (m_diary->IsCloseRequested() && !IsOverInterface() && !IsOverItemsList())
            m_diary->Close();
        else if (buttonClicked || IsMapOpen())
            m_diary->Close();
    }
    else if (buttonClicked)
        m_diary->Open();
    // Mirrored here so that later steps, and the interface update, read the state as it stands
    // after this frame's change.
    m_diaryOpen = m_diary->IsOpen();
}

bool GameLogic::CloseTopWindow()
{
    // The map closes before the diary; each call closes at most one window and reports whether it
    // did.
    if (IsMapOpen())
    {
        m_map->Close();
        // The mirrored flag drops at once, so the rest of the frame sees the window as closed.
        m_mapOpen = false;
        return true;
    }
    if (IsDiaryOpen())
    {
        m_diary->Close();
        m_diaryOpen = false;
        return true;
    }
    return false;
}

void GameLogic::UpdateMap()
{
    // With no map, the mirrored flag is forced false so the interface never sees a map as open.
    if (m_map == nullptr)
    {
        m_mapOpen = false;
        return;
    }
    const bool mapClicked = m_ui != nullptr && !m_ui->GetClickOnMap().empty();
    if (m_map->IsOpen())
    {
        // The newer window wins: with the diary open, a map click opens the map here, and on the
        // next frame UpdateDiaryButton sees the open map and closes the diary.
        if (m_map->IsCloseRequested() || mapClicked || IsDiaryOpen())
            m_map->Close();
    }
    else if (mapClicked && Command(Vars::LOCK_SCENE).empty())
        m_map->Open();
    if (const std::string& goTo = m_map->GetGoToPlace(); !goTo.empty()) [[unlikely]]
    {
        // The number counts from 1: with three names, "2" travels to names[1], while "0", "4" or
        // text that is no number is dropped.
        const std::uint32_t number = StrToUInt32(goTo);
        const auto& names = m_map->GetLocationNames();
        // Only a location of the list travels; anything else is dropped.
        if (number >= 1 && number <= names.size() && !names[number - 1].empty())
        {
            const std::string place = names[number - 1];
            // Cleared on both paths, so a destination is acted on once, or dropped once, and never
            // again on later frames.
            m_variables->SetVar("_map_go_to_place", "");
            m_subscreens->CloseAll();
            TravelTo(place);
        }
        else
            m_variables->SetVar("_map_go_to_place", "");
    }
    m_mapOpen = m_map->IsOpen();
}

void GameLogic::UpdatePieceFlight()
{
    // A flight starts on the first frame its layer command is set and returns at once; the
    // flight's updates begin on the next frame.
    if (m_pieceFly == nullptr)
    {
        std::string& layerName = Command(Vars::COLLECT_COLLECTION_PIECE_LAYER_NAME);
        if (layerName.empty()) [[likely]]
            return;
        SceneTools::SceneLayer* layer = m_currentScene->GetLayer(layerName);
        // An unknown layer name is reported through Abort.
        if (layer == nullptr)
            MessageManager::instance->Abort(L"Collecting collection piece: Cannot find layer " +
                                            NarrowToWide(layerName));
        m_pieceFly = std::make_unique<CollectionPieceFly>();
        m_pieceFly->Start(*m_dataKeeper, m_currentScene->GetLayers().GetLayersWindow(), *layer);
        layerName.clear();
        return;
    }
    m_pieceFly->Update();
    if (m_pieceFly->IsFinished())
        EndPieceFlight();
}

// The piece lands where it goes, and the scripts hear which one it was.
void GameLogic::EndPieceFlight()
{
    m_pieceFly->Destroy();
    m_pieceFly.reset();
    std::string& index = Command(Vars::COLLECT_COLLECTION_PIECE_INDEX);
    // The index is copied into the found-piece command before being cleared, so the scripts
    // receive it once, in place of the request.
    Command(Vars::COLLECTION_NEW_PIECE_FOUND) = index;
    index.clear();
}

void GameLogic::UpdatePanels()
{
    if (m_diary != nullptr)
        m_diary->Update(m_paused);
    if (m_map != nullptr)
        m_map->Update(m_paused);
    // The minigames receive the same pause, diary and map state as the interface.
    m_minigames->Update(m_paused, m_diaryOpen, m_mapOpen);
}

void GameLogic::PublishItemInHand()
{
    std::string& onMouse = Command(Vars::INVENTORY_ITEM_ON_MOUSE);
    const VovizUrozez::InventoryItemManager* item =
        IsItemInHand() ? m_inventory->GetItemInHand()->GetItemManager() : nullptr;
    // Rewritten every frame: the held item's name while one is held, empty text otherwise.
    if (item != nullptr)
        onMouse = item->GetInfo().GetName();
    else
        onMouse.clear();
}

void GameLogic::UpdateGlints()
{
    if (m_glints == nullptr)
        return;
    if (std::string& name = Command(Vars::SHOW_GLINT); !name.empty()) [[unlikely]]
    {
        // Show is handled before hide, so naming the same glint in both commands in one frame
        // leaves it hidden.
        m_glints->ToggleGlint(name, true);
        name.clear();
    }
    if (std::string& name = Command(Vars::HIDE_GLINT); !name.empty()) [[unlikely]]
    {
        m_glints->ToggleGlint(name, false);
        name.clear();
    }
    // Glints run only if the difficulty's sparklesScenes setting allows them, no script hides
    // them, and card pairs are not running.
    m_glints->SetEnabled(m_timings.sparklesScenes && Command(Vars::HIDE_GLINTS).empty() &&
                         !IsCardPairsRunning());
    m_glints->Update();
}

void GameLogic::TravelOnCommand()
{
    std::string& place = Command(Vars::GO_TO_PLACE);
    // Copied and cleared before travelling, so the command cannot fire again while the logic
    // finishes.
    const std::string name = place;
    place.clear();
    TravelTo(name);
}

void GameLogic::TravelTo(const std::string& place)
{
    m_subscreens->CloseAll();
    // The profile's current level becomes whatever level the level manager finds for the place;
    // the logic then finishes without returning to the menu.
    m_profile->SetCurrentLevel(m_levelManager->FindLevelByPlace(place));
    SetStatus(kFinished);
    SetReturnToMenu(false);
    if (const std::string& sound = Command(Vars::PLAY_LEAVE_SCENE_SOUND);
        !sound.empty() && m_sounds != nullptr)
        m_sounds->PlaySound(sound, false, 0.0f);
    // Cleared on leaving, so the card-pairs step does not start for that command in the next
    // place.
    Command(Vars::HO_ALTERNATIVE_MINIGAME_ACTIVE).clear();
}

void GameLogic::TrackImpNameWindow()
{
    std::string& track = Command(Vars::ENGINE_TRACK_IMP_NAME_WINDOW);
    SceneTools::SceneLayer* layer = m_currentScene->GetLayer(kImpNameLayer);
    auto* box = layer != nullptr ? dynamic_cast<GUIEditBox*>(layer->GetControl()) : nullptr;
    if (box == nullptr)
    {
        MessageManager::instance->Write(
            L"Can't find layer window_input_zedadod_name/controls/edit_box on current scene " +
                NarrowToWide(m_currentSceneName),
            MESSAGE_ERROR);
        return;
    }
    // Any text other than "ok" waits: the name is read only once the player confirms.
    if (track != "ok")
        return;
    std::wstring name = box->GetEditText();
    // An empty box falls back to the default name from the text tool; with no text tool, the empty
    // name is passed on as it is.
    if (name.empty() && m_textTool != nullptr)
        name = m_textTool->GetText(kDefaultImpNameKey);
    // A refused name keeps the old one (logged by the profile); the command
    // goes either way, or the refusal would repeat every frame.
    m_profile->SetImpName(name);
    track.clear();
}

} // namespace TheGame
