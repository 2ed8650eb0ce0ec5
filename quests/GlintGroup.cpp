#include "quests/GlintGroup.h"

#include "engine/core/TimerManager.h"
#include "quests/Glint.h"

namespace VovizUrozez
{

GlintGroup::GlintGroup(const std::string& name, const GlintTimings& timings)
    : m_name(name), m_wait(timings.firstWait), m_timings(timings)
{
}

GlintGroup::~GlintGroup() = default;

void GlintGroup::Update()
{
    if (m_glints.empty())
        return;
    m_elapsed += ZephraEngine::TimerManager::instance->GetFrameTime();
    if (m_elapsed < m_wait)
        return;
    m_elapsed = 0.0f;
    const std::size_t count = m_glints.size();
    // The index moves before it is used, so the list's second glint lights
    // first; a try that finds nothing still leaves the last wait set.
    for (std::size_t attempt = 0; attempt <= count; ++attempt)
    {
        ++m_index;
        m_wait = m_timings.stepWait;
        if (m_index >= count)
        {
            m_index = 0;
            m_wait = m_timings.cycleWait;
        }
        Glint& glint = *m_glints[m_index];
        if (glint.IsEligible())
        {
            glint.Restart();
            return;
        }
    }
}

} // namespace VovizUrozez
