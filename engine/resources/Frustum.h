#pragma once

#include "engine/core/Plane.h"

namespace ZephraEngine
{

struct BoundingBox;
struct Matrix4;

// The planes in the order the frustum keeps them.
enum FrustumPlane : int
{
    FRUSTUM_RIGHT = 0,
    FRUSTUM_LEFT = 1,
    FRUSTUM_BOTTOM = 2,
    FRUSTUM_TOP = 3,
    FRUSTUM_FAR = 4,
    FRUSTUM_NEAR = 5,
    FRUSTUM_PLANE_COUNT = 6,
};

// Six planes whose positive sides face inwards, for culling models.
class Frustum
{
public:
    Frustum() = default;
    virtual ~Frustum() = default;
    Frustum(const Frustum&) = default;
    Frustum& operator=(const Frustum&) = default;

    // The normalised planes of a view x projection product in the stored
    // (row-vector) form.
    void Build(const Matrix4& viewProjection);
    // False (outside) when the box's bounding sphere lies wholly behind one
    // plane, and always for a box with a radius below 0.001.
    bool TestBox(const BoundingBox& box) const;

    const Plane& GetPlane(int plane) const { return m_planes[plane]; }

private:
    Plane m_planes[FRUSTUM_PLANE_COUNT];
};

} // namespace ZephraEngine
