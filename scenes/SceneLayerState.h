#pragma once

// A layer as saved: its own name (checked on reading), clock, alpha,
// visibility, enabled state, position and its animation's state.

#include <memory>
#include <string>

#include "scenes/SceneAnimationState.h"

namespace SceneTools
{

class SceneLayerState
{
public:
    SceneLayerState() = default;
    virtual ~SceneLayerState() = default;

    SceneLayerState(const SceneLayerState&) = delete;
    SceneLayerState& operator=(const SceneLayerState&) = delete;

    void Write(ZephraEngine::FileBinary& stream) const;
    // A name other than this state's throws FileError, as does damage.
    void Read(ZephraEngine::FileBinary& stream);

    std::string name;
    float layerTime = 0.0f;
    float alpha = 1.0f;
    bool visible = true;
    bool enabled = true;
    float x = 0.0f;
    float y = 0.0f;
    // Null for a layer without an animation.
    std::unique_ptr<SceneAnimationState> animation;
};

} // namespace SceneTools
