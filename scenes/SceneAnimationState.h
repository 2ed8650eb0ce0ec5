#pragma once

// A layer's animation as saved: one state per sub-animation the layer has,
// at its type id.

#include <array>
#include <memory>

#include "scenes/SceneSubAnimationState.h"
#include "scenes/SubAnimationTypeTable.h"

namespace SceneTools
{

class SceneAnimationState
{
public:
    SceneAnimationState() = default;
    virtual ~SceneAnimationState() = default;

    SceneAnimationState(const SceneAnimationState&) = delete;
    SceneAnimationState& operator=(const SceneAnimationState&) = delete;

    // Each present slot's record, type ids ascending; no count.
    void Write(SceneStateRecordWriter& record) const;
    // Throws FileError.
    void Read(ZephraEngine::FileBinary& stream);

    std::array<std::unique_ptr<SceneSubAnimationState>, SUB_ANIMATION_TYPE_COUNT> slots;
};

} // namespace SceneTools
