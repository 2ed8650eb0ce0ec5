// Runs the input as a scene script in the sandboxed host, then its "init",
// "startup" and "update" with a small player whose get_var and set_var reach
// a variable store; a small memory cap and instruction budget keep each run
// short. Lua errors are logged; nothing may crash, hang or leak.

#include <cstdint>
#include <string>
#include <vector>

#include <lua.hpp>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "fuzz/FuzzFile.h"
#include "fuzz/LuaStandInPlayer.h"
#include "scenes/LuaBoundary.h"
#include "scenes/LuaScript.h"
#include "scenes/SceneVariableManager.h"

using GameTools::LuaBoundary;
using GameTools::LuaScript;

namespace
{

int Write(lua_State* state)
{
    const char* text = luaL_checkstring(state, 1);
    LuaBoundary::Guard(
        state,
        [&] { ZephraEngine::MessageManager::instance->Write(ZephraEngine::CStrToWide(text)); });
    lua_pushvalue(state, 1);
    return 1;
}

void RegisterApi(lua_State* state)
{
    lua_register(state, "Write", Write);
    FuzzSupport::NewStandInPlayer(state);
    lua_setfield(state, LUA_REGISTRYINDEX, "fuzz.player.object");
}

int PushPlayer(lua_State* state, void*)
{
    lua_getfield(state, LUA_REGISTRYINDEX, "fuzz.player.object");
    return 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static ZephraEngine::MessageManager log(L"Fuzz", L"", false, false, L"");
    ZephraEngine::MessageManager::instance = &log;
    UseRootFileManager();
    FuzzFile file(data, size);
    if (!file.IsOpen())
        return 0;

    FuzzSupport::StandInVariables().Clear();
    GameTools::LuaScriptLimits limits;
    limits.memoryBytes = std::size_t{8} << 20;
    limits.instructionBudget = 100000;
    {
        LuaScript script(file.ContentName(), {}, RegisterApi, limits);
        for (const char* name : {"init", "startup", "update", "update"})
            if (script.HasGlobal(name))
                script.CallFunction(name, PushPlayer, nullptr);
        if (lua_gettop(script.GetState()) != 0)
            __builtin_trap();
    }
    log.ClearFrameMessages();
    return 0;
}
