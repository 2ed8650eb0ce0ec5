#pragma once

// A ring of twenty spinning runes that closes in from the farthest screen
// edge onto a hinted spot, holds, and opens out while fading. The interface
// panel owns and updates each one and deletes it once it is inactive.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Matrix4.h"
#include "engine/core/Vector2.h"
#include "game/ContentNames.h"

namespace ZephraEngine
{
class GUIWindow;
}

namespace GameTools
{
class DataKeeper;
class Sprite2D;
} // namespace GameTools

namespace TheGame
{

class HintRune
{
public:
    static constexpr std::size_t kRunes = 20;
    static constexpr const char* kShader = Content::kHintRunes;
    static constexpr float kRuneSize = 64.0f;
    static constexpr std::int32_t kGuiLayer = 10;
    static constexpr float kScreenWidth = 1024.0f;
    static constexpr float kScreenHeight = 768.0f;
    static constexpr float kSpinSpeed = 3.0f;
    static constexpr float kFadeSpeed = 2.0f;

    enum Phase : std::int32_t
    {
        PHASE_CLOSING = 0,
        PHASE_HOLDING = 1,
        PHASE_OPENING = 2,
    };

    HintRune(ZephraEngine::GUIWindow* container, GameTools::DataKeeper& keeper);
    // The runes, then the window.
    virtual ~HintRune();

    HintRune(const HintRune&) = delete;
    HintRune& operator=(const HintRune&) = delete;

    // Centre and target radius first.
    void Start();
    void Update();
    bool IsActive() const { return m_active; }

    // Where rune i of a ring of that centre, radius and angle is drawn: the
    // matrix that takes the unit quad onto the screen.
    static ZephraEngine::Matrix4 RuneTransform(const ZephraEngine::Vector2& centre, float radius,
                                               float angle, std::size_t index,
                                               const ZephraEngine::Vector2& windowSize);

    void SetCentre(const ZephraEngine::Vector2& centre) { m_centre = centre; }
    void SetTargetRadius(float radius) { m_targetRadius = radius; }
    const ZephraEngine::Vector2& GetCentre() const { return m_centre; }
    float GetTargetRadius() const { return m_targetRadius; }
    float GetStartRadius() const { return m_startRadius; }
    float GetRadius() const { return m_radius; }
    float GetAngle() const { return m_angle; }
    float GetPhaseTime() const { return m_phaseTime; }
    std::int32_t GetPhase() const { return m_phase; }
    ZephraEngine::GUIWindow* GetWindow() const { return m_window; }
    const std::array<std::unique_ptr<GameTools::Sprite2D>, kRunes>& GetRunes() const
    {
        return m_runes;
    }

private:
    // Odd runes show their last frame, even ones a random one; all stand still.
    void ResetFrames();

    ZephraEngine::GUIWindow* m_window = nullptr;
    ZephraEngine::Vector2 m_centre;
    float m_targetRadius = 0.0f;
    float m_startRadius = 0.0f;
    float m_angle = 0.0f;
    float m_radius = 0.0f;
    bool m_active = false;
    float m_phaseTime = 0.0f;
    std::int32_t m_phase = PHASE_CLOSING;
    std::array<std::unique_ptr<GameTools::Sprite2D>, kRunes> m_runes;
};

} // namespace TheGame
