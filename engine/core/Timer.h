#pragma once

#include <cstdint>

namespace ZephraEngine
{

// The current time in milliseconds from an arbitrary base; only unsigned
// 32-bit differences are meaningful. highPrecision picks the counter clock.
std::uint32_t GetMilliseconds(bool highPrecision);

// A stopwatch in seconds with its own pause flag and speed. It advances
// whenever it is read or changed; the timer manager owns it.
class Timer
{
public:
    Timer(float startSeconds, bool highPrecision, float speed);

    // Advances, then returns the seconds.
    float GetTime();
    // Advances, then sets the seconds; the next advance counts from now.
    void SetTime(float seconds);
    // On a change, advances first so the time until now counts with the old
    // state; no effect when unchanged.
    void SetPaused(bool paused);
    // Adds speed * elapsed milliseconds * 0.001 unless paused.
    void Advance();

    bool paused = false;
    bool highPrecision = false;
    float speed = 1.0f;
    std::uint32_t lastTick = 0;
    // Kept in double: a float stops counting single milliseconds after about
    // nine hours, which would stall the frame pacing.
    double seconds = 0.0;
};

} // namespace ZephraEngine
