#include "quests/RapidClickManager.h"

#include "engine/core/Timer.h"
#include "engine/core/TimerManager.h"

namespace VovizUrozez
{

RapidClickManager::RapidClickManager(const RapidClickSettings& settings)
    : m_timer(ZephraEngine::TimerManager::instance->CreateTimer(0.0f, false)),
      m_penalty(settings.penalty), m_window(settings.window), m_count(settings.count)
{
}

RapidClickManager::~RapidClickManager()
{
    if (ZephraEngine::TimerManager::instance != nullptr)
        ZephraEngine::TimerManager::instance->ReleaseTimer(m_timer);
}

void RapidClickManager::RegisterMiss()
{
    m_misses.push_back(m_timer->GetTime());
}

void RapidClickManager::Update(bool paused)
{
    // Paused time does not count between misses.
    m_timer->SetPaused(paused);
    m_rapid = false;
    if (paused || m_count <= 0)
        return;
    const auto count = static_cast<std::size_t>(m_count);
    // At least N, not exactly N: two misses in one frame must not end the
    // detection for good.
    if (m_misses.size() < count)
        return;
    if (m_window >= m_misses.back() - m_misses[m_misses.size() - count])
        m_rapid = true;
    while (m_misses.size() > count - 1)
        m_misses.pop_front();
}

} // namespace VovizUrozez
