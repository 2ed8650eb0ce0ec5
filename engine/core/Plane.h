#pragma once

namespace ZephraEngine
{

// The plane a x + b y + c z + d = 0; the normal is (a, b, c).
class Plane
{
public:
    Plane() = default;
    Plane(float a, float b, float c, float d) : a(a), b(b), c(c), d(d) {}
    virtual ~Plane() = default;
    Plane(const Plane&) = default;
    Plane& operator=(const Plane&) = default;

    // Divides all four coefficients by the normal's length, unless that
    // length is below the tolerance.
    void Normalize();

    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
};

} // namespace ZephraEngine
