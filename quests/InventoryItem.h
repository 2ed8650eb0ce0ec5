#pragma once

// The big picture of an inventory item: a model sprite that fades, flies in
// a straight line, follows the cursor and plays one of four frame ranges of
// its own model copy.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Vector2.h"

namespace ZephraEngine
{
class GUIWindow;
}

namespace GameTools
{
class DataKeeper;
class Sprite2D;
} // namespace GameTools

namespace VovizUrozez
{

class InventoryItemInfo;

class InventoryItem
{
public:
    enum MoveState : std::int32_t
    {
        MOVE_STILL = 0,
        MOVE_PATH = 1,
        MOVE_FOLLOW_CURSOR = 3,
    };
    enum AnimationState : std::int32_t
    {
        ANIMATION_IDLE = 0,
        ANIMATION_SHOW = 1,
        ANIMATION_HIDE = 2,
        ANIMATION_APPLY = 3,
    };
    // Units per second along a path.
    static constexpr float kMoveSpeed = 2000.0f;
    static constexpr float kFramesPerSecond = 40.0f;
    // Positions from here on are off screen and never kept.
    static constexpr float kFarX = 10000.0f;

    // An empty part name, or the item's own, takes the big shader; an
    // unlisted part an empty shader name.
    InventoryItem(const std::string& partName, GameTools::DataKeeper& keeper,
                  const InventoryItemInfo& info);
    virtual ~InventoryItem();

    InventoryItem(const InventoryItem&) = delete;
    InventoryItem& operator=(const InventoryItem&) = delete;

    // One frame of fading, movement and animation by the frame time.
    void Update();
    // The middle point is kept but the flight is straight.
    void MoveTo(ZephraEngine::GUIWindow* window, const ZephraEngine::Vector2& start,
                const ZephraEngine::Vector2& middle, const ZephraEngine::Vector2& end);
    void AttachTo(ZephraEngine::GUIWindow* window);
    void StartShow();
    void StartHide();
    // Also remembers the cursor, which goes back there when the range ends.
    void StartApply();
    // The last position with x below kFarX when the sprite stands further.
    ZephraEngine::Vector2 GetPosition() const;
    void SetPosition(const ZephraEngine::Vector2& position);
    // Alpha of the sprite and of its control.
    void SetAlpha(float alpha);

    void SetFadeIn(bool fadeIn) { m_fadeIn = fadeIn; }
    void SetFadeSpeed(float speed) { m_fadeSpeed = speed; }
    void SetFading(bool fading) { m_fading = fading; }
    bool IsFadeIn() const { return m_fadeIn; }
    float GetFadeSpeed() const { return m_fadeSpeed; }
    bool IsFading() const { return m_fading; }
    std::int32_t GetMoveState() const { return m_moveState; }
    std::int32_t GetAnimationState() const { return m_animationState; }
    float GetProgress() const { return m_progress; }
    const InventoryItemInfo& GetInfo() const { return m_info; }
    GameTools::Sprite2D& GetSprite() const { return *m_sprite; }
    ZephraEngine::GUIWindow* GetControl() const;
    const std::string& GetShaderName() const { return m_shaderName; }

private:
    void Play(std::uint32_t range, std::int32_t state);
    void Fade(float frameTime);

    const InventoryItemInfo& m_info;
    std::int32_t m_moveState = MOVE_STILL;
    std::int32_t m_animationState = ANIMATION_IDLE;
    std::string m_shaderName;
    std::unique_ptr<GameTools::Sprite2D> m_sprite;
    ZephraEngine::Vector2 m_lastGoodPosition;
    bool m_fadeIn = false;
    bool m_fading = false;
    float m_fadeSpeed = 10.0f;
    float m_progress = 0.0f;
    float m_rate = 0.0f;
    ZephraEngine::Vector2 m_start;
    ZephraEngine::Vector2 m_middle;
    ZephraEngine::Vector2 m_end;
    ZephraEngine::Vector2 m_savedCursor;
};

} // namespace VovizUrozez
