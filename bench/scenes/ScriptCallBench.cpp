// A frame of 100 scene scripts whose "update" reads and writes a variable:
// through the host's CallFunction (trampoline, instruction budget, API
// boundary), against a bare lookup, push and lua_pcall on the same states.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include "scenes/LuaBoundary.h"
#include "scenes/LuaScript.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/SceneFiles.h"

using GameTools::LuaBoundary;
using GameTools::LuaScript;

namespace
{

constexpr int kScripts = 100;
constexpr const char* kPlayerType = "bench.player";

SceneTools::SceneVariableManager g_variables;

// The player's get_var and set_var as the scene API gives them: results,
// then the string arguments again.
int GetVar(lua_State* state)
{
    luaL_checkudata(state, 1, kPlayerType);
    const char* name = luaL_checkstring(state, 2);
    const std::string value = LuaBoundary::Guard(state, [&] { return g_variables.GetVar(name); });
    lua_pushlstring(state, value.data(), value.size());
    lua_pushvalue(state, 2);
    return 2;
}

int SetVar(lua_State* state)
{
    luaL_checkudata(state, 1, kPlayerType);
    const char* name = luaL_checkstring(state, 2);
    const char* value = luaL_checkstring(state, 3);
    LuaBoundary::Guard(state, [&] { g_variables.SetVar(name, value); });
    lua_pushvalue(state, 2);
    lua_pushvalue(state, 3);
    return 2;
}

// One player userdata per state, kept in the registry as tolua++ keeps the
// userdata of a pointer; both ways of calling push it the same way. It is the
// first reference of every fresh state, so one number serves them all.
int g_playerReference = 0;

void RegisterPlayer(lua_State* state)
{
    lua_newuserdata(state, 1);
    luaL_newmetatable(state, kPlayerType);
    lua_newtable(state);
    lua_pushcfunction(state, GetVar);
    lua_setfield(state, -2, "get_var");
    lua_pushcfunction(state, SetVar);
    lua_setfield(state, -2, "set_var");
    lua_setfield(state, -2, "__index");
    lua_setmetatable(state, -2);
    g_playerReference = luaL_ref(state, LUA_REGISTRYINDEX);
}

int PushPlayer(lua_State* state, void*)
{
    lua_rawgeti(state, LUA_REGISTRYINDEX, g_playerReference);
    return 1;
}

struct Scripts
{
    TestSupport::SceneFiles files;
    std::vector<std::unique_ptr<LuaScript>> scripts;
};

Scripts& TheScripts()
{
    static Scripts scripts;
    return scripts;
}

void MakeScripts()
{
    Scripts& all = TheScripts();
    if (!all.scripts.empty())
        return;
    for (int i = 0; i < kScripts; ++i)
    {
        const std::string path = "data\\scripts\\s" + std::to_string(i) + ".lua";
        all.files.Write(path, "function update(p)\n"
                              "  local n = tonumber((p:get_var('n" +
                                  std::to_string(i % 7) +
                                  "'))) or 0\n"
                                  "  p:set_var('n" +
                                  std::to_string(i % 7) +
                                  "', tostring(n + 1))\n"
                                  "end\n");
        all.scripts.push_back(
            std::make_unique<LuaScript>(path, std::vector<std::string>{}, RegisterPlayer));
    }
}

bool CheckCounts(std::int64_t expected)
{
    std::int64_t total = 0;
    std::string name = "n0";
    for (char digit = '0'; digit < '7'; ++digit)
    {
        name[1] = digit;
        const std::string value = g_variables.GetVar(name);
        if (!value.empty())
            total += std::stoll(value);
    }
    return total == expected;
}

void BM_UpdateThroughHost(benchmark::State& state)
{
    MakeScripts();
    g_variables.Clear();
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        for (const auto& script : TheScripts().scripts)
            script->CallFunction("update", PushPlayer, nullptr);
        ++frames;
    }
    if (!CheckCounts(frames * kScripts))
        state.SkipWithError("wrong counts");
    state.SetItemsProcessed(frames * kScripts);
}
BENCHMARK(BM_UpdateThroughHost);

void BM_UpdateBarePcall(benchmark::State& state)
{
    MakeScripts();
    g_variables.Clear();
    std::int64_t frames = 0;
    const std::string name = "update";
    for (auto _ : state)
    {
        for (const auto& script : TheScripts().scripts)
        {
            lua_State* lua = script->GetState();
            lua_getfield(lua, LUA_GLOBALSINDEX, name.c_str());
            PushPlayer(lua, nullptr);
            if (lua_pcall(lua, 1, 0, 0) != 0)
                lua_pop(lua, 1);
        }
        ++frames;
    }
    if (!CheckCounts(frames * kScripts))
        state.SkipWithError("wrong counts");
    state.SetItemsProcessed(frames * kScripts);
}
BENCHMARK(BM_UpdateBarePcall);

} // namespace
