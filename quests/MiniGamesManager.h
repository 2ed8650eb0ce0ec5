#pragma once

// The minigames of the loaded location: the entries the game logic
// registers from the location scene's layers, the one minigame that runs
// while its layer is enabled, reset requests, and completion reported
// through a game variable. A minigame's flags travel between runs through
// the current gameplay's saved state.

#include <memory>
#include <string>
#include <vector>

#include "quests/MiniGameConfig.h"
#include "tools/XMLNode.h"

namespace GameTools
{
class DataKeeper;
class SoundCatalogue;
} // namespace GameTools

namespace GUITools
{
class GUITextTool;
}

namespace SceneTools
{
class ScenePlayersGroup;
class SceneVariableManager;
} // namespace SceneTools

namespace VovizUrozez
{

class HintSystem;
class MiniGameBase;
class MiniGamesFactoryBase;
class ProfileHOG;

class MiniGamesManager
{
public:
    // levelNode's "mini_games" child may be missing. sounds and textTool
    // may be null. Nothing is owned.
    MiniGamesManager(GameTools::DataKeeper& gameData, GameTools::DataKeeper& locationData,
                     GameTools::XMLNode<char>& levelNode, MiniGamesFactoryBase& factory,
                     SceneTools::SceneVariableManager& variables,
                     SceneTools::ScenePlayersGroup& scenes, GameTools::SoundCatalogue* sounds,
                     GUITools::GUITextTool* textTool, ProfileHOG& profile);
    // A running minigame's state is kept first.
    virtual ~MiniGamesManager();

    MiniGamesManager(const MiniGamesManager&) = delete;
    MiniGamesManager& operator=(const MiniGamesManager&) = delete;

    // A missing "mini_games" node, entry or "type" is fatal.
    void RegisterMiniGame(SceneTools::SceneLayer& layer, SceneTools::SceneLayer& clickAreaLayer,
                          SceneTools::ScenePlayer& player, const std::string& name);
    // The minigame's input is blocked when any flag is set.
    void Update(bool blockedA, bool blockedB, bool blockedC);
    // An unknown name is fatal.
    void StartMiniGame(const std::string& name);
    // Exact match in registration order, else null.
    MiniGameConfig* FindConfig(const std::string& name) const;
    std::unique_ptr<MiniGameBase> CreateMiniGame(const MiniGameConfig& config);

    // The running minigame, or null.
    MiniGameBase* GetMiniGame() const { return m_miniGame.get(); }
    const MiniGameConfig* GetRunningConfig() const { return m_running; }
    const std::vector<std::unique_ptr<MiniGameConfig>>& GetConfigs() const { return m_configs; }
    // Bound "_mini_game_skipped": the skip button writes "1" here.
    std::string& GetSkippedVariable() const { return *m_skipped; }

private:
    void Start(MiniGameConfig& config);
    // Keeps the running minigame's state and deletes it.
    void CloseRunning();

    GameTools::DataKeeper* m_gameData;
    GameTools::DataKeeper* m_locationData;
    GameTools::XMLNode<char>* m_miniGamesNode;
    ProfileHOG* m_profile;
    std::unique_ptr<MiniGameBase> m_miniGame;
    MiniGameConfig* m_running = nullptr;
    MiniGamesFactoryBase* m_factory;
    std::vector<std::unique_ptr<MiniGameConfig>> m_configs;
    bool m_completionReported = false;
    GUITools::GUITextTool* m_textTool;
    GameTools::SoundCatalogue* m_sounds;
    SceneTools::SceneVariableManager* m_variables;
    SceneTools::ScenePlayersGroup* m_scenes;
    HintSystem* m_hintSystem;
    std::string* m_skipped;
    std::string* m_reset;
};

} // namespace VovizUrozez
