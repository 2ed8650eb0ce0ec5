/*
 * Keeps scene variables in a name-ordered map that can be searched by string_view, and flattens
 * them for saving into one vector of alternating names and values. Loading rebuilds the map from
 * that vector and takes its strings when given an rvalue. The const overload copies the strings
 * first and forwards to it.
 */
#include "scenes/SceneVariableManager.h"

#include <iterator>

#include "scenes/SceneVariableManagerState.h"

namespace SceneTools
{

void SceneVariableManager::SetVar(std::string_view name, std::string_view value)
{
    // Assigns into the existing string, so references from GetOrCreateVar stay valid.
    GetOrCreateVar(name).assign(value);
}

std::string& SceneVariableManager::GetOrCreateVar(std::string_view name)
{
    auto found = m_variables.find(name);
    if (found == m_variables.end())
        found = m_variables.emplace(std::string(name), std::string()).first;
    return found->second;
}

std::string SceneVariableManager::GetVar(std::string_view name) const
{
    const auto found = m_variables.find(name);
    return found == m_variables.end() ? std::string() : found->second;
}

void SceneVariableManager::SaveState(SceneVariableManagerState& state) const
{
    std::vector<std::string>& strings = state.GetStrings();
    strings.clear();
    // Two strings per variable.
    strings.reserve(m_variables.size() * 2);
    for (const auto& [name, value] : m_variables)
    {
        strings.push_back(name);
        strings.push_back(value);
    }
}

void SceneVariableManager::LoadState(const SceneVariableManagerState& state)
{
    SceneVariableManagerState copy;
    // Copying only the strings and then moving the copy keeps a single loading path.
    copy.GetStrings() = state.GetStrings();
    LoadState(std::move(copy));
}

void SceneVariableManager::LoadState(SceneVariableManagerState&& state)
{
    Clear();
    std::vector<std::string>& strings = state.GetStrings();
    // Strings are taken in pairs, so a trailing name without a value is ignored. For example, with
    // 5 strings, pairs 0–1 and 2–3 load and string 4 is dropped.
    for (std::size_t i = 0; i + 1 < strings.size(); i += 2)
    {
        // Saved states come in name order: each name then goes last, in
        // constant time, without a search. A repeated name keeps its last
        // value.
        if (m_variables.empty() || std::prev(m_variables.end())->first < strings[i])
        {
            m_variables.emplace_hint(m_variables.end(), std::move(strings[i]),
                                     std::move(strings[i + 1]));
            continue;
        }
        // A name out of order falls back to a search: an equal name has its value overwritten,
        // otherwise the pair is inserted at its place.
        auto hint = m_variables.lower_bound(strings[i]);
        if (hint != m_variables.end() && hint->first == strings[i])
            hint->second = std::move(strings[i + 1]);
        else
            m_variables.emplace_hint(hint, std::move(strings[i]), std::move(strings[i + 1]));
    }
    // The strings have been moved from, so the state is emptied rather than left holding hollow
    // entries.
    strings.clear();
}

} // namespace SceneTools
