#include "tests/playthrough/soak/ProgressWatch.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{

// The frames (from 1) on which the watch says to leave, over a run of
// frames each giving a place and a state.
std::vector<int> LeavingFrames(Soak::ProgressWatch& watch,
                               const std::vector<std::pair<std::string, int>>& frames)
{
    std::vector<int> leaving;
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        if (watch.Step(frames[i].first, static_cast<std::uint64_t>(frames[i].second)))
            leaving.push_back(static_cast<int>(i) + 1);
    }
    return leaving;
}

std::vector<std::pair<std::string, int>> Repeat(const std::string& place, int state, int count)
{
    return std::vector<std::pair<std::string, int>>(static_cast<std::size_t>(count),
                                                    {place, state});
}

std::vector<std::pair<std::string, int>> Join(std::vector<std::pair<std::string, int>> first,
                                              const std::vector<std::pair<std::string, int>>& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

TEST(ProgressWatch, SaysToLeaveAfterItsPatienceAndAgainWhileThePlayerStays)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<std::string, int>> frames;
        std::vector<int> leaving;
    } cases[] = {
        {"still", Repeat("closeup", 0, 25), {10, 14, 18, 22}},
        {"just under its patience", Repeat("closeup", 0, 9), {}},
        // Progress and a new place each start the wait over.
        {"progress", Join(Repeat("closeup", 0, 8), Repeat("closeup", 1, 12)), {18}},
        {"a new place", Join(Repeat("closeup", 0, 8), Repeat("yard", 0, 12)), {18}},
        {"back again",
         Join(Join(Repeat("closeup", 0, 10), Repeat("yard", 0, 1)), Repeat("closeup", 0, 10)),
         {10, 21}},
        // Outside a location there is nothing to leave.
        {"nowhere", Repeat("", 0, 30), {}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        Soak::ProgressWatch watch(10, 4);
        EXPECT_EQ(test.leaving, LeavingFrames(watch, test.frames));
    }
}

} // namespace
