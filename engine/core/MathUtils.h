#pragma once

// Float helpers of the engine: computed in double, stored as float.

namespace ZephraEngine
{

// Two floats closer than this are equal; a length below it is zero.
constexpr float kTolerance = 0.0001f;

float SquareRoot(float x);
float Sine(float radians);
float Cosine(float radians);
float ArcTangent2(float y, float x);
float Absolute(float x);
// a when b > a, else b.
float FloatMin(float a, float b);
float Clamp01(float x);

} // namespace ZephraEngine
