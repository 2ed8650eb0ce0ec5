#pragma once

// A layer's animation: one slot per sub-animation kind, indexed by type id.
// The kinds below the window are on every layer; a GUI kind only on a layer
// whose sprite is that control. Playing an animation hands each of its
// sub-animation nodes to the slot of its kind.

#include <array>
#include <cstdint>
#include <memory>

#include "scenes/SceneFadeSubAnimation.h"
#include "scenes/SceneMovementSubAnimation.h"
#include "scenes/SceneSubAnimation.h"
#include "scenes/SubAnimationContext.h"
#include "scenes/SubAnimationTypeTable.h"

namespace SceneTools
{

class SceneAnimationDescription;
class SceneAnimationState;

// The last Change, for tests.
struct SceneAnimationChange
{
    const SceneAnimationDescription* description = nullptr;
    float layerTime = 0.0f;
    float startTime = 0.0f;
    float startOffset = 0.0f;
};

class SceneAnimation
{
public:
    static constexpr std::uint32_t kSlotCount = SUB_ANIMATION_TYPE_COUNT;

    // Makes the layer's kinds; the window kind and the layer's GUI kind are
    // changed at once with the layer's own node, so its attributes apply.
    explicit SceneAnimation(const SubAnimationContext& context);
    virtual ~SceneAnimation();

    SceneAnimation(const SceneAnimation&) = delete;
    SceneAnimation& operator=(const SceneAnimation&) = delete;

    // Plays description on the layer: layerTime is the layer's clock,
    // startTime the event's start time, startOffset the subscription's draw.
    // A kind the layer lacks is logged and skipped.
    void Change(const SceneAnimationDescription& description, float layerTime, float startTime,
                float startOffset);
    // Each present slot past its initial state, in type-id order: complete
    // cleared, then its update on the layer time. Inline: most layers have
    // nothing left to update.
    void Update(float layerTime)
    {
        if (m_activeCount != 0)
            UpdateSlots(layerTime);
    }
    // Some slot is past its initial state and not idle: Update has work.
    bool IsActive() const { return m_activeCount != 0; }
    void SetPaused(bool paused);
    // An empty slot aborts, naming the type id.
    bool IsPlayingSubAnimation(std::uint32_t typeId) const;
    bool IsSubAnimationComplete(std::uint32_t typeId) const;
    // A state for each present slot.
    std::unique_ptr<SceneAnimationState> CreateState() const;
    // Each present slot into or from the state's record of its type, if any.
    void SaveState(SceneAnimationState& state) const;
    void LoadState(const SceneAnimationState& state);

    SceneSubAnimation* GetSlot(std::uint32_t typeId) const
    {
        return typeId < kSlotCount ? m_slots[typeId] : nullptr;
    }
    const SubAnimationContext& GetContext() const { return m_context; }
    std::uint32_t GetChangeCount() const { return m_changeCount; }
    const SceneAnimationChange& GetLastChange() const { return m_lastChange; }

private:
    void UpdateSlots(float layerTime);
    SceneSubAnimation& FindSlot(std::uint32_t typeId, const wchar_t* query) const;
    // Only a Change or a loaded state moves a slot out of (or back into) its
    // initial state. The layer is marked animated when some slot is active.
    void FindActiveSlots();
    // m_plan for the active slots as they stand.
    void PlanFrame();
    // The general walk: any kind, idle slots leave it.
    void WalkSlots(float layerTime);

    // How a frame updates the active slots: while they are only the fade
    // and the movement (the kinds most layers play, which never idle),
    // directly, one bit each; else the general walk.
    enum : std::uint8_t
    {
        PLAN_WALK = 0,
        PLAN_FADE = 1,
        PLAN_MOVEMENT = 2,
        PLAN_FADE_MOVEMENT = PLAN_FADE | PLAN_MOVEMENT,
    };

    // First: the layer's frame reads them right after its own fields, on
    // the layer's cache line.
    std::uint32_t m_activeCount = 0;
    std::uint8_t m_plan = PLAN_WALK;
    // The fade and movement slots, which every layer has, held here: the
    // frame reaches them without a load of their address, and with the
    // layer's fields they lie in a few neighbouring cache lines.
    SceneFadeSubAnimation m_fade;
    SceneMovementSubAnimation m_movement;
    // The present slots past their initial state and not idle, in type-id
    // order: the per-frame walk touches only these.
    std::array<SceneSubAnimation*, kSlotCount> m_active{};
    // Their type ids: the usual kinds are updated without a virtual call.
    std::array<std::uint8_t, kSlotCount> m_activeTypes{};
    SubAnimationContext m_context;
    // Every slot by type id, null where the layer lacks the kind; the kinds
    // other than the fade and the movement are owned here.
    std::array<SceneSubAnimation*, kSlotCount> m_slots{};
    std::array<std::unique_ptr<SceneSubAnimation>, kSlotCount> m_owned;
    // The present slots in type-id order.
    std::array<SceneSubAnimation*, kSlotCount> m_present{};
    std::array<std::uint8_t, kSlotCount> m_presentTypes{};
    std::uint32_t m_presentCount = 0;
    std::uint32_t m_changeCount = 0;
    SceneAnimationChange m_lastChange;
};

} // namespace SceneTools
