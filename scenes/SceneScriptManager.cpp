/*
 * Loads Lua scripts into a map keyed by main file name, with a sorted vector of their entries kept
 * beside it. It calls a named function in every script that has it, passing the player, then
 * records the call and hands it to an optional C++ handler.
 */
#include "scenes/SceneScriptManager.h"

#include <algorithm>

#include "scenes/LuaScript.h"
#include "scenes/ScenePlayerApi.h"

namespace SceneTools
{

namespace
{

// Turns the opaque pointer that LuaScript passes back into the player and pushes it.
int PushPlayer(lua_State* state, void* player)
{
    return PushScenePlayer(state, static_cast<ScenePlayer*>(player));
}

} // namespace

SceneScriptManager::SceneScriptManager(ScenePlayer& player) : m_player(&player) {}

SceneScriptManager::~SceneScriptManager() = default;

void SceneScriptManager::LoadScript(const std::vector<std::string>& includes,
                                    const std::string& main)
{
    if (main.empty())
        return;
    SceneScriptEntry entry{GameTools::LuaScript::GetScriptKey(main), includes, main};
    auto script =
        std::make_unique<GameTools::LuaScript>(main, includes, RegisterScenePlayerBindings);
    // If the LuaScript constructor throws, neither container has changed yet; assigning to the map
    // destroys any earlier script with the same key.
    m_scripts[entry.key] = std::move(script);
    // lower_bound keeps m_entries in the same key order as the map: "a/x.lua" and then "b/x.lua"
    // share the key "x.lua", so the second overwrites the first.
    const auto place = std::lower_bound(m_entries.begin(), m_entries.end(), entry.key,
                                        [](const SceneScriptEntry& script, const std::string& key)
                                        { return script.key < key; });
    if (place != m_entries.end() && place->key == entry.key)
        *place = std::move(entry);
    else
        m_entries.insert(place, std::move(entry));
}

void SceneScriptManager::CallFunction(const std::string& name)
{
    // Map iteration visits the scripts in key order.
    for (const auto& [key, script] : m_scripts)
    {
        if (script->HasGlobal(name))
            script->CallFunction(name, PushPlayer, m_player);
    }
    // Recording and the handler run even when no script defines the name.
    if (m_recording)
        m_calls.push_back(name);
    if (m_handler)
        m_handler(name, *m_player);
}

bool SceneScriptManager::HasFunction(const std::string& name) const
{
    for (const auto& [key, script] : m_scripts)
    {
        if (script->HasGlobal(name))
            return true;
    }
    // Names given to SetDefinedFunctions also count as defined.
    return m_defined.count(name) != 0;
}

std::uint64_t SceneScriptManager::GetMemoryUsed() const
{
    std::uint64_t bytes = 0;
    for (const auto& [key, script] : m_scripts)
        bytes += script->GetMemoryUsed();
    return bytes;
}

} // namespace SceneTools
