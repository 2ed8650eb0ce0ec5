/*
 * Gives a new light its device index and a range of the square root of the largest float.
 */
#include "engine/resources/Light.h"

#include <cmath>
#include <limits>

namespace ZephraEngine
{

Light::Light(std::int32_t lightIndex)
    : index(lightIndex), range(std::sqrt(std::numeric_limits<float>::max()))
{
}

} // namespace ZephraEngine
