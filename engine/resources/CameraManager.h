#pragma once

// The camera service: cameras by small integer ids (released ids are reused
// last-freed first), the default camera, the viewport at the window's client
// size, and the camera that models applied last this frame.

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <vector>

#include "engine/core/GlobalPointerHolder.h"

namespace ZephraEngine
{

class Camera;

class CameraManager : public GlobalPointerHolder<CameraManager>
{
public:
    // Makes the default camera (perspective); the render system must exist.
    CameraManager();
    virtual ~CameraManager();

    CameraManager(const CameraManager&) = delete;
    CameraManager& operator=(const CameraManager&) = delete;

    // The manager owns the camera; the render system's back end makes it.
    Camera* CreateCamera(bool orthographic);
    // Deletes a camera of this manager and frees its id; null and cameras
    // the manager does not hold are ignored.
    void ReleaseCamera(Camera* camera);
    // Once per frame: the viewport follows the window, every camera updates
    // in the order of the ids in use, and no camera is current.
    void Update();

    Camera* GetDefaultCamera() const { return m_defaultCamera; }
    Camera* GetCurrentCamera() const { return m_currentCamera; }
    bool IsCurrentZBiased() const { return m_currentZBiased; }
    // What Model::Render applied last.
    void SetCurrentCamera(Camera* camera, bool zBiased)
    {
        m_currentCamera = camera;
        m_currentZBiased = zBiased;
    }

    std::uint32_t GetViewportX() const { return m_viewportX; }
    std::uint32_t GetViewportY() const { return m_viewportY; }
    std::uint32_t GetViewportWidth() const { return m_viewportWidth; }
    std::uint32_t GetViewportHeight() const { return m_viewportHeight; }
    // The next id is taken from the back.
    const std::deque<std::uint32_t>& GetFreeIds() const { return m_freeIds; }
    // In creation order.
    const std::list<std::uint32_t>& GetIdsInUse() const { return m_idsInUse; }
    // Null for a free id.
    Camera* GetCamera(std::uint32_t id) const;

private:
    void ReadWindowSize();

    std::uint32_t m_viewportX = 0;
    std::uint32_t m_viewportY = 0;
    std::uint32_t m_viewportWidth = 0;
    std::uint32_t m_viewportHeight = 0;
    std::deque<std::uint32_t> m_freeIds;
    std::list<std::uint32_t> m_idsInUse;
    std::vector<std::unique_ptr<Camera>> m_cameras;
    Camera* m_defaultCamera = nullptr;
    Camera* m_currentCamera = nullptr;
    bool m_currentZBiased = false;
};

} // namespace ZephraEngine
