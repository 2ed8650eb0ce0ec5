/*
 * Moves a found piece's sprite from where it lay along a quadratic Bezier curve through
 * kControlPoint to a corner point, with a particle trail following the piece's centre, and then
 * fades the sprite out. Start records the piece and the target window. If both the particle
 * manager and the keeper's trail system exist, Start creates a trail that starts hidden, then
 * calls Prepare, which moves the sprite's window under the target window and disables its click
 * control. Update, once a frame, advances m_t in STATE_FLYING, switches to STATE_FADING at 1, and
 * sets m_finished once the alpha is nearly zero; after that it does nothing. Destroy calls Finish
 * to park the piece hidden at the end point and then releases the trail.
 */
#include "game/logic/CollectionPieceFly.h"

#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/Model.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/ParticleSystemManager.h"
#include "engine/resources/SpriteGroup.h"
#include "scenes/SceneLayer.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"

using namespace ZephraEngine;

namespace TheGame
{

namespace
{

// An alpha at or below this ends the fade, so the check does not rely on the alpha reaching
// exactly zero.
constexpr float kFadedOut = 0.0001f;

// Returns null when there is no trail, so callers can test for the trail and fetch its model in
// one step.
Model* TrailModel(ParticleSystem* trail)
{
    return trail != nullptr ? &trail->GetSpriteGroup().GetModel() : nullptr;
}

} // namespace

CollectionPieceFly::~CollectionPieceFly()
{
    // Destroy clears m_trail, so a fly that was already destroyed is not finished or released a
    // second time here.
    if (m_trail != nullptr)
        Destroy();
}

GUIWindow* CollectionPieceFly::ClickWindow() const
{
    // Reads m_piece, so this is valid only after Start.
    if (m_piece->GetControl() != nullptr)
        return m_piece->GetControl();
    return m_piece->GetSprite()->GetControl();
}

void CollectionPieceFly::Start(GameTools::DataKeeper& keeper, GUIWindow* targetWindow,
                               SceneTools::SceneLayer& piece)
{
    m_state = STATE_FLYING;
    m_finished = false;
    m_t = 0.0f;
    m_piece = &piece;
    m_targetWindow = targetWindow;

    // The trail is optional: without the manager or the keeper's system the piece still flies with
    // m_trail null, and every trail step below checks for that.
    ParticleSystemManager* particles = ParticleSystemManager::instance;
    const ParticleSystem* source = keeper.GetParticleSystem(kTrail);
    if (particles != nullptr && source != nullptr)
    {
        m_trail = particles->CreateParticleSystem(*source);
        // Kept silent and invisible until Prepare has set its offset to the start point and turns
        // it on.
        m_trail->emitting = false;
        // The GUI manager's camera is used when there is one, else the camera manager's default;
        // the camera stays null when neither exists.
        Camera* camera =
            GUIManager::instance != nullptr ? GUIManager::instance->GetCamera() : nullptr;
        if (camera == nullptr && CameraManager::instance != nullptr)
            camera = CameraManager::instance->GetDefaultCamera();
        m_trail->GetSpriteGroup().SetCamera(camera);
        Model& model = m_trail->GetSpriteGroup().GetModel();
        model.SetFlags(Model::kNoDepthKey);
        model.ClearFlags(Model::kVisible);
    }
    Prepare();
}

void CollectionPieceFly::Prepare()
{
    GameTools::Sprite2D& sprite = *m_piece->GetSprite();
    GUIWindow& window = *sprite.GetControl();
    // This first value is the sprite's own position and places the trail below; it is replaced by
    // the window's absolute position after the reparenting.
    m_start = sprite.GetPosition();
    m_pieceSize = window.GetSize();
    // The top-left corner that puts the piece's centre on kEndPoint: a 40 x 40 piece gives (66 -
    // 20, 84 - 20) = (46, 64).
    m_end = {kEndPoint.x - m_pieceSize.x / 2.0f, kEndPoint.y - m_pieceSize.y / 2.0f};
    ClickWindow()->SetEnabled(false);
    window.SetParent(m_targetWindow);
    m_t = 0.0f;
    m_speed = 1.0f;
    if (Model* model = TrailModel(m_trail); model != nullptr)
    {
        // Just in front of the target window by kTrailInFront; the base is 0 when there is no
        // target window.
        model->depth =
            (m_targetWindow != nullptr ? m_targetWindow->GetDepth() : 0.0f) - kTrailInFront;
        m_trail->offset = {m_start.x, m_start.y, 0.0f};
        model->SetFlags(Model::kVisible);
        m_trail->emitting = true;
    }
    m_start = window.GetAbsolutePosition();
    m_state = STATE_FLYING;
}

void CollectionPieceFly::Update()
{
    if (m_finished)
        return;
    const float frameTime = TimerManager::instance->GetFrameTime();
    GameTools::Sprite2D& sprite = *m_piece->GetSprite();
    switch (m_state)
    {
    case STATE_FLYING:
    {
        // With m_speed 1 the flight lasts about one second: at 60 frames per second m_t grows by
        // about 0.0167 a frame.
        m_t += m_speed * frameTime;
        // Clamped so the last flying frame lands exactly on m_end before the fade starts.
        if (m_t > 1.0f)
        {
            m_t = 1.0f;
            m_state = STATE_FADING;
        }
        const Vector2 point = QuadraticBezier(m_start, kControlPoint, m_end, m_t);
        sprite.SetPosition(point);
        // The trail follows the piece's centre, half the piece size from its top-left point.
        if (m_trail != nullptr)
            m_trail->offset = {point.x + m_pieceSize.x / 2.0f, point.y + m_pieceSize.y / 2.0f,
                               0.0f};
        break;
    }
    case STATE_FADING:
        // At kFadeSpeed 2, an alpha of 1 fades out in about half a second.
        sprite.AddAlpha(-kFadeSpeed * frameTime);
        if (sprite.GetColor().a <= kFadedOut)
        {
            if (m_trail != nullptr)
            {
                m_trail->emitting = false;
                TrailModel(m_trail)->ClearFlags(Model::kVisible);
            }
            // From here on, Update returns at its first check.
            m_finished = true;
        }
        break;
    default:
        // Reachable only through SetState with a value outside the enum.
        MessageManager::instance->Abort(L"Unknown item state in collection piece");
    }
}

void CollectionPieceFly::Finish()
{
    // Without a Start there is no piece to hide.
    if (m_piece == nullptr)
        return;
    GameTools::Sprite2D& sprite = *m_piece->GetSprite();
    // The piece lands on the end point whatever its progress, so a flight cut short leaves it
    // where a finished one would.
    sprite.SetPosition(m_end);
    GUIWindow& window = *sprite.GetControl();
    window.SetVisible(false);
    sprite.SetAlpha(0.0f);
    window.SetAlpha(0.0f);
    ClickWindow()->SetEnabled(false);
}

void CollectionPieceFly::Destroy()
{
    Finish();
    // Without the manager the trail is not released, but the pointer is still dropped so the
    // destructor does not call Destroy again.
    if (m_trail != nullptr && ParticleSystemManager::instance != nullptr)
        ParticleSystemManager::instance->ReleaseParticleSystem(m_trail);
    m_trail = nullptr;
}

} // namespace TheGame
