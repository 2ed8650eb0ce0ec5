/*
 * Poses a skeleton by blending each bone's key between two key frames, then builds the bone's
 * matrices and grows the skeleton's box around every bone box that is not excluded from bounds.
 * For each frame, the keys hold m_boneCount records of kKeySize floats: position at 0, rotation
 * quaternion at 3 and scale at 7.
 */
#include "engine/resources/Skeleton.h"

#include <algorithm>
#include <cassert>

namespace ZephraEngine
{
namespace
{

// Bounds start inverted so the first included bone sets them; with no included bone, the box ends
// at these inverted extents.
constexpr float kStartExtent = 100000.0f;

Vector3 Blend(const float* from, const float* to, float t)
{
    // A plain linear blend: t of 0 gives from, t of 1 gives to, and t of 0.25 between 0 and 8
    // gives 2.
    return {from[0] * (1.0f - t) + to[0] * t, from[1] * (1.0f - t) + to[1] * t,
            from[2] * (1.0f - t) + to[2] * t};
}

// Along the shorter arc: q and -q are the same rotation, so the second key
// is turned into the first one's hemisphere. Not renormalised; the rotation
// matrix rescales.
Quaternion BlendRotation(const float* from, const float* to, float t)
{
    const float dot = from[0] * to[0] + from[1] * to[1] + from[2] * to[2] + from[3] * to[3];
    // A negative dot flips every component of to; for example, from (0,0,0,1) to (0,0,0,-1) gives
    // (0,0,0,1) for any t.
    const float sign = dot < 0.0f ? -1.0f : 1.0f;
    return {from[0] * (1.0f - t) + sign * to[0] * t, from[1] * (1.0f - t) + sign * to[1] * t,
            from[2] * (1.0f - t) + sign * to[2] * t, from[3] * (1.0f - t) + sign * to[3] * t};
}

Matrix4 Scaling(const Vector3& scale)
{
    // Only the three diagonal scale entries are set; the other entries keep whatever a default
    // Matrix4 holds.
    Matrix4 result;
    result.m[0] = scale.x;
    result.m[5] = scale.y;
    result.m[10] = scale.z;
    return result;
}

} // namespace

Skeleton::Skeleton(std::uint16_t boneCount) : m_boneCount(boneCount), m_bones(boneCount)
{
    // A unit box around the origin stands until the first Update.
    m_box.Set({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
}

void Skeleton::Update(std::span<const float> keys, std::uint32_t current, std::uint32_t next,
                      float t)
{
    // The records of both frames, for every bone, must lie inside keys.
    assert((static_cast<std::size_t>(std::max(current, next)) + 1) * m_boneCount * kKeySize <=
           keys.size());
    Vector3 boundsMin = {kStartExtent, kStartExtent, kStartExtent};
    Vector3 boundsMax = {-kStartExtent, -kStartExtent, -kStartExtent};
    for (std::size_t index = 0; index < m_bones.size(); ++index)
    {
        Bone& bone = m_bones[index];
        // Example: with 5 bones, bone 2 of frame 1 starts at float (1 × 5 + 2) × kKeySize.
        const float* from = keys.data() + (current * std::size_t{m_boneCount} + index) * kKeySize;
        const float* to = keys.data() + (next * std::size_t{m_boneCount} + index) * kKeySize;
        bone.position = Blend(from, to, t);
        bone.rotation = BlendRotation(from + 3, to + 3, t);
        bone.scale = Blend(from + 7, to + 7, t);

        bone.offsetMatrix = Matrix4::Translation(bone.bindOffset);
        bone.translationMatrix = Matrix4::Translation(bone.position);
        bone.rotationMatrix = Matrix4::Rotation(bone.rotation);
        bone.scaleMatrix = Scaling(bone.scale);
        // Composed as translation × (rotation × (scale × offset)).
        const Matrix4 scaledOffset = Matrix4::Multiply(bone.scaleMatrix, bone.offsetMatrix);
        const Matrix4 rotated = Matrix4::Multiply(bone.rotationMatrix, scaledOffset);
        bone.positionMatrix = Matrix4::Multiply(bone.translationMatrix, rotated);
        // Normals are directions: moving them by the bind offset would bend
        // them towards it.
        bone.normalMatrix = rotated;
        bone.normalMatrix.m[3] = 0.0f;
        bone.normalMatrix.m[7] = 0.0f;
        bone.normalMatrix.m[11] = 0.0f;

        bone.box.boxMatrix = bone.positionMatrix;
        // Each bone box follows the bone's position matrix. Excluded bones are still updated but
        // do not widen the bounds.
        bone.box.Update(true);
        if (bone.excludedFromBounds)
            continue;
        boundsMin.x = std::min(boundsMin.x, bone.box.worldMin.x);
        boundsMin.y = std::min(boundsMin.y, bone.box.worldMin.y);
        boundsMin.z = std::min(boundsMin.z, bone.box.worldMin.z);
        boundsMax.x = std::max(boundsMax.x, bone.box.worldMax.x);
        boundsMax.y = std::max(boundsMax.y, bone.box.worldMax.y);
        boundsMax.z = std::max(boundsMax.z, bone.box.worldMax.z);
    }
    m_box.Set(boundsMin, boundsMax);
}

} // namespace ZephraEngine
