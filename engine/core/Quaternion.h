#pragma once

namespace ZephraEngine
{

// A rotation as x, y, z, w; any length is allowed (the matrix rescales).
struct Quaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

} // namespace ZephraEngine
