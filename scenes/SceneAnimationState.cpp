#include "scenes/SceneAnimationState.h"

namespace SceneTools
{

void SceneAnimationState::Write(ZephraEngine::FileBinary& stream) const
{
    for (const auto& slot : slots)
        if (slot != nullptr)
            slot->Write(stream);
}

void SceneAnimationState::Read(ZephraEngine::FileBinary& stream)
{
    for (const auto& slot : slots)
        if (slot != nullptr)
            slot->Read(stream);
}

} // namespace SceneTools
