/*
 * Raises the system timer resolution for the manager's lifetime and owns a main timer for frame
 * pacing, plus other timers keyed by their own address. Update derives the frame time and the
 * frames per second from the main timer.
 */
#include "engine/core/TimerManager.h"

#include "compat/win32/Win32Time.h"

namespace ZephraEngine
{
namespace
{

constexpr double kMinimumFrameTime = 0.001;
// Sums of millisecond steps are not exact in binary; without this slack a
// frame of exactly one millisecond could read as slightly less.
constexpr double kFrameTimeSlack = 1e-9;

} // namespace

TimerManager::TimerManager()
{
    TIMECAPS caps{};
    // The period is recorded only when timeBeginPeriod succeeds, so the destructor ends exactly
    // the period that was begun.
    if (timeGetDevCaps(&caps, sizeof caps) == TIMERR_NOERROR &&
        timeBeginPeriod(caps.wPeriodMin) == TIMERR_NOERROR)
    {
        m_timerPeriod = caps.wPeriodMin;
    }
    m_mainTimer = std::make_unique<Timer>(0.0f, true, m_defaultSpeed);
}

TimerManager::~TimerManager()
{
    m_mainTimer.reset();
    m_timers.clear();
    if (m_timerPeriod != 0)
        timeEndPeriod(m_timerPeriod);
}

Timer* TimerManager::CreateTimer(float startSeconds, bool highPrecision)
{
    auto timer = std::make_unique<Timer>(startSeconds, highPrecision, m_defaultSpeed);
    Timer* pointer = timer.get();
    // Keyed by the raw pointer so ReleaseTimer can erase by the pointer it handed out; erasing
    // destroys the timer.
    m_timers.emplace(pointer, std::move(timer));
    return pointer;
}

void TimerManager::ReleaseTimer(Timer* timer)
{
    m_timers.erase(timer);
}

void TimerManager::Update()
{
    double frameTime = 0.0;
    // Spins on Advance until at least a millisecond of main-timer time has passed; at speed 1, a
    // call 0.4 ms after the last frame keeps looping.
    do
    {
        m_mainTimer->Advance();
        frameTime = m_mainTimer->seconds - m_lastMainSeconds;
    } while (frameTime + kFrameTimeSlack < kMinimumFrameTime);

    m_frameTime = static_cast<float>(frameTime);
    ++m_frameCount;
    m_lastMainSeconds = m_mainTimer->seconds;

    m_secondAccumulator += m_frameTime;
    // Example: with 0.016 s frames the sum first passes 1.0 on the 63rd frame (1.008), so 63 is
    // reported and 0.008 carries over.
    if (m_secondAccumulator > 1.0f)
    {
        m_framesPerSecond = m_frameCount;
        m_frameCount = 0;
        m_secondAccumulator -= 1.0f;
    }
}

float TimerManager::GetTime()
{
    return m_mainTimer->GetTime();
}

} // namespace ZephraEngine
