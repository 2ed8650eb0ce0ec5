#include "engine/resources/Skeleton.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

using namespace ZephraEngine;

namespace
{

struct Key
{
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = {1.0f, 1.0f, 1.0f};
};

// Frame-major keys of ten floats each, as the model file holds them.
std::vector<float> Keys(const std::vector<std::vector<Key>>& frames)
{
    std::vector<float> keys;
    for (const auto& frame : frames)
    {
        for (const Key& key : frame)
        {
            keys.insert(keys.end(), {key.position.x, key.position.y, key.position.z, key.rotation.x,
                                     key.rotation.y, key.rotation.z, key.rotation.w, key.scale.x,
                                     key.scale.y, key.scale.z});
        }
    }
    return keys;
}

// length * (axis sin(angle / 2), cos(angle / 2)); the axis is normalised.
Quaternion AxisAngle(Vector3 axis, float degrees, float length = 1.0f)
{
    axis.Normalize(1.0f);
    const double half = degrees * std::numbers::pi / 360.0;
    const auto s = static_cast<float>(std::sin(half)) * length;
    return {axis.x * s, axis.y * s, axis.z * s, static_cast<float>(std::cos(half)) * length};
}

// v rotated as q v q* with the Hamilton product, q made unit first; no
// matrix involved.
Vector3 Rotate(Quaternion q, const Vector3& v)
{
    const double length =
        std::sqrt(double{q.x} * q.x + double{q.y} * q.y + double{q.z} * q.z + double{q.w} * q.w);
    const double x = q.x / length, y = q.y / length, z = q.z / length, w = q.w / length;
    // t = q v (v as a pure quaternion)
    const double tw = -x * v.x - y * v.y - z * v.z;
    const double tx = w * v.x + y * v.z - z * v.y;
    const double ty = w * v.y + z * v.x - x * v.z;
    const double tz = w * v.z + x * v.y - y * v.x;
    // t q*
    return {static_cast<float>(-tw * x + tx * w - ty * z + tz * y),
            static_cast<float>(-tw * y + ty * w - tz * x + tx * z),
            static_cast<float>(-tw * z + tz * w - tx * y + ty * x)};
}

Vector3 Multiply(const Vector3& a, const Vector3& b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

const Vector3 kSamples[] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.3f, -2.0f, 0.7f}};

} // namespace

// Each key pair turns about one axis with keys of one length, so the blended
// pose is the rotation by the blended angle at the ends and the midpoint.
TEST(Skeleton, PosesMatchAnIndependentRotation)
{
    struct Case
    {
        const char* name;
        Vector3 axis;
        float fromDegrees;
        float toDegrees;
        float fromLength;
        float toLength;
        Key from;
        Key to;
        Vector3 bindOffset;
    };
    const Case cases[] = {
        {"identity", {0, 0, 1}, 0, 0, 1, 1, {}, {}, {}},
        {"quarter turn about z", {0, 0, 1}, 0, 90, 1, 1, {}, {}, {}},
        {"moved and scaled",
         {1, 2, 3},
         30,
         110,
         1,
         1,
         {{1, 2, 3}, {}, {1, 2, 0.5f}},
         {{-4, 0, 8}, {}, {3, 1, 0.5f}},
         {0.5f, -1, 2}},
        {"long keys",
         {0, 1, 0},
         -40,
         60,
         2.5f,
         2.5f,
         {{0, 0, 1}, {}, {2, 2, 2}},
         {{0, 0, 1}, {}, {2, 2, 2}},
         {1, 0, 0}},
        {"short keys",
         {1, 1, 1},
         50,
         -20,
         0.3f,
         0.3f,
         {{1, 1, 1}, {}, {1, 0.5f, 2}},
         {{2, 0, 1}, {}, {1, 0.5f, 2}},
         {0, 2, 0}},
        {"more than a half turn apart", {1, 0, 0}, 10, 200, 1, 1, {}, {}, {0, 0, 1}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Key from = test.from;
        Key to = test.to;
        from.rotation = AxisAngle(test.axis, test.fromDegrees, test.fromLength);
        to.rotation = AxisAngle(test.axis, test.toDegrees, test.toLength);
        // Bone 0 stays still in both frames, bone 1 carries the case.
        const std::vector<float> keys = Keys({{Key{}, from}, {Key{}, to}});

        // Turning from -> to the short way: 10 to 200 degrees goes through
        // 285 (= -75), not 105.
        float delta = test.toDegrees - test.fromDegrees;
        if (delta > 180.0f)
            delta -= 360.0f;
        for (float t : {0.0f, 0.5f, 1.0f})
        {
            SCOPED_TRACE(t);
            Skeleton skeleton(2);
            skeleton.GetBone(1).bindOffset = test.bindOffset;
            skeleton.Update(keys, 0, 1, t);
            EXPECT_TRUE(Matrix4::IsIdentity(skeleton.GetBone(0).positionMatrix));

            const Bone& bone = skeleton.GetBone(1);
            const Quaternion rotation = AxisAngle(test.axis, test.fromDegrees + delta * t);
            const Vector3 position = from.position * (1.0f - t) + to.position * t;
            const Vector3 scale = from.scale * (1.0f - t) + to.scale * t;
            for (const Vector3& sample : kSamples)
            {
                // A point is moved by the bind offset, scaled, rotated and
                // translated.
                const Vector3 point =
                    position + Rotate(rotation, Multiply(scale, sample + test.bindOffset));
                ExpectNear(point, TransformPoint(bone.positionMatrix, sample));
                // A normal is a direction: scaled and rotated only.
                ExpectNear(Rotate(rotation, Multiply(scale, sample)),
                           TransformPoint(bone.normalMatrix, sample));
            }
        }
    }
}

TEST(Skeleton, BlendsAlongTheShorterArc)
{
    // 170 and -170 degrees about z lie in opposite hemispheres; the short
    // way between them passes 180 degrees, the long way 0.
    const Key from = {{}, AxisAngle({0, 0, 1}, 170.0f)};
    const Key to = {{}, AxisAngle({0, 0, 1}, -170.0f)};
    Skeleton skeleton(1);
    skeleton.Update(Keys({{from}, {to}}), 0, 1, 0.5f);
    ExpectNear({-1.0f, 0.0f, 0.0f},
               TransformPoint(skeleton.GetBone(0).positionMatrix, {1.0f, 0.0f, 0.0f}));

    // q and -q are the same rotation: blending them must not pass through
    // zero or anything else.
    const Quaternion q = AxisAngle({1, 1, 0}, 75.0f);
    const Key same = {{}, q};
    const Key negated = {{}, {-q.x, -q.y, -q.z, -q.w}};
    for (float t : {0.25f, 0.5f, 0.75f})
    {
        SCOPED_TRACE(t);
        skeleton.Update(Keys({{same}, {negated}}), 0, 1, t);
        for (const Vector3& sample : kSamples)
            ExpectNear(Rotate(q, sample),
                       TransformPoint(skeleton.GetBone(0).positionMatrix, sample));
    }

    // Frame order does not matter: the keys are looked up per frame.
    skeleton.Update(Keys({{same}, {negated}}), 1, 0, 0.5f);
    ExpectNear(Rotate(q, kSamples[2]),
               TransformPoint(skeleton.GetBone(0).positionMatrix, kSamples[2]));
}

TEST(Skeleton, BoxHoldsThePosedBonesThatCount)
{
    Skeleton skeleton(3);
    ExpectNear({-0.5f, -0.5f, -0.5f}, skeleton.GetBox().worldMin);
    ExpectNear({0.5f, 0.5f, 0.5f}, skeleton.GetBox().worldMax);

    for (std::uint16_t index = 0; index < 3; ++index)
        skeleton.GetBone(index).box.Set({-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f});
    skeleton.GetBone(2).excludedFromBounds = true;
    const Key moved = {{10.0f, 0.0f, 0.0f}, {}, {2.0f, 1.0f, 1.0f}};
    const Key turned = {{0.0f, 0.0f, -3.0f}, AxisAngle({0, 0, 1}, 90.0f), {2.0f, 1.0f, 1.0f}};
    const Key far = {{1000.0f, 1000.0f, 1000.0f}, {}, {1.0f, 1.0f, 1.0f}};
    skeleton.Update(Keys({{moved, turned, far}}), 0, 0, 0.0f);

    // Bone 1: x stretched to +-2, then turned onto y.
    ExpectNear({-1.0f, -2.0f, -4.0f}, skeleton.GetBone(1).box.worldMin);
    ExpectNear({1.0f, 2.0f, -2.0f}, skeleton.GetBone(1).box.worldMax);
    ExpectNear({999.0f, 999.0f, 999.0f}, skeleton.GetBone(2).box.worldMin);
    ExpectNear({-1.0f, -2.0f, -4.0f}, skeleton.GetBox().worldMin);
    ExpectNear({12.0f, 2.0f, 1.0f}, skeleton.GetBox().worldMax);
    EXPECT_TRUE(Matrix4::IsIdentity(skeleton.GetBox().boxMatrix));

    for (std::uint16_t index = 0; index < 3; ++index)
        skeleton.GetBone(index).excludedFromBounds = true;
    skeleton.Update(Keys({{moved, turned, far}}), 0, 0, 0.0f);
    ExpectNear({100000.0f, 100000.0f, 100000.0f}, skeleton.GetBox().worldMin);
    ExpectNear({-100000.0f, -100000.0f, -100000.0f}, skeleton.GetBox().worldMax);
}

TEST(Skeleton, CopyKeepsEveryBone)
{
    Skeleton original(2);
    Bone& bone = original.GetBone(1);
    bone.name = "arm";
    bone.excludedFromBounds = true;
    bone.fileValues[0] = 7;
    bone.fileValues[1] = 65535;
    bone.bindOffset = {1.0f, 2.0f, 3.0f};
    bone.box.Set({-2.0f, -2.0f, -2.0f}, {2.0f, 2.0f, 2.0f});
    const Key key = {{4.0f, 5.0f, 6.0f}, AxisAngle({0, 1, 0}, 45.0f), {1.0f, 3.0f, 1.0f}};
    original.Update(Keys({{Key{}, key}}), 0, 0, 0.0f);

    const Skeleton copy(original);
    ASSERT_EQ(2, copy.GetBoneCount());
    const Bone& copied = copy.GetBone(1);
    EXPECT_EQ("arm", copied.name);
    EXPECT_TRUE(copied.excludedFromBounds);
    EXPECT_EQ(7, copied.fileValues[0]);
    EXPECT_EQ(65535, copied.fileValues[1]);
    ExpectNear(bone.bindOffset, copied.bindOffset);
    ExpectNear(bone.position, copied.position);
    ExpectNear(bone.scale, copied.scale);
    EXPECT_EQ(bone.rotation.w, copied.rotation.w);
    for (auto matrix : {&Bone::offsetMatrix, &Bone::translationMatrix, &Bone::rotationMatrix,
                        &Bone::scaleMatrix, &Bone::normalMatrix, &Bone::positionMatrix})
        EXPECT_TRUE(Matrix4Equal(bone.*matrix, copied.*matrix));
    ExpectNear(bone.box.worldMin, copied.box.worldMin);
    ExpectNear(original.GetBox().worldMax, copy.GetBox().worldMax);
}
