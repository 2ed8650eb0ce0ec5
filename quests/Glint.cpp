/*
 * Places and runs one sparkle sprite over a scene layer. The constructor parents a kSize-square
 * sprite to the scene window, hides it and stops its animation. UpdatePosition centres the sprite
 * on the layer in scene-window coordinates, and Restart rewinds and plays the animation.
 * Eligibility combines the tied quests' state with the layer's enabled flag and its window's
 * visibility. The two private lookups choose between the layer's own control and its sprite's
 * window in opposite order.
 */
#include "quests/Glint.h"

#include "engine/gui/GUIWindow.h"
#include "engine/resources/AnimationControl.h"
#include "quests/QuestItem.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"

using ZephraEngine::Vector2;

namespace VovizUrozez
{

Glint::Glint(const std::string& name, GlintGroup& group, GameTools::DataKeeper& keeper,
             SceneTools::ScenePlayer& scene, SceneTools::SceneLayer& layer, const Vector2& offset)
    : m_name(name), m_group(&group),
      m_sprite(std::make_unique<GameTools::Sprite2D>(keeper.GetShader(kShaderName),
                                                     Vector2{0.0f, 0.0f}, Vector2{kSize, kSize},
                                                     Vector2{1.0f, 1.0f})),
      m_scene(&scene), m_layer(&layer), m_offset(offset)
{
    m_sprite->SetScale({1.0f, 1.0f});
    // A new quad's vertices are transparent black: show the texture as it is.
    m_sprite->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    ZephraEngine::GUIWindow& control = *m_sprite->GetControl();
    // Parented to the scene window, so the SetPosition in UpdatePosition works in that window's
    // coordinates.
    control.SetParent(scene.GetSceneWindow());
    control.SetLayer(kWindowLayer);
    // Stopped: hidden until the manager's update shows it playing.
    control.SetVisible(false);
    // Placed from the layer as it is now; a layer with no window yet leaves the sprite where it
    // was made.
    UpdatePosition();
    if (ZephraEngine::AnimationControl* animation = m_sprite->GetAnimation())
    {
        // With loop off the animation plays once and stops; Restart is what starts it again.
        animation->speed = kFramesPerSecond;
        animation->loop = false;
        animation->playing = false;
    }
}

Glint::~Glint() = default;

ZephraEngine::GUIWindow* Glint::LayerControl() const
{
    // For the enabled check the layer's own control comes first; LayerSpriteWindow prefers the
    // sprite's window.
    if (ZephraEngine::GUIWindow* control = m_layer->GetControl())
        return control;
    const GameTools::Sprite2D* sprite = m_layer->GetSprite();
    return sprite != nullptr ? sprite->GetControl() : nullptr;
}

ZephraEngine::GUIWindow* Glint::LayerSpriteWindow() const
{
    const GameTools::Sprite2D* sprite = m_layer->GetSprite();
    if (sprite != nullptr && sprite->GetControl() != nullptr)
        return sprite->GetControl();
    return m_layer->GetControl();
}

void Glint::UpdatePosition()
{
    const GameTools::Sprite2D* layerSprite = m_layer->GetSprite();
    const ZephraEngine::GUIWindow* layerWindow = LayerSpriteWindow();
    // Without any window for the layer, the sprite keeps its last position.
    if (layerWindow == nullptr)
        return;
    const Vector2 layerPosition = layerSprite != nullptr ? layerSprite->GetAbsolutePosition()
                                                         : layerWindow->GetAbsolutePosition();
    const ZephraEngine::GUIWindow* sceneWindow = m_scene->GetSceneWindow();
    const Vector2 scenePosition =
        sceneWindow != nullptr ? sceneWindow->GetAbsolutePosition() : Vector2{};
    const Vector2 layerSize = layerWindow->GetSize();
    const Vector2 ownSize = m_sprite->GetControl()->GetSize();
    // Example: a 200 by 100 layer window and the 64 by 64 glint give a centring shift of (68, 18).
    // That shift is added to the layer's position relative to the scene window, then m_offset is
    // added.
    m_sprite->SetPosition(
        layerPosition - scenePosition +
        Vector2{(layerSize.x - ownSize.x) * 0.5f, (layerSize.y - ownSize.y) * 0.5f} + m_offset);
}

void Glint::Restart()
{
    if (ZephraEngine::AnimationControl* animation = m_sprite->GetAnimation())
    {
        // Rewinding time and clearing finished lets an animation that has played out run again
        // from its first frame.
        animation->time = 0.0f;
        animation->finished = false;
        animation->playing = true;
    }
}

bool Glint::AreQuestsSolved() const
{
    // A glint with no quests is never solved, so it stays eligible while its layer is enabled and
    // visible.
    if (m_quests.empty())
        return false;
    for (const QuestItem* quest : m_quests)
    {
        if (!quest->IsSolved())
            return false;
    }
    return true;
}

bool Glint::IsLayerEnabled() const
{
    const ZephraEngine::GUIWindow* control = LayerControl();
    return control != nullptr && control->IsEnabled();
}

bool Glint::IsEligible() const
{
    const ZephraEngine::GUIWindow* window = LayerSpriteWindow();
    return !AreQuestsSolved() && IsLayerEnabled() && window != nullptr && window->IsVisible();
}

bool Glint::IsPlaying() const
{
    const ZephraEngine::AnimationControl* animation = m_sprite->GetAnimation();
    // A sprite without an animation counts as not playing.
    return animation != nullptr && animation->playing;
}

} // namespace VovizUrozez
