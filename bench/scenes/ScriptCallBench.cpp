// A frame of 100 scene scripts whose "update" reads and writes a variable:
// through the host's CallFunction (trampoline, instruction budget, API
// boundary), against a bare lookup, push and lua_pcall on the same states.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include "bench/scenes/SceneBenchServices.h"
#include "fuzz/LuaStandInPlayer.h"
#include "scenes/LuaBoundary.h"
#include "scenes/LuaScript.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/SceneFiles.h"

using GameTools::LuaBoundary;
using GameTools::LuaScript;

namespace
{

constexpr int kScripts = 100;
// One player userdata per state, kept in the registry as tolua++ keeps the
// userdata of a pointer; both ways of calling push it the same way. It is the
// first reference of every fresh state, so one number serves them all.
int g_playerReference = 0;

void RegisterPlayer(lua_State* state)
{
    FuzzSupport::NewStandInPlayer(state);
    g_playerReference = luaL_ref(state, LUA_REGISTRYINDEX);
}

int PushPlayer(lua_State* state, void*)
{
    lua_rawgeti(state, LUA_REGISTRYINDEX, g_playerReference);
    return 1;
}

struct Scripts
{
    const TestSupport::SceneFiles& files = BenchSupport::SceneBenchServices::Shared().Files();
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
        const std::string value = FuzzSupport::StandInVariables().GetVar(name);
        if (!value.empty())
            total += std::stoll(value);
    }
    return total == expected;
}

void BM_UpdateThroughHost(benchmark::State& state)
{
    MakeScripts();
    FuzzSupport::StandInVariables().Clear();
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
    FuzzSupport::StandInVariables().Clear();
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
