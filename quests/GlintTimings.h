#pragma once

namespace VovizUrozez
{

// Waits of a glint scheduler, in seconds: between two glints, after the
// last glint of the list, and before the first one.
struct GlintTimings
{
    float stepWait = 6.0f;
    float cycleWait = 9.0f;
    float firstWait = 5.0f;
};

} // namespace VovizUrozez
