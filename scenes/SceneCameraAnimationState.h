#pragma once

// What a camera animation saves: its model, its last command (in its
// "_on_load" form), the animation time and the control's own block. Held in
// memory; the scene state writes and reads it.

#include <cstdint>
#include <string>

namespace SceneTools
{

struct SceneCameraAnimationState
{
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
