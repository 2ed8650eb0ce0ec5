#pragma once

#include <cstdint>

namespace VovizUrozez
{

// A graph's progress counts, which its quests keep up to date as their
// solved flags change.
struct QuestTally
{
    // Quests that count for progress, and those of them solved.
    std::uint32_t counted = 0;
    std::uint32_t solved = 0;
};

} // namespace VovizUrozez
