#pragma once

#include <cstdint>

#include "engine/core/Vector2.h"
#include "scenes/SceneSubAnimation.h"

namespace ZephraEngine
{
class GUIWindow;
}

namespace SceneTools
{

// Lets the player pick a layer up with the cursor (it rides the layer
// container's top window), drop it so it flies home in half a second, or put
// it down where it is. Once changed it plays for good.
class SceneFollowMouseSubAnimation : public SceneSubAnimation
{
public:
    enum Mode : std::int32_t
    {
        MODE_IDLE = 0,
        MODE_PICKED = 1,
        MODE_DROPPING = 2,
        MODE_PUT = 3,
    };

    explicit SceneFollowMouseSubAnimation(const SubAnimationContext& context);

    void Update(float layerTime) override;
    void Change(GameTools::XMLNode<char>& node, float layerTime, float startTime,
                float startOffset) override;

    std::int32_t GetMode() const { return m_mode; }
    const ZephraEngine::Vector2& GetHome() const { return m_home; }
    ZephraEngine::GUIWindow* GetHomeParent() const { return m_homeParent; }
    const ZephraEngine::Vector2& GetOffset() const { return m_offset; }
    float GetDropProgress() const { return m_dropProgress; }

private:
    void GoHome();

    SceneLayerContainer* m_container;
    std::int32_t m_mode = MODE_IDLE;
    ZephraEngine::Vector2 m_home;
    ZephraEngine::GUIWindow* m_homeParent = nullptr;
    ZephraEngine::GUIWindow* m_dragWindow = nullptr;
    ZephraEngine::Vector2 m_offset;
    ZephraEngine::Vector2 m_dropStart;
    float m_dropProgress = 0.0f;

public:
    // The saved state: the frame's flags, then this kind's fields.
    void SaveState(SceneSubAnimationState& state) const override;
    void LoadState(const SceneSubAnimationState& state) override;
};

} // namespace SceneTools
