#include "tests/playthrough/soak/ProgressWatch.h"

namespace Soak
{

ProgressWatch::ProgressWatch(int patienceFrames, int retryFrames)
    : m_patience(patienceFrames), m_retry(retryFrames)
{
}

bool ProgressWatch::Step(const std::string& place, std::uint64_t state)
{
    if (place != m_place || state != m_state)
    {
        m_place = place;
        m_state = state;
        m_still = 0;
    }
    if (m_place.empty() || ++m_still < m_patience)
        return false;
    // A way out may be covered or not yet taken: ask again a little later.
    m_still = m_patience - m_retry;
    return true;
}

} // namespace Soak
