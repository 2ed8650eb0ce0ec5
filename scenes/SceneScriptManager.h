#pragma once

// The scripts of one scene, called by function name with the scene player as
// the argument. This is the script host's interface without a language
// behind it yet: it records the scripts it was given and the calls made, and
// hands each call to a callback that acts as a script would.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace SceneTools
{

class ScenePlayer;

struct SceneScriptEntry
{
    // The main file's name after its last "/" (or "\"); a later script with
    // the same key replaces the earlier one.
    std::string key;
    std::vector<std::string> includes;
    std::string main;
};

class SceneScriptManager
{
public:
    using CallHandler = std::function<void(const std::string& function, ScenePlayer& player)>;

    explicit SceneScriptManager(ScenePlayer& player);
    virtual ~SceneScriptManager() = default;

    SceneScriptManager(const SceneScriptManager&) = delete;
    SceneScriptManager& operator=(const SceneScriptManager&) = delete;

    // Nothing for an empty main path.
    void LoadScript(const std::vector<std::string>& includes, const std::string& main);
    void CallFunction(const std::string& name);
    bool HasFunction(const std::string& name) const;
    // Bytes the scripts hold; none without a script language.
    std::uint64_t GetMemoryUsed() const { return 0; }

    // For tests: what scripts would define, and what a call does.
    void SetDefinedFunctions(std::set<std::string> names) { m_defined = std::move(names); }
    void SetCallHandler(CallHandler handler) { m_handler = std::move(handler); }
    const std::vector<SceneScriptEntry>& GetScripts() const { return m_scripts; }
    const std::vector<std::string>& GetCalls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

private:
    ScenePlayer* m_player;
    // Key order, as the host calls them.
    std::vector<SceneScriptEntry> m_scripts;
    std::set<std::string> m_defined;
    std::vector<std::string> m_calls;
    CallHandler m_handler;
};

} // namespace SceneTools
