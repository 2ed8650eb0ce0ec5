#pragma once

// The one monotonic clock behind every timing call. Tests replace it with a
// clock they drive, so timers and the sound mixer run deterministically.

#include <cstdint>

namespace compat
{

class ClockSource
{
public:
    virtual ~ClockSource() = default;
    // Nanoseconds since an arbitrary start; never decreases.
    virtual std::uint64_t NowNanoseconds() = 0;
};

// Nanoseconds from the installed source (CLOCK_MONOTONIC by default).
std::uint64_t MonotonicNanoseconds();

// Installs a test clock; nullptr restores the system clock. Not owned.
void SetClockSource(ClockSource* source);

// Blocks the calling thread; a test clock is not advanced by it.
void SleepMilliseconds(std::uint32_t milliseconds);

} // namespace compat
