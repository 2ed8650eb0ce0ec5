/*
 * Builds row-major 4 x 4 matrices that act on column vectors, combines them, and inverts by
 * cofactors, with Minor supplying each 3 x 3 determinant. Equality, and IsIdentity through it,
 * compares each element within kTolerance.
 */
#include "engine/core/Matrix4.h"

#include <cmath>

#include "engine/core/MathUtils.h"

namespace ZephraEngine
{
namespace
{

// Determinant of the 3 x 3 minor of m that leaves out row skipRow and column
// skipColumn.
float Minor(const float* m, int skipRow, int skipColumn)
{
    // Kept elements go in row order, so minor[r * 3 + c] is row r, column c of the 3 x 3 matrix;
    // the return expands along its first row.
    float minor[9];
    int next = 0;
    for (int row = 0; row < 4; ++row)
    {
        if (row == skipRow)
            continue;
        for (int column = 0; column < 4; ++column)
        {
            if (column != skipColumn)
                minor[next++] = m[row * 4 + column];
        }
    }
    return minor[0] * (minor[4] * minor[8] - minor[5] * minor[7]) -
           minor[1] * (minor[3] * minor[8] - minor[5] * minor[6]) +
           minor[2] * (minor[3] * minor[7] - minor[4] * minor[6]);
}

} // namespace

Matrix4 Matrix4::Identity()
{
    return Matrix4();
}

Matrix4 Matrix4::Translation(const Vector3& offset)
{
    Matrix4 result;
    // Example: offset (2, 0, 0) moves the point (1, 1, 1) to (3, 1, 1) under TransformPoint.
    result.m[3] = offset.x;
    result.m[7] = offset.y;
    result.m[11] = offset.z;
    return result;
}

Matrix4 Matrix4::RotationZ(float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    Matrix4 result;
    // Example: pi / 2 gives c = 0 and s = 1, so (1, 0) turns to (0, 1).
    result.m[0] = c;
    result.m[1] = -s;
    result.m[4] = s;
    result.m[5] = c;
    return result;
}

Matrix4 Matrix4::Scaling(const Vector3& factors)
{
    Matrix4 result;
    result.m[0] = factors.x;
    result.m[5] = factors.y;
    result.m[10] = factors.z;
    return result;
}

Matrix4 Matrix4::Rotation(const Quaternion& q)
{
    const float lengthSquared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // Example: q = (0, 0, 0, 0.00005) is shorter than the tolerance and gives the identity.
    if (SquareRoot(lengthSquared) < kTolerance)
        return Matrix4();
    // Example: q = (0, 0, 0.7071, 0.7071) has |q|^2 of about 1, so s = 2, m[0] = 0 and m[1] = -1,
    // matching RotationZ of a quarter turn.
    const float s = 2.0f / lengthSquared;
    Matrix4 result;
    result.m[0] = 1.0f - s * (q.y * q.y + q.z * q.z);
    result.m[1] = s * (q.x * q.y - q.z * q.w);
    result.m[2] = s * (q.x * q.z + q.y * q.w);
    result.m[4] = s * (q.x * q.y + q.z * q.w);
    result.m[5] = 1.0f - s * (q.x * q.x + q.z * q.z);
    result.m[6] = s * (q.y * q.z - q.x * q.w);
    result.m[8] = s * (q.x * q.z - q.y * q.w);
    result.m[9] = s * (q.y * q.z + q.x * q.w);
    result.m[10] = 1.0f - s * (q.x * q.x + q.y * q.y);
    return result;
}

Matrix4 Matrix4::Multiply(const Matrix4& left, const Matrix4& right)
{
    Matrix4 result;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            float sum = 0.0f;
            // Applying Multiply(A, B) to a point applies B first, then A.
            for (int k = 0; k < 4; ++k)
                sum += left.m[row * 4 + k] * right.m[k * 4 + column];
            result.m[row * 4 + column] = sum;
        }
    }
    return result;
}

Matrix4 Matrix4::Transpose(const Matrix4& matrix)
{
    Matrix4 result;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
            result.m[row * 4 + column] = matrix.m[column * 4 + row];
    }
    return result;
}

Matrix4 Matrix4::Invert(const Matrix4& matrix)
{
    float cofactors[16];
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            // A checkerboard sign, positive where row + column is even, turns each minor into a
            // cofactor.
            const float sign = ((row + column) % 2 == 0) ? 1.0f : -1.0f;
            cofactors[row * 4 + column] = sign * Minor(matrix.m, row, column);
        }
    }
    float determinant = 0.0f;
    // Expansion along row 0: elements 0 to 3, each times its own cofactor.
    for (int column = 0; column < 4; ++column)
        determinant += matrix.m[column] * cofactors[column];

    // The inverse is the transposed cofactor matrix over the determinant.
    Matrix4 result;
    for (int row = 0; row < 4; ++row)
    {
        // Reading cofactors at column * 4 + row does the transpose.
        for (int column = 0; column < 4; ++column)
            result.m[row * 4 + column] = cofactors[column * 4 + row] / determinant;
    }
    return result;
}

bool Matrix4::IsIdentity(const Matrix4& matrix)
{
    // The default-constructed matrix is the identity.
    return Matrix4Equal(matrix, Matrix4());
}

Vector3 TransformPoint(const Matrix4& matrix, const Vector3& point)
{
    const float* m = matrix.m;
    return {m[0] * point.x + m[1] * point.y + m[2] * point.z + m[3],
            m[4] * point.x + m[5] * point.y + m[6] * point.z + m[7],
            m[8] * point.x + m[9] * point.y + m[10] * point.z + m[11]};
}

bool Matrix4Equal(const Matrix4& a, const Matrix4& b)
{
    for (int i = 0; i < 16; ++i)
    {
        // Written as a negated less-than, so a NaN difference counts as unequal.
        if (!(Absolute(a.m[i] - b.m[i]) < kTolerance))
            return false;
    }
    return true;
}

} // namespace ZephraEngine
