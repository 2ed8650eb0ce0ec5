#pragma once

// One piece of the extras puzzle: its sprite and shadow under the picture
// area, where it belongs in the picture, and its own movement and fade.

#include <cstdint>
#include <memory>

#include "engine/core/Vector2.h"

namespace ZephraEngine
{
class GUIWindow;
}

namespace GameTools
{
class Sprite2D;
class TexturePack;
} // namespace GameTools

namespace TheGame
{

class PuzzlePiece
{
public:
    // Invisible at home, from the pack's layer "piece_<number>".
    PuzzlePiece(std::uint32_t number, ZephraEngine::GUIWindow& picture,
                GameTools::TexturePack& pack, const ZephraEngine::Vector2& slotSize);
    virtual ~PuzzlePiece();

    PuzzlePiece(const PuzzlePiece&) = delete;
    PuzzlePiece& operator=(const PuzzlePiece&) = delete;

    // One frame of movement and fade; true when at rest.
    bool Update(float seconds);
    // Strictly closer than radius to home.
    bool IsNearHome(float radius) const;
    void SnapHome();
    // Moves (scaled to the panel) so that its centre reaches centre.
    void MoveTo(const ZephraEngine::Vector2& centre, float speed);
    void SetPanelScale(bool on);
    void FadeTo(float alpha, float speed);

    GameTools::Sprite2D& GetSprite() const { return *m_sprite; }
    ZephraEngine::GUIWindow& GetControl() const;
    const ZephraEngine::Vector2& GetGrabOffset() const { return m_grabOffset; }
    const ZephraEngine::Vector2& GetHome() const { return m_home; }
    bool IsPlaced() const { return m_placed; }
    bool IsScaled() const { return m_scaled; }
    float GetPanelScale() const { return m_panelScale; }
    const ZephraEngine::Vector2& GetTarget() const { return m_target; }
    float GetSpeed() const { return m_speed; }
    GameTools::Sprite2D& GetShadow() const { return *m_shadow; }

private:
    std::unique_ptr<GameTools::Sprite2D> m_sprite;
    std::unique_ptr<GameTools::Sprite2D> m_shadow;
    ZephraEngine::Vector2 m_grabOffset;
    ZephraEngine::Vector2 m_home;
    bool m_placed = false;
    float m_panelScale = 1.0f;
    bool m_scaled = false;
    ZephraEngine::Vector2 m_start;
    ZephraEngine::Vector2 m_target;
    float m_progress = 1.0f;
    float m_speed = 0.0f;
    float m_targetAlpha = 0.0f;
    float m_alphaSpeed = 0.0f;
};

} // namespace TheGame
