#pragma once

// One Lua state that has loaded one scene script: its include files, then its
// main file. The state is a sandbox: a capped allocator, an instruction
// budget per call, only the harmless libraries and no precompiled chunks
// unless the developer variable "d_allow_lua_bytecode" is "1". Lua errors are
// logged and the game goes on; a C++ exception raised by the scripts' API
// (see LuaBoundary) comes out of the call that ran the script.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/LiveCount.h"

struct lua_Debug;
struct lua_State;

namespace GameTools
{

struct LuaScriptLimits
{
    std::size_t memoryBytes = std::size_t{64} << 20;
    // Instructions one protected call may run before it ends in an error.
    std::int32_t instructionBudget = 100000000;
};

class LuaScript : public ZephraEngine::LiveCount<LuaScript>
{
public:
    // Registers the scripts' API in the new state, before any file runs. It
    // is called inside a protected call.
    using ApiRegistrar = void (*)(lua_State* state);
    // Pushes the arguments of a call inside its protected call; returns how
    // many it pushed. It may raise Lua errors but must not throw.
    using ArgumentPusher = int (*)(lua_State* state, void* context);

    // Aborts through the log with "Error open virtual machine lua" when the
    // state cannot be made and set up, and with the file error's text when a
    // file cannot be read.
    LuaScript(const std::string& mainPath, const std::vector<std::string>& includePaths,
              ApiRegistrar registerApi = nullptr, const LuaScriptLimits& limits = {});
    virtual ~LuaScript();

    LuaScript(const LuaScript&) = delete;
    LuaScript& operator=(const LuaScript&) = delete;

    // Calls the global name with the pushed arguments in a protected call.
    // A Lua error is logged and gives false; an exception parked by the API
    // is rethrown (and nothing logged).
    bool CallFunction(const std::string& name, ArgumentPusher pushArguments = nullptr,
                      void* context = nullptr);
    // True when name was a global once loading had finished.
    bool HasGlobal(const std::string& name) const { return m_globals.count(name) != 0; }
    const std::set<std::string>& GetGlobals() const { return m_globals; }
    // The collector's count, in bytes.
    std::size_t GetMemoryUsed() const;
    lua_State* GetState() const { return m_state.get(); }

    // The key of a script in its scene: the main path after its last "/",
    // or when it has none, after its last "\".
    static std::string GetScriptKey(const std::string& mainPath);
    // The log line for a Lua error text: the long form names the chunk's
    // first line, the line number and the message when Lua's text reads
    // "...function...]:<line>: attempt...", in that order.
    static std::wstring FormatErrorText(const std::wstring& error);

private:
    // What the allocator and the count hook of the state share.
    struct StateRecord
    {
        std::size_t used = 0;
        std::size_t limit = 0;
        std::int32_t hookInterval = 0;
    };
    struct StateCloser
    {
        void operator()(lua_State* state) const;
    };

    static void* Allocate(void* context, void* block, std::size_t oldSize, std::size_t newSize);
    static int SetUp(lua_State* state);
    static void CountHook(lua_State* state, lua_Debug* debug);

    void LoadFile(const std::string& path);
    // lua_pcall of the function and its arguments on top of the stack, with
    // the instruction budget and a boundary for the API; logs a Lua error.
    bool ProtectedCall(int argumentCount);
    // body(state, context) inside a protected call through the trampoline.
    bool CallProtected(int (*body)(lua_State*, void*), void* context);
    void CollectGlobals();
    // Logs the error value on top of the stack and pops it.
    void FormatError();

    std::set<std::string> m_globals;
    std::vector<std::string> m_chunks;
    LuaScriptLimits m_limits;
    // Names the script in the lines its print and its refused patterns log.
    std::string m_scriptKey;
    StateRecord m_record;
    ApiRegistrar m_registerApi = nullptr;
    std::unique_ptr<lua_State, StateCloser> m_state;
    // Registry reference of the trampoline every call from C++ enters by.
    int m_trampoline = 0;
};

} // namespace GameTools
