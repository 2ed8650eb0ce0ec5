/*
 * Builds six culling planes from a view-projection matrix and tests bounding spheres against them;
 * Build must run before TestBox. Each plane is column 3 of the matrix plus or minus column 0, 1 or
 * 2.
 */
#include "engine/resources/Frustum.h"

#include "engine/core/BoundingBox.h"
#include "engine/core/Matrix4.h"

namespace ZephraEngine
{
namespace
{

// Column j of the product, j + sign * k.
Plane Combine(const Matrix4& matrix, int j, float sign, int k)
{
    const float* m = matrix.m;
    return Plane(m[j] + sign * m[k], m[j + 4] + sign * m[k + 4], m[j + 8] + sign * m[k + 8],
                 m[j + 12] + sign * m[k + 12]);
}

constexpr float kSmallestRadius = 0.001f;

} // namespace

void Frustum::Build(const Matrix4& viewProjection)
{
    m_planes[FRUSTUM_RIGHT] = Combine(viewProjection, 3, -1.0f, 0);
    m_planes[FRUSTUM_LEFT] = Combine(viewProjection, 3, 1.0f, 0);
    m_planes[FRUSTUM_BOTTOM] = Combine(viewProjection, 3, 1.0f, 1);
    m_planes[FRUSTUM_TOP] = Combine(viewProjection, 3, -1.0f, 1);
    m_planes[FRUSTUM_FAR] = Combine(viewProjection, 3, -1.0f, 2);
    m_planes[FRUSTUM_NEAR] = Combine(viewProjection, 3, 1.0f, 2);
    for (Plane& plane : m_planes)
        plane.Normalize();
}

bool Frustum::TestBox(const BoundingBox& box) const
{
    const float radius = box.radius;
    if (radius < kSmallestRadius)
        return false;
    const Vector3& centre = box.centre;
    for (const Plane& plane : m_planes)
    {
        // With unit normals the left side is the centre's signed distance. Against the plane x + 2
        // = 0, a centre at x = -5 gives -3, which is at or below -2 for radius 2, so the box is
        // culled.
        if (plane.a * centre.x + plane.b * centre.y + plane.c * centre.z + plane.d <= -radius)
            return false;
    }
    return true;
}

} // namespace ZephraEngine
