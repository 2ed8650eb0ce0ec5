/*
 * Runs one visit to a location. The constructor builds the parts that need no scene files, Load
 * builds the rest in numbered stages spread over calls, and the destructor saves the visit and
 * tears it down. Load keeps its stage counter in m_stage and runs stages in order until one
 * overruns the level keeper's step budget. SetUpScene and SetUpLayer read each layer's attributes
 * to register drop zones, effects, minigames and click lists, and they hide items collected on
 * earlier visits. Saving writes visit data to the profile only after a finished load, inside one
 * save batch when one opens, and parts are released in an order that keeps the pointers between
 * them valid.
 */
#include "game/logic/GameLogic.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>

#include "compat/win32/FileSystem.h"
#include "engine/core/ContentPath.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MessageManager.h"
#include "engine/core/RenderSystem.h"
#include "engine/core/SaveBatch.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/SaveNotice.h"
#include "engine/resources/Camera.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/Shader.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/ShaderManager.h"
#include "framework/LevelManagerBase.h"
#include "game/ContentNames.h"
#include "game/logic/BonusPlateQueue.h"
#include "game/logic/CollectionPieceFly.h"
#include "game/logic/Dialog.h"
#include "game/logic/ExtrasPuzzleCollector.h"
#include "game/logic/GameLogicVariableManager.h"
#include "game/logic/HintArrowsManager.h"
#include "game/logic/HoItemFly.h"
#include "game/logic/Inventory.h"
#include "game/logic/PopupItemsManager.h"
#include "game/logic/ScoreManager.h"
#include "game/logic/UI.h"
#include "game/logic/VideoManager.h"
#include "game/logic/VideoManagerState.h"
#include "game/minigames/MiniGamesFactory.h"
#include "game/shell/BonusPlateQueueState.h"
#include "game/shell/GUIGameCursor.h"
#include "game/shell/GUIGameUI.h"
#include "game/shell/GameData.h"
#include "game/shell/GameLogicData.h"
#include "game/shell/GameMainMenu.h"
#include "game/shell/MusicManager.h"
#include "game/shell/Profile.h"
#include "quests/AchievementManager.h"
#include "quests/CommentManager.h"
#include "quests/Diary.h"
#include "quests/DropZone.h"
#include "quests/EffectBase.h"
#include "quests/EffectsFactoryBase.h"
#include "quests/EffectsManager.h"
#include "quests/GameplayProgress.h"
#include "quests/GlintManager.h"
#include "quests/GroupManager.h"
#include "quests/HiddenObjectsHintManager.h"
#include "quests/HoAlternativeMinigame.h"
#include "quests/LocationInfo.h"
#include "quests/Map.h"
#include "quests/MiniGamesManager.h"
#include "quests/RapidClickManager.h"
#include "quests/SideFile.h"
#include "quests/SubscreenManager.h"
#include "quests/WrongClickCrosses.h"
#include "scenes/SceneCameraAnimation.h"
#include "scenes/SceneCameraAnimationState.h"
#include "scenes/SceneEventManager.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneServices.h"
#include "scenes/SceneVariableManager.h"
#include "tools/Sprite2D.h"
#include "tools/XMLNode.h"

using namespace ZephraEngine;

namespace TheGame
{

namespace
{

constexpr const char* kDiaryScene = Content::kDiaryScene;
constexpr const char* kScenesFolder = "data\\scenes\\";
// The screen size in GUI units, covered by the veil and by the visit's camera.
constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;
constexpr float kCameraNear = 500.0f;
constexpr float kCameraFar = -500.0f;

// The layer attributes the setup acts on, one bit each in this order.
constexpr std::array<const char*, 8> kSetupAttributes = {
    "accepts_items",       "effect",          "sparkles",
    "mini_game_name",      "no_rapid_clicks", "always_allow_clicks",
    "do_not_discard_item", "inventory_item"};
// Bit i stands for kSetupAttributes[i], so the two must stay in the same order.
enum SetupAttribute : std::uint32_t
{
    kAcceptsItems = 1u << 0,
    kEffect = 1u << 1,
    kSparkles = 1u << 2,
    kMiniGameName = 1u << 3,
    kNoRapidClicks = 1u << 4,
    kAlwaysAllowClicks = 1u << 5,
    kDoNotDiscardItem = 1u << 6,
    kInventoryItem = 1u << 7,
};

// Which setup attributes the node holds: one walk over its few attributes
// instead of a lookup per name, as most of a location's layers hold none.
std::uint32_t SetupAttributesOf(const GameTools::XMLNode<char>& node)
{
    std::uint32_t present = 0;
    for (const auto* record : node.GetAttributes())
    {
        for (std::size_t i = 0; i < kSetupAttributes.size(); ++i)
        {
            // The first-character test skips most strcmp calls.
            if (record->name[0] == kSetupAttributes[i][0] &&
                std::strcmp(record->name, kSetupAttributes[i]) == 0)
                present |= 1u << i;
        }
    }
    return present;
}

void LogError(const std::wstring& text)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Write(text, MESSAGE_ERROR);
}

// Goes through the file manager when there is one, else opens a FileBinary directly on the path.
std::unique_ptr<FileBinary> OpenStateFile(bool writeMode, const std::wstring& path)
{
    if (FileManager::instance != nullptr)
        return FileManager::instance->OpenDiskFile(writeMode, path, GameLogic::kStateFileBuffer);
    return std::make_unique<FileBinary>(path, writeMode, GameLogic::kStateFileBuffer, 0);
}

// A state file of the visit; a failure is logged naming the file and, inside
// the visit's batch, keeps the whole batch from landing.
void WriteStateFile(const std::wstring& what, const std::wstring& path,
                    const std::function<void(FileBinary&)>& writeBody)
{
    try
    {
        // Only FileError is caught here; any other Error goes up to the caller, which logs it.
        std::unique_ptr<FileBinary> stream = OpenStateFile(true, path);
        writeBody(*stream);
        stream->Close();
    }
    catch (const FileError& error)
    {
        LogError(L"Cannot save " + what + L" to '" + compat::DisplayPath(path) + L"': " +
                 ZephraEngine::SaveNotice::Describe(error));
        ZephraEngine::SaveNotice::NotSaved(error);
        VovizUrozez::GameplayProgress::FailOpenSaveBatch();
    }
}

} // namespace

void GameLogic::WindowRelease::operator()(GUIWindow* window) const
{
    SceneTools::ReleaseGUIWindow(window);
}

// These deleters hand each handle back to its manager; the timer and camera deleters do nothing
// once their manager is gone.
void GameLogic::TimerRelease::operator()(Timer* timer) const
{
    if (TimerManager::instance != nullptr)
        TimerManager::instance->ReleaseTimer(timer);
}

void GameLogic::CameraRelease::operator()(Camera* camera) const
{
    if (CameraManager::instance != nullptr)
        CameraManager::instance->ReleaseCamera(camera);
}

GameLogic::GameLogic(GameFramework::StageInfo& levelEntry, GameFramework::LevelInfo& chapter,
                     const GameLogicContext& context)
    : PlayableGameLogic(&chapter, &levelEntry), m_entry(levelEntry.element),
      m_gameUI(context.gameUI), m_levelManager(context.levelManager),
      m_sounds(context.soundCatalogue), m_musicManager(context.musicManager),
      m_profile(context.profile), m_cursor(context.cursor), m_dataKeeper(context.dataKeeper),
      m_levelDataKeeper(context.levelDataKeeper), m_textTool(context.textTool),
      m_scenesWindow(context.scenesWindow), m_parentWindow(context.parentWindow)
{
    // Runs first, because m_place names the files and variables that everything below uses.
    CheckPlace(*m_entry);
    VovizUrozez::GameplayProgress& gameplay = m_profile->GetCurrentGameplay();

    m_timings.Fill(m_profile->GetDifficulty());
    // The visit's layer windows: index 0 holds the diary, 1 the hint arrows, 2 the video and 4 the
    // map.
    for (std::size_t i = 0; i < kLayerWindows; ++i)
    {
        m_layerWindows[i].reset(GUIManager::instance->CreateEmptyGUIWindow(m_parentWindow));
        m_layerWindows[i]->SetLayer(kLayerWindowLayers[i]);
    }
    // Without a picture the window would get no quad and the veil would
    // never darken the scene: a plain shader, blended by its alpha, gives it
    // one (the window keeps its own copy).
    ShaderDescriptor plain;
    plain.SetBlending(true, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    Shader* veilShader =
        ShaderManager::instance->CreateShader(plain, ShaderManager::kPrivate, false, true);
    m_veil = std::make_unique<GameTools::Sprite2D>(
        veilShader, Vector2{0.0f, 0.0f}, Vector2{kScreenWidth, kScreenHeight}, Vector2{1.0f, 1.0f});
    ShaderManager::instance->ReleaseShader(veilShader);
    m_veil->GetControl()->SetParent(m_parentWindow);
    m_veil->GetControl()->SetLayer(0);
    // Transparent black at first; raising its alpha darkens the scene.
    m_veil->SetColor(Color{0.0f, 0.0f, 0.0f, 0.0f});
    m_veil->GetControl()->SetVisible(true);
    m_effects = std::make_unique<VovizUrozez::EffectsManager>();
    // Sets m_variables, so every use of the variables below must come after this call.
    SetUpGameplayVariables();
    m_score = std::make_unique<ScoreManager>();
    m_plates = std::make_unique<BonusPlateQueue>();

    m_achievements = &m_profile->GetAchievements();
    const std::string states = m_achievements->GetStatesString();
    // All three achievement variables start from the same states string.
    for (const char* name :
         {"_current_achievements_state", "_new_achievements_state", "_old_achievements_state"})
        m_variables->SetVar(name, states);

    m_events = std::make_unique<SceneTools::SceneEventManager>();
    // The scene group keeps the variables and the event manager; ReleaseParts drops the scenes
    // before the event manager for this reason.
    m_scenes = std::make_unique<SceneTools::ScenePlayersGroup>(*m_levelDataKeeper, m_textTool,
                                                               m_sounds, *m_variables, *m_events);
    m_minigameFactory = std::make_unique<MiniGamesFactory>();
    m_minigames = std::make_unique<VovizUrozez::MiniGamesManager>(
        *m_dataKeeper, *m_levelDataKeeper, *m_entry, *m_minigameFactory, *m_variables, *m_scenes,
        m_sounds, m_textTool, *m_profile);
    m_hintSystem = gameplay.GetHintSystem();
    // The cursor window moves under the visit's parent window; its old parent is kept so that
    // ReleaseParts can put it back.
    if (m_cursor != nullptr && m_cursor->GetOwner() != nullptr)
    {
        m_cursorParent = m_cursor->GetOwner()->GetParent();
        m_cursor->GetOwner()->SetParent(m_parentWindow);
    }
    m_collector = std::make_unique<ExtrasPuzzleCollector>();
    m_collector->Bind(*m_variables);

    std::string playlist = kDefaultPlaylist;
    m_entry->ReadStringAttribute("playlist", playlist);
    if (m_musicManager != nullptr)
        m_musicManager->playlist = playlist;

    m_locationInfo = std::make_unique<VovizUrozez::LocationInfo>(*m_entry);
    // Only a location with an items_file attribute gets groups, hidden-object hints and
    // rapid-click checks.
    m_isHiddenObjectLocation = m_entry->HasAttribute("items_file");
    m_variables->SetVar("_current_place", m_place);
    // The play timer continues from the gameplay's saved play time.
    m_playTimer.reset(TimerManager::instance->CreateTimer(gameplay.playTime, false));
    m_video = std::make_unique<VideoManager>(m_sounds, m_layerWindows[2].get());
    m_camera.reset(CameraManager::instance->CreateCamera(true));
    m_camera->SetWidth(kScreenWidth);
    m_camera->SetHeight(kScreenHeight);
    m_camera->SetNear(kCameraNear);
    m_camera->SetFar(kCameraFar);
    m_cameraAnimation =
        std::make_unique<SceneTools::SceneCameraAnimation>(*m_levelDataKeeper, *m_camera);
    // Load resets this timer on each call, and it is dropped once the load is done.
    m_loadTimer.reset(TimerManager::instance->CreateTimer(0.0f, false));
}

void GameLogic::CheckPlace(GameTools::XMLNode<char>& entry)
{
    if (!entry.HasAttribute("place"))
        VovizUrozez::SceneInfoBase::AbortMissingAttribute(entry, "place");
    entry.ReadStringAttribute("place", m_place);
    // The place names the visit's files in the gameplay folder.
    if (!IsSafeFileName(NarrowToWide(m_place)))
        MessageManager::instance->Abort(L"Location place '" + NarrowToWide(m_place) +
                                        L"' cannot name a file!");
}

void GameLogic::SetUpGameplayVariables()
{
    m_variables = &m_profile->GetCurrentGameplay().GetVariables();
    // Both gameplays load their variables, not only the current one; SaveVisit saves both of them.
    m_profile->GetMainGameplay().LoadVariables();
    m_profile->GetBonusGameplay().LoadVariables();
    // Scripts read the gameplay type here: mn for the bonus gameplay, se for any other.
    m_variables->SetVar("_gameplay_type", m_profile->GetCurrentGameplayIndex() ==
                                                  VovizUrozez::ProfileHOG::kBonusGameplay
                                              ? "mn"
                                              : "se");
    m_playCommands = std::make_unique<GameLogicVariableManager>();
    m_playCommands->Bind(*m_variables);
    GameLogicVariableManager::PrepareVisit(*m_variables, m_place);
}

bool GameLogic::BudgetAllows(bool stageRan)
{
    // Without per-frame loading everything loads in as few calls as the
    // counter allows; a call always runs at least one stage, or a clock
    // that ticks between restart and check would stall the load.
    if (m_levelDataKeeper == nullptr || !m_levelDataKeeper->GetContinueWithinFrame())
        return true;
    // A stage that is let through resets the timer, so this compares the stage just run with the
    // step budget; a call stops after the first stage that took too long.
    if (stageRan && m_loadTimer->GetTime() > m_levelDataKeeper->GetStepBudget())
        return false;
    m_loadTimer->SetTime(0.0f);
    return true;
}

bool GameLogic::Load()
{
    // Once loaded, calls do nothing and return false; only the call that completes the load
    // returns true.
    if (m_stage == kLoadedStage)
        return false;
    m_loadTimer->SetTime(0.0f);
    bool stageRan = false;
    // The stage when the counter stands at it; false ends the call. Stages 3
    // and 7 move the counter themselves, or leave it to the end of the call.
    const auto run =
        [this, &stageRan](std::int32_t stage, void (GameLogic::*body)(), std::int32_t next)
    {
        // Stages already passed are skipped, so each call resumes at the stage where the last one
        // stopped.
        if (m_stage != stage)
            return true;
        // Stage 0 runs without a budget check.
        if (stage > 0 && !BudgetAllows(stageRan))
            return false;
        (this->*body)();
        if (next != kKeepStage)
            m_stage = next;
        stageRan = true;
        return true;
    };
    if (!run(0, &GameLogic::LoadStage0, 1) || !run(1, &GameLogic::LoadStage1, 2) ||
        !run(2, &GameLogic::LoadStage2, 3) || !run(3, &GameLogic::LoadStage3, kKeepStage) ||
        !run(4, &GameLogic::LoadStage4, 5) || !run(5, &GameLogic::LoadStage5, 6) ||
        !run(6, &GameLogic::LoadStage6, 7) || !run(7, &GameLogic::LoadStage7, kKeepStage))
        return false;
    // Example: the call that runs stage 7 leaves the counter at 8. The next two calls step it to 9
    // and then 10, and the call after those returns true.
    if (m_stage == 10)
    {
        m_loadTimer.reset();
        m_stage = kLoadedStage;
        m_loaded = true;
        return true;
    }
    // Stages 8 and 9 have no body; after stage 3 this step also brings the counter to 4 when
    // LoadStage3 did not set it.
    ++m_stage;
    return false;
}

void GameLogic::LoadStage0()
{
    VovizUrozez::GameplayProgress& gameplay = m_profile->GetCurrentGameplay();
    m_sceneProgress = gameplay.FindSceneInfo(m_place);
    // On a first visit there is no scene info, so it is made and the profile is saved at once.
    if (m_sceneProgress == nullptr)
    {
        m_sceneProgress = &gameplay.GetSceneInfo(m_place);
        m_profile->Save();
    }
    if (m_isHiddenObjectLocation)
    {
        m_groups = std::make_unique<VovizUrozez::GroupManager>(m_locationInfo->itemsPath,
                                                               *m_textTool, m_place);
        // A saved group order means an earlier visit, so it is restored; otherwise the entry's
        // tutorial item is placed if one is named, and the fresh layout is saved.
        if (!m_sceneProgress->groupOrder.empty())
        {
            m_groups->RestoreFromSceneInfo(*m_sceneProgress);
        }
        else
        {
            std::string tutorial;
            m_entry->ReadStringAttribute("tutorial_item", tutorial);
            if (!tutorial.empty())
                m_groups->PlaceTutorialItem(tutorial);
            m_groups->SaveToSceneInfo(*m_sceneProgress);
        }
    }
    // The inventory document comes only from a GameData keeper; any other keeper gives null.
    const auto* gameData = dynamic_cast<const GameData*>(m_dataKeeper);
    m_inventory = std::make_unique<Inventory>(
        m_sounds, m_parentWindow, gameData != nullptr ? gameData->GetInventoryDocument() : nullptr,
        *m_dataKeeper, *m_variables, m_textTool);
}

void GameLogic::LoadStage1()
{
    m_locationScene = &m_scenes->AddScene(m_locationInfo->scenePath, m_scenesWindow, m_place);
}

// Still costs a budget check and a counter step like any other stage.
void GameLogic::LoadStage2() {}

void GameLogic::LoadStage3()
{
    // Made on the first call of this stage only; later calls go on with the same manager.
    if (m_subscreens == nullptr)
        m_subscreens = std::make_unique<VovizUrozez::SubscreenManager>(
            m_entry->GetChild("subscreens"), kScenesFolder, *m_scenes,
            m_locationScene->GetLayers().GetLayersWindow());
    // True moves on to stage 4 within this call.
    if (m_subscreens->LoadNext())
        m_stage = 4;
    // The saved subscreen state is applied on each call of this stage.
    m_subscreens->LoadState(m_profile->GetCurrentGameplay().GetSubscreenState());
}

void GameLogic::LoadStage4()
{
    // The location scene comes first, then each subscreen; SetUpScene reads the camera and video
    // files only for the location scene.
    SetUpScene(*m_locationScene, m_place);
    for (const auto& subscreen : m_subscreens->GetSubscreens())
        SetUpScene(subscreen->GetPlayer(), subscreen->GetName());
    MakeDiary();
    MakeMap();
    m_ui = std::make_unique<UI>(*m_dataKeeper, *m_textTool, m_sounds, m_groups.get(),
                                m_parentWindow, *m_variables);
    m_ui->SetSkipChargeTime(m_timings.skipRechargeTime);
    m_profile->LoadUIScene(m_ui->GetScene());
}

void GameLogic::MakeDiary()
{
    m_diary = std::make_unique<VovizUrozez::Diary>(
        "diary", kDiaryScene, Content::kBookOpenSound, Content::kBookCloseSound,
        m_layerWindows[0].get(), m_textTool, *m_dataKeeper, m_sounds, *m_variables);
    m_diary->LoadState(*m_profile);
}

void GameLogic::MakeMap()
{
    // Without a hint system there is no map, and SaveVisit skips it.
    if (m_hintSystem == nullptr)
        return;
    m_map = std::make_unique<VovizUrozez::Map>(
        *m_dataKeeper, m_sounds, m_profile->GetCurrentGameplay().GetName(), *m_textTool,
        *m_hintSystem, m_timings.hintEnabled, *m_variables, m_layerWindows[4].get());
    m_profile->LoadScene(m_map->GetPlayer(), "_map");
    m_map->UpdateLocations();
}

void GameLogic::LoadStage5()
{
    VovizUrozez::GameplayProgress& gameplay = m_profile->GetCurrentGameplay();
    m_inventoryState = &gameplay.GetInventoryState();
    m_inventory->LoadState(*m_inventoryState);
    m_inventory->SetAutoOpen(false);
    // The scene progress as this load left it, in a batch of its own; a
    // revisit usually finds it on disk already, and then writes nothing.
    try
    {
        if (!gameplay.IsSceneInfoSaved(*m_sceneProgress))
        {
            std::unique_ptr<SaveBatch> batch = m_profile->OpenSaveBatch();
            gameplay.WriteSceneInfo(*m_sceneProgress);
            m_profile->CommitSaveBatch(std::move(batch));
        }
    }
    catch (const FileError& error)
    {
        LogError(L"Location '" + NarrowToWide(m_place) + L"': scene progress not saved: " +
                 ZephraEngine::SaveNotice::Describe(error));
        ZephraEngine::SaveNotice::NotSaved(error);
    }
    if (m_isHiddenObjectLocation)
        m_hiddenObjectHints = std::make_unique<VovizUrozez::HiddenObjectsHintManager>(
            *m_variables, *m_locationInfo, *m_scenes);
    if (m_hintSystem != nullptr)
        m_glints = std::make_unique<VovizUrozez::GlintManager>(
            *m_scenes, *m_hintSystem, *m_dataKeeper, VovizUrozez::GlintTimings{}, *m_subscreens,
            *m_entry);
}

void GameLogic::LoadStage6()
{
    m_comments = std::make_unique<VovizUrozez::CommentManager>(*m_textTool);
    m_dialog = std::make_unique<Dialog>(*m_textTool, *m_variables, *m_dataKeeper, m_ui->GetScene());
    m_dialog->Restore(m_profile->GetCurrentGameplay().GetDialogState());
    m_dialogRunning = m_dialog->IsActive();
    if (m_isHiddenObjectLocation)
        m_rapidClicks = std::make_unique<VovizUrozez::RapidClickManager>(m_timings.misses);
    m_crosses = std::make_unique<VovizUrozez::WrongClickCrosses>(*m_parentWindow, *m_dataKeeper);
    // Unfinished groups mean the search is still open; a location whose groups are all done is
    // marked done; a location without groups is neither.
    const bool searchOpen = m_groups != nullptr && m_groups->CountUnfinishedGroups() > 0;
    if (m_groups != nullptr && !searchOpen)
        m_hiddenObjectsDone = true;
    // During a search the items list stands where the bar would open.
    m_inventory->SetAutoOpen(!searchOpen);
    if (m_ui != nullptr)
        m_ui->SetItemsListShown(searchOpen);
}

void GameLogic::LoadStage7()
{
    m_hintArrows = std::make_unique<HintArrowsManager>(*m_dataKeeper, m_layerWindows[1].get());
    if (m_plates != nullptr)
        m_plates->LoadFrom(m_profile->GetPlates());
    if (m_score != nullptr)
        m_score->GetGivenBonusIds() = m_profile->GetPlates().givenBonusIds;
    if (m_rapidClicks != nullptr)
    {
        // Each visit starts with rapid clicking off and no misses counted.
        m_rapidClicks->SetRapid(false);
        m_rapidClicks->ClearMisses();
    }
    // A pause the handler asked for while loading holds.
    if (m_status != kPaused)
        SetStatus(kRunning);
    if (m_collector != nullptr)
        m_collector->LoadCollectedPieces(m_profile->GetCollectorState());
    // Every scene in the group draws through the visit's camera.
    for (const auto& player : m_scenes->GetPlayers())
        player->GetLayers().SetCamera(m_camera.get());
}

void GameLogic::SetUpScene(SceneTools::ScenePlayer& player, const std::string& sceneName)
{
    // The inventory is asked once per layer; the item layers are kept for
    // the pass after the saved state.
    std::vector<SceneTools::SceneLayer*> itemLayers;
    for (const auto& layer : player.GetLayers().GetLayers())
    {
        // The inventory is asked for each layer by name.
        const bool isItem = m_inventory->FindItemNode(layer->GetName()) != nullptr;
        SetUpLayer(player, *layer, isItem);
        // A layer may give an item of another name.
        if (isItem || (SetupAttributesOf(layer->GetNode()) & kInventoryItem) != 0)
            itemLayers.push_back(layer.get());
    }
    // Collected items are hidden after this load, so the saved scene state cannot undo the hiding.
    m_profile->LoadScene(player, sceneName);
    // Both files belong to the location: read once per load.
    if (&player == m_locationScene)
    {
        ReadCameraState();
        ReadVideoState();
    }
    // Example: scene kitchen and layer path cup give the variable _collected-kitchen-cup; any
    // non-empty value hides that layer.
    const std::string collectedPrefix = "_collected-" + sceneName + "-";
    std::string collected;
    for (SceneTools::SceneLayer* layer : itemLayers)
    {
        // An item picked up on an earlier visit stays gone.
        collected.assign(collectedPrefix).append(layer->GetPath());
        if (player.GetVar(collected).empty())
            continue;
        if (GameTools::Sprite2D* sprite = layer->GetSprite(); sprite != nullptr)
            sprite->SetAlpha(0.0f);
        if (layer->GetControl() != nullptr)
            layer->GetControl()->SetVisible(false);
    }
    // Only a stopped scene is started; one already playing is left as it is.
    if (player.GetPlayState() == SceneTools::ScenePlayer::PLAY_STOPPED)
        player.Play();
}

void GameLogic::SetUpLayer(SceneTools::ScenePlayer& player, SceneTools::SceneLayer& layer,
                           bool isItem)
{
    GameTools::XMLNode<char>& node = layer.GetNode();
    // One walk over the attributes serves every check below.
    const std::uint32_t present = SetupAttributesOf(node);
    if ((present & kAcceptsItems) != 0)
        m_dropZones.push_back(std::make_unique<VovizUrozez::DropZone>(layer));
    if (m_groups != nullptr && isItem)
    {
        // When several item layers match, the last one set up decides m_hiddenItemReward.
        if (const VovizUrozez::Item* item = m_groups->FindItem(layer.GetName()); item != nullptr)
            m_hiddenItemReward = item->GetName();
    }
    // The effect attribute always makes effects; sparkles alone make them only when the timings
    // allow sparkles on hidden objects.
    if ((present & kEffect) != 0 || ((present & kSparkles) != 0 && m_timings.sparklesHiddenObjects))
        MakeEffects(layer);
    if ((present & kMiniGameName) != 0)
    {
        std::string name;
        node.ReadStringAttribute("mini_game_name", name);
        std::string clickAreaName;
        node.ReadStringAttribute("mini_game_click_area_layer", clickAreaName);
        // An empty or unknown click-area name makes the layer itself the click area.
        SceneTools::SceneLayer* clickArea =
            clickAreaName.empty() ? nullptr : player.GetLayer(clickAreaName);
        m_minigames->RegisterMiniGame(layer, clickArea != nullptr ? *clickArea : layer, player,
                                      name);
    }
    const std::tuple<std::uint32_t, const char*, std::vector<SceneTools::SceneLayer*>*> lists[] = {
        {kNoRapidClicks, "no_rapid_clicks", &m_noRapidClickLayers},
        {kAlwaysAllowClicks, "always_allow_clicks", &m_alwaysAllowClickLayers},
        {kDoNotDiscardItem, "do_not_discard_item", &m_keepItemLayers},
    };
    for (const auto& [bit, attribute, list] : lists)
    {
        bool set = false;
        // The attribute must be present and read as true; set stays false otherwise.
        if ((present & bit) != 0)
            node.ReadBoolAttribute(attribute, set);
        if (set)
            list->push_back(&layer);
    }
}

void GameLogic::MakeEffects(SceneTools::SceneLayer& layer)
{
    // The factory is made by the first layer that needs effects; while there is no maker, or the
    // maker yields null, no effects are made and the next layer tries again.
    if (m_effectsFactory == nullptr)
    {
        const GameMainMenu::EffectsFactoryMaker& maker = GameMainMenu::GetEffectsFactoryMaker();
        if (!maker)
            return;
        // Shaders come from the location's keeper.
        m_effectsFactory = maker(m_dataKeeper, *m_levelDataKeeper, &m_timings, *m_variables);
        if (m_effectsFactory == nullptr)
            return;
    }
    // Create may yield nothing for a layer, and then nothing is added.
    if (std::unique_ptr<VovizUrozez::EffectBase> effect = m_effectsFactory->Create(layer))
        m_effects->AddEffect(std::move(effect));
}

std::wstring GameLogic::CameraStatePath()
{
    // Example: place hall gives the gameplay folder plus \hall_animation.caf.
    return m_profile->GetGameplayFolder() + L"\\" + NarrowToWide(m_place) + L"_animation.caf";
}

std::wstring GameLogic::VideoStatePath()
{
    // Example: place hall gives the gameplay folder plus \full_screen_video_state_hall.fvs.
    return m_profile->GetGameplayFolder() + L"\\full_screen_video_state_" + NarrowToWide(m_place) +
           L".fvs";
}

void GameLogic::ReadCameraState()
{
    if (m_cameraAnimation == nullptr)
        return;
    SceneTools::SceneCameraAnimationState state;
    // A damaged file is logged and not applied; a missing one is no error.
    if (VovizUrozez::ReadSideFile(
            CameraStatePath(), L"camera animation",
            [&state](FileBinary& stream) { state.Read(stream); }, true))
        m_cameraAnimation->LoadState(state);
}

void GameLogic::ReadVideoState()
{
    if (m_video == nullptr)
        return;
    VideoManagerState state;
    // A damaged file is logged and restores nothing.
    if (VovizUrozez::ReadSideFile(
            VideoStatePath(), L"full-screen video",
            [&state](FileBinary& stream) { state.Load(stream); }, true))
        m_video->LoadState(state, *m_variables);
}

GameLogic::~GameLogic()
{
    std::unique_ptr<SaveBatch> batch;
    try
    {
        // The batch gathers the writes SaveVisit makes, so the visit's files land together.
        batch = m_profile->OpenSaveBatch();
    }
    catch (const FileError& error)
    {
        // Still saved, file by file.
        LogError(L"Location '" + NarrowToWide(m_place) + L"': " +
                 ZephraEngine::SaveNotice::Describe(error));
    }
    SaveVisit();
    // Without a batch, each write has already happened on its own, and there is nothing to commit.
    if (batch == nullptr)
        return;
    try
    {
        // A failed commit is logged and reported, and the destructor still completes.
        batch->Commit();
    }
    catch (const FileError& error)
    {
        LogError(L"Location '" + NarrowToWide(m_place) + L"' is not saved: " +
                 ZephraEngine::SaveNotice::Describe(error));
        ZephraEngine::SaveNotice::NotSaved(error);
    }
}

void GameLogic::SaveVisit()
{
    VovizUrozez::GameplayProgress& gameplay = m_profile->GetCurrentGameplay();
    VovizUrozez::GameplayProgress* both[] = {&m_profile->GetMainGameplay(),
                                             &m_profile->GetBonusGameplay()};

    m_itemFlies.clear();
    if (m_playTimer != nullptr)
    {
        // Play time is kept even when the load never finished.
        gameplay.playTime = m_playTimer->GetTime();
        m_playTimer.reset();
    }
    if (m_loaded)
    {
        if (m_sceneProgress != nullptr && m_groups != nullptr)
        {
            m_groups->SaveToSceneInfo(*m_sceneProgress);
            gameplay.WriteSceneInfo(*m_sceneProgress);
        }
        // The hint system state is saved for both gameplays.
        for (VovizUrozez::GameplayProgress* progress : both)
            progress->SaveHintSystemState();
    }
    m_crosses.reset();
    m_rapidClicks.reset();
    if (m_ui != nullptr)
    {
        m_ui->GetPopupItems().HideAll();
        if (m_loaded)
            m_profile->SaveUIScene(m_ui->GetScene());
        m_ui.reset();
    }
    // Before the load finished nothing of the visit is written.
    if (m_diary != nullptr)
    {
        if (m_loaded)
            m_diary->SaveState(*m_profile);
        m_diary.reset();
    }
    if (m_map != nullptr)
    {
        if (m_loaded)
            m_profile->SaveScene(m_map->GetPlayer(), "_map");
        m_map.reset();
    }
    m_hiddenObjectHints.reset();
    m_hintArrows.reset();
    if (m_pieceFly != nullptr)
        EndPieceFlight();
    if (m_plates != nullptr)
    {
        if (m_loaded)
            m_plates->SaveTo(m_profile->GetPlates());
        m_plates.reset();
    }
    if (m_score != nullptr)
    {
        if (m_loaded)
            m_profile->GetPlates().givenBonusIds = m_score->GetGivenBonusIds();
        m_score.reset();
    }
    if (m_collector != nullptr)
    {
        if (m_loaded)
            m_collector->StoreCollectedPieces(m_profile->GetCollectorState());
        m_collector.reset();
    }
    // The camera and video files are written only after a finished load, so an unfinished visit
    // leaves the files of the last one in place.
    if (m_loaded && m_cameraAnimation != nullptr)
        WriteCameraState();
    m_cameraAnimation.reset();
    if (m_loaded && m_video != nullptr)
        WriteVideoState();
    m_video.reset();
    if (m_locationScene != nullptr && m_loaded)
        m_profile->SaveScene(*m_locationScene, m_place);
    // Runs after the location scene is saved and before the minigames and scenes are released.
    SaveSubscreens();
    if (m_cardPairs != nullptr)
    {
        if (m_loaded)
            gameplay.SaveHoAlternativeState(*m_cardPairs, m_place);
        m_cardPairs.reset();
    }
    m_minigames.reset();
    m_minigameFactory.reset();
    m_dropZones.clear();
    // The inventory is saved only when it and its state exist and the load finished; both
    // gameplays then write their inventories.
    if (m_inventory != nullptr && m_inventoryState != nullptr && m_loaded)
    {
        m_inventory->SaveState(*m_inventoryState);
        for (VovizUrozez::GameplayProgress* progress : both)
            progress->SaveInventory();
    }
    // ReleaseParts stores the dialog state into the gameplay before the profile save below.
    ReleaseParts();
    if (m_loaded)
        m_profile->Save();
    m_veil.reset();
    // Both gameplays save their variables even when the load never finished.
    for (VovizUrozez::GameplayProgress* progress : both)
        progress->SaveVariables();
    m_playCommands.reset();
}

void GameLogic::WriteCameraState()
{
    SceneTools::SceneCameraAnimationState state;
    m_cameraAnimation->SaveState(state);
    // WriteStateFile handles FileError itself; this catch logs any other engine Error so the save
    // goes on.
    try
    {
        WriteStateFile(L"camera animation", CameraStatePath(),
                       [&state](FileBinary& stream) { state.Write(stream); });
    }
    catch (const Error& error)
    {
        LogError(L"Location '" + NarrowToWide(m_place) + L"': " + error.GetMessageText());
    }
}

void GameLogic::WriteVideoState()
{
    VideoManagerState state;
    m_video->SaveState(*m_variables, state);
    try
    {
        WriteStateFile(L"full-screen video", VideoStatePath(),
                       [&state](FileBinary& stream) { state.Save(stream); });
    }
    catch (const Error& error)
    {
        LogError(L"Location '" + NarrowToWide(m_place) + L"': " + error.GetMessageText());
    }
}

void GameLogic::SaveSubscreens()
{
    VovizUrozez::SubscreenManagerState& state = m_profile->GetCurrentGameplay().GetSubscreenState();
    if (m_subscreens == nullptr)
    {
        // Without close-ups none reopens; an unfinished load keeps the record.
        if (m_loaded)
        {
            state.currentName.clear();
            state.parentName.clear();
        }
        return;
    }
    if (m_loaded)
    {
        // Each close-up scene is saved under its own name before the manager's state is stored.
        for (const auto& subscreen : m_subscreens->GetSubscreens())
            m_profile->SaveScene(subscreen->GetPlayer(), subscreen->GetName());
        m_subscreens->SaveState(state);
    }
    m_subscreens.reset();
}

// Each part goes before what it points into: effects and glints before the
// scenes they decorate, the event manager and the camera after the scenes
// that use them.
void GameLogic::ReleaseParts()
{
    m_glints.reset();
    m_effects.reset();
    m_effectsFactory.reset();
    // Cleared before the scenes are released, as it points into m_scenes.
    m_locationScene = nullptr;
    m_scenes.reset();
    m_events.reset();
    m_camera.reset();
    m_inventory.reset();
    m_groups.reset();
    m_comments.reset();
    // Outlives the interface: it keeps no pointer it would follow now.
    if (m_dialog != nullptr)
    {
        if (m_loaded)
            m_dialog->SaveState(m_profile->GetCurrentGameplay().GetDialogState());
        m_dialog.reset();
    }
    m_locationInfo.reset();
    m_loadTimer.reset();
    // The diary, map, video and arrows that lived in these windows were already released in
    // SaveVisit.
    for (WindowHandle& window : m_layerWindows)
        window.reset();
    // The cursor outlives the visit: back where the game keeps it.
    if (m_cursorParent != nullptr)
        m_cursor->GetOwner()->SetParent(m_cursorParent);
}

} // namespace TheGame
