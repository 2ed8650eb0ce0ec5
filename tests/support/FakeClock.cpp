/*
 * Installs itself as the clock source while alive.
 */
#include "tests/support/FakeClock.h"

namespace TestSupport
{

FakeClock::FakeClock(std::uint64_t startNanoseconds) : m_now(startNanoseconds)
{
    compat::SetClockSource(this);
}

FakeClock::~FakeClock()
{
    compat::SetClockSource(nullptr);
}

std::uint64_t FakeClock::NowNanoseconds()
{
    const std::uint64_t now = m_now;
    ++m_reads;
    // Each read returns the old time; after kReadLimit reads the step becomes one second.
    m_now += m_reads > kReadLimit ? 1000000000ull : m_step;
    return now;
}

} // namespace TestSupport
