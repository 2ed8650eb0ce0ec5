#pragma once

#include <memory>
#include <string>

#include "scenes/CountedRepeat.h"
#include "scenes/SceneSubAnimation.h"

namespace ZephraEngine
{
class AnimationControl;
class Model;
} // namespace ZephraEngine

namespace SceneTools
{

// Plays frames of the layer's model, or of a model of its own that a
// skeleton lets bend and move the layer's control.
class SceneModelSubAnimation : public SceneSubAnimation
{
public:
    explicit SceneModelSubAnimation(const SubAnimationContext& context);
    ~SceneModelSubAnimation() override;

    void Update(float layerTime) override;
    void SetPaused(bool paused) override;
    void Change(GameTools::XMLNode<char>& node, float layerTime, float startTime,
                float startOffset) override;

    // The own model's control when there is an own model, else the sprite
    // model's; may be null.
    ZephraEngine::AnimationControl* GetDrivenControl() const;
    ZephraEngine::Model* GetOwnModel() const { return m_ownModel.get(); }
    const std::string& GetModelName() const { return m_modelName; }
    const CountedRepeat& GetRepeat() const { return m_repeat; }

private:
    bool HasSkinnedOwnModel() const;
    // Places the layer's control by the own model's first bone.
    void UpdateCustomTransform();

    GameTools::DataKeeper* m_keeper;
    std::unique_ptr<ZephraEngine::Model> m_ownModel;
    std::string m_modelName;
    CountedRepeat m_repeat;

public:
    // The saved state: the frame's flags, then this kind's fields.
    void SaveState(SceneSubAnimationState& state) const override;
    void LoadState(const SceneSubAnimationState& state) override;
};

} // namespace SceneTools
