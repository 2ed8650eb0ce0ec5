#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/core/SaveBatchTree.h"

using namespace SaveBatchTree;

namespace
{

using SaveBatchReliability = SaveBatchTree::Fixture;

// QM_SAVE_BATCH_KILLS sets the number of kills (a long run outside CI).
int KillCount()
{
    const char* value = std::getenv("QM_SAVE_BATCH_KILLS");
    const int count = value == nullptr ? 0 : std::atoi(value);
    return count > 0 ? count : 500;
}

// The generation a file holds, or -1 when it holds none whole.
int GenerationOf(const std::string& relative, const std::string& bytes)
{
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
    std::uniform_int_distribution<int> delay(0, 3000);
    int onDisk = 0;
    const int kills = KillCount();
    int landedAfterKill = 0;
    for (int kill = 0; kill < kills; ++kill)
    {
        int reports[2];
        ASSERT_EQ(0, pipe(reports));
        const int first = onDisk + 1;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(reports[0]);
            for (int generation = first;; ++generation)
            {
                SaveGeneration(generation, generation % 3 == 0);
                if (write(reports[1], &generation, sizeof generation) != sizeof generation)
                    _exit(1);
            }
        }
        close(reports[1]);
        // The first commit shows the child is saving; the kill lands later.
        int reported = onDisk;
        int generation = 0;
        if (read(reports[0], &generation, sizeof generation) == sizeof generation)
            reported = generation;
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself at kill " << kill;
        while (read(reports[0], &generation, sizeof generation) == sizeof generation)
            reported = generation;
        close(reports[0]);

        compat::InvalidatePathCache();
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
        landedAfterKill += found == reported + 1 ? 1 : 0;
        onDisk = found;
    }
    std::cout << kills << " kills, " << onDisk << " saves, " << landedAfterKill
              << " landed by recovery after the kill\n";
}
