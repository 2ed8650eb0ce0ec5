#pragma once

// The scene API as scripts see it: the generated Lua bindings (from
// ScenePlayerApi.pkg) call these functions, one per method of the player.
// Each runs the player's operation through LuaBoundary, so an abort leaves
// Lua as a Lua error and comes out of the host's call intact.

#include <string>

struct lua_State;

namespace SceneTools
{

class ScenePlayer;

// Opens tolua++ in the state, registers Write and SceneTools.ScenePlayer and
// hides what scripts must not reach of tolua++ itself.
void RegisterScenePlayerBindings(lua_State* state);
// The player as the argument of a script function; Lua never collects it.
int PushScenePlayer(lua_State* state, ScenePlayer* player);

void Write(lua_State* state, const std::string& text);

void DbgWrite(ScenePlayer* self, lua_State* state, const std::string& text);
std::string GetVar(ScenePlayer* self, lua_State* state, const std::string& name);
void SetVar(ScenePlayer* self, lua_State* state, const std::string& name, const std::string& value);
void CreateTimer(ScenePlayer* self, lua_State* state, const std::string& name, float seconds);
void CreateTimer(ScenePlayer* self, lua_State* state, const std::string& name, float minimum,
                 float maximum);
bool IsTimerElapsed(ScenePlayer* self, lua_State* state, const std::string& name);
void FireEvent(ScenePlayer* self, lua_State* state, const std::string& event);
void FireEvent(ScenePlayer* self, lua_State* state, const std::string& event, float startTime);
void FireEvent(ScenePlayer* self, lua_State* state, const std::string& event,
               const std::string& layers);
void FireEvent(ScenePlayer* self, lua_State* state, const std::string& event,
               const std::string& layers, float startTime);
void PlayAnimationOnLayer(ScenePlayer* self, lua_State* state, const std::string& animation,
                          const std::string& layer);
bool IsLayer(ScenePlayer* self, lua_State* state, const std::string& layer);
bool IsButtonPushed(ScenePlayer* self, lua_State* state, const std::string& layer);
bool IsMouseClickedOnLayer(ScenePlayer* self, lua_State* state, const std::string& layer);
bool IsMouseOnLayer(ScenePlayer* self, lua_State* state, const std::string& layer);
bool IsAnimationComplete(ScenePlayer* self, lua_State* state, const std::string& type,
                         const std::string& layer);
bool IsPlayingAnimation(ScenePlayer* self, lua_State* state, const std::string& type,
                        const std::string& layer);
bool IsKeyPressed(ScenePlayer* self, lua_State* state, const std::string& key);
bool IsKeyPressedOnce(ScenePlayer* self, lua_State* state, const std::string& key);
bool IsAnyKeyPressed(ScenePlayer* self, lua_State* state);
bool IsAnyKeyPressedOnce(ScenePlayer* self, lua_State* state);
std::string GetSliderTickStr(ScenePlayer* self, lua_State* state, const std::string& layer);
std::string GetSliderTickCountStr(ScenePlayer* self, lua_State* state, const std::string& layer);
void PlaySound(ScenePlayer* self, lua_State* state, const std::string& name);
// Group numbers drop their fraction.
void PlaySound(ScenePlayer* self, lua_State* state, const std::string& name, double group);
void StopSound(ScenePlayer* self, lua_State* state, const std::string& name);
void StopSound(ScenePlayer* self, lua_State* state, const std::string& name, float fadeTime);
void MuteSoundsGroup(ScenePlayer* self, lua_State* state, double group);
void UnmuteSoundsGroup(ScenePlayer* self, lua_State* state, double group);
void SetSoundsGroupVolumeMultiplier(ScenePlayer* self, lua_State* state, double group,
                                    float factor);
bool IsSoundComplete(ScenePlayer* self, lua_State* state, const std::string& name);
bool IsPlayingSound(ScenePlayer* self, lua_State* state, const std::string& name);

} // namespace SceneTools
