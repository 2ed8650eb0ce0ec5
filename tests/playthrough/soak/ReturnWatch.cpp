/*
 * Keeps each kind's lowest and highest live counts, and reports a return whose counts rise more
 * than kMargin above the kind's earlier lowest.
 */
#include "tests/playthrough/soak/ReturnWatch.h"

namespace Soak
{

std::string ReturnWatch::Add(const std::string& kind, const LiveCounts& counts)
{
    // A kind's first return seeds both ends of its range with its own counts and is never judged.
    const auto [entry, first] = m_ranges.try_emplace(kind, Range{counts, counts});
    Range& range = entry->second;
    if (first)
        return {};
    // The rise is measured before the lowest is updated, so a return is compared only with earlier
    // returns, never with itself.
    const std::string rise = counts.RiseOver(range.lowest, kMargin);
    range.lowest = LiveCounts::Lowest(range.lowest, counts);
    range.highest = LiveCounts::Highest(range.highest, counts);
    if (rise.empty())
        return {};
    return "more than " + std::to_string(kMargin) +
           " above the lowest earlier such return: " + rise;
}

} // namespace Soak
