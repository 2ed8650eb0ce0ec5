#include "scenes/WrapIntoPeriod.h"

#include <cmath>

namespace SceneTools
{

float WrapIntoPeriodOutOfLine(float elapsed, float period, PeriodGuess& guess)
{
    double& periods = guess.periods;
    const double value = elapsed;
    const double length = period;
    double wrapped;
    if (value < length * kExactPeriods)
    {
        // value and every count up to 2^29 times length are multiples of
        // length's last bit below 2^53 of them, so the products and
        // differences here are exact.
        if (!(periods >= 0.0 && periods <= kExactPeriods))
            periods = 0.0;
        wrapped = value - periods * length;
        if (wrapped >= length && wrapped < 2.0 * length)
        {
            periods += 1.0;
            wrapped -= length;
        }
        else if (wrapped < 0.0 || wrapped >= length)
        {
            // A rounded quotient is off by at most one period either way.
            periods = std::floor(value / length);
            wrapped = value - periods * length;
            if (wrapped < 0.0)
            {
                periods -= 1.0;
                wrapped += length;
            }
            else if (wrapped >= length)
            {
                periods += 1.0;
                wrapped -= length;
            }
        }
    }
    else
    {
        periods = 0.0;
        wrapped = std::fmod(value, length);
    }
    // Counts here are 0 or more.
    guess.start =
        periods <= kExactPeriods ? periods * length : std::numeric_limits<double>::quiet_NaN();
    if (!(wrapped > 0.0))
        return period;
    return static_cast<float>(wrapped);
}

} // namespace SceneTools
