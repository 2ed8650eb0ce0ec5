#pragma once

// Live counts at returns to the menu, by the kind of return. A visit leaves
// some things built for the next (the guide keeps its last page, a close-up
// its pictures), so what a return holds depends on the play before it, by a
// handful either way. A leak grows with the returns: the watch fails on a
// count more than kMargin above the lowest of the kind's earlier returns.

#include <map>
#include <string>

#include "tests/playthrough/soak/LiveCounts.h"

namespace Soak
{

class ReturnWatch
{
public:
    static constexpr std::int64_t kMargin = 20;

    // Empty while the kind's counts stay within the margin; otherwise what
    // rose, against the lowest of the earlier returns.
    std::string Add(const std::string& kind, const LiveCounts& counts);

    struct Range
    {
        LiveCounts lowest;
        LiveCounts highest;
    };
    // Each kind's lowest and highest counts so far.
    const std::map<std::string, Range>& GetRanges() const { return m_ranges; }

private:
    std::map<std::string, Range> m_ranges;
};

} // namespace Soak
