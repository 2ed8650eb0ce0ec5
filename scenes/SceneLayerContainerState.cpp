/*
 * Writes and reads the layer states in list order, with no count, so reading needs a list already
 * shaped beforehand.
 */
#include "scenes/SceneLayerContainerState.h"

namespace SceneTools
{

void SceneLayerContainerState::Write(ZephraEngine::FileBinary& stream) const
{
    for (const auto& layer : layers)
        layer->Write(stream);
}

void SceneLayerContainerState::Read(ZephraEngine::FileBinary& stream)
{
    for (const auto& layer : layers)
        layer->Read(stream);
}

} // namespace SceneTools
