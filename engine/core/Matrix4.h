#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace ZephraEngine
{

// Row-major 4 x 4 matrix: element r * 4 + c is row r, column c. Points are
// column vectors, so the translation sits in elements 3, 7 and 11.
struct Matrix4
{
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Identity();
    static Matrix4 Translation(const Vector3& offset);
    // The rotation of q for column vectors, scaled by 2 / |q|^2 so that a
    // quaternion of any length gives a pure rotation; a quaternion shorter
    // than the tolerance gives the identity.
    static Matrix4 Rotation(const Quaternion& q);
    // Turns (x, y) to (x cos a - y sin a, x sin a + y cos a); z is kept.
    static Matrix4 RotationZ(float radians);
    static Matrix4 Scaling(const Vector3& factors);
    // result[r][c] = sum over k of left[r][k] * right[k][c].
    static Matrix4 Multiply(const Matrix4& left, const Matrix4& right);
    static Matrix4 Transpose(const Matrix4& matrix);
    // Inverse by cofactors; a singular matrix gives non-finite elements.
    static Matrix4 Invert(const Matrix4& matrix);
    static bool IsIdentity(const Matrix4& matrix);
};

// Transforms a point by the top three rows (row 3 is not used).
Vector3 TransformPoint(const Matrix4& matrix, const Vector3& point);
bool Matrix4Equal(const Matrix4& a, const Matrix4& b);

} // namespace ZephraEngine
