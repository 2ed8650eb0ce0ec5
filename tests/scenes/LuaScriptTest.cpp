/*
 * Tests the Lua script wrapper on its own. The areas covered are: loading includes before the main
 * file, calls with pushed arguments, precompiled chunks gated by a config variable, error-text
 * formatting, the boundary that carries C++ exceptions out of Lua calls, and the sandbox's
 * libraries, limits, pattern guards and print. RegisterTestApi installs C functions that reach the
 * test through the globals g_recorded and g_otherScript. The fixture clears g_recorded on
 * construction and reads error lines from a scoped log. Every script comes from files written into
 * a SceneFiles folder; constructing the script runs its chunks, so records appear during Load.
 */
#include "scenes/LuaScript.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "engine/core/Config.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "scenes/LuaBoundary.h"
#include "tests/support/SceneFiles.h"
#include "tests/support/ScopedServices.h"

using GameTools::LuaBoundary;
using GameTools::LuaScript;
using GameTools::LuaScriptLimits;
using namespace TestSupport;

namespace
{

// What the scripts handed to record(), in call order.
std::vector<std::string> g_recorded;
// The script other_script() calls into, for nested calls.
LuaScript* g_otherScript = nullptr;

// luaL_checkstring raises a Lua error for an argument that is neither a string nor a number. It
// returns 0 results, so the script sees nothing returned.
int Record(lua_State* state)
{
    g_recorded.emplace_back(luaL_checkstring(state, 1));
    return 0;
}

// The abort is raised inside Guard. The tests expect the resulting FatalError, with text "boom",
// to leave CallFunction instead of becoming a logged Lua error. The return 0 runs only if Guard
// returns.
int AbortNow(lua_State* state)
{
    LuaBoundary::Guard(state, [] { ZephraEngine::MessageManager::instance->Abort(L"boom"); });
    return 0;
}

int ThrowBadAlloc(lua_State* state)
{
    // The lambda states an int return type so that Guard's result can be returned as the count of
    // results. The bad_alloc is expected to come out of CallFunction unchanged.
    return LuaBoundary::Guard(state, []() -> int { throw std::bad_alloc(); });
}

int CallOtherScript(lua_State* state)
{
    // The name is copied into a std::string before the nested call runs. g_otherScript must be set
    // by the test first, or the nested call goes through a null pointer.
    const std::string name = luaL_checkstring(state, 1);
    LuaBoundary::Guard(state, [&] { g_otherScript->CallFunction(name); });
    return 0;
}

void RegisterTestApi(lua_State* state)
{
    // lua_register stores each function as a global of that name, where the test scripts call it.
    lua_register(state, "record", Record);
    lua_register(state, "abort_now", AbortNow);
    lua_register(state, "throw_bad_alloc", ThrowBadAlloc);
    lua_register(state, "other_script", CallOtherScript);
}

// A precompiled chunk of source, as a compiler would write it.
std::string Compile(const std::string& source)
{
    // A separate throwaway state does the compiling. unique_ptr with lua_close closes it on every
    // return path.
    std::unique_ptr<lua_State, void (*)(lua_State*)> state(luaL_newstate(), lua_close);
    EXPECT_EQ(0, luaL_loadstring(state.get(), source.c_str()));
    std::string bytes;
    // The writer appends each piece lua_dump hands it. Returning 0 tells Lua the write succeeded.
    // The result is Lua's binary chunk form, which starts with an escape byte.
    lua_dump(
        state.get(),
        [](lua_State*, const void* data, std::size_t size, void* out)
        {
            static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
            return 0;
        },
        &bytes);
    return bytes;
}

class LuaScriptTest : public ::testing::Test
{
protected:
    // g_recorded is shared across tests, so each test starts with it empty.
    LuaScriptTest() { g_recorded.clear(); }

    std::unique_ptr<LuaScript> Load(const std::string& source,
                                    const std::vector<std::string>& includes = {},
                                    const LuaScriptLimits& limits = {})
    {
        // Every Load overwrites the same main.lua, so each load in a loop runs only that case's
        // source.
        m_files.Write("data\\scripts\\main.lua", source);
        return std::make_unique<LuaScript>("data\\scripts\\main.lua", includes, RegisterTestApi,
                                           limits);
    }

    // The error lines of the frame list ("\n" + text + "!" each).
    std::vector<std::wstring> Errors()
    {
        std::vector<std::wstring> lines;
        for (const ZephraEngine::LogMessage& message : m_log.Log().GetFrameMessages())
            if (message.level == ZephraEngine::MESSAGE_ERROR)
                lines.push_back(message.text.substr(1, message.text.size() - 2));
        return lines;
    }

    void ClearLog() { m_log.Log().ClearFrameMessages(); }

    ScopedLog m_log;
    SceneFiles m_files;
};

// Includes run in list order before main and share one set of globals. That is why b reads the
// shared value that a set.
TEST_F(LuaScriptTest, LoadsIncludesInOrderThenMain)
{
    m_files.Write("data\\scripts\\a.lua", "record('a') shared = 'from a'");
    m_files.Write("data\\scripts\\b.lua", "record('b ' .. shared)");
    auto script = Load("record('main') function init() end",
                       {"data\\scripts\\a.lua", "data\\scripts\\b.lua"});
    EXPECT_EQ((std::vector<std::string>{"a", "b from a", "main"}), g_recorded);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(LuaScriptTest, CallsOnlyGlobalsThatExistedAfterLoading)
{
    // The function later is defined only while init runs. HasGlobal does not report it, which
    // shows the answer reflects the globals present right after loading.
    auto script = Load("function init() function later() end record('init') end\n"
                       "function update(x) record('update ' .. tostring(x)) end\n"
                       "value = 5");
    EXPECT_TRUE(script->HasGlobal("init"));
    EXPECT_TRUE(script->HasGlobal("value"));
    EXPECT_TRUE(script->HasGlobal("string"));
    EXPECT_TRUE(script->CallFunction("init"));
    EXPECT_FALSE(script->HasGlobal("later"));

    int argument = 7;
    // The pusher receives the state and the context pointer. It returns how many values it pushed;
    // here one integer, 7, becomes update's argument.
    EXPECT_TRUE(script->CallFunction(
        "update",
        [](lua_State* state, void* context)
        {
            lua_pushinteger(state, *static_cast<int*>(context));
            return 1;
        },
        &argument));
    EXPECT_EQ((std::vector<std::string>{"init", "update 7"}), g_recorded);
    EXPECT_GT(script->GetMemoryUsed(), 0u);
    // An empty stack after both calls shows that calls leave no values behind.
    EXPECT_EQ(0, lua_gettop(script->GetState()));
}

TEST_F(LuaScriptTest, PrecompiledFileOnlyWhileTheDeveloperVariableAllowsIt)
{
    struct Case
    {
        const char* name;
        bool writeCompiled;
        const char* allow; // nullptr: the variable is not registered
        const char* loaded;
        bool warned;
    };
    // Compiled bytes load only when d_allow_lua_bytecode is registered and set to "1". A compiled
    // file that exists but is not allowed makes the source load and a warning naming level1.luc.
    // With no compiled file there is no warning.
    const Case cases[] = {
        {"allowed", true, "1", "compiled", false},
        {"not allowed", true, "0", "source", true},
        {"unregistered", true, nullptr, "source", true},
        {"no compiled file", false, "1", "source", false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        SceneFiles files;
        files.Write("data\\level1.lua", "record('source')");
        if (test.writeCompiled)
            files.Write("data\\level1.luc", Compile("record('compiled')"));
        ZephraEngine::Config config(files.RootPath(), L"test", false, "", false, false, false,
                                    false);
        std::string allow;
        if (test.allow != nullptr)
        {
            config.AddVariable("d_allow_lua_bytecode", ZephraEngine::CONFIG_TYPE_STRING, false,
                               &allow, test.allow);
            config.ResetAll();
        }
        // The global config points at a stack object only while the script is constructed. It is
        // reset to nullptr before the object goes out of scope.
        ZephraEngine::Config::instance = &config;
        g_recorded.clear();
        ClearLog();
        LuaScript script("data\\level1.lua", {}, RegisterTestApi);
        ZephraEngine::Config::instance = nullptr;

        EXPECT_EQ(std::vector<std::string>{test.loaded}, g_recorded);
        bool warned = false;
        // The warning is found by its level and by the compiled file's name in its text.
        for (const ZephraEngine::LogMessage& message : m_log.Log().GetFrameMessages())
            warned |= message.level == ZephraEngine::MESSAGE_WARNING &&
                      message.text.find(L"level1.luc") != std::wstring::npos;
        EXPECT_EQ(test.warned, warned);
    }
}

// An allowed but empty .luc aborts with a short-read error rather than falling back to the source.
// g_recorded stays empty, so neither file ran.
TEST_F(LuaScriptTest, EmptyPrecompiledFileAbortsWithAShortRead)
{
    m_files.Write("data\\level1.lua", "record('source')");
    m_files.Write("data\\level1.luc", "");
    ZephraEngine::Config config(m_files.RootPath(), L"test", false, "", false, false, false, false);
    std::string allow;
    config.AddVariable("d_allow_lua_bytecode", ZephraEngine::CONFIG_TYPE_STRING, false, &allow,
                       "1");
    config.ResetAll();
    ZephraEngine::Config::instance = &config;
    try
    {
        LuaScript script("data\\level1.lua", {}, RegisterTestApi);
        ADD_FAILURE() << "loaded";
    }
    catch (const ZephraEngine::FatalError& error)
    {
        EXPECT_NE(std::wstring::npos, error.GetMessageText().find(L"Failed to read 1 bytes"))
            << error.GetMessageText();
    }
    // The instance is cleared after the try as well, so a failed expectation does not leave it
    // pointing at a dead object.
    ZephraEngine::Config::instance = nullptr;
    EXPECT_TRUE(g_recorded.empty());
}

TEST_F(LuaScriptTest, MissingFileAbortsWithTheFileError)
{
    // The missing main file is logged with the "PROGRAM ABORTING" prefix and also thrown as
    // FatalError.
    EXPECT_THROW(LuaScript("data\\missing.lua", {}), ZephraEngine::FatalError);
    EXPECT_TRUE(m_log.Contains(L"PROGRAM ABORTING: Failed to open"));
}

// An include whose .lua file holds compiled bytes is refused with one logged error. Loading goes
// on, and main still runs.
TEST_F(LuaScriptTest, SourceStartingWithEscapeIsRefusedAndLoadingGoesOn)
{
    m_files.Write("data\\scripts\\binary.lua", Compile("record('compiled')"));
    auto script = Load("record('main')", {"data\\scripts\\binary.lua"});
    EXPECT_EQ(std::vector<std::string>{"main"}, g_recorded);
    ASSERT_EQ(1u, Errors().size());
    EXPECT_NE(std::wstring::npos, Errors()[0].find(L"binary.lua' is a precompiled chunk"));
}

// The first case shows a full cut: the chunk name becomes "function init(p)", the line becomes "3"
// and the message is kept. Texts that do not fit the pattern are kept whole after the prefix.
// Examples are a parse error without "attempt", or an empty text, which leaves just the prefix and
// a space.
TEST_F(LuaScriptTest, FormatErrorTextCutsLuaPositionsOnlyInOrder)
{
    const struct
    {
        const wchar_t* error;
        const wchar_t* line;
    } cases[] = {
        {L"[string \"function init(p)...\"]:3: attempt to index local 'x' (a nil value)",
         L"Lua script: Error in file \"function init(p)\" and  line 3 attempt to index local 'x' "
         L"(a nil value)"},
        {L"[string \"x = 1...\"]:2: '=' expected near 'end'",
         L"Lua script: Error in file \" [string \"x = 1...\"]:2: '=' expected near 'end'"},
        {L"attempt to call a number value",
         L"Lua script: Error in file \" attempt to call a number value"},
        // "function" after "]:": the pieces would have negative lengths.
        {L"[string \"x...\"]:1: bad function: attempt",
         L"Lua script: Error in file \" [string \"x...\"]:1: bad function: attempt"},
        // In order, but too close together to cut.
        {L"function]:attempt", L"Lua script: Error in file \" function]:attempt"},
        {L"functio]:12attempt", L"Lua script: Error in file \" functio]:12attempt"},
        {L"function]:12attempt x", L"Lua script: Error in file \"func\" and  line  attempt x"},
        {L"", L"Lua script: Error in file \" "},
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.line, LuaScript::FormatErrorText(test.error)) << test.error;
}

TEST_F(LuaScriptTest, LuaErrorsAreLoggedAndTheScriptGoesOn)
{
    const struct
    {
        const char* name;
        const char* source;
        const wchar_t* line;
    } cases[] = {
        {"runtime", "function init(p)\n  local x\n  return x.y\nend",
         L"Lua script: Error in file \"function init(p)\" and  line 3 attempt to index local 'x' "
         L"(a nil value)"},
        {"CRLF source", "function init(p)\r\n  local x\r\n  return x.y\r\nend",
         L"Lua script: Error in file \"function init(p)\" and  line 3 attempt to index local 'x' "
         L"(a nil value)"},
        {"table error", "function init() error({}) end",
         L"Lua script: Error in file \" (error object is a table value)"},
        {"nil error", "function init() error(nil) end",
         L"Lua script: Error in file \" (error object is a nil value)"},
        {"number error", "function init() error(42.5, 0) end",
         L"Lua script: Error in file \" 42.5"},
        {"init is a number", "init = 3",
         L"Lua script: Error in file \" attempt to call a number "
         L"value"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        ClearLog();
        // update is appended to every source so that each case can show the script still runs
        // after init failed.
        auto script = Load(test.source + std::string("\nfunction update() record('u') end"));
        EXPECT_FALSE(script->CallFunction("init"));
        EXPECT_EQ(std::vector<std::wstring>{test.line}, Errors());
        g_recorded.clear();
        EXPECT_TRUE(script->CallFunction("update"));
        EXPECT_EQ(std::vector<std::string>{"u"}, g_recorded);
        EXPECT_EQ(0, lua_gettop(script->GetState()));
    }
}

TEST_F(LuaScriptTest, LoadErrorUsesTheShortFormAndLoadingGoesOn)
{
    // The unclosed function makes the include fail to load. Its error has no "attempt", so it
    // keeps the long bracketed form. main still loads and runs.
    m_files.Write("data\\scripts\\broken.lua", "function f()\n  x = 1\n");
    auto script = Load("record('main')", {"data\\scripts\\broken.lua"});
    EXPECT_EQ(std::vector<std::string>{"main"}, g_recorded);
    EXPECT_EQ(std::vector<std::wstring>{L"Lua script: Error in file \" [string \"function "
                                        L"f()...\"]:3: 'end' expected (to close 'function' at line "
                                        L"1) near '<eof>'"},
              Errors());
}

// Only the first expectation shows a backslash as a separator. In the second, "b\\x.lua" is kept
// whole after the '/'. Scene scripts that share a key replace one another.
TEST(LuaScript, ScriptKeyIsTheNameAfterTheLastSeparator)
{
    EXPECT_EQ("x.lua", LuaScript::GetScriptKey("data\\a\\x.lua"));
    EXPECT_EQ("b\\x.lua", LuaScript::GetScriptKey("data/b\\x.lua"));
    EXPECT_EQ("x.lua", LuaScript::GetScriptKey("x.lua"));
}

using LuaBoundaryTest = LuaScriptTest;

TEST_F(LuaBoundaryTest, ExceptionOfTheApiComesOutOfTheCallUnlogged)
{
    // abort records "a" and then aborts. caught records pcall's first result, false, before the
    // abort still comes out. oom throws bad_alloc. fine checks that the script survives all three.
    auto script = Load("function abort() record('a') abort_now() record('not reached') end\n"
                       "function caught() record(tostring(pcall(abort_now))) end\n"
                       "function oom() throw_bad_alloc() end\n"
                       "function fine() record('fine') end");
    ClearLog();
    try
    {
        script->CallFunction("abort");
        ADD_FAILURE() << "no exception";
    }
    catch (const ZephraEngine::FatalError& error)
    {
        EXPECT_EQ(L"boom", error.GetMessageText());
    }
    // A script that catches the API's error still ends in the abort.
    EXPECT_THROW(script->CallFunction("caught"), ZephraEngine::FatalError);
    EXPECT_THROW(script->CallFunction("oom"), std::bad_alloc);
    // Neither the abort nor the bad_alloc is logged as a Lua error.
    EXPECT_TRUE(Errors().empty());
    // Current is nullptr once the exceptions have come out, so no boundary is left active after
    // the calls.
    EXPECT_EQ(nullptr, LuaBoundary::Current());

    EXPECT_TRUE(script->CallFunction("fine"));
    EXPECT_EQ((std::vector<std::string>{"a", "false", "fine"}), g_recorded);
    EXPECT_EQ(0, lua_gettop(script->GetState()));
}

TEST_F(LuaBoundaryTest, NestedCallParksInItsOwnCallFirst)
{
    m_files.Write("data\\scripts\\other.lua", "function boom() abort_now() end\n"
                                              "function bad() error('inner') end");
    // The other script is a separate LuaScript with its own state, reached only through
    // other_script.
    LuaScript other("data\\scripts\\other.lua", {}, RegisterTestApi);
    g_otherScript = &other;
    auto script = Load("function update() other_script('bad') record('after bad')\n"
                       "  other_script('boom') record('not reached') end");
    // The inner script's Lua error stays inside its own call and is logged, so "after bad" is
    // recorded. The inner abort comes out through both calls, so "not reached" is never recorded.
    EXPECT_THROW(script->CallFunction("update"), ZephraEngine::FatalError);
    g_otherScript = nullptr;
    EXPECT_EQ(std::vector<std::string>{"after bad"}, g_recorded);
    ASSERT_EQ(1u, Errors().size());
    EXPECT_NE(std::wstring::npos, Errors()[0].find(L"inner"));
    EXPECT_EQ(nullptr, LuaBoundary::Current());
}

TEST(LuaBoundary, GuardOutsideAProtectedCallRethrows)
{
    // With a null state and no protected call running, Guard rethrows the exception as is.
    // Otherwise it returns the lambda's value, here 3.
    EXPECT_THROW(LuaBoundary::Guard(nullptr, []() -> int { throw std::bad_alloc(); }),
                 std::bad_alloc);
    EXPECT_EQ(3, LuaBoundary::Guard(nullptr, [] { return 3; }));
}

using LuaSandboxTest = LuaScriptTest;

TEST_F(LuaSandboxTest, OnlyHarmlessLibrariesAreReachable)
{
    // The first loop records any forbidden name that is still reachable. The second records any
    // expected function that is missing. Both are expected to record nothing, and loadstring must
    // refuse a chunk that starts with the binary signature while still loading source text.
    auto script = Load(R"(
        local names = {'io', 'package', 'debug', 'require', 'module', 'dofile', 'loadfile',
                       'load', 'newproxy', 'string.dump', 'os.execute', 'os.remove',
                       'os.rename', 'os.getenv', 'os.exit', 'os.tmpname', 'os.setlocale'}
        for _, name in ipairs(names) do
            local value = _G
            for part in name:gmatch('[^.]+') do value = value and value[part] end
            if value ~= nil then record(name) end
        end
        for _, name in ipairs({'os.time', 'os.clock', 'os.date', 'os.difftime', 'table.insert',
                               'string.format', 'math.floor', 'pcall', 'coroutine.wrap'}) do
            local value = _G
            for part in name:gmatch('[^.]+') do value = value[part] end
            if type(value) ~= 'function' then record('missing ' .. name) end
        end
        local chunk, message = loadstring('\27Lua')
        record(tostring(chunk) .. ' ' .. message)
        record(loadstring('return 1 + 1')())
    )");
    EXPECT_EQ((std::vector<std::string>{"nil attempt to load a binary chunk", "2"}), g_recorded);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(LuaSandboxTest, RunawayScriptsEndTheirCallAndTheNextCallRuns)
{
    const struct
    {
        const char* name;
        const char* update;
        const wchar_t* error;
    } cases[] = {
        {"endless loop", "while true do end", L"instruction limit reached"},
        {"loop catching the error", "while true do pcall(function() while true do end end) end",
         L"instruction limit reached"},
        {"endless coroutines",
         "while true do coroutine.resume(coroutine.create(function() while true do end end)) end",
         L"instruction limit reached"},
        {"memory hog", "local t = {} for i = 1, 1e9 do t[i] = string.rep('x', 1000) .. i end",
         L"not enough memory"},
    };
    // 4 << 20 is 4194304 bytes (4 MiB). 200000 instructions is low enough that each runaway case
    // ends quickly.
    LuaScriptLimits limits;
    limits.memoryBytes = std::size_t{4} << 20;
    limits.instructionBudget = 200000;
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        auto script = Load("function update() " + std::string(test.update) +
                               " end\nfunction fine() record('fine') end",
                           {}, limits);
        ClearLog();
        g_recorded.clear();
        EXPECT_FALSE(script->CallFunction("update"));
        ASSERT_FALSE(Errors().empty());
        EXPECT_NE(std::wstring::npos, Errors().back().find(test.error)) << Errors().back();
        // A full collection frees what the failed call left behind, such as the memory hog's
        // strings, before fine runs under the same memory limit.
        lua_gc(script->GetState(), LUA_GCCOLLECT, 0);
        EXPECT_TRUE(script->CallFunction("fine"));
        EXPECT_EQ(std::vector<std::string>{"fine"}, g_recorded);
    }
}

// Unprotected, this lookup would end the process in Lua's panic.
TEST_F(LuaSandboxTest, LookupThroughATrapOnGlobalsIsLogged)
{
    // After update = nil, looking up update goes through the __index trap, which raises an error.
    // The call fails with a logged error naming the trap. The second init succeeds because init is
    // still a plain global.
    auto script = Load("function init()\n"
                       "  setmetatable(_G, {__index = function(t, k) error('trap ' .. k) end})\n"
                       "  update = nil\n"
                       "end\n"
                       "function update() end");
    EXPECT_TRUE(script->CallFunction("init"));
    EXPECT_FALSE(script->CallFunction("update"));
    ASSERT_EQ(1u, Errors().size());
    EXPECT_NE(std::wstring::npos, Errors()[0].find(L"trap update")) << Errors()[0];
    EXPECT_TRUE(script->CallFunction("init"));
}

TEST_F(LuaSandboxTest, DefaultBudgetEndsAnEndlessLoop)
{
    // No limits are passed here, so the default instruction budget is what stops the loop.
    auto script = Load("function update() while true do end end");
    EXPECT_FALSE(script->CallFunction("update"));
    ASSERT_EQ(1u, Errors().size());
    EXPECT_NE(std::wstring::npos, Errors()[0].find(L"instruction limit reached"));
}

// The matcher runs in C, out of the instruction budget's reach: these would
// run for minutes.
TEST_F(LuaSandboxTest, PatternsThatCouldRunAwayAreRefusedNamingTheScript)
{
    const struct
    {
        const char* call;
        const wchar_t* error;
    } cases[] = {
        {"string.find(string.rep('a', 40), string.rep('a?', 40) .. string.rep('a', 40))",
         L"string.find: pattern too complex for a subject of 40 bytes in script 'main.lua'"},
        {"string.match(string.rep('a', 30), string.rep('a?', 30) .. string.rep('a', 30) .. '$')",
         L"string.match: pattern too complex for a subject of 30 bytes"},
        {"for w in string.gmatch(string.rep('a', 30), string.rep('a?', 30) .. 'b') do end",
         L"string.gmatch: pattern too complex"},
        {"(string.rep('a', 30)):gsub(string.rep('a?', 30) .. 'b', '')",
         L"string.gsub: pattern too complex"},
        {"string.find(string.rep('a', 5000), 'a*a*a*b')", L"string.find: pattern too complex"},
        {"string.find(string.rep('(', 20000), '%b()%b()')", L"string.find: pattern too complex"},
        {"string.find(string.rep('a', 3000), '[a]-[%a]+[^b]*%w*b')",
         L"string.find: pattern too complex"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.call);
        auto script = Load(std::string("function update() ") + test.call +
                           " end\nfunction fine() record('fine') end");
        ClearLog();
        g_recorded.clear();
        EXPECT_FALSE(script->CallFunction("update"));
        ASSERT_EQ(1u, Errors().size());
        EXPECT_NE(std::wstring::npos, Errors()[0].find(test.error)) << Errors()[0];
        // Each refused pattern fails only its own call. fine then runs in the same state.
        EXPECT_TRUE(script->CallFunction("fine"));
        EXPECT_EQ(std::vector<std::string>{"fine"}, g_recorded);
    }
}

TEST_F(LuaSandboxTest, OrdinaryPatternsMatchAsLuasOwn)
{
    // Each call should give Lua's usual results. For example, finding 'o w' in 'hello world' gives
    // 5 7, and stripping whitespace from 2000 copies of 'word ' leaves 8000 characters.
    auto script = Load(R"(
        local long = string.rep('word ', 2000)
        local calls = {
            {string.find('hello world', 'o w')},
            {string.find('a+b', '+', 1, true)},
            {('key=value'):find('(%w+)=(%w+)')},
            {string.match('phrase_en', '_(%a+)$')},
            {string.match('  trim me  ', '^%s*(.-)%s*$')},
            {string.match('f(a(b)c)d', '%b()')},
            {string.match('THE (quick) fox', '%f[%a]%a+', 5)},
            {string.match('aaa', '()a-()')},
            {string.gsub('hello world', 'o', '0')},
            {string.gsub('abc', '%w', {a = 'A', b = false})},
            {string.gsub('x1y22', '%d+', function(d) return '<' .. d .. '>' end)},
            {#string.gsub(long, '%s+', '')},
            {select(2, long:gsub('(%a+)', '%1'))},
        }
        for _, results in ipairs(calls) do
            local parts = {}
            for i = 1, #results do parts[i] = tostring(results[i]) end
            record(table.concat(parts, ' '))
        end
        local words = {}
        for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do words[#words + 1] = k .. v end
        record(table.concat(words, ','))
    )");
    EXPECT_EQ((std::vector<std::string>{"5 7", "2 2", "1 9 key value", "en", "trim me", "(a(b)c)",
                                        "quick", "1 1", "hell0 w0rld 2", "Abc 3", "x<1>y<22> 2",
                                        "8000", "2000", "a1,b2"}),
              g_recorded);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(LuaSandboxTest, PrintWritesInformationLinesToTheLogNotTheTerminal)
{
    ClearLog();
    testing::internal::CaptureStdout();
    // print runs while the script loads, so its lines are in the log before any call.
    auto script = Load("print('a', 1, nil, true)\n"
                       "print()\n"
                       "function update() print(setmetatable({}, {__tostring = function() "
                       "return {} end})) end");
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    std::vector<std::wstring> lines;
    for (const ZephraEngine::LogMessage& message : m_log.Log().GetFrameMessages())
        if (message.level == ZephraEngine::MESSAGE_INFORMATION)
            lines.push_back(message.text);
    // Each print becomes one information line: the script key in a prefix, then the tostring
    // values joined by tabs. An empty print leaves only the prefix.
    EXPECT_EQ((std::vector<std::wstring>{L"Lua script main.lua: a\t1\tnil\ttrue",
                                         L"Lua script main.lua: "}),
              lines);
    EXPECT_TRUE(Errors().empty());
    // A __tostring that returns a table makes print raise an error, which is logged as one error
    // line.
    EXPECT_FALSE(script->CallFunction("update"));
    ASSERT_EQ(1u, Errors().size());
    EXPECT_NE(std::wstring::npos, Errors()[0].find(L"'tostring' must return a string to 'print'"))
        << Errors()[0];
}

TEST_F(LuaSandboxTest, StateThatCannotBeSetUpAborts)
{
    LuaScriptLimits limits;
    // 2048 bytes is too little for the state to be set up, so construction aborts with FatalError.
    limits.memoryBytes = 2048;
    m_files.Write("data\\scripts\\main.lua", "");
    try
    {
        LuaScript script("data\\scripts\\main.lua", {}, RegisterTestApi, limits);
        ADD_FAILURE() << "loaded";
    }
    catch (const ZephraEngine::FatalError& error)
    {
        EXPECT_EQ(L"Error open virtual machine lua", error.GetMessageText());
    }
}

} // namespace
