#pragma once

#include <string_view>

namespace ZephraEngine
{
class GUIWindow;
}

namespace SceneTools
{

class SceneLayer;
class SceneLayerContainer;

// The control of the layer path names, resolved against layer's own path as
// the container resolves every layer name; null when no layer is found or the
// layer has no control.
ZephraEngine::GUIWindow* FindLayerControl(const SceneLayerContainer* container,
                                          const SceneLayer& layer, std::string_view path);

} // namespace SceneTools
