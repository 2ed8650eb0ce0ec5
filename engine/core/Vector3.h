#pragma once

namespace ZephraEngine
{

struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    float Length() const;
    float LengthSquared() const;
    // Scales the vector to the given length; a vector shorter than the
    // tolerance is left as it is.
    void Normalize(float length);
};

Vector3 operator+(const Vector3& a, const Vector3& b);
Vector3 operator-(const Vector3& a, const Vector3& b);
Vector3 operator*(const Vector3& v, float scale);
float Dot(const Vector3& a, const Vector3& b);

} // namespace ZephraEngine
