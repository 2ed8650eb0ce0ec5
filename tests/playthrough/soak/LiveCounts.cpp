/*
 * Reads how many of each kind of engine object is alive at the moment and compares two such
 * readings. Read fills a LiveCounts from manager singletons and static live counters. Describe,
 * RiseOver, Lowest and Highest each walk the kFields table of member pointers, so all four cover
 * the same counts in the same order. A new field of LiveCounts needs an entry here, or these
 * methods skip it while operator== still compares it.
 */
#include "tests/playthrough/soak/LiveCounts.h"

#include <algorithm>
#include <array>
#include <string>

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

// One count's printed name and the member it reads, so a single loop can serve every field.
struct Field
{
    const char* name;
    std::int64_t LiveCounts::*count;
};

// The order of this table is the order of the text that Describe and RiseOver produce.
constexpr std::array<Field, 8> kFields = {{{"textures", &LiveCounts::textures},
                                           {"shaders", &LiveCounts::shaders},
                                           {"models", &LiveCounts::models},
                                           {"sounds", &LiveCounts::sounds},
                                           {"GUI windows", &LiveCounts::guiWindows},
                                           {"scene players", &LiveCounts::scenePlayers},
                                           {"video players", &LiveCounts::videoPlayers},
                                           {"Lua states", &LiveCounts::luaStates}}};

} // namespace

LiveCounts LiveCounts::Read()
{
    LiveCounts counts;
    // A manager that does not exist yet, or no longer exists, leaves its count at 0.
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
        // Only non-null entries count, because the window list can hold empty slots.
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
    for (const Field& field : kFields)
        text += (text.empty() ? "" : ", ") + std::string(field.name) + " " +
                std::to_string(this->*field.count);
    return text;
}

std::string LiveCounts::RiseOver(const LiveCounts& other, std::int64_t margin) const
{
    std::string text;
    for (const Field& field : kFields)
    {
        // Strictly above: with other's textures 10 and margin 5, a count of 15 passes, and 32 adds
        // "textures 32 (lowest 10)".
        if (this->*field.count > other.*field.count + margin)
            text += (text.empty() ? "" : ", ") + std::string(field.name) + " " +
                    std::to_string(this->*field.count) + " (lowest " +
                    std::to_string(other.*field.count) + ")";
    }
    return text;
}

// Each field is taken on its own, so the result can mix values from both readings and need not
// equal either one.
LiveCounts LiveCounts::Lowest(const LiveCounts& a, const LiveCounts& b)
{
    LiveCounts lowest;
    for (const Field& field : kFields)
        lowest.*field.count = std::min(a.*field.count, b.*field.count);
    return lowest;
}

LiveCounts LiveCounts::Highest(const LiveCounts& a, const LiveCounts& b)
{
    LiveCounts highest;
    for (const Field& field : kFields)
        highest.*field.count = std::max(a.*field.count, b.*field.count);
    return highest;
}

} // namespace Soak
