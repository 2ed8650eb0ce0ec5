/*
 * Drives a layer's model animation control from scene nodes. Change reads an optional own model,
 * then frames, speed and loop, into whichever control GetDrivenControl picks, sets the start time
 * and starts it playing. Update advances the own model. With bones, it bends the layer's window by
 * the first bone; otherwise it moves the sprite to the model's world translation. The counted
 * repeat then steps the control. SaveState and LoadState carry the own model's name, the control
 * and the repeat counts through a SceneModelSubAnimationState, and rebuild the own model from the
 * keeper by name.
 */
#include "scenes/SceneModelSubAnimation.h"

#include <optional>

#include "engine/core/Matrix4.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Vector2.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/AnimationControl.h"
#include "engine/resources/Model.h"
#include "engine/resources/Skeleton.h"
#include "scenes/AnimationControlAttributes.h"
#include "scenes/ParseSceneValue.h"
#include "scenes/SceneModelSubAnimationState.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"

using ZephraEngine::AnimationControl;
using ZephraEngine::Matrix4;

namespace SceneTools
{

namespace
{

// "loop" with its "count", both as written.
std::optional<bool> ReadLoop(GameTools::XMLNode<char>& node, CountedRepeat& repeat)
{
    // An absent "loop" yields nullopt, so the control keeps its current loop flag; a null
    // attribute text is passed on as the empty string.
    if (!node.HasAttribute("loop"))
        return std::nullopt;
    const char* loop = node.GetAttribute("loop");
    // The repeat turns the written loop and count into the flag that is returned, and Change
    // applies that returned value rather than the written one.
    return repeat.ApplyLoop(ZephraEngine::StrToInt32(loop != nullptr ? loop : "") != 0,
                            ReadWrittenCount(node));
}

} // namespace

SceneModelSubAnimation::SceneModelSubAnimation(const SubAnimationContext& context)
    : SceneSubAnimation(context), m_keeper(context.keeper)
{
}

SceneModelSubAnimation::~SceneModelSubAnimation() = default;

AnimationControl* SceneModelSubAnimation::GetDrivenControl() const
{
    // An own model takes precedence; only without one does the sprite's model animation drive.
    if (m_ownModel != nullptr)
        return &m_ownModel->GetAnimation();
    return m_sprite->GetModelAnimation();
}

bool SceneModelSubAnimation::HasSkinnedOwnModel() const
{
    // Skinned means a skeleton with at least one bone, since UpdateCustomTransform reads bone 0.
    return m_ownModel != nullptr && m_ownModel->GetSkeleton() != nullptr &&
           m_ownModel->GetSkeleton()->GetBoneCount() >= 1;
}

void SceneModelSubAnimation::SetPaused(bool paused)
{
    if (AnimationControl* control = GetDrivenControl())
        control->paused = paused;
}

void SceneModelSubAnimation::Change(GameTools::XMLNode<char>& node, float /*layerTime*/,
                                    float startTime, float startOffset)
{
    BeginChange();
    if (node.HasAttribute("model"))
    {
        // Any "model" attribute drops the previous own model first, so an empty value hands
        // driving back to the sprite's model.
        m_ownModel.reset();
        ReadSceneString(node, "model", *m_variables, m_modelName);
        if (!m_modelName.empty())
            m_ownModel =
                std::make_unique<ZephraEngine::Model>(*m_keeper->GetModel(m_modelName), nullptr, 0);
    }

    AnimationControl* control = GetDrivenControl();
    ZephraEngine::GUIWindow& window = *m_sprite->GetControl();
    // The custom transform is switched on only for a skinned own model; the current matrix is
    // passed back as it is, so only the flag changes here.
    window.SetCustomTransform(HasSkinnedOwnModel(), window.GetCustomTransform());

    if (control != nullptr)
        ReadSceneFrames(node, *m_variables, *control);
    float speed = 0.0f;
    if (ReadSceneSpeed(node, *m_variables, false, speed) && control != nullptr)
        control->speed = speed;
    // Speed and loop each reach the control only when written and when a control exists.
    if (const std::optional<bool> loop = ReadLoop(node, m_repeat); loop && control != nullptr)
        control->loop = *loop;

    if (control == nullptr)
        return;
    // The start time in seconds on a control that counts frames, as the
    // content expects.
    if (startOffset < 0.0f)
        control->SetRandomTime();
    else
        control->time = startTime >= 0.0f ? startTime : 0.0f;
    // Set on every Change, which also restarts a control that had finished.
    control->playing = true;
    control->finished = false;
}

void SceneModelSubAnimation::Update(float layerTime)
{
    StepCompletion();
    AnimationControl* control = GetDrivenControl();
    if (control == nullptr)
        return;

    if (m_ownModel != nullptr)
    {
        m_ownModel->Update(false);
        if (HasSkinnedOwnModel())
        {
            UpdateCustomTransform();
        }
        else
        {
            // Without bones, elements 3 and 7 of the world matrix become the sprite's position.
            const Matrix4 world = m_ownModel->GetWorldMatrix();
            m_sprite->SetPosition({world.m[3], world.m[7]});
        }
    }

    // The repeat steps the control against the layer time and returns whether it still plays.
    m_playing = m_repeat.StepControl(layerTime, m_playing, *control);
}

void SceneModelSubAnimation::UpdateCustomTransform()
{
    ZephraEngine::GUIWindow& window = *m_sprite->GetControl();
    const ZephraEngine::Vector2 size = window.GetSize();
    // The window's centre in screen space: its position plus half its size, offset by the parent's
    // absolute position when there is a parent.
    ZephraEngine::Vector2 centre = m_sprite->GetPosition() + size * 0.5f;
    if (const ZephraEngine::GUIWindow* parent = window.GetParent())
        centre = centre + parent->GetAbsolutePosition();

    // Without a window model, the unit box from (0,0) to (1,1) is used. For a 200x100 window, its
    // centre scales to (100,50).
    ZephraEngine::Vector3 boxMin{0.0f, 0.0f, 0.0f};
    ZephraEngine::Vector3 boxMax{1.0f, 1.0f, 0.0f};
    if (ZephraEngine::Model* model = window.GetModel())
    {
        boxMin = model->GetBox().localMin;
        boxMax = model->GetBox().localMax;
    }
    const ZephraEngine::Vector3 boxCentre{(boxMin.x + boxMax.x) * 0.5f * size.x,
                                          (boxMin.y + boxMax.y) * 0.5f * size.y,
                                          (boxMin.z + boxMax.z) * 0.5f};

    Matrix4 scale;
    scale.m[0] = size.x;
    scale.m[5] = size.y;
    const Matrix4& bone = m_ownModel->GetSkeleton()->GetBone(0).positionMatrix;
    // Read right to left: scale the model to the window size, move the box centre to the origin,
    // apply the bone, and translate to the window centre. With the unit box and a 200x100 window,
    // the corner (1,1) becomes (200,100), then (100,50) before the bone.
    Matrix4 transform = Matrix4::Translation({centre.x, centre.y, 0.0f});
    transform = Matrix4::Multiply(transform, bone);
    transform = Matrix4::Multiply(transform,
                                  Matrix4::Translation({-boxCentre.x, -boxCentre.y, -boxCentre.z}));
    transform = Matrix4::Multiply(transform, scale);
    window.SetCustomTransform(true, transform);
}

void SceneModelSubAnimation::SaveState(SceneSubAnimationState& state) const
{
    SceneSubAnimation::SaveState(state);
    // An initial state carries only the base fields.
    if (state.initial)
        return;
    auto& saved = static_cast<SceneModelSubAnimationState&>(state);
    // A name is saved only for an own model, so an empty name means the sprite's model was
    // driving.
    saved.name = m_ownModel != nullptr ? m_modelName : std::string();
    if (const AnimationControl* control = GetDrivenControl())
        saved.SaveControl(*control);
    saved.counted = m_repeat.IsCounted();
    saved.count = m_repeat.GetCount();
    saved.done = m_repeat.GetDone();
}

void SceneModelSubAnimation::LoadState(const SceneSubAnimationState& state)
{
    SceneSubAnimation::LoadState(state);
    if (state.initial)
        return;
    const auto& saved = static_cast<const SceneModelSubAnimationState&>(state);
    // An empty saved name leaves any current own model in place; it is not dropped.
    if (!saved.name.empty())
    {
        m_modelName = saved.name;
        m_ownModel =
            std::make_unique<ZephraEngine::Model>(*m_keeper->GetModel(m_modelName), nullptr, 0);
    }
    AnimationControl* control = GetDrivenControl();
    ZephraEngine::GUIWindow& window = *m_sprite->GetControl();
    window.SetCustomTransform(HasSkinnedOwnModel(), window.GetCustomTransform());
    if (control == nullptr)
        return;
    // Control and repeat counts are restored only when a control exists; otherwise they are
    // discarded.
    saved.ApplyControl(*control);
    m_repeat.Restore(saved.counted, saved.count, saved.done);
}

} // namespace SceneTools
