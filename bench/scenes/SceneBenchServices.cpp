/*
 * Builds the one shared service set, with the configuration installed as Config::instance and then
 * a data keeper; the function-local static in Shared lives until program exit, and teardown runs
 * in reverse order.
 */
#include "bench/scenes/SceneBenchServices.h"

#include "engine/core/Config.h"
#include "tools/DataKeeper.h"

using namespace ZephraEngine;

namespace BenchSupport
{

SceneBenchServices::SceneBenchServices()
{
    // The frame reads its memory-report switch every time.
    m_config = std::make_unique<Config>(m_files.RootPath(), L"bench", true, "1024x768x32", true,
                                        false, true, false);
    Config::instance = m_config.get();
    m_keeper = std::make_unique<GameTools::DataKeeper>();
}

SceneBenchServices::~SceneBenchServices()
{
    m_keeper.reset();
    // Cleared before the reset, so Config::instance never points at a freed configuration.
    Config::instance = nullptr;
    m_config.reset();
}

SceneBenchServices& SceneBenchServices::Shared()
{
    static SceneBenchServices services;
    return services;
}

} // namespace BenchSupport
