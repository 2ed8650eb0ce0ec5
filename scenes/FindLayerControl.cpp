/*
 * Looks up a layer by a path relative to another layer's path through the container, and returns
 * that layer's GUI control. It returns null if the container or the layer is missing.
 */
#include "scenes/FindLayerControl.h"

#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"

namespace SceneTools
{

ZephraEngine::GUIWindow* FindLayerControl(const SceneLayerContainer* container,
                                          const SceneLayer& layer, std::string_view path)
{
    if (container == nullptr)
        return nullptr;
    const SceneLayer* found = container->GetLayer(layer.GetPath(), path);
    return found != nullptr ? found->GetControl() : nullptr;
}

} // namespace SceneTools
