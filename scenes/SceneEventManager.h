#pragma once

// The events of one scene, or of every scene of a players group, which then
// share one manager. Names are case-insensitive.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/SceneEvent.h"

namespace SceneTools
{

class SceneLayerContainer;

class SceneEventManager
{
public:
    SceneEventManager() = default;
    virtual ~SceneEventManager() = default;

    SceneEventManager(const SceneEventManager&) = delete;
    SceneEventManager& operator=(const SceneEventManager&) = delete;

    // A name already registered aborts; callers look it up first.
    SceneEvent& CreateEvent(std::string_view name);
    // Null for an unknown name; any letter case.
    SceneEvent* FindEvent(std::string_view name) const;
    // Forgets every subscription of the container's layers, before they go.
    void RemoveLayers(const SceneLayerContainer& container);

    const std::vector<std::unique_ptr<SceneEvent>>& GetEvents() const { return m_events; }

private:
    std::vector<std::unique_ptr<SceneEvent>> m_events;
    std::map<std::string, SceneEvent*, std::less<>> m_byName;
};

} // namespace SceneTools
