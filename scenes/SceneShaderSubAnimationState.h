#pragma once

#include "scenes/SceneModelSubAnimationState.h"

namespace SceneTools
{

// The model layout; name is the shader's.
class SceneShaderSubAnimationState : public SceneModelSubAnimationState
{
public:
    SceneShaderSubAnimationState() : SceneModelSubAnimationState(2) {}

protected:
    std::unique_ptr<SceneSubAnimationState> CreateDefault() const override;
};

} // namespace SceneTools
