#pragma once

// Attributes the model and shader kinds read alike for the control they
// drive.

#include <cstdint>
#include <optional>

#include "scenes/ParseSceneValue.h"

namespace ZephraEngine
{
class AnimationControl;
}

namespace SceneTools
{

// "frames", when present: range 0 := (first, last), where -1 stands for the
// first and the last frame and a single number N gives (N, 0); it becomes
// the current range, from its start.
void ReadSceneFrames(SceneNode& node, const SceneVariableManager& variables,
                     ZephraEngine::AnimationControl& control);

// "speed", trimmed: frames per second, or two numbers and a value drawn
// between them (RandomBetween) at each call. With resolveFirst a "%name%"
// value is looked up before its blanks are counted, so a variable may hold
// two numbers; without it the value as written decides, and a reference
// must be the whole of it. False, and speed unchanged, when absent.
bool ReadSceneSpeed(SceneNode& node, const SceneVariableManager& variables, bool resolveFirst,
                    float& speed);

// "count" as written (no variable), strtoul; nothing when absent.
std::optional<std::uint32_t> ReadWrittenCount(SceneNode& node);

} // namespace SceneTools
