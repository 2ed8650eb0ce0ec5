/*
 * Makes CreateDefault return a fresh shader state, so a default keeps the shader kind.
 */
#include "scenes/SceneShaderSubAnimationState.h"

namespace SceneTools
{

std::unique_ptr<SceneSubAnimationState> SceneShaderSubAnimationState::CreateDefault() const
{
    return std::make_unique<SceneShaderSubAnimationState>();
}

} // namespace SceneTools
