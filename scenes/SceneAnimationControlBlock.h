#pragma once

// The 27-byte control block the model, shader and movement states carry:
// an animation control's fields without its paused and finished flags.

#include <cstdint>

namespace ZephraEngine
{
class AnimationControl;
} // namespace ZephraEngine

namespace SceneTools
{

class SceneStateRecordReader;
class SceneStateRecordWriter;

struct SceneAnimationControlBlock
{
    static constexpr std::uint32_t kSize = 27;

    void CopyFrom(const ZephraEngine::AnimationControl& control);
    void ApplyTo(ZephraEngine::AnimationControl& control) const;
    // Field by field; speed, time and fraction read as 0 when not finite.
    void Write(SceneStateRecordWriter& record) const;
    void Read(SceneStateRecordReader& record);

    float speed = 0.0f;
    float time = 0.0f;
    bool loop = false;
    bool interpolate = false;
    bool playing = false;
    std::uint32_t rangeId = 0xFFFFFFFF;
    std::uint32_t currentFrame = 0;
    std::uint32_t nextFrame = 0;
    float blend = 0.0f;
};

} // namespace SceneTools
