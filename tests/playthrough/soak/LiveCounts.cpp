#include "tests/playthrough/soak/LiveCounts.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/SoundManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/Model.h"
#include "engine/resources/Shader.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/TextureManager.h"
#include "scenes/LuaScript.h"
#include "scenes/ScenePlayer.h"
#include "tools/VideoPlayer.h"

namespace Soak
{

namespace
{

std::vector<std::pair<const char*, std::int64_t>> Named(const LiveCounts& counts)
{
    return {{"textures", counts.textures},
            {"shaders", counts.shaders},
            {"models", counts.models},
            {"sounds", counts.sounds},
            {"GUI windows", counts.guiWindows},
            {"scene players", counts.scenePlayers},
            {"video players", counts.videoPlayers},
            {"Lua states", counts.luaStates}};
}

} // namespace

LiveCounts LiveCounts::Read()
{
    LiveCounts counts;
    if (ZephraEngine::ShaderManager::instance != nullptr)
        counts.textures = static_cast<std::int64_t>(
            ZephraEngine::ShaderManager::instance->GetTextureManager().GetTextures().size());
    counts.shaders = ZephraEngine::Shader::GetLiveCount();
    counts.models = ZephraEngine::Model::GetLiveCount();
    if (ZephraEngine::SoundManager::instance != nullptr)
        counts.sounds =
            static_cast<std::int64_t>(ZephraEngine::SoundManager::instance->GetLiveIds().size());
    if (ZephraEngine::GUIManager::instance != nullptr)
    {
        const auto& windows = ZephraEngine::GUIManager::instance->GetWindows().GetList();
        counts.guiWindows = std::count_if(windows.begin(), windows.end(),
                                          [](const auto* window) { return window != nullptr; });
    }
    counts.scenePlayers = SceneTools::ScenePlayer::GetLiveCount();
    counts.videoPlayers = GameTools::VideoPlayer::GetLiveCount();
    counts.luaStates = GameTools::LuaScript::GetLiveCount();
    return counts;
}

std::string LiveCounts::Describe() const
{
    std::string text;
    for (const auto& [name, count] : Named(*this))
        text += (text.empty() ? "" : ", ") + std::string(name) + " " + std::to_string(count);
    return text;
}

std::string LiveCounts::DifferenceFrom(const LiveCounts& before) const
{
    const auto now = Named(*this);
    const auto then = Named(before);
    std::string text;
    for (std::size_t i = 0; i < now.size(); ++i)
    {
        if (now[i].second != then[i].second)
            text += (text.empty() ? "" : ", ") + std::string(now[i].first) + " " +
                    std::to_string(now[i].second) + " (was " + std::to_string(then[i].second) + ")";
    }
    return text;
}

} // namespace Soak
