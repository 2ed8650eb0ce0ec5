/*
 * Answers every Win32 timing call from one monotonic nanosecond count: the installed ClockSource
 * when there is one, else CLOCK_MONOTONIC. timeGetTime and GetTickCount give it in milliseconds,
 * QueryPerformanceCounter gives it unscaled beside a frequency of one billion, and the
 * timer-period calls only reject a period of 0.
 */
#include "compat/win32/Clock.h"

#include <time.h>

#include "compat/win32/Win32Time.h"

namespace compat
{
namespace
{

ClockSource* g_clockSource = nullptr;

std::uint64_t SystemNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000ull +
           static_cast<std::uint64_t>(now.tv_nsec);
}

} // namespace

std::uint64_t MonotonicNanoseconds()
{
    return g_clockSource ? g_clockSource->NowNanoseconds() : SystemNanoseconds();
}

void SetClockSource(ClockSource* source)
{
    g_clockSource = source;
}

void SleepMilliseconds(std::uint32_t milliseconds)
{
    timespec duration{};
    duration.tv_sec = milliseconds / 1000;
    duration.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    // nanosleep writes the time still left into duration, so a signal resumes the sleep for the
    // rest instead of starting over.
    while (nanosleep(&duration, &duration) != 0)
    {
    }
}

} // namespace compat

DWORD timeGetTime()
{
    // Truncated to 32 bits, so the count wraps after 2^32 ms, about 49.7 days.
    return static_cast<DWORD>(compat::MonotonicNanoseconds() / 1000000ull);
}

DWORD GetTickCount()
{
    return timeGetTime();
}

MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT size)
{
    if (caps == nullptr || size < sizeof(TIMECAPS))
        return TIMERR_NOCANDO;
    caps->wPeriodMin = 1;
    caps->wPeriodMax = 1000000;
    return TIMERR_NOERROR;
}

MMRESULT timeBeginPeriod(UINT period)
{
    return period == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT period)
{
    return period == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    if (frequency == nullptr)
        return FALSE;
    frequency->QuadPart = 1000000000;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter)
{
    if (counter == nullptr)
        return FALSE;
    counter->QuadPart = static_cast<LONGLONG>(compat::MonotonicNanoseconds());
    return TRUE;
}
