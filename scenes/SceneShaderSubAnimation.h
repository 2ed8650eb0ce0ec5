#pragma once

#include <string>

#include "scenes/CountedRepeat.h"
#include "scenes/SceneSubAnimation.h"

namespace ZephraEngine
{
class AnimationControl;
}

namespace SceneTools
{

// Puts a shader on the layer and plays frames of its textures.
class SceneShaderSubAnimation : public SceneSubAnimation
{
public:
    explicit SceneShaderSubAnimation(const SubAnimationContext& context);

    void Update(float layerTime) override;
    void SetPaused(bool paused) override;
    void Change(GameTools::XMLNode<char>& node, float layerTime, float startTime,
                float startOffset) override;

    // The texture control of the sprite's shader; may be null.
    ZephraEngine::AnimationControl* GetDrivenControl() const;
    const std::string& GetShaderName() const { return m_shaderName; }
    const CountedRepeat& GetRepeat() const { return m_repeat; }

private:
    GameTools::DataKeeper* m_keeper;
    std::string m_shaderName;
    CountedRepeat m_repeat;

public:
    // The saved state: the frame's flags, then this kind's fields.
    void SaveState(SceneSubAnimationState& state) const override;
    void LoadState(const SceneSubAnimationState& state) override;
};

} // namespace SceneTools
