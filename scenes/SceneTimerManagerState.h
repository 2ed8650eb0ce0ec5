#pragma once

// Saved timers of a scene, in name order; the scene-state file writes them.

#include <string>
#include <vector>

namespace ZephraEngine
{
class FileBinary;
}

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
    // u32 count, then per timer: name, f32 elapsed, f32 duration.
    void Write(ZephraEngine::FileBinary& stream) const;
    // The list is replaced only once the whole block was read. Throws
    // FileError.
    void Read(ZephraEngine::FileBinary& stream);

    std::vector<SceneTimerState> timers;
};

} // namespace SceneTools
