/*
 * Owns the events of a scene under lower-cased names, so lookups ignore letter case. Layers create
 * events on first use while subscribing maps. Before a layer container is destroyed, RemoveLayers
 * strips its layers from every event.
 */
#include "scenes/SceneEventManager.h"

#include "engine/core/StringUtils.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/SceneServices.h"

namespace SceneTools
{

SceneEvent& SceneEventManager::CreateEvent(std::string_view name)
{
    // "Start" and "START" both become "start".
    std::string key = ZephraEngine::LowerCase(std::string(name));
    if (m_byName.count(key) != 0)
        AbortScene(L"Duplicate event name error! Event with name '" +
                   ZephraEngine::NarrowToWide(key) + L"is already exist in scene!");
    // Each event lives in its own heap block, so its address stays fixed for m_byName and for
    // returned references when the vector grows.
    m_events.push_back(std::make_unique<SceneEvent>(key));
    SceneEvent& event = *m_events.back();
    m_byName.emplace(std::move(key), &event);
    return event;
}

SceneEvent* SceneEventManager::FindEvent(std::string_view name) const
{
    const auto found = m_byName.find(ZephraEngine::LowerCase(std::string(name)));
    return found == m_byName.end() ? nullptr : found->second;
}

void SceneEventManager::RemoveLayers(const SceneLayerContainer& container)
{
    // A set of the container's layers lets each event test every subscription with one lookup.
    std::unordered_set<const SceneLayer*> layers;
    for (const auto& layer : container.GetLayers())
        layers.insert(layer.get());
    for (const auto& event : m_events)
        event->Unsubscribe(layers);
}

} // namespace SceneTools
