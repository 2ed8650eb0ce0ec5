#pragma once

#include <cstdint>
#include <deque>

#include "quests/RapidClickSettings.h"

namespace ZephraEngine
{
class Timer;
}

namespace VovizUrozez
{

// Notices wild clicking in a hidden-object search: the flag goes up when the
// last N misses fall within the window of unpaused time.
class RapidClickManager
{
public:
    // Needs the timer manager, which gives it a timer of its own.
    explicit RapidClickManager(const RapidClickSettings& settings);
    virtual ~RapidClickManager();

    RapidClickManager(const RapidClickManager&) = delete;
    RapidClickManager& operator=(const RapidClickManager&) = delete;

    void RegisterMiss();
    // One frame: the flag is raised for this frame only.
    void Update(bool paused);

    bool IsRapid() const { return m_rapid; }
    void SetRapid(bool rapid) { m_rapid = rapid; }
    void ClearMisses() { m_misses.clear(); }
    const std::deque<float>& GetMisses() const { return m_misses; }
    bool IsPenaltyOn() const { return m_penalty; }

private:
    ZephraEngine::Timer* m_timer;
    std::deque<float> m_misses;
    bool m_rapid = false;
    bool m_penalty;
    float m_window;
    std::int32_t m_count;
};

} // namespace VovizUrozez
