#pragma once

// Whether a player has stayed in one place too long without progress. Fed
// every frame with where the game stands (empty: nowhere to leave) and a
// digest of the content's state, it says when to take a way out, and again
// every so often while the player stays. A new place or a changed state
// starts the wait over.

#include <cstdint>
#include <string>

namespace Soak
{

class ProgressWatch
{
public:
    ProgressWatch(int patienceFrames, int retryFrames);

    // One frame; true when the player should leave now.
    bool Step(const std::string& place, std::uint64_t state);

private:
    int m_patience;
    int m_retry;
    std::string m_place;
    std::uint64_t m_state = 0;
    int m_still = 0;
};

} // namespace Soak
