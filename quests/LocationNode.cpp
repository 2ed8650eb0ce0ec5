#include "quests/LocationNode.h"

#include <utility>

namespace VovizUrozez
{

LocationNode::LocationNode(std::string name, std::string mapLocation, std::size_t index)
    : m_name(std::move(name)), m_mapLocation(std::move(mapLocation)), m_index(index)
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
    const auto found = m_firstTransitionTo.find(target);
    return found != m_firstTransitionTo.end() ? found->second : nullptr;
}

void LocationNode::AddTransition(std::unique_ptr<Transition> transition)
{
    m_firstTransitionTo.emplace(transition->GetTarget(), transition.get());
    m_transitions.push_back(std::move(transition));
}

} // namespace VovizUrozez
