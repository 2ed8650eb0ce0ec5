/*
 * Hands out light ids and owns the lights the render system makes for them. Freed ids wait at the
 * back of a deque and are reused newest first. Ids in use are listed in creation order, and a
 * vector of owning pointers is indexed by id, null at free ids. Update pushes the ambient colour
 * and then refreshes each light in use.
 */
#include "engine/resources/LightManager.h"

#include <algorithm>

#include "engine/core/RenderSystem.h"
#include "engine/resources/Light.h"

namespace ZephraEngine
{

LightManager::LightManager() = default;

LightManager::~LightManager()
{
    // Lights are deleted in the order of the ids in use; the free slots are already null.
    for (std::uint32_t id : m_idsInUse)
    {
        m_lights[id].reset();
    }
}

Light* LightManager::CreateLight()
{
    // Example: with lights 0, 1 and 2, releasing 1 makes the next light 1 again; with no free id
    // it would be 3.
    const std::uint32_t id =
        m_freeIds.empty() ? static_cast<std::uint32_t>(m_lights.size()) : m_freeIds.back();
    // Needs the render system to exist; a null light leaves the free ids untouched.
    std::unique_ptr<Light> light(
        RenderSystem::instance->CreateLight(static_cast<std::int32_t>(id)));
    if (light == nullptr)
    {
        return nullptr;
    }
    // The id is taken only once the light exists, and is popped so the next
    // creation cannot reuse it.
    if (!m_freeIds.empty())
    {
        m_freeIds.pop_back();
    }
    m_idsInUse.push_back(id);
    // Only a brand-new id equals the vector's size and extends it.
    if (id == m_lights.size())
    {
        m_lights.push_back(std::move(light));
    }
    else
    {
        m_lights[id] = std::move(light);
    }
    return m_lights[id].get();
}

void LightManager::ReleaseLight(Light* light)
{
    if (light == nullptr)
    {
        return;
    }
    // A linear search over the ids in use, matching by the light's address.
    const auto found = std::find_if(m_idsInUse.begin(), m_idsInUse.end(),
                                    [&](std::uint32_t id) { return m_lights[id].get() == light; });
    if (found == m_idsInUse.end())
    {
        return;
    }
    const std::uint32_t id = *found;
    m_lights[id].reset();
    m_freeIds.push_back(id);
    m_idsInUse.erase(found);
}

void LightManager::Update()
{
    RenderSystem& render = *RenderSystem::instance;
    // SetAmbientColor itself sends only a change, or every state under force.
    render.SetAmbientColor(m_ambientColor);
    // Every id in the list has a live light, so the pointer is never null here.
    for (std::uint32_t id : m_idsInUse)
    {
        m_lights[id]->Refresh();
    }
}

void LightManager::Apply(bool enabled)
{
    RenderSystem::instance->SetLighting(enabled);
}

} // namespace ZephraEngine
