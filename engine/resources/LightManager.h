#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GlobalPointerHolder.h"

namespace ZephraEngine
{

class Light;

// Owns the lights (made by the render system) and the ambient colour, and
// pushes both to the render system once per frame.
class LightManager : public GlobalPointerHolder<LightManager>
{
public:
    LightManager();
    // Deletes every light in use.
    ~LightManager();

    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;

    // Reuses the most recently freed id, else takes the next new one; the
    // light's device index is its id. The manager owns the result.
    Light* CreateLight();
    // Null is ignored, as is a light the manager does not hold.
    void ReleaseLight(Light* light);

    // Sends the ambient colour when it changed (or every state is asked
    // for), then refreshes every light in the order of the ids in use.
    void Update();
    // Sets the render system's lighting state.
    void Apply(bool enabled);

    const Color& GetAmbientColor() const { return m_ambientColor; }
    void SetAmbientColor(const Color& color) { m_ambientColor = color; }
    const std::deque<std::uint32_t>& GetFreeIds() const { return m_freeIds; }
    const std::list<std::uint32_t>& GetIdsInUse() const { return m_idsInUse; }

private:
    std::deque<std::uint32_t> m_freeIds;
    std::list<std::uint32_t> m_idsInUse;
    // Null at free ids.
    std::vector<std::unique_ptr<Light>> m_lights;
    Color m_ambientColor{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace ZephraEngine
