/*
 * Kills a child process at random points while it saves one generation of the profile tree after
 * another, then runs recovery and checks that every file holds the same whole generation. That
 * generation must be either the one the child reported or the next one. The generator has a fixed
 * seed, so its draws repeat from run to run, and KillCount sets how many rounds run.
 */
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "tests/core/SaveBatchTree.h"

using namespace SaveBatchTree;

namespace
{

using SaveBatchReliability = SaveBatchTree::Fixture;

// The generation a file holds, or -1 when it holds none whole.
int GenerationOf(const std::string& relative, const std::string& bytes)
{
    // Content starts with "g<generation>:", so the digits between the g and the first colon name
    // the generation; the whole text is then rebuilt and compared, so a short file or one of mixed
    // saves gives -1.
    const std::size_t colon = bytes.find(':');
    if (bytes.size() < 2 || bytes[0] != 'g' || colon == std::string::npos)
        return -1;
    const int generation = std::atoi(bytes.substr(1, colon - 1).c_str());
    return Content(generation, relative) == bytes ? generation : -1;
}

} // namespace

TEST_F(SaveBatchReliability, EveryFileHoldsOneGenerationAfterEachKill)
{
    SaveGeneration(0, false);
    std::mt19937 random(31);
    int onDisk = 0;
    const int kills = KillCount();
    int landedAfterKill = 0;
    for (int kill = 0; kill < kills; ++kill)
    {
        // The child saves from onDisk + 1 upward, and every third generation also restarts the mn
        // folder; -2 means it ended without being killed.
        const int reported = KillWhileSaving(random, onDisk + 1,
                                             [this](int generation)
                                             { SaveGeneration(generation, generation % 3 == 0); });
        ASSERT_NE(-2, reported) << "the saving child stopped by itself at kill " << kill;

        SaveBatch::Recover(Profiles());
        std::set<int> generations;
        const auto files = Snapshot();
        ASSERT_EQ(kTreeFiles.size(), files.size()) << "after kill " << kill;
        for (const auto& [relative, bytes] : files)
            generations.insert(GenerationOf(relative, bytes));
        ASSERT_EQ(1u, generations.size()) << "files of several saves after kill " << kill;
        const int found = *generations.begin();
        ASSERT_TRUE(found == reported || found == reported + 1)
            << "generation " << found << " after reported " << reported << " at kill " << kill;
        // Counts rounds where the save the child was in was finished by recovery rather than lost.
        landedAfterKill += found == reported + 1 ? 1 : 0;
        // The next round saves on top of whatever recovery left.
        onDisk = found;
    }
    std::cout << kills << " kills, " << onDisk << " saves, " << landedAfterKill
              << " landed by recovery after the kill\n";
}
