#pragma once

#include <limits>

namespace SceneTools
{

// Below this many periods the product of a count and a float's 24-bit
// significand stays within double's 53 bits.
inline constexpr double kExactPeriods = 536870912.0; // 2^29

// The caller's guess at the count of whole periods behind a looping clock,
// kept from frame to frame (start with the default): a clock that moves by
// less than a period a frame then costs no division and no product.
struct PeriodGuess
{
    double periods = 0.0;
    // periods x the period, exact; NaN when unknown (the period changed, or
    // the count lies past kExactPeriods), which sends the next wrap out of
    // line to find it.
    double start = std::numeric_limits<double>::quiet_NaN();

    // For a new period: the count stays a guess, its product is unknown.
    void PeriodChanged() { start = std::numeric_limits<double>::quiet_NaN(); }
};

// WrapIntoPeriod for any guess and any count of periods.
float WrapIntoPeriodOutOfLine(float elapsed, float period, PeriodGuess& guess);

// elapsed past the end of a looping period of the given length: the same
// place in the period, in (0, period] (a whole number of periods gives the
// period itself), in one step however many periods have passed. Exactly
// std::fmod's remainder, taken in double without fmod's bit-by-bit loop
// where the count of periods allows; the guess is set to the count found.
// Needs elapsed > period > 0. Inline for the guess that holds or is one
// short, as a fade's clock gives it every frame.
inline float WrapIntoPeriod(float elapsed, float period, PeriodGuess& guess)
{
    // start is a count up to 2^29 times the period, exact. It and elapsed
    // are multiples of the period's last bit, so a difference between them
    // below two periods is exact, and a rounded one lands there only when
    // the exact one does. A NaN start fails every test below.
    const double length = period;
    double wrapped = static_cast<double>(elapsed) - guess.start;
    if (wrapped >= length && wrapped < 2.0 * length && guess.periods < kExactPeriods)
    {
        guess.periods += 1.0;
        guess.start += length;
        wrapped -= length;
    }
    // A remainder of 0 or one that needs a division goes out of line.
    if (wrapped > 0.0 && wrapped < length)
        return static_cast<float>(wrapped);
    return WrapIntoPeriodOutOfLine(elapsed, period, guess);
}

} // namespace SceneTools
