/*
 * Registers the tolua++ bindings for the scene player and then trims what scripts can reach. It
 * clears the tolua global, locks the player metatable, and puts a plain table of only the exported
 * C functions at SceneTools.ScenePlayer. Each wrapper below forwards its arguments to the matching
 * ScenePlayer method inside LuaBoundary::Guard and returns whatever the player returns. Sound
 * group numbers arrive from Lua as doubles and pass through GroupNumber first.
 * RegisterScenePlayerBindings must run before PushScenePlayer, because the pushed player takes the
 * metatable registered under kPlayerType.
 */
#include "scenes/ScenePlayerApi.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <lua.hpp>
#include <tolua++.h>

#include "engine/core/StringUtils.h"
#include "scenes/LuaBoundary.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayerApiBindings.h"
#include "scenes/SceneServices.h"

namespace SceneTools
{

using GameTools::LuaBoundary;

namespace
{

// The registry name of the player's metatable; it must match the name the generated bindings
// register, or luaL_getmetatable and tolua_pushusertype find nothing.
constexpr const char* kPlayerType = "SceneTools::ScenePlayer";

// The fraction dropped; a value no group number can hold becomes the
// nearest one (0 for NaN) instead of an undefined conversion.
std::int32_t GroupNumber(double group)
{
    // NaN fails every comparison, so it is caught first; otherwise it would fall through to the
    // cast.
    if (std::isnan(group))
        return 0;
    // trunc rounds toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    const double whole = std::trunc(group);
    // The bounds are checked in double before any cast, and both int32 limits are exact in double:
    // 3e9 clamps to 2147483647 and -1e12 clamps to -2147483648.
    if (whole <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (whole >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    // Here whole is integral and strictly inside the int32 range, so the cast is defined.
    return static_cast<std::int32_t>(whole);
}

// tolua++ leaves its own tools within reach of scripts: "tolua" can hand the
// player to the collector, and the class table holds the metamethods, which
// crash when called with anything but a player.
void HideToluaSurface(lua_State* state)
{
    // Once the global is nil, scripts can no longer look up the tolua table by that name.
    lua_pushnil(state);
    lua_setglobal(state, "tolua");

    // The metatable's absolute index is kept, since every later push shifts the negative indices.
    luaL_getmetatable(state, kPlayerType);
    const int metatable = lua_gettop(state);
    // With __metatable set, getmetatable on a player returns false instead of the real table, and
    // setmetatable on a player raises an error.
    lua_pushboolean(state, 0);
    lua_setfield(state, metatable, "__metatable");

    // This fresh table replaces the class table that scripts see.
    lua_newtable(state);
    const int methods = lua_gettop(state);
    // A nil key starts lua_next; after each call the key is at -2 and the value at -1.
    lua_pushnil(state);
    while (lua_next(state, metatable) != 0)
    {
        std::size_t length = 0;
        // Only string keys go through lua_tolstring, because converting a number key in place
        // would break the next lua_next.
        const char* name =
            lua_type(state, -2) == LUA_TSTRING ? lua_tolstring(state, -2, &length) : nullptr;
        // Only non-empty names that do not begin with '_' or '.' and hold a C function are kept,
        // so metamethods such as __index and __gc stay out of reach.
        if (name != nullptr && length > 0 && name[0] != '_' && name[0] != '.' &&
            lua_iscfunction(state, -1))
        {
            // The copied key is moved under the value, giving key, key, value; rawset consumes the
            // top two and leaves the original key for lua_next.
            lua_pushvalue(state, -2);
            lua_insert(state, -2);
            lua_rawset(state, methods);
        }
        else
        {
            // Only the value is popped; the key must stay for the next lua_next.
            lua_pop(state, 1);
        }
    }
    // The filtered table replaces the ScenePlayer field of the SceneTools global table built by
    // the bindings.
    lua_getglobal(state, "SceneTools");
    lua_pushvalue(state, methods);
    lua_setfield(state, -2, "ScenePlayer");
    // The stack returns to its height before luaL_getmetatable, dropping the metatable, the
    // methods table and the SceneTools table.
    lua_settop(state, metatable - 1);
}

} // namespace

void RegisterScenePlayerBindings(lua_State* state)
{
    // The order matters: HideToluaSurface reads the metatable that this call creates.
    tolua_ScenePlayerApi_open(state);
    HideToluaSurface(state);
}

int PushScenePlayer(lua_State* state, ScenePlayer* player)
{
    // The return value is the count of Lua values pushed, which is one.
    tolua_pushusertype(state, player, kPlayerType);
    return 1;
}

void Write(lua_State* state, const std::string& text)
{
    // Nothing is logged when no message manager exists; the narrow text is widened for the log.
    LuaBoundary::Guard(state, [&] { LogSceneInformation(ZephraEngine::NarrowToWide(text)); });
}

void DbgWrite(ScenePlayer* self, lua_State* state, const std::string& text)
{
    LuaBoundary::Guard(state, [&] { self->DbgWrite(text); });
}

std::string GetVar(ScenePlayer* self, lua_State* state, const std::string& name)
{
    // Guard returns the lambda's result, so Lua receives the player's string.
    return LuaBoundary::Guard(state, [&] { return self->GetVar(name); });
}

void SetVar(ScenePlayer* self, lua_State* state, const std::string& name, const std::string& value)
{
    LuaBoundary::Guard(state, [&] { self->SetVar(name, value); });
}

void CreateTimer(ScenePlayer* self, lua_State* state, const std::string& name, float seconds)
{
    // The seconds value goes to the player unchanged.
    LuaBoundary::Guard(state, [&] { self->CreateTimer(name, seconds); });
}

void CreateTimer(ScenePlayer* self, lua_State* state, const std::string& name, float minimum,
                 float maximum)
{
    // Minimum and maximum go on as given, with no check of their order here.
    LuaBoundary::Guard(state, [&] { self->CreateTimer(name, minimum, maximum); });
}

bool IsTimerElapsed(ScenePlayer* self, lua_State* state, const std::string& name)
{
    return LuaBoundary::Guard(state, [&] { return self->IsTimerElapsed(name); });
}

void FireEvent(ScenePlayer* self, lua_State* state, const std::string& event)
{
    LuaBoundary::Guard(state, [&] { self->FireEvent(event); });
}

void FireEvent(ScenePlayer* self, lua_State* state, const std::string& event, float startTime)
{
    LuaBoundary::Guard(state, [&] { self->FireEvent(event, startTime); });
}

void FireEvent(ScenePlayer* self, lua_State* state, const std::string& event,
               const std::string& layers)
{
    // The layers-only form passes a start time of 0.
    LuaBoundary::Guard(state, [&] { self->FireEvent(event, layers, 0.0f); });
}

void FireEvent(ScenePlayer* self, lua_State* state, const std::string& event,
               const std::string& layers, float startTime)
{
    // Event, layers and start time all pass through unchanged.
    LuaBoundary::Guard(state, [&] { self->FireEvent(event, layers, startTime); });
}

void PlayAnimationOnLayer(ScenePlayer* self, lua_State* state, const std::string& animation,
                          const std::string& layer)
{
    LuaBoundary::Guard(state, [&] { self->PlayAnimationOnLayer(animation, layer); });
}

bool IsLayer(ScenePlayer* self, lua_State* state, const std::string& layer)
{
    return LuaBoundary::Guard(state, [&] { return self->IsLayer(layer); });
}

bool IsButtonPushed(ScenePlayer* self, lua_State* state, const std::string& layer)
{
    return LuaBoundary::Guard(state, [&] { return self->IsButtonPushed(layer); });
}

bool IsMouseClickedOnLayer(ScenePlayer* self, lua_State* state, const std::string& layer)
{
    return LuaBoundary::Guard(state, [&] { return self->IsMouseClickedOnLayer(layer); });
}

bool IsMouseOnLayer(ScenePlayer* self, lua_State* state, const std::string& layer)
{
    return LuaBoundary::Guard(state, [&] { return self->IsMouseOnLayer(layer); });
}

bool IsAnimationComplete(ScenePlayer* self, lua_State* state, const std::string& type,
                         const std::string& layer)
{
    // The type and layer go on in that order, and the same order is used for IsPlayingAnimation
    // below.
    return LuaBoundary::Guard(state, [&] { return self->IsAnimationComplete(type, layer); });
}

bool IsPlayingAnimation(ScenePlayer* self, lua_State* state, const std::string& type,
                        const std::string& layer)
{
    return LuaBoundary::Guard(state, [&] { return self->IsPlayingAnimation(type, layer); });
}

bool IsKeyPressed(ScenePlayer* self, lua_State* state, const std::string& key)
{
    return LuaBoundary::Guard(state, [&] { return self->IsKeyPressed(key); });
}

bool IsKeyPressedOnce(ScenePlayer* self, lua_State* state, const std::string& key)
{
    return LuaBoundary::Guard(state, [&] { return self->IsKeyPressedOnce(key); });
}

bool IsAnyKeyPressed(ScenePlayer* self, lua_State* state)
{
    return LuaBoundary::Guard(state, [&] { return self->IsAnyKeyPressed(); });
}

bool IsAnyKeyPressedOnce(ScenePlayer* self, lua_State* state)
{
    return LuaBoundary::Guard(state, [&] { return self->IsAnyKeyPressedOnce(); });
}

std::string GetSliderTickStr(ScenePlayer* self, lua_State* state, const std::string& layer)
{
    // The slider tick is returned to Lua as a string, not as a number.
    return LuaBoundary::Guard(state, [&] { return self->GetSliderTickStr(layer); });
}

std::string GetSliderTickCountStr(ScenePlayer* self, lua_State* state, const std::string& layer)
{
    return LuaBoundary::Guard(state, [&] { return self->GetSliderTickCountStr(layer); });
}

void PlaySound(ScenePlayer* self, lua_State* state, const std::string& name)
{
    LuaBoundary::Guard(state, [&] { self->PlaySound(name); });
}

void PlaySound(ScenePlayer* self, lua_State* state, const std::string& name, double group)
{
    // The group is converted first: 1.7 plays in group 1, and NaN plays in group 0.
    LuaBoundary::Guard(state, [&] { self->PlaySound(name, GroupNumber(group)); });
}

void StopSound(ScenePlayer* self, lua_State* state, const std::string& name)
{
    LuaBoundary::Guard(state, [&] { self->StopSound(name); });
}

void StopSound(ScenePlayer* self, lua_State* state, const std::string& name, float fadeTime)
{
    // The fade time is passed as given; only the group forms convert their number.
    LuaBoundary::Guard(state, [&] { self->StopSound(name, fadeTime); });
}

void MuteSoundsGroup(ScenePlayer* self, lua_State* state, double group)
{
    // Every group number is clamped by GroupNumber, so 1e20 reaches the player as 2147483647.
    LuaBoundary::Guard(state, [&] { self->MuteSoundsGroup(GroupNumber(group)); });
}

void UnmuteSoundsGroup(ScenePlayer* self, lua_State* state, double group)
{
    LuaBoundary::Guard(state, [&] { self->UnmuteSoundsGroup(GroupNumber(group)); });
}

void SetSoundsGroupVolumeMultiplier(ScenePlayer* self, lua_State* state, double group, float factor)
{
    // Only the group is converted; the factor goes through unchanged.
    LuaBoundary::Guard(state,
                       [&] { self->SetSoundsGroupVolumeMultiplier(GroupNumber(group), factor); });
}

bool IsSoundComplete(ScenePlayer* self, lua_State* state, const std::string& name)
{
    return LuaBoundary::Guard(state, [&] { return self->IsSoundComplete(name); });
}

bool IsPlayingSound(ScenePlayer* self, lua_State* state, const std::string& name)
{
    // Like the other queries, the result comes back through Guard.
    return LuaBoundary::Guard(state, [&] { return self->IsPlayingSound(name); });
}

} // namespace SceneTools
