/*
 * Keeps the registered minigame entries of a location and drives at most one running minigame.
 * Each Update handles a pending reset, forwards the frame, reports a non-skipped completion once
 * through a game variable, closes the minigame when its layer is disabled, and then starts the
 * first registered entry whose layer is enabled. Starting loads the minigame's saved flags from
 * the current gameplay and closing saves them, so the flags survive between runs. Minigames are
 * built by the factory from a context assembled from the manager's shared services and the entry's
 * layers.
 */
#include "quests/MiniGamesManager.h"

#include "engine/gui/GUIWindow.h"
#include "quests/GameplayProgress.h"
#include "quests/MiniGameBase.h"
#include "quests/MiniGameContext.h"
#include "quests/MiniGamesFactoryBase.h"
#include "quests/ProfileHOG.h"
#include "quests/QuestLog.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneVariableManager.h"

namespace VovizUrozez
{

namespace
{

bool IsLayerEnabled(const SceneTools::SceneLayer& layer)
{
    // A layer without a GUI control counts as disabled, so it can neither start nor keep a
    // minigame.
    const ZephraEngine::GUIWindow* window = layer.GetControl();
    return window != nullptr && window->IsEnabled();
}

} // namespace

// The hint system is taken from the current gameplay once, here. The skipped and reset variables
// are created if missing and held as pointers to their strings, which Update reads and clears in
// place.
MiniGamesManager::MiniGamesManager(
    GameTools::DataKeeper& gameData, GameTools::DataKeeper& locationData,
    GameTools::XMLNode<char>& levelNode, MiniGamesFactoryBase& factory,
    SceneTools::SceneVariableManager& variables, SceneTools::ScenePlayersGroup& scenes,
    GameTools::SoundCatalogue* sounds, GUITools::GUITextTool* textTool, ProfileHOG& profile)
    : m_gameData(&gameData), m_locationData(&locationData),
      m_miniGamesNode(levelNode.GetChild("mini_games")), m_profile(&profile), m_factory(&factory),
      m_textTool(textTool), m_sounds(sounds), m_variables(&variables), m_scenes(&scenes),
      m_hintSystem(profile.GetCurrentGameplay().GetHintSystem()),
      m_skipped(&variables.GetOrCreateVar("_mini_game_skipped")),
      m_reset(&variables.GetOrCreateVar("_reset_mini_game"))
{
}

MiniGamesManager::~MiniGamesManager()
{
    // Going through CloseRunning saves the running minigame's flags, as a layer close would.
    if (m_miniGame != nullptr)
        CloseRunning();
}

void MiniGamesManager::RegisterMiniGame(SceneTools::SceneLayer& layer,
                                        SceneTools::SceneLayer& clickAreaLayer,
                                        SceneTools::ScenePlayer& player, const std::string& name)
{
    if (m_miniGamesNode == nullptr)
        QuestAbort(L"The level node does not contain mini games sub node in levels.xml!");
    GameTools::XMLNode<char>* node = m_miniGamesNode->GetChild(name.c_str());
    if (node == nullptr)
        QuestAbort(L"Can't find mini game '" + Wide(name) + L"' config in levels.xml!");
    // The factory cannot choose without a type: say so where the entry is
    // registered, not when the player first opens the minigame.
    if (!node->HasAttribute("type"))
        QuestAbort(L"Mini game '" + Wide(name) + L"' has no type in levels.xml!");
    // The stored name is the node's own name, which matches name since the node was found by it.
    // Registering a name twice adds a second entry, but FindConfig returns only the first.
    auto config = std::make_unique<MiniGameConfig>();
    config->name = node->GetName();
    node->ReadStringAttribute("type", config->type);
    config->layer = &layer;
    config->clickAreaLayer = &clickAreaLayer;
    config->scenePlayer = &player;
    config->node = node;
    m_configs.push_back(std::move(config));
}

void MiniGamesManager::Update(bool blockedA, bool blockedB, bool blockedC)
{
    if (m_miniGame != nullptr)
    {
        // Any non-empty value requests a reset; it is consumed below once handled.
        if (!m_reset->empty())
        {
            if (m_miniGame->IsSoftReset())
            {
                m_miniGame->SoftReset();
            }
            else
            {
                // The fresh minigame starts from default flags: no state
                // is kept or applied.
                m_miniGame.reset();
                // Made through CreateMiniGame rather than Start: no saved state is loaded, and
                // m_completionReported keeps its value, so a completion already reported in this
                // run is not reported again.
                m_miniGame = CreateMiniGame(*m_running);
            }
            m_reset->clear();
        }
        m_miniGame->Update(blockedA || blockedB || blockedC);
        // Reported once per run and only for a real completion; a skipped completion sets no
        // variable.
        if (m_miniGame->IsCompleted() && !m_miniGame->WasSkipped() && !m_completionReported)
        {
            m_variables->SetVar("_complete_mini_game-" + m_running->name, "1");
            QuestInfo(L":===================================");
            m_completionReported = true;
        }
        // Closing saves the flags before deletion, so a later Start of the same entry restores
        // them.
        if (!IsLayerEnabled(*m_running->layer))
            CloseRunning();
    }
    // After a close, another enabled entry may start in the same frame; with several enabled, the
    // first registered wins because m_miniGame is no longer null after it starts.
    for (const auto& config : m_configs)
    {
        if (m_miniGame == nullptr && IsLayerEnabled(*config->layer))
            Start(*config);
    }
    // Cleared every frame, so a "1" written by the skip button is seen by only one Update.
    m_skipped->clear();
}

void MiniGamesManager::StartMiniGame(const std::string& name)
{
    MiniGameConfig* config = FindConfig(name);
    if (config == nullptr)
        QuestAbort(L"Cannot start minigame '" + Wide(name) + L"'!");
    Start(*config);
}

void MiniGamesManager::Start(MiniGameConfig& config)
{
    QuestInfo(L"Opening mini game '" + Wide(config.name) + L"'...");
    m_running = &config;
    m_miniGame = CreateMiniGame(config);
    // Loaded after construction, so saved flags override the constructor's defaults; clearing the
    // report flag next lets a minigame restored as completed be reported on its first Update.
    m_profile->GetCurrentGameplay().LoadMiniGameState(*m_miniGame);
    m_completionReported = false;
}

void MiniGamesManager::CloseRunning()
{
    // Saved before deletion, since the state is read from the live minigame.
    m_profile->GetCurrentGameplay().SaveMiniGameState(*m_miniGame);
    m_miniGame.reset();
    m_running = nullptr;
}

MiniGameConfig* MiniGamesManager::FindConfig(const std::string& name) const
{
    for (const auto& config : m_configs)
    {
        if (config->name == name)
            return config.get();
    }
    return nullptr;
}

std::unique_ptr<MiniGameBase> MiniGamesManager::CreateMiniGame(const MiniGameConfig& config)
{
    MiniGameContext context;
    context.gameData = m_gameData;
    context.locationData = m_locationData;
    context.textTool = m_textTool;
    context.sounds = m_sounds;
    context.scenes = m_scenes;
    context.scenePlayer = config.scenePlayer;
    context.variables = m_variables;
    context.hintSystem = m_hintSystem;
    context.node = config.node;
    // A missing click-area layer gives a null window; the layer window must exist for
    // MiniGameBase's constructor.
    context.clickAreaWindow =
        config.clickAreaLayer != nullptr ? config.clickAreaLayer->GetControl() : nullptr;
    context.layerWindow = config.layer->GetControl();
    // Ownership passes to the caller; an unknown type is left to the factory.
    return m_factory->Create(config.type, context);
}

} // namespace VovizUrozez
