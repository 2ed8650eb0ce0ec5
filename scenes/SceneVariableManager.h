#pragma once

// A store of named text variables: the language screens, scripts, interface
// files and the quest engine share. "1" for set and "" for cleared is the
// callers' convention, not the store's.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace SceneTools
{

class SceneVariableManagerState;

class SceneVariableManager
{
public:
    SceneVariableManager() = default;
    virtual ~SceneVariableManager() = default;

    SceneVariableManager(const SceneVariableManager&) = delete;
    SceneVariableManager& operator=(const SceneVariableManager&) = delete;

    void SetVar(std::string_view name, std::string_view value);
    // The value itself, created empty when missing. It stays valid while the
    // variable exists: SetVar assigns into it, and map nodes never move.
    std::string& GetOrCreateVar(std::string_view name);
    // A copy; "" for a missing name, which is not created.
    std::string GetVar(std::string_view name) const;

    // Every (name, value) pair in name order (byte by byte).
    void SaveState(SceneVariableManagerState& state) const;
    // Clear, then each pair in the state's order: a repeated name keeps its
    // last value.
    void LoadState(const SceneVariableManagerState& state);
    // The same, taking the state's strings instead of copying them.
    void LoadState(SceneVariableManagerState&& state);
    void Clear() { m_variables.clear(); }

    // In walk order.
    const std::map<std::string, std::string, std::less<>>& GetVariables() const
    {
        return m_variables;
    }

private:
    // std::less<> compares bytes as unsigned (UTF-8 after ASCII) and finds
    // by string_view without a temporary string.
    std::map<std::string, std::string, std::less<>> m_variables;
};

} // namespace SceneTools
