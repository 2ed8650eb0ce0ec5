/*
 * Supplies a millisecond clock, taken from the performance counter when asked and available and
 * from timeGetTime otherwise. A Timer built on that clock adds up scaled elapsed time only when it
 * is read or changed. Every Timer method calls Advance first, so the time that has passed is
 * charged to the state that held before the call.
 */
#include "engine/core/Timer.h"

#include "compat/win32/Win32Time.h"

namespace ZephraEngine
{
namespace
{

struct CounterClock
{
    bool available = false;
    LONGLONG frequency = 0;
};

const CounterClock& GetCounterClock()
{
    // Queried once, on first use; a failing query or a zero frequency leaves the counter unused
    // for the rest of the run.
    static const CounterClock clock = []
    {
        CounterClock result;
        LARGE_INTEGER frequency{};
        if (QueryPerformanceFrequency(&frequency) == TRUE && frequency.QuadPart > 0)
        {
            result.available = true;
            result.frequency = frequency.QuadPart;
        }
        return result;
    }();
    return clock;
}

} // namespace

std::uint32_t GetMilliseconds(bool highPrecision)
{
    const CounterClock& clock = GetCounterClock();
    if (highPrecision && clock.available)
    {
        LARGE_INTEGER counter{};
        if (QueryPerformanceCounter(&counter) && counter.QuadPart >= 0)
        {
            // Whole seconds and the remainder apart, so the product cannot
            // overflow however long the counter has run.
            const auto ticks = static_cast<std::uint64_t>(counter.QuadPart);
            const auto frequency = static_cast<std::uint64_t>(clock.frequency);
            // Example: frequency 10,000,000 and 25,000,001 ticks give 2 * 1000 + 5,000,001 * 1000
            // / 10,000,000 = 2000 + 500 = 2500 ms.
            const std::uint64_t milliseconds =
                ticks / frequency * 1000u + ticks % frequency * 1000u / frequency;
            // Truncation to 32 bits wraps about every 49.7 days; Advance subtracts in unsigned
            // arithmetic, so differences stay right across the wrap.
            return static_cast<std::uint32_t>(milliseconds);
        }
    }
    return timeGetTime();
}

Timer::Timer(float startSeconds, bool highPrecision, float speed)
    : highPrecision(highPrecision), speed(speed), lastTick(GetMilliseconds(highPrecision)),
      seconds(startSeconds)
{
}

float Timer::GetTime()
{
    Advance();
    return static_cast<float>(seconds);
}

void Timer::SetTime(float newSeconds)
{
    Advance();
    seconds = newSeconds;
}

void Timer::SetPaused(bool newPaused)
{
    if (newPaused == paused)
        return;
    Advance();
    paused = newPaused;
}

void Timer::Advance()
{
    const std::uint32_t now = GetMilliseconds(highPrecision);
    // Unsigned subtraction: now 5 after lastTick 0xFFFFFFFE gives elapsed 7.
    const std::uint32_t elapsed = now - lastTick;
    lastTick = now;
    // lastTick moves on even while paused, so the paused span is never added after unpausing.
    if (!paused)
        seconds += static_cast<double>(speed) * elapsed * 0.001;
}

} // namespace ZephraEngine
