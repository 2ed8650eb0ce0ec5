/*
 * Animates a found item flying to its group title. The constructor raises the title's layers,
 * moves the layer's sprite into a fresh fly window without shifting it on screen, builds a
 * four-point spline from the sprite's centre to the title's centre, starts an optional particle
 * trail and plays the first collect animation. Update waits kLiftOff seconds, then moves the
 * sprite and trail along the spline at kSpeed, and on arrival plays the second animation and the
 * landing sound once and pulses the title. m_done is set kDoneAfter seconds later. The destructor
 * hides the sprite, releases the trail, puts the sprite back under its old parent and releases the
 * fly window.
 */
#include "game/logic/HoItemFly.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/Model.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/ParticleSystemManager.h"
#include "engine/resources/SpriteGroup.h"
#include "game/ContentNames.h"
#include "game/logic/GroupTitle.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneServices.h"
#include "tools/DataKeeper.h"
#include "tools/SoundCatalogue.h"
#include "tools/Spline.h"
#include "tools/Sprite2D.h"

using ZephraEngine::GUIManager;
using ZephraEngine::Vector2;

namespace TheGame
{

namespace
{
constexpr std::int32_t kRaisedTitleLayer = 10;
constexpr std::int32_t kRaisedLabelLayer = 20;
// Drawing depth changes by this much per GUI layer.
constexpr double kDepthPerLayer = -0.01;
// The trail sits this much in front of the sprite's depth.
constexpr float kTrailInFront = 0.00001f;

Vector2 Centre(const ZephraEngine::GUIWindow& window)
{
    const Vector2 origin = window.GetAbsolutePosition();
    return {origin.x + window.GetSize().x / 2.0f, origin.y + window.GetSize().y / 2.0f};
}
} // namespace

std::int32_t HoItemFly::LayerInFront(std::int32_t layer, float depth, float targetDepth)
{
    // Depth distance in layers: depth 0.5 against target 0.45 gives (0.05) / -0.01 = -5 steps, so
    // the result is layer + 5 + 1.
    const double steps = (static_cast<double>(depth) - targetDepth) / kDepthPerLayer;
    std::int64_t whole = 0;
    // Non-finite steps count as zero, and finite ones are clamped to a quarter of int64 range so
    // the cast is defined.
    if (std::isfinite(steps))
        whole = static_cast<std::int64_t>(
            std::clamp(steps, -static_cast<double>(std::numeric_limits<std::int64_t>::max() / 4),
                       static_cast<double>(std::numeric_limits<std::int64_t>::max() / 4)));
    const std::int64_t result = static_cast<std::int64_t>(layer) - whole + 1;
    // Clamped again so an extreme layer cannot overflow int32.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(result, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

HoItemFly::HoItemFly(GameTools::SoundCatalogue* sounds, SceneTools::ScenePlayer& scene,
                     GameTools::DataKeeper& keeper, VovizUrozez::Group& group, GroupTitle& title,
                     SceneTools::SceneLayer& layer, ZephraEngine::GUIWindow* parent)
    : m_sounds(sounds), m_scene(scene), m_layer(layer), m_group(group), m_title(title)
{
    title.GetWindow()->SetLayer(kRaisedTitleLayer);
    title.GetLabel()->SetLayer(kRaisedLabelLayer);

    m_flyWindow = GUIManager::instance->CreateEmptyGUIWindow(parent);
    m_flyWindow->SetLayer(kFlyLayer);
    GameTools::Sprite2D& sprite = *layer.GetSprite();
    ZephraEngine::GUIWindow* window = sprite.GetControl();
    // Kept for the destructor, which reattaches the sprite there.
    m_oldParent = window->GetParent();
    const Vector2 screenPlace = window->GetAbsolutePosition();
    window->SetParent(m_flyWindow);
    // Subtracting the fly window's origin keeps the sprite at the same screen place under its new
    // parent.
    sprite.SetPosition(screenPlace - m_flyWindow->GetAbsolutePosition());
    window->SetLayer(
        LayerInFront(window->GetLayer(), window->GetDepth(), title.GetWindow()->GetDepth()));

    const Vector2 start = Centre(*window);
    const Vector2 target = title.GetCentre();
    m_points[0] = start;
    m_points[1] = start + (target - start) * 0.4f;
    // The third point swings kSwing past the target on the side the item travels toward, at 60% of
    // the height: from (100, 500) to (600, 50) the points are (300, 320) and (600 + kSwing, 230).
    m_points[2] = {target.x >= start.x ? target.x + kSwing : target.x - kSwing,
                   start.y + 0.6f * (target.y - start.y)};
    m_points[3] = target;
    m_path = std::make_unique<GameTools::Spline>();
    for (const Vector2& point : m_points)
        m_path->AddPoint(point);
    m_path->Build(kSampleLength);

    ZephraEngine::ParticleSystemManager* particles = ZephraEngine::ParticleSystemManager::instance;
    const ZephraEngine::ParticleSystem* source =
        keeper.GetParticleSystem(Content::kItemFlyParticles);
    // The trail is optional; every later use checks m_particles for null.
    if (particles != nullptr && source != nullptr)
    {
        m_particles = particles->CreateParticleSystem(*source);
        ZephraEngine::Model& model = m_particles->GetSpriteGroup().GetModel();
        m_particles->GetSpriteGroup().SetCamera(GUIManager::instance->GetCamera());
        model.SetFlags(ZephraEngine::Model::kNoDepthKey | ZephraEngine::Model::kVisible);
        model.depth = window->GetDepth() - kTrailInFront;
        m_particles->loop = true;
        m_particles->emitting = true;
        m_particles->offset = {start.x, start.y, 0.0f};
    }
    scene.PlayAnimationOnLayer("collect_item_ho_0", layer.GetPath());
}

HoItemFly::~HoItemFly()
{
    GameTools::Sprite2D& sprite = *m_layer.GetSprite();
    // Both the sprite and its window go transparent, so the collected item does not reappear under
    // its old parent.
    sprite.SetAlpha(0.0f);
    ZephraEngine::GUIWindow* window = sprite.GetControl();
    window->SetAlpha(0.0f);
    m_path.reset();
    if (m_particles != nullptr && ZephraEngine::ParticleSystemManager::instance != nullptr)
        ZephraEngine::ParticleSystemManager::instance->ReleaseParticleSystem(m_particles);
    window->SetParent(m_oldParent);
    SceneTools::ReleaseGUIWindow(m_flyWindow);
}

float HoItemFly::GetFlightTime() const
{
    // Path length divided by speed, in seconds.
    return m_path->GetLength() / kSpeed;
}

void HoItemFly::PlaySound(const char* name) const
{
    if (m_sounds != nullptr)
        m_sounds->PlaySound(name, false, 0.0f);
}

void HoItemFly::Update()
{
    m_time += ZephraEngine::TimerManager::instance->GetFrameTime();
    const float flying = m_time - kLiftOff;
    // During lift-off the sprite stays where it was.
    if (flying <= 0.0f)
        return;
    // Distance along the path is speed times the time since lift-off.
    const Vector2 point = m_path->GetPoint(kSpeed * flying);
    const float flightTime = GetFlightTime();
    if (!m_flySoundPlayed)
    {
        PlaySound(Content::kItemFlySound);
        m_flySoundPlayed = true;
    }
    // The trail stops emitting on arrival, but its particles live until the destructor releases
    // them.
    if (flying > flightTime && m_particles != nullptr)
        m_particles->emitting = false;

    GameTools::Sprite2D& sprite = *m_layer.GetSprite();
    const ZephraEngine::GUIWindow& window = *sprite.GetControl();
    const Vector2 half = window.GetSize() * 0.5f;
    // The spline point is the sprite's centre, so half its size and the fly window's origin are
    // subtracted.
    sprite.SetPosition(point - half - m_flyWindow->GetAbsolutePosition());
    if (m_particles != nullptr)
        m_particles->offset = {point.x, point.y, 0.0f};

    if (flying > flightTime)
    {
        // Landing effects run only on the first frame past the flight time.
        if (!m_landed)
        {
            m_landed = true;
            m_scene.PlayAnimationOnLayer("collect_item_ho_1", m_layer.GetPath());
            PlaySound(Content::kItemLandSound);
            m_title.StartPulse();
        }
        // The flight counts as done kDoneAfter seconds after landing.
        if (flying > flightTime + kDoneAfter)
            m_done = true;
    }
}

} // namespace TheGame
