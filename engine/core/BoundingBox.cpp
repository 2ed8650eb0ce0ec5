/*
 * Keeps a box's local corners and derives its world-space corners, centre, half extent and
 * bounding-sphere radius from them. Set stores the local corners and goes through Update(false),
 * which resets both matrices to identity. Update(true) instead rebuilds the world box from
 * whatever boxMatrix holds at the time of the call.
 */
#include "engine/core/BoundingBox.h"

#include "engine/core/MathUtils.h"

namespace ZephraEngine
{
namespace
{

// Seeds the running minimum high and the running maximum low so that the first transformed corner
// replaces both.
constexpr float kStartExtent = 100000.0f;

} // namespace

void BoundingBox::Set(const Vector3& min, const Vector3& max)
{
    localMin = min;
    localMax = max;
    Update(false);
}

void BoundingBox::Update(bool transform)
{
    if (transform)
    {
        worldMin = {kStartExtent, kStartExtent, kStartExtent};
        worldMax = {-kStartExtent, -kStartExtent, -kStartExtent};
        // Each bit of the corner index picks min or max on one axis; for example, corner 5 (binary
        // 101) takes max x, min y and max z. Enclosing all 8 transformed corners gives the
        // axis-aligned box around a rotated box.
        for (int corner = 0; corner < 8; ++corner)
        {
            const Vector3 local = {(corner & 1) ? localMax.x : localMin.x,
                                   (corner & 2) ? localMax.y : localMin.y,
                                   (corner & 4) ? localMax.z : localMin.z};
            const Vector3 world = TransformPoint(boxMatrix, local);
            worldMin.x = world.x < worldMin.x ? world.x : worldMin.x;
            worldMin.y = world.y < worldMin.y ? world.y : worldMin.y;
            worldMin.z = world.z < worldMin.z ? world.z : worldMin.z;
            worldMax.x = world.x > worldMax.x ? world.x : worldMax.x;
            worldMax.y = world.y > worldMax.y ? world.y : worldMax.y;
            worldMax.z = world.z > worldMax.z ? world.z : worldMax.z;
        }
    }
    else
    {
        boxMatrix = Matrix4::Identity();
        ownerMatrix = Matrix4::Identity();
        worldMin = localMin;
        worldMax = localMax;
    }
    // For example, world min (0,0,0) and max (2,4,4) give half extent (1,2,2), centre (1,2,2) and
    // radius sqrt(1+4+4) = 3.
    halfExtent = (worldMax - worldMin) * 0.5f;
    centre = worldMin + halfExtent;
    radius = SquareRoot(Dot(halfExtent, halfExtent));
}

void BoundingBox::Assign(const BoundingBox& other)
{
    *this = other;
}

} // namespace ZephraEngine
