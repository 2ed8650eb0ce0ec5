#pragma once

#include "scenes/SceneSubAnimation.h"

namespace ZephraEngine
{
class GUIWindow;
}

namespace SceneTools
{

// "enabled" and "position" of any layer. Every layer has one, changed with
// the layer's own node and updated every frame, so it keeps the base Update.
class SceneWindowSubAnimation : public SceneSubAnimation
{
public:
    explicit SceneWindowSubAnimation(const SubAnimationContext& context);

    void Change(GameTools::XMLNode<char>& node, float layerTime, float startTime,
                float startOffset) override;
    // "enabled", when present: the control's own flag, then its subtree's
    // enabled state. The slider kind reads it the same way.
    static void ReadEnabled(GameTools::XMLNode<char>& node, const SceneVariableManager& variables,
                            ZephraEngine::GUIWindow& control);
};

} // namespace SceneTools
