#include "bench/scenes/SceneBenchServices.h"

#include "engine/core/Config.h"
#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/ShaderManager.h"
#include "tools/DataKeeper.h"

using namespace ZephraEngine;

namespace BenchSupport
{

SceneBenchServices::SceneBenchServices()
{
    m_log = std::make_unique<MessageManager>(L"bench", L"bench", false, false, L"");
    MessageManager::instance = m_log.get();
    // The frame reads its memory-report switch every time.
    m_config = std::make_unique<Config>(m_files.RootPath(), L"bench", true, "1024x768x32", true,
                                        false, true, false);
    Config::instance = m_config.get();
    m_timers = std::make_unique<TimerManager>();
    TimerManager::instance = m_timers.get();
    RenderSystem::instance = &m_render;
    m_cameras = std::make_unique<CameraManager>();
    CameraManager::instance = m_cameras.get();
    m_shaders = std::make_unique<ShaderManager>(m_render);
    ShaderManager::instance = m_shaders.get();
    m_models = std::make_unique<ModelManager>();
    ModelManager::instance = m_models.get();
    m_gui = std::make_unique<GUIManager>();
    GUIManager::instance = m_gui.get();
    m_keeper = std::make_unique<GameTools::DataKeeper>();
}

SceneBenchServices::~SceneBenchServices()
{
    m_keeper.reset();
    GUIManager::instance = nullptr;
    m_gui.reset();
    m_models->GetPool().DeleteAll();
    ModelManager::instance = nullptr;
    m_models.reset();
    ShaderManager::instance = nullptr;
    m_shaders.reset();
    CameraManager::instance = nullptr;
    m_cameras.reset();
    RenderSystem::instance = nullptr;
    TimerManager::instance = nullptr;
    m_timers.reset();
    Config::instance = nullptr;
    m_config.reset();
    MessageManager::instance = nullptr;
}

SceneBenchServices& SceneBenchServices::Shared()
{
    static SceneBenchServices services;
    return services;
}

} // namespace BenchSupport
