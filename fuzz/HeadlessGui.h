/*
 * Builds the engine's global services without a window and publishes each through its static
 * instance pointer, so engine code that reaches services that way runs under a fuzzer or test. The
 * clock and the render system are plain members; every manager is heap-owned, so teardown can
 * clear its pointer before deleting it.
 */
#pragma once

// The services a scene player needs, without a device: log, timers on a
// fake clock, the in-memory render system with cameras, shader, model and
// GUI managers. Each is the service instance while it lives; all are taken
// down in reverse order.

#include <memory>

#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/ShaderManager.h"
#include "fuzz/MemoryRenderSystem.h"
#include "tests/support/FakeClock.h"

namespace TestSupport
{

class HeadlessGui
{
public:
    HeadlessGui()
    {
        using namespace ZephraEngine;
        m_log = std::make_unique<MessageManager>(L"headless", L"headless", false, false, L"");
        MessageManager::instance = m_log.get();
        m_timers = std::make_unique<TimerManager>();
        TimerManager::instance = m_timers.get();
        RenderSystem::instance = &m_render;
        m_cameras = std::make_unique<CameraManager>();
        CameraManager::instance = m_cameras.get();
        // The shader manager keeps the render system by reference; m_render is declared before
        // m_shaders, so it is already built here.
        m_shaders = std::make_unique<ShaderManager>(m_render);
        ShaderManager::instance = m_shaders.get();
        m_models = std::make_unique<ModelManager>();
        ModelManager::instance = m_models.get();
        m_gui = std::make_unique<GUIManager>();
        GUIManager::instance = m_gui.get();
    }

    ~HeadlessGui()
    {
        using namespace ZephraEngine;
        GUIManager::instance = nullptr;
        m_gui.reset();
        // Pooled models are deleted while the shader, camera and render services are still
        // published.
        m_models->GetPool().DeleteAll();
        ModelManager::instance = nullptr;
        m_models.reset();
        ShaderManager::instance = nullptr;
        m_shaders.reset();
        CameraManager::instance = nullptr;
        m_cameras.reset();
        // Only the pointer is cleared; m_render is a member and is destroyed after this body ends.
        RenderSystem::instance = nullptr;
        TimerManager::instance = nullptr;
        m_timers.reset();
        // m_log is not reset here; its object is destroyed with the members, after every other
        // instance pointer is cleared.
        MessageManager::instance = nullptr;
    }

    HeadlessGui(const HeadlessGui&) = delete;
    HeadlessGui& operator=(const HeadlessGui&) = delete;

    ZephraEngine::MessageManager& Log() { return *m_log; }
    FakeClock& Clock() { return m_clock; }
    CameraRenderSystem& Render() { return m_render; }

private:
    // Declared first, so it is built before every service and destroyed after all of them.
    FakeClock m_clock{1000000000ull};
    std::unique_ptr<ZephraEngine::MessageManager> m_log;
    std::unique_ptr<ZephraEngine::TimerManager> m_timers;
    CameraRenderSystem m_render;
    std::unique_ptr<ZephraEngine::CameraManager> m_cameras;
    std::unique_ptr<ZephraEngine::ShaderManager> m_shaders;
    std::unique_ptr<ZephraEngine::ModelManager> m_models;
    std::unique_ptr<ZephraEngine::GUIManager> m_gui;
};

} // namespace TestSupport
