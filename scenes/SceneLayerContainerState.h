#pragma once

// The layers of a scene as saved: one state per layer, in the container's
// order. The file holds no count; the list is shaped by the live scene.

#include <memory>
#include <vector>

#include "scenes/SceneLayerState.h"

namespace SceneTools
{

class SceneLayerContainerState
{
public:
    SceneLayerContainerState() = default;
    virtual ~SceneLayerContainerState() = default;

    SceneLayerContainerState(const SceneLayerContainerState&) = delete;
    SceneLayerContainerState& operator=(const SceneLayerContainerState&) = delete;

    void Write(ZephraEngine::FileBinary& stream) const;
    // Throws FileError.
    void Read(ZephraEngine::FileBinary& stream);

    std::vector<std::unique_ptr<SceneLayerState>> layers;
};

} // namespace SceneTools
