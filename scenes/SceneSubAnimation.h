#pragma once

// The frame every sub-animation kind derives from: the layer it animates,
// where "%name%" values come from, and the flags that tell scripts whether
// it runs and whether it has just finished.

#include <cstdint>
#include <memory>

#include "scenes/SubAnimationContext.h"
#include "tools/XMLNode.h"

namespace GameTools
{
class Sprite2D;
}

namespace SceneTools
{

class SceneSubAnimationState;

class SceneSubAnimation
{
public:
    explicit SceneSubAnimation(const SubAnimationContext& context);
    virtual ~SceneSubAnimation() = default;

    SceneSubAnimation(const SceneSubAnimation&) = delete;
    SceneSubAnimation& operator=(const SceneSubAnimation&) = delete;

    // Kinds begin with StepCompletion, as this does.
    virtual void Update(float layerTime);
    virtual void SetPaused(bool paused);
    virtual bool IsPlaying() const { return m_playing; }
    virtual void SetVariableManager(SceneVariableManager* variables) { m_variables = variables; }
    // layerTime is the layer's clock, startTime the event's start time and
    // startOffset the subscription's draw (negative: a random start). Kinds
    // begin with BeginChange, as this does.
    virtual void Change(GameTools::XMLNode<char>& node, float layerTime, float startTime,
                        float startOffset);
    virtual std::unique_ptr<SceneSubAnimationState> CreateState(std::uint32_t typeId) const;
    virtual void SaveState(SceneSubAnimationState& state) const;
    virtual void LoadState(const SceneSubAnimationState& state);

    // From the update that found it stopped until the layer's next update.
    bool IsComplete() const { return m_complete; }
    void ClearComplete() { m_complete = false; }
    // Never changed yet: not updated, and saves no fields of its kind.
    bool IsInitial() const { return m_initial; }
    // True when Update would change nothing until the next Change or
    // LoadState, so the layer may skip it until then. Not virtual: the
    // layer asks every active slot every frame.
    bool IsIdle() const { return m_idleWhenSettled && IsSettled(); }

protected:
    void BeginChange()
    {
        m_initial = false;
        m_wasPlaying = false;
        m_playing = true;
    }
    // The completion step has nothing left to do.
    bool IsSettled() const { return !m_complete && m_playing == m_wasPlaying; }
    void StepCompletion()
    {
        if (!m_playing && m_wasPlaying)
            m_complete = true;
        m_wasPlaying = m_playing;
    }

    // Only what every kind reads: a frame's fields follow within the first
    // cache line. The kinds that reach for more of the context keep it.
    GameTools::Sprite2D* m_sprite;
    SceneLayer* m_layer;
    SceneVariableManager* m_variables;

    bool m_playing = false;
    bool m_wasPlaying = false;
    bool m_complete = false;
    bool m_initial = true;
    // Set by kinds whose Update changes nothing but the completion flags.
    bool m_idleWhenSettled = false;
};

} // namespace SceneTools
