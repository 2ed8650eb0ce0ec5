#pragma once

// What a camera animation saves: its model, its last command (in its
// "_on_load" form), the animation time and the control's own block. Other
// saved states embed the record.

#include <cstdint>
#include <string>

namespace ZephraEngine
{
class FileBinary;
}

namespace SceneTools
{

struct SceneCameraAnimationState
{
    // Byte has-control, the control's 28-byte block when it has one, the
    // command, f32 time, the model name.
    void Write(ZephraEngine::FileBinary& stream) const;
    // Changes the record only once all of it was read; a short block is a
    // FileError. Non-finite floats read as 0.
    void Read(ZephraEngine::FileBinary& stream);

    bool hasControl = false;
    // The control's block, as AnimationControl saves it.
    float speed = 0.0f;
    float time = 0.0f;
    bool loop = false;
    bool interpolate = true;
    bool playing = false;
    bool finished = false;
    std::uint32_t rangeId = 0xFFFFFFFF;
    std::uint32_t currentFrame = 0;
    std::uint32_t nextFrame = 0;
    float blend = 0.0f;

    std::string command;
    float position = 0.0f;
    std::string modelName;
};

} // namespace SceneTools
