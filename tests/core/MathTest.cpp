/*
 * Checks math and small value types against results worked out by hand: float helpers, Vector2 and
 * IntPoint, Matrix4 construction, products and inversion, quaternion rotation, BoundingBox, Plane
 * normalisation, Color packing and DeletePointers. Matrix4 entries are checked by index, with
 * translation in m[3], m[7] and m[11] and the diagonal in m[0], m[5] and m[10]. Near-zero inputs
 * (vectors, quaternions, plane normals) are checked to leave values unchanged or give an identity
 * result.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/BoundingBox.h"
#include "engine/core/Color.h"
#include "engine/core/DeletePointers.h"
#include "engine/core/IntPoint.h"
#include "engine/core/MathUtils.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Plane.h"
#include "engine/core/Vector2.h"

using namespace ZephraEngine;

TEST(MathUtils, FloatHelpers)
{
    EXPECT_FLOAT_EQ(3.0f, SquareRoot(9.0f));
    EXPECT_FLOAT_EQ(2.0f, Absolute(-2.0f));
    EXPECT_FLOAT_EQ(1.0f, FloatMin(1.0f, 2.0f));
    EXPECT_FLOAT_EQ(1.0f, FloatMin(2.0f, 1.0f));
    EXPECT_FLOAT_EQ(0.0f, Clamp01(-0.5f));
    EXPECT_FLOAT_EQ(1.0f, Clamp01(1.5f));
    EXPECT_FLOAT_EQ(0.25f, Clamp01(0.25f));
    EXPECT_NEAR(1.0f, Sine(1.5707963f), 1e-6f);
    EXPECT_NEAR(-1.0f, Cosine(3.1415926f), 1e-6f);
    EXPECT_NEAR(0.7853982f, ArcTangent2(1.0f, 1.0f), 1e-6f);
}

TEST(Vector2, NormalizeAndInterpolate)
{
    Vector2 tiny{0.00001f, 0.0f};
    // A length of 0.00001 is treated as too small to normalise, so x keeps its value.
    tiny.Normalize(1.0f);
    EXPECT_FLOAT_EQ(0.00001f, tiny.x) << "a vector below the tolerance is left alone";

    Vector2 v{3.0f, 4.0f};
    EXPECT_FLOAT_EQ(25.0f, v.LengthSquared());
    // Length 5, so the components become 3/5 and 4/5.
    v.Normalize(1.0f);
    EXPECT_FLOAT_EQ(0.6f, v.x);
    EXPECT_FLOAT_EQ(0.8f, v.y);

    // A quarter of the way from (0,0) to (10,20) is (2.5,5).
    const Vector2 mid = Vector2::Lerp({0, 0}, {10, 20}, 0.25f);
    EXPECT_FLOAT_EQ(2.5f, mid.x);
    EXPECT_FLOAT_EQ(5.0f, mid.y);

    // At t=0.5 the weights are 0.25, 0.5 and 0.25: x = 0 + 0.5 + 0.5 = 1 and y = 0 + 1 + 0 = 1.
    const Vector2 bezier = QuadraticBezier({0, 0}, {1, 2}, {2, 0}, 0.5f);
    EXPECT_FLOAT_EQ(1.0f, bezier.x);
    EXPECT_FLOAT_EQ(1.0f, bezier.y);

    // A difference of 0.00005 counts as equal and 0.0002 as unequal, so the tolerance lies between
    // the two.
    EXPECT_FALSE(Vec2NotEqual({1, 1}, {1.00005f, 1}));
    EXPECT_TRUE(Vec2NotEqual({1, 1}, {1, 1.0002f}));
    EXPECT_TRUE(Vec4NotEqual({1, 1, 1, 1}, {1, 1, 1, 0.9f}));
    EXPECT_FALSE(Vec4NotEqual({1, 1, 1, 1}, {1, 1, 1, 1}));

    EXPECT_FALSE(IntPoint::NotEqual({1, 1}, {1, 1}));
    EXPECT_TRUE(IntPoint::NotEqual({1, 1}, {1, 2}));
    // Conversion truncates toward zero: -2.7 becomes -2 and 3.99 becomes 3.
    const IntPoint truncated = Vector2ToIntPoint({-2.7f, 3.99f});
    EXPECT_EQ(-2, truncated.x);
    EXPECT_EQ(3, truncated.y);
}

TEST(Matrix4, RotationAboutZAndScaling)
{
    // A quarter turn about z maps (2,1) to (-1,2) and leaves z at 5.
    const Vector3 turned = TransformPoint(Matrix4::RotationZ(1.5707964f), {2.0f, 1.0f, 5.0f});
    EXPECT_NEAR(-1.0f, turned.x, 1e-6f);
    EXPECT_NEAR(2.0f, turned.y, 1e-6f);
    EXPECT_FLOAT_EQ(5.0f, turned.z);
    const Vector3 scaled = TransformPoint(Matrix4::Scaling({2.0f, 3.0f, 4.0f}), {1.0f, -1.0f, 2.0f});
    EXPECT_FLOAT_EQ(2.0f, scaled.x);
    EXPECT_FLOAT_EQ(-3.0f, scaled.y);
    EXPECT_FLOAT_EQ(8.0f, scaled.z);
}

TEST(Matrix4, MultiplyInvertTransform)
{
    // Only the three diagonal entries are set; the checks below hold when the rest come from an
    // identity default.
    Matrix4 scale;
    scale.m[0] = 2.0f;
    scale.m[5] = 3.0f;
    scale.m[10] = 4.0f;
    const Matrix4 move = Matrix4::Translation({1.0f, 2.0f, 3.0f});
    EXPECT_FLOAT_EQ(1.0f, move.m[3]);
    EXPECT_FLOAT_EQ(2.0f, move.m[7]);
    EXPECT_FLOAT_EQ(3.0f, move.m[11]);
    EXPECT_FLOAT_EQ(2.0f, Matrix4::Transpose(move).m[13]);
    EXPECT_FLOAT_EQ(0.0f, Matrix4::Transpose(move).m[7]);

    // Translation applied after scaling: the point is scaled, then moved.
    const Matrix4 combined = Matrix4::Multiply(move, scale);
    const Vector3 p = TransformPoint(combined, {1.0f, 1.0f, 1.0f});
    EXPECT_FLOAT_EQ(3.0f, p.x);
    EXPECT_FLOAT_EQ(5.0f, p.y);
    EXPECT_FLOAT_EQ(7.0f, p.z);

    const Matrix4 inverse = Matrix4::Invert(combined);
    // The inverse is checked on both sides of the product.
    EXPECT_TRUE(Matrix4::IsIdentity(Matrix4::Multiply(inverse, combined)));
    EXPECT_TRUE(Matrix4Equal(Matrix4::Multiply(combined, inverse), Matrix4::Identity()));
    EXPECT_FALSE(Matrix4::IsIdentity(combined));

    Matrix4 singular;
    singular.m[0] = 0.0f;
    // With m[0] zero the matrix has no inverse, and the test requires only that some element of
    // the result is not finite.
    const Matrix4 broken = Matrix4::Invert(singular);
    bool anyNonFinite = false;
    for (float element : broken.m)
        anyNonFinite = anyNonFinite || !std::isfinite(element);
    EXPECT_TRUE(anyNonFinite);
}

TEST(Matrix4, RotationFromQuaternion)
{
    const float half = std::sqrt(0.5f);
    struct Case
    {
        const char* name;
        Quaternion q;
        Vector3 in;
        Vector3 out;
    };
    // Quaternions are given as x, y, z, w. The half turn about z negates x and y: (1,2,3) becomes
    // (-1,-2,3). A near-zero or zero quaternion gives the identity, so the point is unchanged.
    const Case cases[] = {
        {"quarter turn about +z", {0, 0, half, half}, {1, 0, 0}, {0, 1, 0}},
        {"quarter turn about +x", {half, 0, 0, half}, {0, 1, 0}, {0, 0, 1}},
        {"quarter turn about +y", {0, half, 0, half}, {0, 0, 1}, {1, 0, 0}},
        // Only the direction counts: three times the length, the same turn.
        {"unnormalised", {0, 0, 3 * half, 3 * half}, {1, 0, 0}, {0, 1, 0}},
        {"half turn about +z", {0, 0, 1, 0}, {1, 2, 3}, {-1, -2, 3}},
        {"near zero", {0.00001f, 0, 0, 0.00002f}, {1, 2, 3}, {1, 2, 3}},
        {"zero", {0, 0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Vector3 p = TransformPoint(Matrix4::Rotation(c.q), c.in);
        EXPECT_NEAR(c.out.x, p.x, 1e-6f);
        EXPECT_NEAR(c.out.y, p.y, 1e-6f);
        EXPECT_NEAR(c.out.z, p.z, 1e-6f);
    }
    EXPECT_TRUE(Matrix4::IsIdentity(Matrix4::Rotation({0, 0, 0, 0})));
    EXPECT_TRUE(Matrix4::IsIdentity(Matrix4::Rotation(Quaternion{})));
}

TEST(BoundingBox, UpdateWithAndWithoutTransform)
{
    BoundingBox box;
    // The centre is the midpoint (0,0,0), the half extent is (1,2,3) and the radius is its length,
    // sqrt(1+4+9) = sqrt(14).
    box.Set({-1, -2, -3}, {1, 2, 3});
    EXPECT_FLOAT_EQ(0.0f, box.centre.x);
    EXPECT_FLOAT_EQ(2.0f, box.halfExtent.y);
    EXPECT_FLOAT_EQ(std::sqrt(14.0f), box.radius);
    EXPECT_TRUE(Matrix4::IsIdentity(box.boxMatrix));

    box.boxMatrix = Matrix4::Translation({10, 0, 0});
    // Update(true) applies boxMatrix, so x runs from -1+10 = 9 to 1+10 = 11 and the centre moves
    // to 10.
    box.Update(true);
    EXPECT_FLOAT_EQ(9.0f, box.worldMin.x);
    EXPECT_FLOAT_EQ(11.0f, box.worldMax.x);
    EXPECT_FLOAT_EQ(10.0f, box.centre.x);

    // Corners beyond the start values: the start minimum of 100000 wins.
    BoundingBox far;
    far.localMin = {200000, 200000, 200000};
    far.localMax = {300000, 300000, 300000};
    far.Update(true);
    // The minimum starts at 100000 and no corner lies below it, while the maximum reaches the
    // 300000 corner.
    EXPECT_FLOAT_EQ(100000.0f, far.worldMin.x);
    EXPECT_FLOAT_EQ(300000.0f, far.worldMax.x);

    BoundingBox copy;
    // Assign copies the derived radius and the matrix along with the bounds.
    copy.Assign(box);
    EXPECT_FLOAT_EQ(box.radius, copy.radius);
    EXPECT_TRUE(Matrix4Equal(box.boxMatrix, copy.boxMatrix));
}

TEST(Plane, Normalize)
{
    Plane plane(0.0f, 3.0f, 4.0f, 10.0f);
    // The normal (0,3,4) has length 5, so every term is divided by 5 and d becomes 10/5 = 2.
    plane.Normalize();
    EXPECT_FLOAT_EQ(0.6f, plane.b);
    EXPECT_FLOAT_EQ(0.8f, plane.c);
    EXPECT_FLOAT_EQ(2.0f, plane.d);

    Plane flat(0.0f, 0.0f, 0.00001f, 5.0f);
    // A normal this short is left alone, so d stays 5.
    flat.Normalize();
    EXPECT_FLOAT_EQ(5.0f, flat.d);
}

TEST(Color, ToARGBTruncatesEachChannel)
{
    // Channels are packed as alpha, red, green, blue from the high byte down, each multiplied by
    // 255 and truncated: 0.5 gives 127.5, which becomes 0x7F.
    EXPECT_EQ(0xFFFF7F00u, (Color{1.0f, 0.5f, 0.0f, 1.0f}.ToARGB()));
    EXPECT_EQ(0x00000000u, (Color{}.ToARGB()));
    // Out-of-range components keep only their low 8 bits.
    EXPECT_EQ(0x000000FEu, (Color{0, 0, 2.0f, 0}.ToARGB()));
}

TEST(DeletePointers, FreesEveryRecordAndEmptiesTheVector)
{
    std::vector<Vector2*> points = {new Vector2{1, 2}, new Vector2{3, 4}};
    // Each record is deleted, and the vector is then left empty, so no dangling pointers remain in
    // it.
    DeletePointers(points);
    EXPECT_TRUE(points.empty());
}
