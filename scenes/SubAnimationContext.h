#pragma once

// What the layer container hands a layer's new animation, and through it
// every sub-animation of the layer.

namespace GameTools
{
class DataKeeper;
}

namespace GUITools
{
class GUITextTool;
}

namespace SceneTools
{

class SceneLayer;
class SceneLayerContainer;
class SceneVariableManager;

struct SubAnimationContext
{
    SceneLayerContainer* container = nullptr;
    GUITools::GUITextTool* textTool = nullptr;
    GameTools::DataKeeper* keeper = nullptr;
    SceneVariableManager* variables = nullptr;
    SceneLayer* layer = nullptr;
};

} // namespace SceneTools
