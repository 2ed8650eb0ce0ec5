#pragma once

// A stand-in scene player for Lua runs without a GUI: a userdata whose
// get_var and set_var reach a variable store, answering as the scene API
// does (results, then the string arguments again).

#include <string>

#include <lua.hpp>

#include "scenes/LuaBoundary.h"
#include "scenes/SceneVariableManager.h"

namespace FuzzSupport
{

inline constexpr const char* kStandInPlayerType = "standin.player";

inline SceneTools::SceneVariableManager& StandInVariables()
{
    static SceneTools::SceneVariableManager variables;
    return variables;
}

inline int StandInGetVar(lua_State* state)
{
    luaL_checkudata(state, 1, kStandInPlayerType);
    const char* name = luaL_checkstring(state, 2);
    const std::string value =
        GameTools::LuaBoundary::Guard(state, [&] { return StandInVariables().GetVar(name); });
    lua_pushlstring(state, value.data(), value.size());
    lua_pushvalue(state, 2);
    return 2;
}

inline int StandInSetVar(lua_State* state)
{
    luaL_checkudata(state, 1, kStandInPlayerType);
    const char* name = luaL_checkstring(state, 2);
    const char* value = luaL_checkstring(state, 3);
    GameTools::LuaBoundary::Guard(state, [&] { StandInVariables().SetVar(name, value); });
    lua_pushvalue(state, 2);
    lua_pushvalue(state, 3);
    return 2;
}

// Leaves a new stand-in player on the stack.
inline void NewStandInPlayer(lua_State* state)
{
    lua_newuserdata(state, 1);
    luaL_newmetatable(state, kStandInPlayerType);
    lua_newtable(state);
    lua_pushcfunction(state, StandInGetVar);
    lua_setfield(state, -2, "get_var");
    lua_pushcfunction(state, StandInSetVar);
    lua_setfield(state, -2, "set_var");
    lua_setfield(state, -2, "__index");
    lua_setmetatable(state, -2);
}

} // namespace FuzzSupport
