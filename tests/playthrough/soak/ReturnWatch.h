#pragma once

// Live counts at returns to the menu, by the kind of return. A visit leaves
// some things built for the next (the guide keeps its last page, a close-up
// its pictures), so what one return holds depends on the play before it and
// a single higher return is no leak. A leak raises the counts over and over:
// the watch fails on the kind's third return above every earlier one.

#include <map>
#include <string>

#include "tests/playthrough/soak/LiveCounts.h"

namespace Soak
{

class ReturnWatch
{
public:
    static constexpr int kMaxRises = 3;

    // Empty while the kind's counts stay within bounds; otherwise what rose,
    // against the highest of the earlier returns.
    std::string Add(const std::string& kind, const LiveCounts& counts);
    // The highest counts of each kind so far.
    std::map<std::string, LiveCounts> Highest() const;

private:
    struct Kind
    {
        LiveCounts highest;
        int rises = 0;
    };
    std::map<std::string, Kind> m_kinds;
};

} // namespace Soak
