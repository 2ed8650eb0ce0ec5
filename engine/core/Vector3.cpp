/*
 * Implements Vector3's length, rescaling to a given length, component-wise sum, difference and
 * scaling, and dot product.
 */
#include "engine/core/Vector3.h"

#include "engine/core/MathUtils.h"

namespace ZephraEngine
{

float Vector3::Length() const
{
    return SquareRoot(LengthSquared());
}

float Vector3::LengthSquared() const
{
    return x * x + y * y + z * z;
}

void Vector3::Normalize(float length)
{
    // A ratio near zero leaves the vector as it is. Example: (0,3,4) scaled to length 10 gives
    // divisor 0.5 and the result (0,6,8).
    const float divisor = Length() / length;
    if (Absolute(divisor) < kTolerance)
        return;
    x = x / divisor;
    y = y / divisor;
    z = z / divisor;
}

Vector3 operator+(const Vector3& a, const Vector3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

Vector3 operator-(const Vector3& a, const Vector3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vector3 operator*(const Vector3& v, float scale)
{
    return {v.x * scale, v.y * scale, v.z * scale};
}

float Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace ZephraEngine
