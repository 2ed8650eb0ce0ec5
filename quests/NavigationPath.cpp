/*
 * Turns a path's list of locations into text and finds the ways along it by asking each location
 * for its transition to the next one.
 */
#include "quests/NavigationPath.h"

#include "quests/LocationNode.h"
#include "quests/QuestLog.h"

namespace VovizUrozez
{

std::wstring NavigationPath::ToString() const
{
    std::wstring text;
    for (std::size_t i = 0; i < m_locations.size(); ++i)
    {
        if (i > 0)
            text += L" -> ";
        text += Wide(m_locations[i]->GetName());
    }
    return text;
}

Transition* NavigationPath::FindLockedTransition() const
{
    // Writing i + 1 < size avoids unsigned wrap-around on an empty path, and a pair with no
    // transition between them is skipped rather than ending the search.
    for (std::size_t i = 0; i + 1 < m_locations.size(); ++i)
    {
        Transition* transition = m_locations[i]->FindTransitionTo(m_locations[i + 1]);
        if (transition != nullptr && transition->IsLocked())
            return transition;
    }
    return nullptr;
}

Transition* NavigationPath::GetFirstTransition() const
{
    if (m_locations.size() < 2)
        return nullptr;
    return m_locations[0]->FindTransitionTo(m_locations[1]);
}

} // namespace VovizUrozez
