/*
 * Owns a scene's named timers in a name-ordered map. It advances all of them by the engine's frame
 * time and erases those that ran out when purged. It also converts the map to and from the flat
 * saved list.
 */
#include "scenes/SceneTimerManager.h"

#include "engine/core/TimerManager.h"
#include "scenes/SceneTimerManagerState.h"

namespace SceneTools
{

SceneTimer& SceneTimerManager::CreateTimer(std::string_view name, float minimum, float maximum)
{
    auto timer = std::make_unique<SceneTimer>();
    timer->SetDuration(minimum, maximum);
    // Indexing creates an empty slot for a new name. Assigning into it destroys any earlier timer
    // of that name, so a reference returned for it no longer refers to a live timer.
    std::unique_ptr<SceneTimer>& slot = m_timers[std::string(name)];
    slot = std::move(timer);
    return *slot;
}

void SceneTimerManager::Advance()
{
    // With no engine timer manager the step is 0, and no timer moves.
    const float step = ZephraEngine::TimerManager::instance != nullptr
                           ? ZephraEngine::TimerManager::instance->GetFrameTime()
                           : 0.0f;
    for (auto& [name, timer] : m_timers)
        timer->Advance(step);
}

void SceneTimerManager::PurgeElapsed()
{
    // Erased here, so IsTimerElapsed sees a timer as run out only between Advance and this purge.
    std::erase_if(m_timers, [](const auto& entry) { return entry.second->HasRunOut(); });
}

const SceneTimer* SceneTimerManager::FindTimer(std::string_view name) const
{
    const auto found = m_timers.find(name);
    return found == m_timers.end() ? nullptr : found->second.get();
}

bool SceneTimerManager::IsTimerElapsed(std::string_view name) const
{
    const SceneTimer* timer = FindTimer(name);
    return timer != nullptr && timer->HasRunOut();
}

void SceneTimerManager::SaveState(SceneTimerManagerState& state) const
{
    state.timers.clear();
    for (const auto& [name, timer] : m_timers)
        state.timers.push_back({name, timer->elapsed, timer->duration});
}

void SceneTimerManager::LoadState(const SceneTimerManagerState& state)
{
    m_timers.clear();
    for (const SceneTimerState& saved : state.timers)
    {
        auto timer = std::make_unique<SceneTimer>();
        timer->elapsed = saved.elapsed;
        timer->duration = saved.duration;
        // Recomputed, because the saved state holds only elapsed and duration.
        timer->overshoot = saved.elapsed - saved.duration;
        // A repeated name keeps its last timer.
        m_timers[saved.name] = std::move(timer);
    }
}

} // namespace SceneTools
