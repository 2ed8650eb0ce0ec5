#pragma once

namespace SceneTools
{

// Below this many periods the product of a count and a float's 24-bit
// significand stays within double's 53 bits.
inline constexpr double kExactPeriods = 536870912.0; // 2^29

// WrapIntoPeriod for any guess and any count of periods.
float WrapIntoPeriodOutOfLine(float elapsed, float period, double& periods);

// elapsed past the end of a looping period of the given length: the same
// place in the period, in (0, period] (a whole number of periods gives the
// period itself), in one step however many periods have passed. Exactly
// std::fmod's remainder, taken in double without fmod's bit-by-bit loop
// where the count of periods allows. periods is the caller's guess at the
// count of whole periods (start at 0), set to the count found: a clock that
// moves by less than a period a frame then costs no division. Needs
// elapsed > period > 0. Inline for the guess that holds or is one short,
// as a fade's clock gives it every frame.
inline float WrapIntoPeriod(float elapsed, float period, double& periods)
{
    const double value = elapsed;
    const double length = period;
    if (value < length * kExactPeriods && periods >= 0.0 && periods <= kExactPeriods)
    {
        // Exact, as the out-of-line wrap explains; a remainder of 0 or one
        // that needs a division goes there.
        double wrapped = value - periods * length;
        if (wrapped >= length && wrapped < 2.0 * length)
        {
            periods += 1.0;
            wrapped -= length;
        }
        if (wrapped > 0.0 && wrapped < length)
            return static_cast<float>(wrapped);
    }
    return WrapIntoPeriodOutOfLine(elapsed, period, periods);
}

} // namespace SceneTools
