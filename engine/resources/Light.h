#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace ZephraEngine
{

enum LightKind : std::int32_t
{
    LIGHT_DIRECTIONAL = 0,
    LIGHT_SPOT = 1,
    LIGHT_POINT = 2,
};

// The light record the light manager fills; the back end sends it to the
// device in Refresh.
class Light
{
public:
    explicit Light(std::int32_t index);
    virtual ~Light() = default;

    Light(const Light&) = delete;
    Light& operator=(const Light&) = delete;

    virtual void Refresh() {}

    // The device light index.
    std::int32_t index;
    bool enabled = true;
    std::int32_t kind = LIGHT_POINT;
    Vector3 position;
    Vector3 direction{0.0f, 0.0f, -1.0f};
    // The square root of the largest float: as good as unlimited.
    float range;
    Color ambient{1.0f, 1.0f, 1.0f, 1.0f};
    Color diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Color specular{1.0f, 1.0f, 1.0f, 1.0f};
    float attenuation0 = 1.0f;
    float attenuation1 = 0.0f;
    float attenuation2 = 0.0f;
    float spotInnerAngle = 0.0f;
    float spotOuterAngle = 0.0f;
    // Kept with the record; nothing reads it.
    float reserved = 0.0f;
};

} // namespace ZephraEngine
