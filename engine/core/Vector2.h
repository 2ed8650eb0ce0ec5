#pragma once

namespace ZephraEngine
{

// Positions, sizes and offsets in the GUI's virtual screen.
struct Vector2
{
    float x = 0.0f;
    float y = 0.0f;

    float Length() const;
    float LengthSquared() const;
    // Scales the vector to the given length; a vector shorter than the
    // tolerance is left as it is.
    void Normalize(float length);

    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
};

// Inline: animations call these per layer and frame.
inline Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t)
{
    const float keep = 1.0f - t;
    return {a.x * keep + b.x * t, a.y * keep + b.y * t};
}

inline Vector2 operator+(const Vector2& a, const Vector2& b)
{
    return {a.x + b.x, a.y + b.y};
}

inline Vector2 operator-(const Vector2& a, const Vector2& b)
{
    return {a.x - b.x, a.y - b.y};
}

inline Vector2 operator*(const Vector2& v, float scale)
{
    return {v.x * scale, v.y * scale};
}

Vector2 QuadraticBezier(const Vector2& start, const Vector2& control, const Vector2& end, float t);
// True when any component differs by the tolerance or more.
bool Vec2NotEqual(const Vector2& a, const Vector2& b);

} // namespace ZephraEngine
