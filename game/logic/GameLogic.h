#pragma once

// One visit of one location: made when the player enters it, loaded in
// stages over several frames, and deleted when the player leaves, writing
// the visit into the profile and the gameplay folder as one save batch.

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/logic/GameLogicVariableManager.h"
#include "game/logic/HintSkipTimings.h"
#include "game/shell/DifficultySettings.h"
#include "game/shell/GameLogicFactoryBase.h"
#include "game/shell/PlayableGameLogic.h"

namespace ZephraEngine
{
class Camera;
class GUIWindow;
class Timer;
} // namespace ZephraEngine

namespace GameTools
{
class Sprite2D;
template <typename T>
class XMLNode;
} // namespace GameTools

namespace SceneTools
{
class SceneCameraAnimation;
class SceneEventManager;
class SceneLayer;
class ScenePlayer;
class ScenePlayersGroup;
class SceneVariableManager;
} // namespace SceneTools

namespace VovizUrozez
{
class Achievement;
class AchievementManager;
class CommentManager;
class DropZone;
class EffectsFactoryBase;
class EffectsManager;
class GlintManager;
class GroupManager;
class HiddenObjectsHintManager;
class Group;
class HintSystem;
class HoAlternativeMinigame;
class InventoryState;
class Item;
class Diary;
class Map;
class MiniGameBase;
class MiniGamesManager;
class RapidClickManager;
class SubscreenManager;
class WrongClickCrosses;
struct LocationInfo;
struct SceneProgress;
} // namespace VovizUrozez

namespace TheGame
{

class BonusPlateQueue;
class CollectionPieceFly;
class Dialog;
class ExtrasPuzzleCollector;
class GameLogicVariableManager;
class GroupTitle;
class HintArrowsManager;
class HoItemFly;
class Inventory;
class MiniGamesFactory;
class ScoreManager;
class UI;
class VideoManager;
struct HoAlternativeContext;

// prefix + path with every "/" as "___": the name a script gives the
// function for a layer path.
std::string ScriptFunctionName(std::string_view prefix, std::string_view path);

class GameLogic : public PlayableGameLogic
{
public:
    static constexpr std::size_t kLayerWindows = 6;
    static constexpr std::int32_t kLayerWindowLayers[kLayerWindows] = {500, 500, 600, 610, 200, 0};
    static constexpr const char* kDefaultPlaylist = "game_playlist_default";
    // The stage counter once the load has finished.
    static constexpr std::int32_t kLoadedStage = -1;
    // Read and written with this buffer, as every saved side file.
    static constexpr std::uint32_t kStateFileBuffer = 0x200000;

    // Aborts with LocationInfo's message when the entry has no "place", and
    // with "Location place '<p>' cannot name a file!" when the place is not
    // one safe file name: it names the visit's files.
    GameLogic(GameFramework::StageInfo& levelEntry, GameFramework::LevelInfo& chapter,
              const GameLogicContext& context);
    // Saves the visit in one batch (only play time and variables unless the
    // load finished), then deletes every part, each before what it points
    // into. Nothing leaves it.
    ~GameLogic() override;

    // One call per frame: at least one stage, more while the location
    // keeper's step budget lasts (all of them when its per-frame flag is
    // off); true once, when the load has finished.
    bool Load() override;
    // The map or the diary, whichever is open (never both).
    bool CloseTopWindow() override;
    // One frame of play in its fixed order of steps; nothing until loaded.
    void Update() override;
    // Closes the close-ups and ends this visit for the stage of that place
    // (unknown: fatal); the handler makes the next game logic.
    void TravelTo(const std::string& place);
    // A found hidden object leaves the scene: it flies to its list entry
    // (or, without one, vanishes at once), is marked collected and sounds.
    void CollectHiddenObjectItem(SceneTools::SceneLayer& layer, SceneTools::ScenePlayer& scene);

    // The steps other parts fill, in frame order.
    enum class Hook
    {
        AllAchievements,
        Dialogs,
        FullScreenVideo,
        RapidClicks,
        Click,
        HintAndSkip,
        ItemInHand,
        CardPairs,
        PieceFlight,
        ScoreAndPlates,
        PuzzleCollector,
        MiniGameDescription,
        HintArrows,
        ScriptItems,
        HiddenObjectsDone,
        Comments,
        ItemFlies,
        CollectHiddenObject,
        Achievements,
        AchievementStates,
    };
    // Told of each of those steps as it runs; costs one test when unset.
    void SetHookObserver(std::function<void(Hook)> observer)
    {
        m_hookObserver = std::move(observer);
    }

    // Makes the game a location may offer instead of its search; the
    // program sets it once. Without one no such game starts.
    using CardPairsMaker = std::function<std::unique_ptr<VovizUrozez::HoAlternativeMinigame>(
        const HoAlternativeContext& context)>;
    static void SetCardPairsMaker(CardPairsMaker maker);
    static const CardPairsMaker& GetCardPairsMaker();
    // The program's card-pairs game.
    static std::unique_ptr<VovizUrozez::HoAlternativeMinigame>
    MakeCardPairs(const HoAlternativeContext& context);

    // <gameplay folder>\<place>_animation.caf
    std::wstring CameraStatePath();
    // <gameplay folder>\full_screen_video_state_<place>.fvs
    std::wstring VideoStatePath();

    const std::string& GetPlace() const { return m_place; }
    bool IsPaused() const { return m_paused; }
    bool IsDiaryOpenFlag() const { return m_diaryOpen; }
    bool IsMapOpenFlag() const { return m_mapOpen; }
    SceneTools::ScenePlayer* GetCurrentScene() const { return m_currentScene; }
    const std::string& GetCurrentSceneName() const { return m_currentSceneName; }
    const std::string& GetCursorName() const { return m_cursorName; }
    bool IsCursorShown() const { return m_cursorShown; }
    // Always-allow, keep-item and no-rapid-click, as the layer under the
    // cursor gives them.
    const std::array<bool, 3>& GetClickFlags() const { return m_clickFlags; }
    std::int32_t GetLoadStage() const { return m_stage; }
    bool IsLoaded() const { return m_loaded; }
    bool IsHiddenObjectLocation() const { return m_isHiddenObjectLocation; }
    bool IsHiddenObjectsDone() const { return m_hiddenObjectsDone; }
    const std::string& GetHiddenItemReward() const { return m_hiddenItemReward; }
    const HintSkipTimings& GetTimings() const { return m_timings; }
    ZephraEngine::GUIWindow* GetLayerWindow(std::size_t index) const
    {
        return m_layerWindows[index].get();
    }
    GameTools::Sprite2D* GetVeil() const { return m_veil.get(); }
    SceneTools::SceneVariableManager& GetVariables() const { return *m_variables; }
    GameLogicVariableManager* GetPlayCommands() const { return m_playCommands.get(); }
    SceneTools::ScenePlayersGroup* GetScenes() const { return m_scenes.get(); }
    SceneTools::ScenePlayer* GetLocationScene() const { return m_locationScene; }
    VovizUrozez::EffectsManager* GetEffects() const { return m_effects.get(); }
    VovizUrozez::MiniGamesManager* GetMiniGames() const { return m_minigames.get(); }
    VovizUrozez::GroupManager* GetGroups() const { return m_groups.get(); }
    VovizUrozez::SceneProgress* GetSceneProgress() const { return m_sceneProgress; }
    Inventory* GetInventory() const { return m_inventory.get(); }
    UI* GetUI() const { return m_ui.get(); }
    VovizUrozez::SubscreenManager* GetSubscreens() const { return m_subscreens.get(); }
    VovizUrozez::Diary* GetDiary() const { return m_diary.get(); }
    HintArrowsManager* GetHintArrows() const { return m_hintArrows.get(); }
    VovizUrozez::Map* GetMap() const { return m_map.get(); }
    VovizUrozez::HiddenObjectsHintManager* GetHiddenObjectHints() const
    {
        return m_hiddenObjectHints.get();
    }
    VovizUrozez::GlintManager* GetGlints() const { return m_glints.get(); }
    VovizUrozez::CommentManager* GetComments() const { return m_comments.get(); }
    VovizUrozez::RapidClickManager* GetRapidClicks() const { return m_rapidClicks.get(); }
    VovizUrozez::WrongClickCrosses* GetCrosses() const { return m_crosses.get(); }
    ScoreManager* GetScore() const { return m_score.get(); }
    Dialog* GetDialog() const { return m_dialog.get(); }
    // A dialog this visit started (or restored) has not yet been seen to end.
    bool IsDialogRunning() const { return m_dialogRunning; }
    BonusPlateQueue* GetPlates() const { return m_plates.get(); }
    ExtrasPuzzleCollector* GetCollector() const { return m_collector.get(); }
    VideoManager* GetVideo() const { return m_video.get(); }
    // The running card-pairs game, or null.
    VovizUrozez::HoAlternativeMinigame* GetCardPairs() const { return m_cardPairs.get(); }
    // The running flight of a found puzzle piece, or null.
    CollectionPieceFly* GetPieceFly() const { return m_pieceFly.get(); }
    const VovizUrozez::LocationInfo& GetLocationInfo() const { return *m_locationInfo; }
    SceneTools::SceneCameraAnimation* GetCameraAnimation() const { return m_cameraAnimation.get(); }
    ZephraEngine::Camera* GetCamera() const { return m_camera.get(); }
    ZephraEngine::Timer* GetPlayTimer() const { return m_playTimer.get(); }
    ZephraEngine::Timer* GetLoadTimer() const { return m_loadTimer.get(); }
    const std::vector<std::unique_ptr<VovizUrozez::DropZone>>& GetDropZones() const
    {
        return m_dropZones;
    }
    const std::vector<SceneTools::SceneLayer*>& GetAlwaysAllowClickLayers() const
    {
        return m_alwaysAllowClickLayers;
    }
    const std::vector<SceneTools::SceneLayer*>& GetKeepItemLayers() const
    {
        return m_keepItemLayers;
    }
    const std::vector<SceneTools::SceneLayer*>& GetNoRapidClickLayers() const
    {
        return m_noRapidClickLayers;
    }
    const std::vector<std::unique_ptr<HoItemFly>>& GetItemFlies() const { return m_itemFlies; }
    // This frame's click: 0 none, 1 the item in hand not used, 2 used, 3 no
    // item in hand.
    std::int32_t GetClickResult() const { return m_clickResult; }
    bool IsItemAnimatedUse() const { return m_itemAnimatedUse; }

private:
    struct WindowRelease
    {
        void operator()(ZephraEngine::GUIWindow* window) const;
    };
    struct TimerRelease
    {
        void operator()(ZephraEngine::Timer* timer) const;
    };
    struct CameraRelease
    {
        void operator()(ZephraEngine::Camera* camera) const;
    };
    using WindowHandle = std::unique_ptr<ZephraEngine::GUIWindow, WindowRelease>;
    using TimerHandle = std::unique_ptr<ZephraEngine::Timer, TimerRelease>;
    using CameraHandle = std::unique_ptr<ZephraEngine::Camera, CameraRelease>;

    void CheckPlace(GameTools::XMLNode<char>& entry);
    void SetUpGameplayVariables();
    // False when the call must end before the next stage.
    bool BudgetAllows(bool stageRan);
    static constexpr std::int32_t kKeepStage = -2;

    void LoadStage0();
    void LoadStage1();
    // Nothing: a frame for the loading image.
    void LoadStage2();
    void LoadStage3();
    void LoadStage4();
    void LoadStage5();
    void LoadStage6();
    void LoadStage7();
    void SetUpScene(SceneTools::ScenePlayer& player, const std::string& sceneName);
    void SetUpLayer(SceneTools::ScenePlayer& player, SceneTools::SceneLayer& layer, bool isItem);
    void MakeEffects(SceneTools::SceneLayer& layer);
    void ReadCameraState();
    void ReadVideoState();
    void MakeDiary();
    void MakeMap();

    // The frame, in order.
    void UpdateEffects();
    void UpdatePlayTime();
    void UpdateVeil();
    void CloseDiaryOnVeilClick();
    // Only once the game-over command is set: Update tests it.
    void CheckGameOver();
    void PublishDifficulty();
    void UpdateMusic();
    void UpdateMenuButton();
    void ChooseCurrentScene();
    void ChooseClickFlags();
    void SetSceneInput();
    void ChooseCursor();
    void ClickScene();
    void UpdateSubscreens();
    void UpdateSoundGroups();
    void UpdateSceneSounds();
    void UpdateScenes();
    void UpdateCameraAnimation();
    void RunSubscreenCommands();
    void UpdateInterface();
    void UpdateDiaryButton();
    void UpdateMap();
    void UpdatePieceFlight();
    void EndPieceFlight();
    void UpdatePanels();
    void PublishItemInHand();
    // The bar's flags from this frame's state, then its own frame.
    void UpdateInventoryPanel();
    void UpdateGlints();
    // Only when commanded: Update tests their commands.
    void TravelOnCommand();
    void TrackImpNameWindow();
    // Dialogs, comments, rapid clicks and the full-screen video.
    void UpdateDialogs();
    void UpdateFullScreenVideo();
    void UpdateRapidClicks();
    void ShowComments();
    // The hint and skip buttons.
    void HintAndSkip();
    void ShowQuestHint();
    void ShowHiddenObjectHint();
    // Achievements and score as the scripts report them.
    void BindRewardVariables();
    void CheckAllAchievements();
    void ReceiveAchievements();
    void PublishAchievementStates();
    void UpdateScore();
    void UpdatePlates();
    void AddToTotalScore(std::uint32_t points);
    void PublishTotalScore();
    // An empty step for another part; it only tells the observer. Inline:
    // twenty a frame.
    void RunHook(Hook hook)
    {
        if (m_hookObserver)
            m_hookObserver(hook);
    }

    // Clicks on scenes and the item in hand.
    // A close-up's subscreen name, else the place.
    std::string SceneNameOf(const SceneTools::ScenePlayer& scene) const;
    void SetCollectedMark(const std::string& sceneName, const SceneTools::SceneLayer& layer);
    void ClearRapidClicks();
    void PlayClickSound(const std::string& name) const;
    // What a left click let through to the scene means.
    void ClickOnScene(SceneTools::ScenePlayer& scene);
    void ClickHiddenObject(SceneTools::ScenePlayer& scene, SceneTools::SceneLayer* layer);
    void MissHiddenObject();
    void ClickWithoutItem(SceneTools::SceneLayer& layer);
    void ClickWithItem(SceneTools::ScenePlayer& scene);
    // The layer's travel, or its script function and click quest.
    void RunLayerAction(SceneTools::ScenePlayer& scene, SceneTools::SceneLayer& layer);
    // The inventory's follow-up to this frame's click, and the right button.
    void FollowUpItemInHand();

    // Absent parts answer as if idle.
    bool IsOverInterface() const;
    bool IsOverItemsList() const;
    bool IsOverInventory() const;
    bool IsItemInHand() const;
    bool IsDialogActive() const;
    bool IsGiveItemPopUpShowing() const;
    bool IsInventoryMovingItem() const;
    bool IsPenaltyVideoPlaying() const;
    bool IsCardPairsRunning() const;
    bool IsDiaryOpen() const;
    bool IsMapOpen() const;
    bool IsMouseDown() const;
    std::string& Command(GameLogicVariableManager::Variable variable) const
    {
        return m_playCommands->Get(variable);
    }

    void SaveVisit();
    void WriteCameraState();
    void WriteVideoState();
    void SaveSubscreens();
    void ReleaseParts();

    // The search around the clicks.
    struct ItemLayer
    {
        SceneTools::ScenePlayer* scene = nullptr;
        SceneTools::SceneLayer* layer = nullptr;
    };
    // The first scene holding the item's layer.
    ItemLayer FindItemLayer(const VovizUrozez::Item& item) const;
    GroupTitle* FindGroupTitle(const VovizUrozez::Group& group) const;
    // A mark a script set already is kept.
    void SetCollectedMark(const std::string& sceneName, const std::string& path);
    void GiveItemWithPopUp(const std::string& name);
    void UpdateItemFlies();
    void CollectHiddenObjectByName(const std::string& name);
    void CheckHiddenObjectsDone();
    void GiveScriptItems();
    void UpdateCardPairs();
    void StartCardPairs();
    // The units a new game starts with, from the groups still open.
    std::int32_t CardPairsUnits() const;
    // A full panel takes one item or a whole group.
    void FeedCardPairs();
    void CollectForCardPairs(VovizUrozez::Item& item);
    // Saved in a batch of its own, then deleted.
    void EndCardPairs();

    GameTools::XMLNode<char>* m_entry;
    GUIGameUI* m_gameUI;
    LevelManager* m_levelManager;
    GameTools::SoundCatalogue* m_sounds;
    MusicManager* m_musicManager;
    Profile* m_profile;
    GUIGameCursor* m_cursor;
    GameTools::DataKeeper* m_dataKeeper;
    GameLogicData* m_levelDataKeeper;
    GUITools::GUITextTool* m_textTool;
    ZephraEngine::GUIWindow* m_scenesWindow;
    ZephraEngine::GUIWindow* m_parentWindow;
    std::string m_place;

    // Made by the constructor, in this order.
    HintSkipTimings m_timings;
    std::array<WindowHandle, kLayerWindows> m_layerWindows;
    std::unique_ptr<GameTools::Sprite2D> m_veil;
    std::unique_ptr<VovizUrozez::EffectsManager> m_effects;
    SceneTools::SceneVariableManager* m_variables = nullptr;
    std::unique_ptr<GameLogicVariableManager> m_playCommands;
    // What every frame publishes, bound in the first frame.
    std::unique_ptr<DifficultySettings::Published> m_difficultyVariables;
    std::string* m_cursorX = nullptr;
    std::string* m_cursorY = nullptr;
    std::unique_ptr<ScoreManager> m_score;
    std::unique_ptr<BonusPlateQueue> m_plates;
    VovizUrozez::AchievementManager* m_achievements = nullptr;
    std::unique_ptr<SceneTools::SceneEventManager> m_events;
    std::unique_ptr<SceneTools::ScenePlayersGroup> m_scenes;
    std::unique_ptr<MiniGamesFactory> m_minigameFactory;
    std::unique_ptr<VovizUrozez::MiniGamesManager> m_minigames;
    VovizUrozez::HintSystem* m_hintSystem = nullptr;
    ZephraEngine::GUIWindow* m_cursorParent = nullptr;
    std::unique_ptr<ExtrasPuzzleCollector> m_collector;
    std::unique_ptr<VovizUrozez::LocationInfo> m_locationInfo;
    bool m_isHiddenObjectLocation = false;
    bool m_hiddenObjectsDone = false;
    TimerHandle m_playTimer;
    std::unique_ptr<VideoManager> m_video;
    CameraHandle m_camera;
    std::unique_ptr<SceneTools::SceneCameraAnimation> m_cameraAnimation;
    TimerHandle m_loadTimer;

    // Made by the staged load.
    std::unique_ptr<VovizUrozez::GroupManager> m_groups;
    VovizUrozez::SceneProgress* m_sceneProgress = nullptr;
    std::unique_ptr<Inventory> m_inventory;
    SceneTools::ScenePlayer* m_locationScene = nullptr;
    std::unique_ptr<VovizUrozez::SubscreenManager> m_subscreens;
    std::unique_ptr<VovizUrozez::Diary> m_diary;
    std::unique_ptr<VovizUrozez::Map> m_map;
    std::unique_ptr<UI> m_ui;
    VovizUrozez::InventoryState* m_inventoryState = nullptr;
    std::unique_ptr<VovizUrozez::HiddenObjectsHintManager> m_hiddenObjectHints;
    std::unique_ptr<VovizUrozez::EffectsFactoryBase> m_effectsFactory;
    std::unique_ptr<VovizUrozez::GlintManager> m_glints;
    std::unique_ptr<VovizUrozez::CommentManager> m_comments;
    std::unique_ptr<Dialog> m_dialog;
    std::unique_ptr<VovizUrozez::RapidClickManager> m_rapidClicks;
    std::unique_ptr<HintArrowsManager> m_hintArrows;
    std::unique_ptr<VovizUrozez::WrongClickCrosses> m_crosses;
    std::vector<std::unique_ptr<VovizUrozez::DropZone>> m_dropZones;
    std::vector<SceneTools::SceneLayer*> m_alwaysAllowClickLayers;
    std::vector<SceneTools::SceneLayer*> m_keepItemLayers;
    std::vector<SceneTools::SceneLayer*> m_noRapidClickLayers;
    std::vector<std::unique_ptr<HoItemFly>> m_itemFlies;
    std::unique_ptr<CollectionPieceFly> m_pieceFly;
    std::unique_ptr<VovizUrozez::HoAlternativeMinigame> m_cardPairs;
    // A missing card-pairs maker is reported once per visit.
    bool m_cardPairsMissingLogged = false;

    // Visit state.
    std::int32_t m_stage = 0;
    bool m_loaded = false;
    bool m_dialogRunning = false;
    std::string m_hiddenItemReward;

    // The frame's flags.
    bool m_paused = false;
    bool m_diaryOpen = false;
    bool m_mapOpen = false;
    std::array<bool, 3> m_clickFlags = {};
    std::int32_t m_clickResult = 0;
    bool m_itemAnimatedUse = false;
    bool m_buttonsEnabled = false;
    SceneTools::ScenePlayer* m_currentScene = nullptr;
    std::string m_currentSceneName;
    VovizUrozez::MiniGameBase* m_currentMinigame = nullptr;
    // A close-up a click asked for; opened after the scene update.
    std::string m_pendingSubscreen;
    std::string m_cursorName = "default";
    bool m_cursorShown = true;
    std::function<void(Hook)> m_hookObserver;
    // The reward variables the frame reads, bound in the first frame: each
    // reported achievement number's value and key.
    std::array<std::string*, 10> m_achievementReports = {};
    std::array<std::string*, 10> m_achievementKeys = {};
    std::string* m_morphingKey = nullptr;
    std::string* m_allAchievementsReceived = nullptr;
    std::string* m_newAchievementsState = nullptr;
    std::string* m_totalScore = nullptr;
    const VovizUrozez::Achievement* m_allAchievements = nullptr;
    std::uint64_t m_countedRevision = std::numeric_limits<std::uint64_t>::max();
    // The states text as last published, and the achievements' revision it
    // was built at: built again only when an achievement changed.
    std::string m_publishedStates;
    std::uint64_t m_publishedRevision = std::numeric_limits<std::uint64_t>::max();
    // Outside a search, the reward a finished search left; bound there in
    // the first frame.
    std::string* m_pendingReward = nullptr;
};

} // namespace TheGame
