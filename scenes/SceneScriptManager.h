#pragma once

// The Lua scripts of one scene, each in a state of its own, called by
// function name with the scene player as the argument. A script is known by
// its main file's name; only names that were globals when a script finished
// loading are called.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace GameTools
{
class LuaScript;
}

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
    virtual ~SceneScriptManager();

    SceneScriptManager(const SceneScriptManager&) = delete;
    SceneScriptManager& operator=(const SceneScriptManager&) = delete;

    // Nothing for an empty main path. Aborts when a file cannot be read.
    void LoadScript(const std::vector<std::string>& includes, const std::string& main);
    // In key order, every script that defines name; a Lua error is logged,
    // an abort of the scene API comes out as FatalError.
    void CallFunction(const std::string& name);
    bool HasFunction(const std::string& name) const;
    // Bytes the scripts' collectors count.
    std::uint64_t GetMemoryUsed() const;

    // For tests of the player: C++ standing in for one more script, which
    // defines the given names and sees every call, called after the Lua
    // scripts. Calls are listed only while recording, so a long run does not
    // grow the list.
    void SetDefinedFunctions(std::set<std::string> names) { m_defined = std::move(names); }
    void SetRecording(bool recording) { m_recording = recording; }
    void SetCallHandler(CallHandler handler) { m_handler = std::move(handler); }
    const std::vector<SceneScriptEntry>& GetScripts() const { return m_entries; }
    const std::vector<std::string>& GetCalls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

private:
    ScenePlayer* m_player;
    std::map<std::string, std::unique_ptr<GameTools::LuaScript>> m_scripts;
    // The entries behind m_scripts, in key order.
    std::vector<SceneScriptEntry> m_entries;
    std::set<std::string> m_defined;
    std::vector<std::string> m_calls;
    bool m_recording = false;
    CallHandler m_handler;
};

} // namespace SceneTools
