#pragma once

// A layer's animation: one slot per sub-animation kind, indexed by type id
// (fade 0, model 1, shader 2, movement 3, video 4, follow_mouse 5, window 6,
// button 7, check box 8, slider 9, text label 10, edit box 11). The kinds
// come later; until then every slot is empty and Change only records what it
// was asked to play.

#include <array>
#include <cstdint>

namespace GameTools
{
class DataKeeper;
class Sprite2D;
} // namespace GameTools

namespace GUITools
{
class GUITextTool;
}

namespace SceneTools
{

class SceneAnimationDescription;
class SceneLayer;
class SceneLayerContainer;
class SceneSubAnimation;
class SceneVariableManager;

// What the layer container hands a layer's new animation.
struct SubAnimationContext
{
    SceneLayerContainer* container = nullptr;
    GUITools::GUITextTool* textTool = nullptr;
    GameTools::DataKeeper* keeper = nullptr;
    SceneVariableManager* variables = nullptr;
    SceneLayer* layer = nullptr;
};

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
    static constexpr std::uint32_t kSlotCount = 12;

    explicit SceneAnimation(const SubAnimationContext& context);
    virtual ~SceneAnimation() = default;

    SceneAnimation(const SceneAnimation&) = delete;
    SceneAnimation& operator=(const SceneAnimation&) = delete;

    // Plays description on the layer: layerTime is the layer's clock,
    // startTime the event's start time, startOffset the subscription's draw.
    void Change(const SceneAnimationDescription& description, float layerTime, float startTime,
                float startOffset);
    // Each present slot that has left its initial state: complete cleared,
    // then its update on the layer time. Inline: most layers have none.
    void Update(float layerTime)
    {
        if (m_presentSlots != 0)
            UpdateSlots(layerTime);
    }
    void SetPaused(bool paused);
    // An empty slot aborts, naming the type id.
    bool IsPlayingSubAnimation(std::uint32_t typeId) const;
    bool IsSubAnimationComplete(std::uint32_t typeId) const;

    SceneSubAnimation* GetSlot(std::uint32_t typeId) const
    {
        return typeId < kSlotCount ? m_slots[typeId] : nullptr;
    }
    const SubAnimationContext& GetContext() const { return m_context; }
    std::uint32_t GetChangeCount() const { return m_changeCount; }
    const SceneAnimationChange& GetLastChange() const { return m_lastChange; }

private:
    void UpdateSlots(float layerTime);

    // First: the layer's frame reads it right after its own fields.
    std::uint32_t m_presentSlots = 0;
    SubAnimationContext m_context;
    // Not owned yet: no kind fills a slot.
    std::array<SceneSubAnimation*, kSlotCount> m_slots{};
    std::uint32_t m_changeCount = 0;
    SceneAnimationChange m_lastChange;
};

} // namespace SceneTools
