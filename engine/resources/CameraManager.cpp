#include "engine/resources/CameraManager.h"

#include <algorithm>

#include "engine/core/RenderSystem.h"
#include "engine/platform/Window.h"
#include "engine/resources/Camera.h"

namespace ZephraEngine
{

CameraManager::CameraManager()
{
    ReadWindowSize();
    m_defaultCamera = CreateCamera(false);
}

CameraManager::~CameraManager()
{
    ReleaseCamera(m_defaultCamera);
    // The others die in creation order.
    for (std::uint32_t id : m_idsInUse)
        m_cameras[id].reset();
}

Camera* CameraManager::CreateCamera(bool orthographic)
{
    // Made before the id is taken, so a camera that fails to be made leaves
    // the ids as they were.
    std::unique_ptr<Camera> camera(RenderSystem::instance->CreateCamera(orthographic));
    std::uint32_t id = static_cast<std::uint32_t>(m_cameras.size());
    if (!m_freeIds.empty())
    {
        // Taken off the queue, so the next camera cannot get the same id.
        id = m_freeIds.back();
        m_freeIds.pop_back();
    }
    m_idsInUse.push_back(id);
    Camera* result = camera.get();
    if (id == m_cameras.size())
        m_cameras.push_back(std::move(camera));
    else
        m_cameras[id] = std::move(camera);
    return result;
}

void CameraManager::ReleaseCamera(Camera* camera)
{
    if (camera == nullptr)
        return;
    const auto inUse =
        std::find_if(m_idsInUse.begin(), m_idsInUse.end(),
                     [&](std::uint32_t id) { return m_cameras[id].get() == camera; });
    if (inUse == m_idsInUse.end())
        return;
    const std::uint32_t id = *inUse;
    m_cameras[id].reset();
    m_freeIds.push_back(id);
    m_idsInUse.erase(inUse);
}

void CameraManager::Update()
{
    ReadWindowSize();
    for (std::uint32_t id : m_idsInUse)
    {
        if (m_cameras[id] != nullptr)
            m_cameras[id]->Update();
    }
    m_currentCamera = nullptr;
}

Camera* CameraManager::GetCamera(std::uint32_t id) const
{
    return id < m_cameras.size() ? m_cameras[id].get() : nullptr;
}

void CameraManager::ReadWindowSize()
{
    m_viewportX = 0;
    m_viewportY = 0;
    if (Window::instance != nullptr)
    {
        m_viewportWidth = Window::instance->GetWidth();
        m_viewportHeight = Window::instance->GetHeight();
    }
}

} // namespace ZephraEngine
