#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/SaveBatch.h"
#include "framework/ProfileManagerBase.h"
#include "game/logic/GameLogic.h"
#include "game/shell/GUIGameUI.h"
#include "game/shell/Game.h"
#include "game/shell/GameLogicData.h"
#include "game/shell/Profile.h"
#include "quests/GameplayProgress.h"
#include "quests/SideFile.h"
#include "scenes/SceneCameraAnimation.h"
#include "scenes/SceneCameraAnimationState.h"
#include "scenes/SceneEventManager.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneState.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/SaveCrashes.h"
#include "tests/support/logic/GameLogicHarness.h"

namespace
{

constexpr const char* kPlace = "field";
constexpr const char* kModelPrefix = "generation_";

// One visit that leaves generation g in every file it writes: the profile
// block, the variables, the location scene's state (a layer's clock) and the
// camera file (its model's name).
void VisitAndLeave(TestSupport::GameLogicHarness& harness, int generation)
{
    std::unique_ptr<TheGame::GameLogic> logic = harness.Make(kPlace);
    harness.LoadFully(*logic);
    VovizUrozez::GameplayProgress& gameplay = harness.Profile().GetCurrentGameplay();
    gameplay.floatValue = static_cast<float>(generation);
    gameplay.GetVariables().SetVar("generation", std::to_string(generation));
    logic->GetLocationScene()->GetLayer("door")->SetLayerTime(static_cast<float>(generation));
    logic->GetCameraAnimation()->SetModel(kModelPrefix + std::to_string(generation));
    logic.reset();
}

// The location scene as the visit builds it, to read its saved state into.
// A group's scenes share the gameplay's variables, so their state files
// carry none: the scene's marker is a layer's clock.
class FieldScene
{
public:
    explicit FieldScene(TheGame::Game& game)
        : m_group(m_keeper, game.GetTextTool(), game.GetSoundCatalogue(), m_variables, m_events),
          m_player(m_group.AddScene("data\\scenes\\field\\field.xml",
                                    game.GetGameUI()->GetGameLogicBottom(), kPlace))
    {
    }

    // The door's clock in the file; -1 when the file does not load.
    int Generation(const std::wstring& path) const
    {
        std::unique_ptr<SceneTools::SceneState> state = m_player.CreateState();
        if (!state->Load(path))
            return -1;
        return static_cast<int>(state->layers.layers.at(0)->layerTime);
    }

private:
    TheGame::GameLogicData m_keeper;
    SceneTools::SceneVariableManager m_variables;
    SceneTools::SceneEventManager m_events;
    SceneTools::ScenePlayersGroup m_group;
    SceneTools::ScenePlayer& m_player;
};

// The generation in the camera file's model name; -1 when it does not load.
int CameraGeneration(const std::wstring& path)
{
    SceneTools::SceneCameraAnimationState state;
    if (!VovizUrozez::ReadSideFile(
            path, L"camera animation",
            [&state](ZephraEngine::FileBinary& stream) { state.Read(stream); }, false) ||
        !state.modelName.starts_with(kModelPrefix))
        return -1;
    return std::stoi(state.modelName.substr(std::string(kModelPrefix).size()));
}

// file -> generation, read through a profile loaded from the disk; empty
// when it does not load.
std::map<std::string, int> Generations(TestSupport::GameLogicHarness& harness,
                                       const FieldScene& scene)
{
    TheGame::Game& game = harness.Game();
    TheGame::Profile profile(game.GetProfileManager()->GetSaveFolder(), 0,
                             harness.Profile().GetFileName());
    try
    {
        profile.Reset(GameFramework::ProfileBase::kModeCreate);
        profile.Load();
    }
    catch (const ZephraEngine::Error&)
    {
        return {};
    }
    VovizUrozez::GameplayProgress& gameplay = profile.GetCurrentGameplay();
    std::map<std::string, int> found;
    found["block"] = static_cast<int>(gameplay.floatValue);
    const std::string variable = gameplay.GetVariables().GetVar("generation");
    found["_variables.ffs"] = variable.empty() ? -1 : std::stoi(variable);
    const std::wstring folder = profile.GetGameplayFolder() + L"\\";
    found["field.scf"] = scene.Generation(folder + L"field.scf");
    found["field_animation.caf"] = CameraGeneration(folder + L"field_animation.caf");
    return found;
}

TEST(GameLogicReliability, EveryFileHoldsOneVisitAfterEachKill)
{
    TestSupport::ScopedEnvironment temporary("TMPDIR", TestSupport::FastTemporaryFolder());
    TestSupport::GameLogicHarness harness;
    harness.AddStages({"<stage place=\"field\" scene_folder=\"field\" scene_file=\"field.xml\"/>"});
    harness.Write("data/scenes/field/field.xml",
                  "<scene><layers><door position=\"10 10\" size=\"40 40\"/></layers><maps/>"
                  "<scripts/></scene>");
    harness.Start();
    const FieldScene scene(harness.Game());
    VisitAndLeave(harness, 0);
    const std::wstring profiles =
        harness.Game().GetProfileManager()->GetSaveFolder() + L"\\profiles";
    std::mt19937 random(38);
    int onDisk = 0;
    int landedAfterKill = 0;
    // Each kill costs a whole visit: 200 unless a long run asks for more.
    const int kills =
        std::getenv("QM_SAVE_BATCH_KILLS") != nullptr ? TestSupport::KillCount() : 200;
    for (int kill = 0; kill < kills; ++kill)
    {
        const int reported = TestSupport::KillWhileSaving(
            random, onDisk + 1, [&harness](int generation) { VisitAndLeave(harness, generation); });
        ASSERT_NE(-2, reported) << "the visiting child stopped by itself at kill " << kill;
        ZephraEngine::SaveBatch::Recover(profiles);
        // The child's files are new to this process's name cache.
        compat::InvalidatePathCache();
        const std::map<std::string, int> found = Generations(harness, scene);
        ASSERT_FALSE(found.empty()) << "the profile does not load after kill " << kill;
        const int generation = found.at("block");
        for (const auto& [file, held] : found)
            ASSERT_EQ(generation, held) << file << " after kill " << kill;
        ASSERT_TRUE(generation == reported || generation == reported + 1)
            << "generation " << generation << " after reported " << reported << " at kill " << kill;
        landedAfterKill += generation == reported + 1 ? 1 : 0;
        onDisk = generation;
    }
    std::cout << kills << " kills, " << onDisk << " visits, " << landedAfterKill
              << " landed by recovery after the kill\n";
}

} // namespace
