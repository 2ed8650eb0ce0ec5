#pragma once

#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"

namespace ZephraEngine
{

// Axis-aligned box with its world transform.
struct BoundingBox
{
    Vector3 localMin;
    Vector3 localMax;
    Matrix4 boxMatrix;
    Matrix4 ownerMatrix; // kept for the box's owner, reset with the box matrix
    Vector3 worldMin;
    Vector3 worldMax;
    Vector3 centre;
    Vector3 halfExtent;
    float radius = 0.0f;

    // Stores the local corners, then Update(false).
    void Set(const Vector3& min, const Vector3& max);
    // transform: world corners from the 8 local corners through the box
    // matrix; otherwise both matrices become the identity and the world
    // corners are the local ones. Then the centre, half extent and radius.
    void Update(bool transform);
    void Assign(const BoundingBox& other);
};

} // namespace ZephraEngine
