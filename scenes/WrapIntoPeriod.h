#pragma once

namespace SceneTools
{

// elapsed past the end of a looping period of the given length: the same
// place in the period, in (0, period] (a whole number of periods gives the
// period itself), in one step however many periods have passed. Exactly
// std::fmod's remainder, taken in double without fmod's bit-by-bit loop
// where the count of periods allows. periods is the caller's guess at the
// count of whole periods (start at 0), set to the count found: a clock that
// moves by less than a period a frame then costs no division. Needs
// elapsed > period > 0.
float WrapIntoPeriod(float elapsed, float period, double& periods);

} // namespace SceneTools
