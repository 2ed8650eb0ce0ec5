#pragma once

#include <cstdint>

#include "compat/win32/Clock.h"

namespace TestSupport
{

// A clock the test drives. While installed it replaces the system clock for
// every timing call. Each read can advance it by a fixed step, so busy waits
// in the code under test finish; reads past readLimit jump a whole second and
// are counted, so a wait that never ends fails the test instead of hanging.
class FakeClock : public compat::ClockSource
{
public:
    explicit FakeClock(std::uint64_t startNanoseconds = 0);
    ~FakeClock() override;

    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::uint64_t NowNanoseconds() override;

    void SetMilliseconds(std::uint64_t milliseconds) { m_now = milliseconds * 1000000ull; }
    void AdvanceMilliseconds(std::uint64_t milliseconds) { m_now += milliseconds * 1000000ull; }
    void AdvanceNanoseconds(std::uint64_t nanoseconds) { m_now += nanoseconds; }
    // Added after each read.
    void SetStepNanoseconds(std::uint64_t step) { m_step = step; }

    std::uint64_t GetReadCount() const { return m_reads; }
    void ResetReadCount() { m_reads = 0; }

    static constexpr std::uint64_t kReadLimit = 1000000;

private:
    std::uint64_t m_now;
    std::uint64_t m_step = 0;
    std::uint64_t m_reads = 0;
};

} // namespace TestSupport
