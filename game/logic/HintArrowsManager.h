#pragma once

// The arrow a hint shows on a spot that leads elsewhere, pointing the way:
// it fades in, stays up to three seconds and fades out. One at a time.

#include <array>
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

namespace TheGame
{

class HintArrowsManager
{
public:
    enum Arrow : std::size_t
    {
        ARROW_LEFT,
        ARROW_RIGHT,
        ARROW_LEFT_UP,
        ARROW_RIGHT_UP,
        ARROW_RIGHT_DOWN,
        ARROW_BACK,
        ARROW_FORWARD,
        ARROW_UP,
        ARROW_DOWN,
        ARROW_COUNT,
    };
    static constexpr std::int32_t kGuiLayer = 50;
    static constexpr float kShowSeconds = 3.0f;
    static constexpr float kFadeSpeed = 2.0f;

    HintArrowsManager(GameTools::DataKeeper& keeper, ZephraEngine::GUIWindow* parent);
    virtual ~HintArrowsManager();

    HintArrowsManager(const HintArrowsManager&) = delete;
    HintArrowsManager& operator=(const HintArrowsManager&) = delete;

    // The arrow of that direction centred on point, drawn over parent (the
    // manager's own window when null); null while another is still up and
    // for a name the table does not hold.
    GameTools::Sprite2D* ShowArrow(const std::string& direction, const ZephraEngine::Vector2& point,
                                   ZephraEngine::GUIWindow* parent = nullptr);
    void Update();

    // ARROW_COUNT for a name the table does not hold.
    static Arrow ArrowFor(const std::string& direction);

    GameTools::Sprite2D* GetCurrent() const { return m_current; }
    GameTools::Sprite2D& GetArrow(Arrow arrow) const { return *m_arrows[arrow]; }
    float GetElapsed() const { return m_elapsed; }
    bool IsShowing() const { return m_showing; }

private:
    ZephraEngine::GUIWindow* m_parent;
    GameTools::Sprite2D* m_current = nullptr;
    std::array<std::unique_ptr<GameTools::Sprite2D>, ARROW_COUNT> m_arrows;
    float m_elapsed = 0.0f;
    bool m_showing = false;
};

} // namespace TheGame
