#pragma once

// The counted loop of the model, shader and video kinds: with a true "loop"
// and a "count" of n > 0 the animation plays n times in all, restarted by
// the kind each time its driven control or player stops.

#include <cstdint>
#include <optional>

namespace ZephraEngine
{
class AnimationControl;
}

namespace SceneTools
{

class CountedRepeat
{
public:
    // What "loop" (and "count", when given) asks of the driven loop flag:
    // nothing, or the value to set. A count of n != 0 starts counting n
    // plays with the driven loop off; a count of 0 changes nothing; no
    // count loops for ever. A false loop only turns the driven loop off.
    std::optional<bool> ApplyLoop(bool loop, const std::optional<std::uint32_t>& count);

    // One update: returns the kind's playing flag. Not counting, or not
    // playing, the kind follows the driven one; counting, a stop is one play
    // done, and restart(layerTime - last) starts the next until n are done.
    template <typename Restart>
    bool Step(float layerTime, bool kindPlaying, bool drivenPlaying, Restart restart)
    {
        if (!m_counted || !kindPlaying)
            return drivenPlaying;
        if (!drivenPlaying)
        {
            ++m_done;
            if (m_done < m_count)
                restart(layerTime - m_last);
            else
                kindPlaying = false;
        }
        m_last = layerTime;
        return kindPlaying;
    }

    // Step for an animation control, restarted from layerTime - last.
    bool StepControl(float layerTime, bool kindPlaying, ZephraEngine::AnimationControl& control);

    bool IsCounted() const { return m_counted; }
    std::uint32_t GetCount() const { return m_count; }
    std::uint32_t GetDone() const { return m_done; }
    float GetLast() const { return m_last; }
    // From a saved state.
    void Restore(bool counted, std::uint32_t count, std::uint32_t done)
    {
        m_counted = counted;
        m_count = count;
        m_done = done;
    }

private:
    bool m_counted = false;
    std::uint32_t m_count = 0;
    std::uint32_t m_done = 0;
    // The layer time at the previous counted update.
    float m_last = 0.0f;
};

} // namespace SceneTools
