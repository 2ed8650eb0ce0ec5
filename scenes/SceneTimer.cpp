/*
 * Sets a timer's duration, either fixed or drawn from a range, and advances its elapsed time while
 * recording how far past the duration it is.
 */
#include "scenes/SceneTimer.h"

#include <cmath>

#include "engine/core/Random.h"

namespace SceneTools
{

namespace
{
constexpr float kSameDuration = 0.0001f;
}

void SceneTimer::SetDuration(float minimum, float maximum)
{
    if (maximum <= kSameDuration || std::fabs(minimum - maximum) <= kSameDuration)
        duration = minimum;
    else
        duration = ZephraEngine::RandomBetween(minimum, maximum);
}

void SceneTimer::Advance(float step)
{
    elapsed += step;
    overshoot = elapsed - duration;
}

} // namespace SceneTools
