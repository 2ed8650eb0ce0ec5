#include "scenes/SceneScriptManager.h"

#include <algorithm>

namespace SceneTools
{

namespace
{

std::string ScriptKey(const std::string& main)
{
    std::size_t cut = main.rfind('/');
    if (cut == std::string::npos)
        cut = main.rfind('\\');
    return cut == std::string::npos ? main : main.substr(cut + 1);
}

} // namespace

SceneScriptManager::SceneScriptManager(ScenePlayer& player) : m_player(&player) {}

void SceneScriptManager::LoadScript(const std::vector<std::string>& includes,
                                    const std::string& main)
{
    if (main.empty())
        return;
    SceneScriptEntry entry{ScriptKey(main), includes, main};
    const auto place = std::lower_bound(m_scripts.begin(), m_scripts.end(), entry.key,
                                        [](const SceneScriptEntry& script, const std::string& key)
                                        { return script.key < key; });
    if (place != m_scripts.end() && place->key == entry.key)
        *place = std::move(entry);
    else
        m_scripts.insert(place, std::move(entry));
}

void SceneScriptManager::CallFunction(const std::string& name)
{
    m_calls.push_back(name);
    if (m_handler)
        m_handler(name, *m_player);
}

bool SceneScriptManager::HasFunction(const std::string& name) const
{
    return m_defined.count(name) != 0;
}

} // namespace SceneTools
