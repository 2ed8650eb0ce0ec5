#include "scenes/SceneAnimation.h"

#include <string>

#include "scenes/SceneServices.h"

namespace SceneTools
{

SceneAnimation::SceneAnimation(const SubAnimationContext& context) : m_context(context) {}

void SceneAnimation::Change(const SceneAnimationDescription& description, float layerTime,
                            float startTime, float startOffset)
{
    ++m_changeCount;
    m_lastChange = {&description, layerTime, startTime, startOffset};
}

void SceneAnimation::UpdateSlots(float /*layerTime*/)
{
    // Every slot is empty until the sub-animation kinds exist.
}

void SceneAnimation::SetPaused(bool /*paused*/)
{
    // As Update: nothing to pause yet.
}

bool SceneAnimation::IsPlayingSubAnimation(std::uint32_t typeId) const
{
    if (GetSlot(typeId) == nullptr)
        AbortScene(L"IsPlayingSubAnimation: Cannot find sub animation with type " +
                   std::to_wstring(typeId));
    return false;
}

bool SceneAnimation::IsSubAnimationComplete(std::uint32_t typeId) const
{
    if (GetSlot(typeId) == nullptr)
        AbortScene(L"IsSubAnimationComplete: Cannot find sub animation with type " +
                   std::to_wstring(typeId));
    return false;
}

} // namespace SceneTools
