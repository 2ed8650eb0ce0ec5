/*
 * Tests a first-in, first-out queue of bonus plates. Each plate carries a name, an icon, points, a
 * score flag and an id. PopFront returns null once the queue is empty. Every pushed id stays in a
 * given-id set even after its plate leaves. The second test saves the queue into a
 * BonusPlateQueueState, writes the state to a disk file, reads it back and loads it into another
 * queue. It checks that LoadFrom replaces whatever the target queue held and that SaveTo leaves
 * the record's bonus ids as they were.
 */
#include "game/logic/BonusPlateQueue.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "game/shell/BonusPlateQueueState.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

using namespace TestSupport;
using TheGame::BonusPlate;
using TheGame::BonusPlateQueue;
using TheGame::BonusPlateQueueState;

namespace
{

// Collects plate names in queue order, so a whole sequence can be compared in one expectation.
std::vector<std::string> Names(const BonusPlateQueue& queue)
{
    std::vector<std::string> names;
    for (const auto& plate : queue.GetPlates())
        names.push_back(plate->name);
    return names;
}

} // namespace

TEST(BonusPlateQueue, PlatesLeaveInTheOrderTheyCameAndTheirIdsStayGiven)
{
    BonusPlateQueue queue;
    // Popping an empty queue yields null instead of failing; the same check at the end shows both
    // plates were removed.
    EXPECT_EQ(nullptr, queue.PopFront());
    // An empty id is an id like any other.
    queue.Push("first", "icon_a", 10, true, "");
    queue.Push("second", "icon_b", 20, false, "id_b");
    // Ids are recorded at push time, before any plate is popped.
    EXPECT_TRUE(queue.IsPlateGiven(""));
    EXPECT_TRUE(queue.IsPlateGiven("id_b"));
    EXPECT_FALSE(queue.IsPlateGiven("id_c"));

    std::unique_ptr<BonusPlate> plate = queue.PopFront();
    ASSERT_NE(nullptr, plate);
    EXPECT_EQ("first", plate->name);
    EXPECT_EQ("icon_a", plate->iconName);
    EXPECT_EQ(10u, plate->points);
    EXPECT_TRUE(plate->addScore);
    plate = queue.PopFront();
    ASSERT_NE(nullptr, plate);
    EXPECT_EQ("second", plate->name);
    EXPECT_FALSE(plate->addScore);
    EXPECT_EQ(nullptr, queue.PopFront());
    // Shown plates stay given.
    EXPECT_TRUE(queue.IsPlateGiven(""));
    // Both ids, "" and "id_b", remain after both pops: the given ids are kept apart from the plate
    // list.
    EXPECT_EQ(2u, queue.GetGivenPlateIds().size());
}

TEST(BonusPlateQueue, SavedQueueComesBackThroughTheProfileRecord)
{
    TempDir folder;
    ScopedLog log;
    ScopedFileManager files(folder.EnginePath(), false);
    BonusPlateQueue queue;
    queue.Push("zeta", "icon_z", 5, true, "z");
    // 4294967295 is the largest 32-bit unsigned value; reading it back at the end shows points
    // survive the file whole.
    queue.Push("alpha", "icon_a", 4294967295u, false, "a");
    queue.Push("shown", "icon_s", 1, true, "m");
    // Pops "zeta", so the saved plates are alpha and shown. Its id "z" is still saved among the
    // given ids.
    queue.PopFront();

    BonusPlateQueueState state;
    state.givenBonusIds = {"bonus_2", "bonus_1"};
    queue.SaveTo(state);
    // The bonus ids are the score manager's: left as they were.
    EXPECT_EQ((std::set<std::string>{"bonus_1", "bonus_2"}), state.givenBonusIds);
    const std::wstring path = folder.EnginePath() + L"\\plates.bin";
    {
        // The true flag opens the file for writing, as the false flag below opens it for reading.
        std::unique_ptr<ZephraEngine::FileBinary> stream = files->OpenDiskFile(true, path, 0x10000);
        state.Write(*stream);
        // Closed inside its own block, so the file is finished before it is opened again for
        // reading.
        stream->Close();
    }
    BonusPlateQueueState read;
    // A stale plate put in first shows that Read replaces the record's plates: only alpha and
    // shown come back.
    read.plates.push_back({"stale", "stale", 1, true});
    {
        std::unique_ptr<ZephraEngine::FileBinary> stream =
            files->OpenDiskFile(false, path, 0x10000);
        read.Read(*stream);
    }
    BonusPlateQueue restored;
    // An "old" plate and id in the target queue show that LoadFrom replaces both plates and given
    // ids instead of merging.
    restored.Push("old", "old", 1, true, "old");
    restored.LoadFrom(read);
    EXPECT_EQ((std::vector<std::string>{"alpha", "shown"}), Names(restored));
    EXPECT_EQ("icon_a", restored.GetPlates()[0]->iconName);
    EXPECT_EQ(4294967295u, restored.GetPlates()[0]->points);
    EXPECT_FALSE(restored.GetPlates()[0]->addScore);
    EXPECT_TRUE(restored.GetPlates()[1]->addScore);
    // The given ids form a set, so "z" from the popped plate sits sorted with "a" and "m".
    EXPECT_EQ((std::set<std::string>{"a", "m", "z"}), restored.GetGivenPlateIds());
    // Read also brings back the bonus ids that SaveTo left in the record.
    EXPECT_EQ((std::set<std::string>{"bonus_1", "bonus_2"}), read.givenBonusIds);

    // An empty record empties the queue.
    restored.LoadFrom(BonusPlateQueueState{});
    EXPECT_TRUE(restored.GetPlates().empty());
    EXPECT_TRUE(restored.GetGivenPlateIds().empty());
}
