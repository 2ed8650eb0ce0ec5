#pragma once

// A scene's named timers. The scene player advances them before the
// scripts' update and purges the ones that ran out at the end of the frame,
// so a timer reads as run out during exactly one frame.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "scenes/SceneTimer.h"

namespace SceneTools
{

struct SceneTimerManagerState;

class SceneTimerManager
{
public:
    SceneTimerManager() = default;
    virtual ~SceneTimerManager() = default;

    SceneTimerManager(const SceneTimerManager&) = delete;
    SceneTimerManager& operator=(const SceneTimerManager&) = delete;

    // Replaces a timer of that name: it restarts from 0.
    SceneTimer& CreateTimer(std::string_view name, float minimum, float maximum);
    // Every timer by the engine's step of this frame.
    void Advance();
    void PurgeElapsed();
    // Null for an unknown name.
    const SceneTimer* FindTimer(std::string_view name) const;
    bool IsTimerElapsed(std::string_view name) const;

    void SaveState(SceneTimerManagerState& state) const;
    void LoadState(const SceneTimerManagerState& state);

    const std::map<std::string, std::unique_ptr<SceneTimer>, std::less<>>& GetTimers() const
    {
        return m_timers;
    }

private:
    std::map<std::string, std::unique_ptr<SceneTimer>, std::less<>> m_timers;
};

} // namespace SceneTools
