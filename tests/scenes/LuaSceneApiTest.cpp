/*
 * Tests the Lua API that a scene player gives its scripts. Each test writes a script into the test
 * system's resource folder, loads a scene that names it, calls script functions through the
 * player's script manager, and compares what the frame log collected. Call clears the frame
 * messages before every call, so lines from loading or from earlier calls never mix in. It keeps
 * information lines whole and trims one character from each end of an error line. The tests cover
 * API results and argument errors, fractional sound-group numbers, aborts thrown through Lua, a
 * sweep over every reachable function, and script order by key.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayerApi.h"
#include "scenes/SceneScriptManager.h"
#include "scenes/SceneSoundManager.h"
#include "tests/scenes/SceneTestSystem.h"
#include "tools/SoundCatalogue.h"

using namespace SceneTools;
using namespace TestSupport;

namespace
{

// show(...) writes its arguments to the log as one line: "=" and the values
// joined with "|".
constexpr const char* kShow = R"(
function show(...)
  local values = {}
  for i = 1, select('#', ...) do values[i] = tostring((select(i, ...))) end
  Write('=' .. table.concat(values, '|'))
end
)";

class LuaSceneApiTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_system.Ok()); }

    // A scene with a plain layer "door" and a slider "volume", playing the
    // script kShow + functions.
    void Load(const std::string& functions)
    {
        // The script must be in the folder before the scene is loaded. Prepending kShow lets every
        // snippet call show.
        m_system.Gui().Gui().Resources().Folder().WriteFile("data/scenes/api.lua",
                                                            kShow + functions);
        m_player = m_system.Load(
            SceneXml().Layer("door").Layer("volume", {{"type", "slider"}}).Script("api.lua"));
        // Clearing after loading leaves the log holding only what later calls write.
        m_system.Log().Log().ClearFrameMessages();
    }

    // What the call logged: its "=" lines, Write lines and error lines.
    std::vector<std::wstring> Call(const std::string& function)
    {
        m_system.Log().Log().ClearFrameMessages();
        // The call's output is read back from the log, not from a return value.
        m_player->GetScripts().CallFunction(function);
        std::vector<std::wstring> lines;
        for (const ZephraEngine::LogMessage& message : m_system.Log().Log().GetFrameMessages())
        {
            // Only error and information lines are kept, so lines at other levels do not affect a
            // comparison.
            if (message.level == ZephraEngine::MESSAGE_ERROR)
                lines.push_back(message.text.substr(1, message.text.size() - 2));
            else if (message.level == ZephraEngine::MESSAGE_INFORMATION)
                lines.push_back(message.text);
        }
        return lines;
    }

    SceneTestSystem m_system;
    std::unique_ptr<ScenePlayer> m_player;
};

TEST_F(LuaSceneApiTest, SnippetsGiveTheirResultsAndErrors)
{
    // Each snippet becomes the body of a function taking the player as p. Its expected lines are
    // the show, Write and error lines that one call produces, in order.
    const struct
    {
        const char* snippet;
        std::vector<std::wstring> lines;
    } rows[] = {
        {"show(p:get_var('unset'))", {L"=|unset"}},
        {"show(p:set_var('a', 'b')) show(p:get_var('a'))", {L"=a|b", L"=b|a"}},
        {"show(p:get_var(nil))", {L"=|"}},
        {"show(p:get_var(12))", {L"=|12"}},
        {"show(p:dbg_write('x'))", {L"=x"}},
        {"show(Write('hi'))", {L"hi", L"=hi"}},
        {"show(p:create_timer('t', 2), p:is_timer('t'))", {L"=t|false|t"}},
        {"show(p:create_timer('r', 1, 3), p:is_timer('r'))", {L"=r|false|r"}},
        // The second version hands on to the first, whose error it is.
        {"p:create_timer('c')",
         {L"Lua script: Error in file \" [string \"...\"]:15: error in function 'create_timer'.\n  "
          L"   "
          L"argument #3 is '[no object]'; 'number' expected.\n"}},
        {"show(p:fire_event('e'), p:fire_event('e', 0.5))", {L"=e|e"}},
        {"p:fire_event('e', 'x')",
         {L"Lua script: Error in file \" [string \"...\"]:17: error in function 'fire_event'.\n    "
          L" "
          L"argument #3 is 'string'; '[no object]' expected.\n"}},
        {"show(p:fire_event_on_layers('e', 'door'), p:fire_event_on_layers('e', 'd', 1))",
         {L"=e|e|d"}},
        {"show(p:is_layer('door'), p:is_layer('nope'))", {L"=true|false|nope"}},
        {"show(p:get_slider_tick('volume'))", {L"=0|volume"}},
        {"show(p:is_any_key_pressed(), p:is_any_key_pressed_once())", {L"=false|false"}},
        {"show(p:is_key_pressed('A'), p:is_key_pressed_once('A'))", {L"=false|false|A"}},
        {"show(p:is_mouse_on_layer('door'), p:is_clicked_on_layer('door'))",
         {L"=false|false|door"}},
        {"show(p:stop_sound('s'), p:stop_sound('s', 1))", {L"=s|s"}},
        {"show(p:play_sound('s'), p:is_sound_complete('s'), p:is_playing_sound('s'))",
         {L"=s|false|false|s"}},
        {"show(p:mute_sounds_group(1), p:unmute_sounds_group(1))", {L"=nil"}},
        {"p.get_var('x')",
         {L"Lua script: Error in file \" [string \"...\"]:27: error in function 'get_var'.\n     "
          L"argument #1 is 'string'; 'SceneTools::ScenePlayer' expected.\n"}},
        {"SceneTools.ScenePlayer.get_var(nil, 'x')",
         {L"Lua script: Error in file \" [string \"...\"]:28: invalid 'self' in function "
          L"'GetVar'"}},
        {"Write()",
         {L"Lua script: Error in file \" [string \"...\"]:29: error in function 'Write'.\n     "
          L"argument #1 is '[no object]'; 'string' expected.\n"}},
        {"p:get_var('x', 'y')",
         {L"Lua script: Error in file \" [string \"...\"]:30: error in function 'get_var'.\n     "
          L"argument #3 is 'string'; '[no object]' expected.\n"}},
        {"show(getmetatable(p), tolua, SceneTools.ScenePlayer.__gc, "
         "SceneTools.ScenePlayer.__index, type(SceneTools.ScenePlayer.get_var))",
         {L"=false|nil|nil|nil|function"}},
    };
    std::string functions;
    for (std::size_t i = 0; i < std::size(rows); ++i)
        functions += "function r" + std::to_string(i) + "(p) " + rows[i].snippet + " end\n";
    Load(functions);
    for (std::size_t i = 0; i < std::size(rows); ++i)
    {
        // The trace names the failing snippet, since every row runs inside the same test.
        SCOPED_TRACE(rows[i].snippet);
        EXPECT_EQ(rows[i].lines, Call("r" + std::to_string(i)));
    }
}

TEST_F(LuaSceneApiTest, GroupNumbersDropTheirFraction)
{
    // Groups are kept only with a catalogue; an empty one will do.
    GameTools::SoundCatalogue catalogue(1.0f, 1.0f, 1.0f, 1.0f);
    // Four calls use fractional, huge and NaN group numbers. The expectations below show 2.9
    // landing on group 2 and a group 0 that ends up muted.
    m_system.Gui().Gui().Resources().Folder().WriteFile(
        "data/scenes/api.lua",
        "function init(p) p:mute_sounds_group(2.9) p:set_sounds_group_volume_multiplier(2.9, 0.5) "
        "p:unmute_sounds_group(1e300) p:mute_sounds_group(0/0) end");
    m_system.Write(SceneXml().Script("api.lua"));
    // The player is built directly rather than through m_system.Load so that the catalogue's
    // address can be passed in.
    m_player = std::make_unique<ScenePlayer>(kScenePlayerFile, m_system.Keeper(), nullptr, nullptr,
                                             &catalogue, nullptr, nullptr, false);
    // An empty result means no call logged an argument error.
    EXPECT_TRUE(Call("init").empty());
    const auto& groups = m_player->GetSounds().GetGroups();
    ASSERT_EQ(1u, groups.count(2));
    EXPECT_TRUE(groups.at(2).muted);
    EXPECT_EQ(0.5f, groups.at(2).volumeMultiplier);
    EXPECT_TRUE(groups.at(0).muted);
    // The player is destroyed here, while the local catalogue it was handed still exists.
    // Otherwise the m_player member would outlive the catalogue.
    m_player.reset();
}

TEST_F(LuaSceneApiTest, AbortOfTheSceneComesOutOfTheCallAndTheScriptStaysUsable)
{
    // An unknown animation makes the call abort the scene. update has show after the failing call,
    // and caught wraps the call in pcall, so both paths are covered.
    Load("function update(p) p:play_animation_on_layer('nope', 'door') show('not reached') end\n"
         "function caught(p) show(pcall(p.play_animation_on_layer, p, 'nope', 'door')) end\n"
         "function fine(p) show(p:get_var('x')) end");
    for (const char* function : {"update", "caught"})
    {
        SCOPED_TRACE(function);
        m_system.Log().Log().ClearFrameMessages();
        // The abort must come out of CallFunction even through pcall. It must not be logged as a
        // Lua error, and no statement after it may run.
        EXPECT_THROW(m_player->GetScripts().CallFunction(function), ZephraEngine::FatalError);
        EXPECT_FALSE(m_system.Log().Contains(L"Lua script:"));
        EXPECT_FALSE(m_system.Log().Contains(L"not reached"));
    }
    // After both aborts the same script state still answers ordinary calls.
    EXPECT_EQ(std::vector<std::wstring>{L"=|x"}, Call("fine"));
}

// Every function a script can reach, called with odd arguments, must fail
// cleanly; an abort among them comes out once the sweep is over.
TEST_F(LuaSceneApiTest, EveryReachableFunctionSurvivesOddArguments)
{
    // sweep walks _G and the string metatable three levels deep. seen stops cycles such as _G._G.
    // Every function except sweep, show and print is pcalled with each of twelve odd argument
    // lists, up to five values each. Finally sweep shows how many functions it reached.
    Load(R"(
function sweep(p)
  local odd = {{}, {nil}, {5}, {'x'}, {{}}, {p}, {p, nil, 5}, {p, {}, {}},
               {p, 'x', 'y', 'z', 1}, {-1e300, 0/0}, {p, 2^53, -0.5}, {nil, p}}
  local skip = {[sweep] = true, [show] = true, [print] = true}
  local seen, count = {}, 0
  local function visit(t, depth)
    if seen[t] or depth > 3 then return end
    seen[t] = true
    for _, v in pairs(t) do
      if type(v) == 'function' and not skip[v] then
        for _, arguments in ipairs(odd) do pcall(v, unpack(arguments, 1, 5)) end
        count = count + 1
      elseif type(v) == 'table' then
        visit(v, depth + 1)
      end
    end
  end
  visit(_G, 0)
  visit(getmetatable(''), 0)
  show(count)
end
)");
    m_system.Log().Log().ClearFrameMessages();
    // A FatalError is tolerated here. The count is read from the log either way.
    try
    {
        m_player->GetScripts().CallFunction("sweep");
    }
    catch (const ZephraEngine::FatalError&)
    {
    }
    // The count is taken from the last line that starts with "=", which is the one sweep's show
    // writes.
    int count = 0;
    for (const ZephraEngine::LogMessage& message : m_system.Log().Log().GetFrameMessages())
        if (message.text.size() > 1 && message.text[0] == L'=')
            count = std::stoi(message.text.substr(1));
    // The base, string, table, math and os functions and the player's 32.
    EXPECT_GT(count, 100);
}

// Scripts are run in order of their key. "a\\x.lua" and "b\\x.lua" share a key, so the later one
// replaces the earlier. The keys v.lua, w.lua and x.lua therefore give "lib", "w", "b/x".
TEST_F(LuaSceneApiTest, ScriptsAreCalledInKeyOrderAndALaterSameKeyReplaces)
{
    auto& folder = m_system.Gui().Gui().Resources().Folder();
    folder.WriteFile("data/scenes/a/x.lua", "function init(p) Write('a/x') end");
    folder.WriteFile("data/scenes/b/x.lua", "function init(p) Write('b/x') end");
    folder.WriteFile("data/scenes/w.lua", "function init(p) Write('w') end\n"
                                          "function update(p) Write('w update') end");
    folder.WriteFile("data/scenes/lib.lua", "function helper() return 'lib' end");
    // v.lua calls helper, which only lib.lua defines, so its output shows that the include was
    // loaded first.
    folder.WriteFile("data/scenes/v.lua", "function init(p) Write(helper()) end");
    m_player = m_system.Load(SceneXml()
                                 .Script("w.lua")
                                 .Script("a\\x.lua")
                                 .Script("v.lua", {"lib.lua"})
                                 .Script("b\\x.lua"));
    m_system.Log().Log().ClearFrameMessages();
    EXPECT_TRUE(m_player->GetScripts().HasFunction("update"));
    EXPECT_FALSE(m_player->GetScripts().HasFunction("helper2"));
    // a/x does not appear, because b/x replaced it.
    EXPECT_EQ((std::vector<std::wstring>{L"lib", L"w", L"b/x"}), Call("init"));
    EXPECT_EQ((std::vector<std::wstring>{L"w update"}), Call("update"));
    // Calling a function that no script defines logs nothing.
    EXPECT_TRUE(Call("nobody").empty());
    EXPECT_GT(m_player->GetScripts().GetMemoryUsed(), 0u);
}

} // namespace
