#pragma once

// Saved timers of a scene, in name order; the scene-state file writes them.

#include <string>
#include <vector>

namespace SceneTools
{

struct SceneTimerState
{
    std::string name;
    float elapsed = 0.0f;
    float duration = 0.0f;
};

struct SceneTimerManagerState
{
    std::vector<SceneTimerState> timers;
};

} // namespace SceneTools
