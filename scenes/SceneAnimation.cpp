/*
 * Builds a layer's sub-animation slots, one per kind the layer supports, and drives them each
 * frame. The constructor fills m_slots and m_present, then FindActiveSlots builds the active list.
 * Change and LoadState alter slot states and then rebuild that list. Update follows m_plan, set by
 * PlanFrame: it either calls the fade and the movement directly or walks every active slot. The
 * fade and the movement are members of this object; the other kinds come from CreateSubAnimation
 * and are owned in m_owned.
 */
#include "scenes/SceneAnimation.h"

#include <string>

#include "scenes/SceneAnimationDescription.h"
#include "scenes/SceneAnimationState.h"
#include "scenes/SceneButtonSubAnimation.h"
#include "scenes/SceneCheckBoxSubAnimation.h"
#include "scenes/SceneEditBoxSubAnimation.h"
#include "scenes/SceneFadeSubAnimation.h"
#include "scenes/SceneFollowMouseSubAnimation.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneModelSubAnimation.h"
#include "scenes/SceneMovementSubAnimation.h"
#include "scenes/SceneServices.h"
#include "scenes/SceneShaderSubAnimation.h"
#include "scenes/SceneSliderSubAnimation.h"
#include "scenes/SceneTextLabelSubAnimation.h"
#include "scenes/SceneVideoSubAnimation.h"
#include "scenes/SceneWindowSubAnimation.h"
#include "tools/Sprite2D.h"

namespace SceneTools
{

namespace
{

// Makes a new sub-animation for a type id. The fade and the movement are not listed here, so they
// and any unknown id give null.
std::unique_ptr<SceneSubAnimation> CreateSubAnimation(std::uint32_t typeId,
                                                      const SubAnimationContext& context)
{
    switch (typeId)
    {
    case SUB_ANIMATION_MODEL:
        return std::make_unique<SceneModelSubAnimation>(context);
    case SUB_ANIMATION_SHADER:
        return std::make_unique<SceneShaderSubAnimation>(context);
    case SUB_ANIMATION_VIDEO:
        return std::make_unique<SceneVideoSubAnimation>(context);
    case SUB_ANIMATION_FOLLOW_MOUSE:
        return std::make_unique<SceneFollowMouseSubAnimation>(context);
    case SUB_ANIMATION_WINDOW:
        return std::make_unique<SceneWindowSubAnimation>(context);
    case SUB_ANIMATION_BUTTON:
        return std::make_unique<SceneButtonSubAnimation>(context);
    case SUB_ANIMATION_CHECK_BOX:
        return std::make_unique<SceneCheckBoxSubAnimation>(context);
    case SUB_ANIMATION_SLIDER:
        return std::make_unique<SceneSliderSubAnimation>(context);
    case SUB_ANIMATION_TEXT_LABEL:
        return std::make_unique<SceneTextLabelSubAnimation>(context);
    case SUB_ANIMATION_EDIT_BOX:
        return std::make_unique<SceneEditBoxSubAnimation>(context);
    default:
        return nullptr;
    }
}

} // namespace

SceneAnimation::SceneAnimation(const SubAnimationContext& context)
    : m_fade(context), m_movement(context), m_context(context)
{
    const std::int32_t controlType = context.layer->GetSprite()->GetType();
    // The table's order fixes the order of m_present, and so the order of the active list and of
    // each frame's updates.
    for (const SubAnimationType& type : kSubAnimationTypes)
    {
        // A GUI kind is kept only when its control type matches the sprite's type. A button layer
        // gets the button slot but no slider slot; non-GUI kinds are always kept.
        if (IsGUISubAnimation(type.typeId) && type.controlType != controlType)
            continue;
        if (type.typeId == SUB_ANIMATION_FADE)
            m_slots[type.typeId] = &m_fade;
        else if (type.typeId == SUB_ANIMATION_MOVEMENT)
            m_slots[type.typeId] = &m_movement;
        else
            m_slots[type.typeId] =
                (m_owned[type.typeId] = CreateSubAnimation(type.typeId, context)).get();
        m_present[m_presentCount] = m_slots[type.typeId];
        m_presentTypes[m_presentCount++] = static_cast<std::uint8_t>(type.typeId);
    }
    // The layer's own attributes go through the same code as an animation's,
    // and these kinds play from the first frame.
    GameTools::XMLNode<char>& node = context.layer->GetNode();
    // Only the window id and the ids above it read the layer's node. Null slots, such as the GUI
    // kinds this layer lacks, are skipped.
    for (std::uint32_t typeId = SUB_ANIMATION_WINDOW; typeId < kSlotCount; ++typeId)
        if (m_slots[typeId] != nullptr)
            m_slots[typeId]->Change(node, 0.0f, 0.0f, 0.0f);
    // Runs after the node changes, so slots those changes took out of their initial state join the
    // active list and the layer is marked animated.
    FindActiveSlots();
}

SceneAnimation::~SceneAnimation() = default;

void SceneAnimation::Change(const SceneAnimationDescription& description, float layerTime,
                            float startTime, float startOffset)
{
    // The count and the last change are recorded even when every sub-animation in the description
    // is skipped.
    ++m_changeCount;
    m_lastChange = {&description, layerTime, startTime, startOffset};
    for (const auto& subAnimation : description.GetSubAnimations())
    {
        // GetSlot gives null both for an id at or past kSlotCount and for a kind the layer lacks.
        // Either is logged, and the rest of the description still plays.
        SceneSubAnimation* slot = GetSlot(subAnimation->GetTypeId());
        if (slot == nullptr)
        {
            LogSceneError(L"(SceneAnimation::Change): it's not suitable animation");
            continue;
        }
        slot->Change(subAnimation->GetNode(), layerTime, startTime, startOffset);
    }
    // The rebuild waits until every node is applied, since any of them can move a slot out of its
    // initial state.
    FindActiveSlots();
}

void SceneAnimation::UpdateSlots(float layerTime)
{
    // In type-id order, as the walk goes: the fade's id is below the
    // movement's.
    switch (m_plan)
    {
    // The direct paths never check IsIdle, so these slots stay in the active list until
    // FindActiveSlots rebuilds it.
    case PLAN_FADE_MOVEMENT:
        m_fade.ClearComplete();
        m_fade.UpdateFrame(layerTime);
        m_movement.ClearComplete();
        m_movement.UpdateFrame(layerTime);
        return;
    case PLAN_FADE:
        m_fade.ClearComplete();
        m_fade.UpdateFrame(layerTime);
        return;
    case PLAN_MOVEMENT:
        m_movement.ClearComplete();
        m_movement.UpdateFrame(layerTime);
        return;
    default:
        WalkSlots(layerTime);
        return;
    }
}

void SceneAnimation::WalkSlots(float layerTime)
{
    // An idle slot leaves the walk until a Change or a loaded state brings
    // it back; the order of the others stays.
    std::uint32_t kept = 0;
    // Compacts the list in place. kept never passes i, so a write never overtakes a read. Example:
    // [fade, window, button] with the button idle becomes [fade, window], and the plan stays the
    // walk.
    for (std::uint32_t i = 0; i < m_activeCount; ++i)
    {
        SceneSubAnimation& slot = *m_active[i];
        const std::uint8_t typeId = m_activeTypes[i];
        slot.ClearComplete();
        // The kinds most layers play, inline: a virtual call and a frame
        // of its own for each cost about as much as their work.
        switch (typeId)
        {
        case SUB_ANIMATION_FADE:
            static_cast<SceneFadeSubAnimation&>(slot).UpdateFrame(layerTime);
            break;
        case SUB_ANIMATION_MOVEMENT:
            static_cast<SceneMovementSubAnimation&>(slot).UpdateFrame(layerTime);
            break;
        default:
            slot.Update(layerTime);
            break;
        }
        if (!slot.IsIdle())
        {
            m_active[kept] = &slot;
            m_activeTypes[kept++] = typeId;
        }
    }
    // Replans only when a slot left. If the window also idles, [fade] alone turns the plan into
    // PLAN_FADE.
    if (kept != m_activeCount)
    {
        m_activeCount = kept;
        PlanFrame();
    }
}

void SceneAnimation::SetPaused(bool paused)
{
    // Every present slot is paused, including those not in the active list.
    for (std::uint32_t i = 0; i < m_presentCount; ++i)
        m_present[i]->SetPaused(paused);
}

void SceneAnimation::FindActiveSlots()
{
    m_activeCount = 0;
    // A slot counts as active when it is not initial, even if idle. This is how an idled slot
    // rejoins.
    for (std::uint32_t i = 0; i < m_presentCount; ++i)
    {
        if (!m_present[i]->IsInitial())
        {
            m_active[m_activeCount] = m_present[i];
            m_activeTypes[m_activeCount++] = m_presentTypes[i];
        }
    }
    PlanFrame();
    // The layer is only ever marked here, never unmarked, when no slot is active.
    if (m_activeCount != 0)
        m_context.layer->MarkAnimated();
}

void SceneAnimation::PlanFrame()
{
    // Example: active types {fade, movement} give 1|2 = PLAN_FADE_MOVEMENT; {fade, window} stop at
    // the window with PLAN_WALK. An empty list gives PLAN_WALK, which Update never reaches.
    std::uint8_t plan = PLAN_WALK;
    for (std::uint32_t i = 0; i < m_activeCount; ++i)
    {
        if (m_activeTypes[i] == SUB_ANIMATION_FADE)
            plan |= PLAN_FADE;
        else if (m_activeTypes[i] == SUB_ANIMATION_MOVEMENT)
            plan |= PLAN_MOVEMENT;
        else
        {
            m_plan = PLAN_WALK;
            return;
        }
    }
    m_plan = plan;
}

SceneSubAnimation& SceneAnimation::FindSlot(std::uint32_t typeId, const wchar_t* query) const
{
    SceneSubAnimation* slot = GetSlot(typeId);
    // A null slot goes to AbortScene with the query's name and the type id.
    if (slot == nullptr)
        AbortScene(std::wstring(query) + L": Cannot find sub animation with type " +
                   std::to_wstring(typeId));
    return *slot;
}

bool SceneAnimation::IsPlayingSubAnimation(std::uint32_t typeId) const
{
    return FindSlot(typeId, L"IsPlayingSubAnimation").IsPlaying();
}

bool SceneAnimation::IsSubAnimationComplete(std::uint32_t typeId) const
{
    return FindSlot(typeId, L"IsSubAnimationComplete").IsComplete();
}

std::unique_ptr<SceneAnimationState> SceneAnimation::CreateState() const
{
    auto state = std::make_unique<SceneAnimationState>();
    // Absent kinds keep a null entry.
    for (std::uint32_t typeId = 0; typeId < kSlotCount; ++typeId)
        if (m_slots[typeId] != nullptr)
            state->slots[typeId] = m_slots[typeId]->CreateState(typeId);
    return state;
}

void SceneAnimation::SaveState(SceneAnimationState& state) const
{
    // A type is skipped when either side lacks it, so only kinds both share are saved or loaded.
    for (std::uint32_t typeId = 0; typeId < kSlotCount; ++typeId)
        if (m_slots[typeId] != nullptr && state.slots[typeId] != nullptr)
            m_slots[typeId]->SaveState(*state.slots[typeId]);
}

void SceneAnimation::LoadState(const SceneAnimationState& state)
{
    for (std::uint32_t typeId = 0; typeId < kSlotCount; ++typeId)
        if (m_slots[typeId] != nullptr && state.slots[typeId] != nullptr)
            m_slots[typeId]->LoadState(*state.slots[typeId]);
    // Loaded states can move slots into or out of their initial state, so the active list is
    // rebuilt.
    FindActiveSlots();
}

} // namespace SceneTools
