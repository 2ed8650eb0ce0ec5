/*
 * Builds one puzzle piece as a sprite from the pack's layer "piece_<number>" under the picture
 * control, with a black copy of the same layer under the sprite as its shadow. Update runs each
 * frame: it moves the sprite in a straight line from m_start to m_target as m_progress rises from
 * 0 to 1, and steps its alpha toward m_targetAlpha. SnapHome, MoveTo and FadeTo only set these
 * goals for Update to follow. SetPanelScale switches both sprites between panel size and full
 * size, and scales the shadow's offset with them.
 */
#include "game/shell/PuzzlePiece.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Color.h"
#include "engine/gui/GUIWindow.h"
#include "tools/Sprite2D.h"

using namespace ZephraEngine;

namespace TheGame
{
namespace
{

constexpr float kShadowScale = 1.02f;
constexpr float kLooseShadowScale = 1.04f;
constexpr float kPanelShadowAlpha = 0.7f;
constexpr float kLooseShadowAlpha = 0.4f;
// Progress per second, so a snap lasts 1 / 3.8, about 0.26 s.
constexpr float kSnapSpeed = 3.8f;
constexpr float kEpsilon = 0.0001f;

} // namespace

PuzzlePiece::PuzzlePiece(std::uint32_t number, GUIWindow& picture, GameTools::TexturePack& pack,
                         const Vector2& slotSize)
{
    const std::string layer = "piece_" + std::to_string(number);
    m_sprite = std::make_unique<GameTools::Sprite2D>(&pack, layer);
    m_sprite->GetControl()->SetParent(&picture);
    // A quad made in code starts transparent black: the piece shows its
    // picture as it is once it fades in.
    m_sprite->SetColor(Color{1.0f, 1.0f, 1.0f, 0.0f});
    m_home = m_sprite->GetPosition();
    const Vector2 size = m_sprite->GetControl()->GetSize();
    // The picture's absolute position plus half the piece's size.
    m_grabOffset = picture.GetAbsolutePosition() + size * 0.5f;
    // An empty piece picture never scales up.
    const float across = size.x > 0.0f ? slotSize.x / size.x : 1.0f;
    const float down = size.y > 0.0f ? slotSize.y / size.y : 1.0f;
    // Only shrinks the piece to fit its slot: a 200x100 piece in a 100x100 slot gives min(0.5, 1,
    // 1) = 0.5.
    m_panelScale = std::min({across, down, 1.0f});

    m_shadow = std::make_unique<GameTools::Sprite2D>(&pack, layer);
    m_shadow->GetControl()->SetParent(m_sprite->GetControl());
    m_shadow->GetControl()->SetLayer(-1);
    m_shadow->SetColor(Color{0.0f, 0.0f, 0.0f, 1.0f});
    m_shadow->SetScale({kShadowScale, kShadowScale});
    const Vector2 shadowSize = m_shadow->GetControl()->GetSize();
    // Offsets the shadow by what the 2% scale added: the extra width in x and minus the extra
    // height in y.
    m_shadow->SetPosition({shadowSize.x - size.x, -(shadowSize.y - size.y)});
    // m_progress starts at 1, so Update leaves this position alone until SnapHome or MoveTo resets
    // it.
    m_start = m_target = m_sprite->GetPosition();
}

PuzzlePiece::~PuzzlePiece()
{
    // The shadow's control hangs under the piece's.
    m_shadow.reset();
    m_sprite.reset();
}

GUIWindow& PuzzlePiece::GetControl() const
{
    return *m_sprite->GetControl();
}

bool PuzzlePiece::Update(float seconds)
{
    bool atRest = true;
    // A progress of 1 means no move is in flight.
    if (std::fabs(m_progress - 1.0f) > kEpsilon)
    {
        // At speed 3.8 a 0.1 s frame adds 0.38; the clamp stops the last step at the target
        // exactly.
        m_progress = std::clamp(m_progress + seconds * m_speed, 0.0f, 1.0f);
        m_sprite->SetPosition(m_start * (1.0f - m_progress) + m_target * m_progress);
        atRest = false;
    }
    const float alpha = m_sprite->GetColor().a;
    if (std::fabs(m_targetAlpha - alpha) > kEpsilon)
    {
        const float step = m_alphaSpeed * seconds;
        // The step is capped at the remaining gap, so the alpha lands on its target instead of
        // overshooting.
        const float delta = m_targetAlpha > alpha ? std::min(step, m_targetAlpha - alpha)
                                                  : -std::min(step, alpha - m_targetAlpha);
        m_sprite->AddAlpha(delta);
        atRest = false;
    }
    return atRest;
}

bool PuzzlePiece::IsNearHome(float radius) const
{
    const Vector2 at = m_sprite->GetPosition();
    const float dx = m_home.x - at.x;
    const float dy = m_home.y - at.y;
    // Squared distances compared, so no square root is needed.
    return dx * dx + dy * dy < radius * radius;
}

void PuzzlePiece::SnapHome()
{
    m_start = m_sprite->GetPosition();
    m_target = m_home;
    m_placed = true;
    m_progress = 0.0f;
    m_speed = kSnapSpeed;
    // A placed piece shows no shadow.
    m_shadow->SetAlpha(0.0f);
}

void PuzzlePiece::MoveTo(const Vector2& centre, float speed)
{
    SetPanelScale(true);
    m_start = m_sprite->GetPosition();
    // The target is the top-left corner; the size is read after the panel scale is set.
    m_target = centre - GetControl().GetSize() * 0.5f;
    m_progress = 0.0f;
    m_speed = speed;
}

void PuzzlePiece::SetPanelScale(bool on)
{
    // m_scaled makes repeated calls do nothing, so each multiply of the shadow offset is paired
    // with one divide.
    if (on && !m_scaled)
    {
        m_sprite->SetScale({m_panelScale, m_panelScale});
        m_shadow->SetAlpha(kPanelShadowAlpha);
        m_shadow->SetScale({m_panelScale * kShadowScale, m_panelScale * kShadowScale});
        m_shadow->SetPosition(m_shadow->GetPosition() * m_panelScale);
        m_scaled = true;
    }
    else if (!on && m_scaled)
    {
        m_sprite->SetScale({1.0f, 1.0f});
        m_shadow->SetAlpha(kLooseShadowAlpha);
        m_shadow->SetScale({kLooseShadowScale, kLooseShadowScale});
        // A zero scale (an empty panel slot) never divides.
        if (m_panelScale > 0.0f)
            m_shadow->SetPosition(m_shadow->GetPosition() * (1.0f / m_panelScale));
        m_scaled = false;
    }
}

void PuzzlePiece::FadeTo(float alpha, float speed)
{
    m_targetAlpha = alpha;
    m_alphaSpeed = speed;
}

} // namespace TheGame
