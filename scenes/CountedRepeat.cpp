/*
 * Sets up the counted loop and applies its stepping to an animation control.
 */
#include "scenes/CountedRepeat.h"

#include "engine/resources/AnimationControl.h"

namespace SceneTools
{

std::optional<bool> CountedRepeat::ApplyLoop(bool loop, const std::optional<std::uint32_t>& count)
{
    if (!loop)
        return false;
    if (!count)
    {
        m_counted = false;
        return true;
    }
    if (*count == 0)
        return std::nullopt;
    m_counted = true;
    m_count = *count;
    m_done = 0;
    // Counting replays by hand, so the driven loop must be off for each play's stop to reach Step.
    return false;
}

bool CountedRepeat::StepControl(float layerTime, bool kindPlaying,
                                ZephraEngine::AnimationControl& control)
{
    // Seconds since the last update on a control that counts frames, as the
    // content expects.
    return Step(layerTime, kindPlaying, control.playing,
                [&control](float sinceLast)
                {
                    control.playing = true;
                    control.finished = false;
                    // Example: a stop seen at layer time 5.03, with the last update at 5.00,
                    // restarts the control at time 0.03.
                    control.time = sinceLast;
                });
}

} // namespace SceneTools
