/*
 * Kills a child process in the middle of repeated full saves, each starting one generation above
 * what is on disk, then runs SaveBatch::Recover and loads the profile through Generations. Every
 * file must then hold one value: either the generation the child last reported as saved, or the
 * next one, which counts as a save that recovery completed. onDisk carries the loaded generation
 * into the next kill, so each round starts from what the last round left.
 */
#include <iostream>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "engine/core/SaveBatch.h"
#include "tests/quests/SavedGameSystem.h"
#include "tests/support/SaveCrashes.h"

using namespace SavedGame;

// Each kill lands in a save of every file of both gameplays; the profile
// then loads with one generation in every file: the last reported, or the
// one the kill cut after its journal.
TEST(SavedGameReliability, EveryFileHoldsOneGenerationAfterEachKill)
{
    SavedGameSystem system;
    ASSERT_TRUE(system.Ok());
    std::unique_ptr<VovizUrozez::ProfileHOG> profile = system.NewProfile();
    ASSERT_TRUE(system.SaveGeneration(*profile, 0));
    const std::wstring profiles = system.SaveFolder() + L"\\profiles";
    std::mt19937 random(117);
    int onDisk = 0;
    int landedAfterKill = 0;
    const int kills = TestSupport::KillCount();
    for (int kill = 0; kill < kills; ++kill)
    {
        const int reported = TestSupport::KillWhileSaving(
            random, onDisk + 1,
            [&system, &profile](int generation) { system.SaveGeneration(*profile, generation); });
        ASSERT_NE(-2, reported) << "the saving child stopped by itself at kill " << kill;

        ZephraEngine::SaveBatch::Recover(profiles);
        const std::map<std::string, int> found = system.Generations();
        ASSERT_FALSE(found.empty()) << "the profile does not load after kill " << kill;
        // se/block serves as the reference; any other file holding a different value fails the
        // check below.
        const int generation = found.at("se/block");
        for (const auto& [file, held] : found)
            ASSERT_EQ(generation, held) << file << " after kill " << kill;
        ASSERT_TRUE(generation == reported || generation == reported + 1)
            << "generation " << generation << " after reported " << reported << " at kill " << kill;
        landedAfterKill += generation == reported + 1 ? 1 : 0;
        onDisk = generation;
    }
    std::cout << kills << " kills, " << onDisk << " saves, " << landedAfterKill
              << " landed by recovery after the kill\n";
}
