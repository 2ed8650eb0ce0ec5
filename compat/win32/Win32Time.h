#pragma once

// Timing calls of the Win32 and multimedia APIs, over the monotonic clock of
// compat/win32/Clock.h (so a test clock drives them all).

#include "compat/win32/Win32Types.h"

using MMRESULT = UINT;

constexpr MMRESULT TIMERR_NOERROR = 0;
constexpr MMRESULT TIMERR_NOCANDO = 97;

struct TIMECAPS
{
    UINT wPeriodMin;
    UINT wPeriodMax;
};

// Milliseconds since an arbitrary start; wraps at 2^32 like the real counters.
DWORD timeGetTime();
DWORD GetTickCount();

// The timer resolution is always 1 ms on Linux; the calls only validate.
MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT size);
MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);

// Nanosecond counter: the frequency is always 1,000,000,000.
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
BOOL QueryPerformanceCounter(LARGE_INTEGER* counter);
