#pragma once

// The bones of a skinned model, posed between two key frames.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/BoundingBox.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace ZephraEngine
{

struct Bone
{
    bool excludedFromBounds = false;
    std::string name;
    // In the bone's own space; its box matrix is the position matrix.
    BoundingBox box;
    // Two values of the model file, kept but not interpreted.
    std::uint16_t fileValues[2] = {0, 0};
    Vector3 bindOffset;
    // The interpolated pose.
    Quaternion rotation;
    Vector3 position;
    Vector3 scale = {1.0f, 1.0f, 1.0f};
    Matrix4 offsetMatrix;
    Matrix4 translationMatrix;
    Matrix4 rotationMatrix;
    Matrix4 scaleMatrix;
    // For normals: rotation x scale, without translation (they are
    // directions).
    Matrix4 normalMatrix;
    // For positions: translation x rotation x scale x offset.
    Matrix4 positionMatrix;
};

class Skeleton
{
public:
    // Floats per bone key: position x, y, z; rotation x, y, z, w; scale x,
    // y, z. Key (frame f, bone b) starts at (f * bone count + b) * kKeySize.
    static constexpr std::size_t kKeySize = 10;

    explicit Skeleton(std::uint16_t boneCount);
    virtual ~Skeleton() = default;

    Skeleton(const Skeleton& other) = default;
    Skeleton& operator=(const Skeleton&) = delete;

    // Poses every bone at blend t between frames current and next, then
    // bounds the bones that are not excluded. keys must hold both frames.
    void Update(std::span<const float> keys, std::uint32_t current, std::uint32_t next, float t);

    std::uint16_t GetBoneCount() const { return m_boneCount; }
    Bone& GetBone(std::uint16_t index) { return m_bones[index]; }
    const Bone& GetBone(std::uint16_t index) const { return m_bones[index]; }
    const BoundingBox& GetBox() const { return m_box; }

private:
    std::uint16_t m_boneCount;
    std::vector<Bone> m_bones;
    BoundingBox m_box;
};

} // namespace ZephraEngine
