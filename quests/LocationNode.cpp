/*
 * Keeps a location's transitions in insertion order. Alongside them is an open-addressed table of
 * the first transition to each target, keyed by the target's graph index, so FindTransitionTo
 * probes a slot instead of scanning the list.
 */
#include "quests/LocationNode.h"

#include <algorithm>
#include <utility>

namespace VovizUrozez
{

LocationNode::LocationNode(std::string name, std::string mapLocation, std::size_t index)
    : m_index(index), m_name(std::move(name)), m_mapLocation(std::move(mapLocation))
{
}

LocationNode::~LocationNode() = default;

Transition* LocationNode::FindTransition(const std::string& target) const
{
    for (const auto& transition : m_transitions)
    {
        if (transition->GetTarget()->GetName() == target)
            return transition.get();
    }
    return nullptr;
}

Transition* LocationNode::FindTransitionTo(const LocationNode* target) const
{
    if (m_firstTransitionTo.empty() || target == nullptr)
        return nullptr;
    return m_firstTransitionTo[SlotOf(target)].transition;
}

void LocationNode::AddTransition(std::unique_ptr<Transition> transition)
{
    const LocationNode* target = transition->GetTarget();
    // Only the first transition to a target enters the table. Later ones to the same target go
    // into the list alone.
    if (FindTransitionTo(target) == nullptr)
    {
        // Growing before the table passes half full keeps a free slot for every probe to stop at.
        // Sizes stay powers of two for SlotOf's mask: with 4 of 8 slots used, a fifth target needs
        // 10 > 8, so the table becomes 16 and every old entry is placed again.
        if (2 * (m_firstTransitions + 1) > m_firstTransitionTo.size())
        {
            std::vector<TransitionTo> entries = std::move(m_firstTransitionTo);
            m_firstTransitionTo.assign(std::max<std::size_t>(8, 2 * entries.size()), {});
            for (const TransitionTo& entry : entries)
            {
                if (entry.target != nullptr)
                    m_firstTransitionTo[SlotOf(entry.target)] = entry;
            }
        }
        m_firstTransitionTo[SlotOf(target)] = {target, transition.get()};
        ++m_firstTransitions;
    }
    m_transitions.push_back(std::move(transition));
}

std::size_t LocationNode::SlotOf(const LocationNode* target) const
{
    // By index: a search looks up a hub's ways in the order of their
    // targets, which then share cache lines.
    const std::size_t mask = m_firstTransitionTo.size() - 1;
    // With a table of 8 the mask is 7, so target index 13 starts at slot 5 and walks forward,
    // wrapping, to its own slot or the first empty one.
    std::size_t slot = target->GetIndex() & mask;
    while (m_firstTransitionTo[slot].target != nullptr &&
           m_firstTransitionTo[slot].target != target)
        slot = (slot + 1) & mask;
    return slot;
}

} // namespace VovizUrozez
