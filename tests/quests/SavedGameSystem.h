#pragma once

// What the saved-game suites run on: the scene suites' offscreen system, the
// hint-system files of both gameplays (quests q0..q15), a three-layer scene
// and the test minigame "puzzle". A
// generation g is a value every file of both gameplays carries, so a test
// can tell which save each file holds.

#include <map>
#include <memory>
#include <string>

#include "quests/ProfileHOG.h"
#include "scenes/SceneVariableManager.h"
#include "tests/scenes/SceneTestSystem.h"
#include "tests/support/SaveCrashes.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/quests/TestMiniGame.h"
#include "tools/XMLNode.h"

namespace SavedGame
{

inline constexpr std::size_t kQuests = 16;
inline constexpr const char* kMiniGame = "puzzle";
inline constexpr const char* kScene = "room";

class SavedGameSystem
{
public:
    SavedGameSystem();
    ~SavedGameSystem();

    bool Ok() const { return m_scenes.Ok(); }
    TestSupport::SceneTestSystem& Scenes() { return m_scenes; }
    TestSupport::ScopedLog& Log() { return m_scenes.Log(); }
    std::wstring SaveFolder();
    std::string ProfilesPath();

    // "ann.upf", reset as a new profile.
    std::unique_ptr<VovizUrozez::ProfileHOG> NewProfile();
    // Reset, then loaded from the file (Error when it does not load).
    std::unique_ptr<VovizUrozez::ProfileHOG> LoadProfile();

    std::unique_ptr<TestSupport::TestMiniGame> MakeMiniGame();
    SceneTools::ScenePlayer& Scene() { return *m_scene; }

    // g into every value of both gameplays and the achievements.
    void SetGeneration(VovizUrozez::ProfileHOG& profile, int generation);
    // Sets g and writes every file of both gameplays in one batch.
    bool SaveGeneration(VovizUrozez::ProfileHOG& profile, int generation);
    // file -> the generation it holds (-1: none), read through a freshly
    // loaded profile; empty when the profile does not load.
    std::map<std::string, int> Generations();

private:
    // fsync on a memory file system costs nothing, so crash loops stay quick.
    TestSupport::ScopedEnvironment m_temporary{"TMPDIR", TestSupport::FastTemporaryFolder()};
    TestSupport::SceneTestSystem m_scenes;
    std::unique_ptr<SceneTools::ScenePlayer> m_scene;
    std::unique_ptr<GameTools::XMLNode<char>> m_miniGameNode;
    SceneTools::SceneVariableManager m_miniGameVariables;
    ZephraEngine::GUIWindow* m_layerWindow = nullptr;
};

} // namespace SavedGame
