#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/GlobalPointerHolder.h"
#include "engine/core/Timer.h"

namespace ZephraEngine
{

// The engine's clock service: owns the timers and paces the frames with a
// main timer.
class TimerManager : public GlobalPointerHolder<TimerManager>
{
public:
    TimerManager();
    virtual ~TimerManager();

    TimerManager(const TimerManager&) = delete;
    TimerManager& operator=(const TimerManager&) = delete;

    // A new running timer at startSeconds; hand it back to ReleaseTimer.
    Timer* CreateTimer(float startSeconds, bool highPrecision);
    // Deletes a timer of this manager; any other pointer is ignored.
    void ReleaseTimer(Timer* timer);

    // The frame step: waits until the main timer has advanced at least
    // 0.001 s since the last frame, then counts frames per second.
    void Update();
    // Advances the main timer and returns its seconds.
    float GetTime();

    // Main-timer seconds between the last two frames.
    float GetFrameTime() const { return m_frameTime; }
    // Frames of the last completed second; 0 until one has passed.
    std::int32_t GetFramesPerSecond() const { return m_framesPerSecond; }
    Timer& GetMainTimer() { return *m_mainTimer; }

private:
    std::map<Timer*, std::unique_ptr<Timer>> m_timers;
    std::unique_ptr<Timer> m_mainTimer;
    float m_defaultSpeed = 1.0f;
    std::int32_t m_framesPerSecond = 0;
    std::int32_t m_frameCount = 0;
    float m_secondAccumulator = 0.0f;
    float m_frameTime = 0.0f;
    double m_lastMainSeconds = 0.0;
    std::uint32_t m_timerPeriod = 0;
};

} // namespace ZephraEngine
