#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/SaveBatch.h"
#include "framework/ProfileManagerBase.h"
#include "game/logic/GameLogic.h"
#include "game/shell/Game.h"
#include "game/shell/Profile.h"
#include "quests/GameplayProgress.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/SaveCrashes.h"
#include "tests/support/logic/GameLogicHarness.h"

namespace
{

constexpr const char* kPlace = "field";

// One visit that leaves generation g in the profile block and the variables
// file.
void VisitAndLeave(TestSupport::GameLogicHarness& harness, int generation)
{
    std::unique_ptr<TheGame::GameLogic> logic = harness.Make(kPlace);
    harness.LoadFully(*logic);
    VovizUrozez::GameplayProgress& gameplay = harness.Profile().GetCurrentGameplay();
    gameplay.floatValue = static_cast<float>(generation);
    gameplay.GetVariables().SetVar("generation", std::to_string(generation));
    logic.reset();
}

// file -> generation, read through a profile loaded from the disk; empty
// when it does not load.
std::map<std::string, int> Generations(TestSupport::GameLogicHarness& harness)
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
        const std::map<std::string, int> found = Generations(harness);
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
