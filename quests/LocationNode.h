#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "quests/Transition.h"

namespace VovizUrozez
{

// One location of the navigation graph with its ways out. Aligned so that
// what a search reads of every location it meets lies in one cache line.
class alignas(64) LocationNode
{
public:
    // index is the node's place in its graph, counted from 0.
    LocationNode(std::string name, std::string mapLocation, std::size_t index);
    virtual ~LocationNode();

    LocationNode(const LocationNode&) = delete;
    LocationNode& operator=(const LocationNode&) = delete;

    // The first transition to a target of that name, or null.
    Transition* FindTransition(const std::string& target) const;
    // The first transition to that location, or null.
    Transition* FindTransitionTo(const LocationNode* target) const;
    void AddTransition(std::unique_ptr<Transition> transition);

    const std::string& GetName() const { return m_name; }
    const std::string& GetMapLocation() const { return m_mapLocation; }
    std::size_t GetIndex() const { return m_index; }
    const std::vector<std::unique_ptr<Transition>>& GetTransitions() const { return m_transitions; }

    // Scratch values of the searches.
    bool IsVisited() const { return m_visited; }
    void SetVisited(bool visited) { m_visited = visited; }
    float GetDistance() const { return m_distance; }
    void SetDistance(float distance) { m_distance = distance; }

private:
    // The slot of target in m_firstTransitionTo, or the free one it would take.
    std::size_t SlotOf(const LocationNode* target) const;

    // What a search reads comes first.
    std::size_t m_index;
    bool m_visited = false;
    float m_distance = 0.0f;
    std::vector<std::unique_ptr<Transition>> m_transitions;
    std::string m_name;
    std::string m_mapLocation;
    // The first transition to each target, by the target's index in a flat
    // table at most half full, free slots null: a hint looks up one way of a
    // hub with thousands per nested search.
    struct TransitionTo
    {
        const LocationNode* target = nullptr;
        Transition* transition = nullptr;
    };
    std::vector<TransitionTo> m_firstTransitionTo;
    std::size_t m_firstTransitions = 0;
};

} // namespace VovizUrozez
