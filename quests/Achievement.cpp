/*
 * Tracks one achievement of a profile. AddProgress and Receive each accept a key only once and
 * keep it in m_keys; each accepted call, and every Restore, adds one to the counter set through
 * CountChangesIn. GetStateText turns the current state into the text to show.
 */
#include "quests/Achievement.h"

#include <algorithm>
#include <utility>

namespace VovizUrozez
{

Achievement::Achievement(std::string name, std::int32_t target)
    : m_name(std::move(name)), m_target(target)
{
}

bool Achievement::AddProgress(const std::string& key)
{
    // A linear search over every key kept so far.
    if (std::find(m_keys.begin(), m_keys.end(), key) != m_keys.end())
        return false;
    // In 64 bits: a current of the largest int32 must not wrap.
    m_current = static_cast<std::int32_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(m_current) + 1, m_target));
    m_keys.push_back(key);
    if (m_current == m_target)
        m_received = true;
    Changed();
    return true;
}

bool Achievement::Receive(const std::string& key)
{
    if (std::find(m_keys.begin(), m_keys.end(), key) != m_keys.end())
        return false;
    m_keys.push_back(key);
    m_received = true;
    Changed();
    return true;
}

std::string Achievement::GetStateText() const
{
    if (m_target < 0)
        return m_received ? "unlocked" : "locked";
    if (m_received)
        return "unlocked";
    // No progress shows as "locked"; 2 steps toward 5 show as "2/5".
    if (m_current != 0)
        return std::to_string(m_current) + "/" + std::to_string(m_target);
    return "locked";
}

void Achievement::Restore(bool received, std::int32_t current, std::int32_t target,
                          std::vector<std::string> keys)
{
    m_received = received;
    m_current = current;
    m_target = target;
    // Restoring with an empty list keeps the keys already held, so those keys are still refused
    // afterwards.
    if (!keys.empty())
        m_keys = std::move(keys);
    Changed();
}

} // namespace VovizUrozez
