#include "tests/playthrough/soak/ReturnWatch.h"

namespace Soak
{

std::string ReturnWatch::Add(const std::string& kind, const LiveCounts& counts)
{
    const auto [entry, first] = m_kinds.try_emplace(kind, Kind{counts, 0});
    Kind& known = entry->second;
    if (first || !counts.Exceeds(known.highest))
        return {};
    const std::string rise = counts.RiseOver(known.highest);
    known.highest = LiveCounts::Highest(known.highest, counts);
    if (++known.rises < kMaxRises)
        return {};
    return "above every earlier such return, " + std::to_string(known.rises) +
           " times now: " + rise;
}

std::map<std::string, LiveCounts> ReturnWatch::Highest() const
{
    std::map<std::string, LiveCounts> highest;
    for (const auto& [kind, known] : m_kinds)
        highest.emplace(kind, known.highest);
    return highest;
}

} // namespace Soak
