/*
 * Hosts one restricted Lua state per script. A custom allocator caps its memory, and a count hook
 * charges instructions to the current LuaBoundary. The libraries are cut down to text-only
 * loading, a print that writes to the log, the os clock functions, and pattern functions wrapped
 * by a backtracking bound. The constructor sets the state up inside lua_cpcall, runs the include
 * files and then the main file, and records the global names. Every later call goes through
 * CallProtected, which pushes a shared trampoline closure and a Body, and then ProtectedCall,
 * which installs the hook, runs lua_pcall, logs any Lua error and rethrows any C++ exception an
 * API function parked.
 */
#include "scenes/LuaScript.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <lua.hpp>

#include "engine/core/Config.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/FileUtils.h"
#include "engine/core/StringUtils.h"
#include "scenes/LuaBoundary.h"
#include "scenes/SceneServices.h"

namespace GameTools
{

namespace
{

// Config key; only the exact value "1" lets LoadFile read .luc files.
constexpr const char* kBytecodeVariable = "d_allow_lua_bytecode";
// Upper bound on the hook's period. The constructor lowers the period to the budget when the
// budget is smaller, so a small budget is checked promptly.
constexpr std::int32_t kHookInterval = 10000;

bool AllowsBytecode()
{
    const ZephraEngine::Config* config = ZephraEngine::Config::instance;
    return config != nullptr && config->GetValue(kBytecodeVariable) == "1";
}

// Text chunks only: a binary chunk is unchecked bytecode.
int LoadSourceString(lua_State* state)
{
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    const char* name = luaL_optstring(state, 2, text);
    // Replaces loadstring with the same returns (the function, or nil and a message). A chunk
    // starting with the bytecode signature's first byte is refused before parsing.
    if (length > 0 && text[0] == LUA_SIGNATURE[0])
    {
        lua_pushnil(state);
        lua_pushliteral(state, "attempt to load a binary chunk");
        return 2;
    }
    if (luaL_loadbuffer(state, text, length, name) == 0)
        return 1;
    lua_pushnil(state);
    // Moves nil under the error message that luaL_loadbuffer left, giving the usual nil, message
    // pair.
    lua_insert(state, -2);
    return 2;
}

// The string library's matcher runs in C, where the instruction budget never
// counts: a pattern whose backtracking could outgrow this many steps on its
// subject is refused before it runs.
constexpr double kMatchStepLimit = 1e8;

// Stored as an upvalue of each wrapper. Find allows the plain-search shortcut, and Iterate makes a
// leading '^' count as an ordinary item rather than an anchor.
enum class MatchKind
{
    Find,
    Match,
    Iterate,
    Substitute,
};

// Past the set that opens at i, as Lua reads one: "^" first, then one
// character that may be "]", and "%" quoting the next.
std::size_t SetEnd(const char* pattern, std::size_t patternLength, std::size_t i)
{
    if (i >= patternLength || pattern[i] != '[')
        return i;
    ++i;
    if (i < patternLength && pattern[i] == '^')
        ++i;
    // The do-while always takes the first character after '[' or '^' as a member, so "[]]" is a
    // set holding ']'.
    do
    {
        if (i < patternLength && pattern[i] == '%')
            ++i;
        ++i;
    } while (i < patternLength && pattern[i] != ']');
    // Points just past the closing ']', or past the pattern's end when no ']' closes the set.
    return i + 1;
}

// Lua's own reading of a class ("%a" and the others, else the character).
bool ClassMatches(unsigned char c, char letter)
{
    const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    bool matches = false;
    switch (lower)
    {
    case 'a':
        matches = std::isalpha(c) != 0;
        break;
    case 'c':
        matches = std::iscntrl(c) != 0;
        break;
    case 'd':
        matches = std::isdigit(c) != 0;
        break;
    case 'l':
        matches = std::islower(c) != 0;
        break;
    case 'p':
        matches = std::ispunct(c) != 0;
        break;
    case 's':
        matches = std::isspace(c) != 0;
        break;
    case 'u':
        matches = std::isupper(c) != 0;
        break;
    case 'w':
        matches = std::isalnum(c) != 0;
        break;
    case 'x':
        matches = std::isxdigit(c) != 0;
        break;
    case 'z':
        matches = c == 0;
        break;
    default:
        // Any other escaped character, such as '%.', matches itself.
        return static_cast<unsigned char>(letter) == c;
    }
    // An upper-case class letter, such as '%A' or '%D', matches the complement of its class.
    return std::isupper(static_cast<unsigned char>(letter)) != 0 ? !matches : matches;
}

// Whether c matches the single item pattern[begin, end): a character, ".",
// a class or a set (end just past its "]").
bool ItemMatches(unsigned char c, const char* pattern, std::size_t begin, std::size_t end)
{
    const auto at = [pattern](std::size_t i) { return static_cast<unsigned char>(pattern[i]); };
    switch (pattern[begin])
    {
    case '.':
        return true;
    case '%':
        return ClassMatches(c, pattern[begin + 1]);
    case '[':
        break;
    default:
        return at(begin) == c;
    }
    // last indexes the closing ']', so the loop reads only the members between the brackets. Its
    // pre-increment skips the '[' or '^' it starts on.
    const std::size_t last = end - 1;
    std::size_t i = begin;
    bool inside = true;
    if (pattern[i + 1] == '^')
    {
        inside = false;
        ++i;
    }
    while (++i < last)
    {
        if (pattern[i] == '%')
        {
            ++i;
            if (ClassMatches(c, pattern[i]))
                return inside;
        }
        else if (pattern[i + 1] == '-' && i + 2 < last)
        {
            // A range such as 'a-z' needs a character after the '-' before ']'; otherwise the '-'
            // is an ordinary member.
            i += 2;
            if (at(i - 2) <= c && c <= at(i))
                return inside;
        }
        else if (at(i) == c)
        {
            return inside;
        }
    }
    // No member matched: the result is true only for a negated set.
    return !inside;
}

// An upper bound of the matcher's steps: every start position, times the
// choices of every quantifier ("?" two; "*", "+" and "-" one more than the
// longest run of the subject their item matches; a balance or a back
// reference scans up to the subject's length), times the items the pattern
// walks. Lua's quantifiers never nest, so the product holds. It stops
// growing once it passes the limit, and so does the scan of the subject.
double MatchStepBound(const char* pattern, std::size_t patternLength, const char* subject,
                      std::size_t subjectLength, bool anchors)
{
    // lengths counts the start positions, 0 through the subject's length. An anchored pattern has
    // only one start.
    const double lengths = static_cast<double>(subjectLength) + 1.0;
    double bound = lengths;
    std::size_t i = 0;
    if (anchors && patternLength > 0 && pattern[0] == '^')
    {
        bound = 1.0;
        i = 1;
    }
    double items = 1.0;
    double scanned = 0.0;
    // Both figures are checked before each item, so the walk stops early once either passes the
    // limit, and the result is then already over it.
    while (i < patternLength && bound * items <= kMatchStepLimit && scanned <= kMatchStepLimit)
    {
        const std::size_t begin = i;
        const char c = pattern[i];
        // Captures add no choices and are not counted as items.
        if (c == '(' || c == ')')
        {
            ++i;
            continue;
        }
        items += 1.0;
        if (c == '%')
        {
            const char escaped = i + 1 < patternLength ? pattern[i + 1] : '\0';
            if (escaped == 'b' || (escaped >= '0' && escaped <= '9'))
            {
                // Example: "%b()" on a 100-byte subject multiplies the bound by 101, and i skips
                // the four characters '%', 'b' and the two delimiters.
                bound *= lengths;
                i += escaped == 'b' ? 4 : 2;
                continue;
            }
            i += 2;
            // A frontier's set takes no quantifier.
            if (escaped == 'f')
            {
                i = SetEnd(pattern, patternLength, i);
                continue;
            }
        }
        else if (c == '[')
        {
            i = SetEnd(pattern, patternLength, i);
        }
        else
        {
            ++i;
        }
        // An item at the pattern's end has no quantifier to read.
        if (i >= patternLength)
            break;
        const char quantifier = pattern[i];
        if (quantifier == '?')
        {
            bound *= 2.0;
        }
        else if (quantifier == '*' || quantifier == '+' || quantifier == '-')
        {
            // longest is the longest run of subject bytes the item matches, so a greedy or lazy
            // quantifier has at most longest + 1 lengths to try from any one start.
            std::size_t longest = 0;
            std::size_t run = 0;
            for (std::size_t at = 0; at < subjectLength; ++at)
            {
                run = ItemMatches(static_cast<unsigned char>(subject[at]), pattern, begin, i)
                          ? run + 1
                          : 0;
                longest = std::max(longest, run);
            }
            scanned += lengths;
            // Example: "a*b" on "aaab" has 5 starts, a longest run of 3 (times 4) and 3 items (1
            // plus two), giving 5 × 4 × 3 = 60 steps.
            bound *= static_cast<double>(longest) + 1.0;
        }
        else
        {
            // No quantifier follows: the character at i starts the next item and is read on the
            // next round.
            continue;
        }
        ++i;
    }
    // scanned covers the work of the subject scans themselves, so a long subject with many
    // quantifiers is refused as well.
    return std::max(bound * items, scanned);
}

// Runs the string library's function in upvalue 1 once the pattern's bound
// holds; upvalue 2 names the function, 3 the script, 4 its MatchKind.
int BoundedMatch(lua_State* state)
{
    const auto kind = static_cast<MatchKind>(lua_tointeger(state, lua_upvalueindex(4)));
    // Arguments that are neither strings nor numbers skip the bound and are left to the library
    // function to check.
    if (lua_isstring(state, 1) != 0 && lua_isstring(state, 2) != 0)
    {
        std::size_t subjectLength = 0;
        std::size_t patternLength = 0;
        const char* subject = lua_tolstring(state, 1, &subjectLength);
        const char* pattern = lua_tolstring(state, 2, &patternLength);
        // A plain search never backtracks.
        const bool plain =
            kind == MatchKind::Find &&
            (lua_toboolean(state, 4) != 0 || std::strpbrk(pattern, "^$*+?.([%-") == nullptr);
        if (!plain && MatchStepBound(pattern, patternLength, subject, subjectLength,
                                     kind != MatchKind::Iterate) > kMatchStepLimit)
            return luaL_error(state,
                              "%s: pattern too complex for a subject of %d bytes in script '%s'",
                              lua_tostring(state, lua_upvalueindex(2)),
                              static_cast<int>(std::min<std::size_t>(subjectLength, INT32_MAX)),
                              lua_tostring(state, lua_upvalueindex(3)));
    }
    // The original function goes below the arguments and receives all of them, and all of its
    // results are returned, so callers see the library function's behaviour.
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

void BoundMatching(lua_State* state, const std::string& scriptKey)
{
    const struct
    {
        const char* name;
        MatchKind kind;
    } functions[] = {
        {"find", MatchKind::Find},
        {"match", MatchKind::Match},
        {"gmatch", MatchKind::Iterate},
        {"gsub", MatchKind::Substitute},
    };
    // Each of the four functions is replaced in the string table by a closure holding the
    // original, its display name, the script key and its kind, in the upvalue order BoundedMatch
    // reads. Method calls such as s:find reach the wrappers too, since strings index this same
    // table.
    lua_getglobal(state, LUA_STRLIBNAME);
    for (const auto& function : functions)
    {
        lua_getfield(state, -1, function.name);
        lua_pushstring(state, (std::string("string.") + function.name).c_str());
        lua_pushlstring(state, scriptKey.data(), scriptKey.size());
        lua_pushinteger(state, static_cast<lua_Integer>(function.kind));
        lua_pushcclosure(state, BoundedMatch, 4);
        lua_setfield(state, -2, function.name);
    }
    lua_pop(state, 1);
}

// print as Lua's own forms its line, into the game's log: scripts never
// write to the terminal. Upvalue 1 names the script.
int PrintToLog(lua_State* state)
{
    // The global tostring is fetched once and kept on top of the stack; each argument goes through
    // a copy of it, as in Lua's own print.
    const int count = lua_gettop(state);
    std::string line;
    lua_getglobal(state, "tostring");
    for (int i = 1; i <= count; ++i)
    {
        lua_pushvalue(state, -1);
        lua_pushvalue(state, i);
        lua_call(state, 1, 1);
        std::size_t length = 0;
        const char* text = lua_tolstring(state, -1, &length);
        // As in Lua's own print, a __tostring that returns a non-string is an error.
        if (text == nullptr)
            return luaL_error(state,
                              LUA_QL("tostring") " must return a string to " LUA_QL("print"));
        if (i > 1)
            line += '\t';
        line.append(text, length);
        lua_pop(state, 1);
    }
    const std::string script = lua_tostring(state, lua_upvalueindex(1));
    // The log call can throw C++ exceptions; Guard keeps them from unwinding through Lua's frames.
    LuaBoundary::Guard(state,
                       [&]
                       {
                           SceneTools::LogSceneInformation(
                               L"Lua script " + ZephraEngine::NarrowToWide(script) + L": " +
                               ZephraEngine::NarrowToWide(line));
                       });
    return 0;
}

// table is the global table or the table on top of the stack.
void RemoveField(lua_State* state, int table, const char* name)
{
    // With the table at -1, the pushed nil moves it to -2. Pseudo-indices such as LUA_GLOBALSINDEX
    // do not move.
    lua_pushnil(state);
    lua_setfield(state, table == -1 ? -2 : table, name);
}

void OpenLibraries(lua_State* state, const std::string& scriptKey)
{
    // Each opener is called through Lua with its library name as the argument, as luaL_openlibs
    // does; the base library opens under the empty name.
    const luaL_Reg libraries[] = {
        {"", luaopen_base},
        {LUA_TABLIBNAME, luaopen_table},
        {LUA_STRLIBNAME, luaopen_string},
        {LUA_MATHLIBNAME, luaopen_math},
        {LUA_OSLIBNAME, luaopen_os},
    };
    for (const luaL_Reg& library : libraries)
    {
        lua_pushcfunction(state, library.func);
        lua_pushstring(state, library.name);
        lua_call(state, 1, 0);
    }

    // File loading, the bytecode-capable load and newproxy are dropped, and loadstring becomes the
    // text-only version.
    for (const char* name : {"dofile", "loadfile", "load", "newproxy"})
        RemoveField(state, LUA_GLOBALSINDEX, name);
    lua_pushcfunction(state, LoadSourceString);
    lua_setglobal(state, "loadstring");

    lua_getglobal(state, LUA_STRLIBNAME);
    // string.dump is removed, so scripts cannot produce bytecode either.
    RemoveField(state, -1, "dump");
    lua_pop(state, 1);
    BoundMatching(state, scriptKey);
    lua_pushlstring(state, scriptKey.data(), scriptKey.size());
    lua_pushcclosure(state, PrintToLog, 1);
    lua_setglobal(state, "print");

    // The clock and calendar only: no processes, files or environment.
    lua_getglobal(state, LUA_OSLIBNAME);
    // A fresh os table holding only the four clock and calendar functions replaces the library's
    // table. The library's table stays below it on the stack until the final pop.
    lua_newtable(state);
    for (const char* name : {"time", "clock", "date", "difftime"})
    {
        lua_getfield(state, -2, name);
        lua_setfield(state, -2, name);
    }
    lua_setglobal(state, LUA_OSLIBNAME);
    lua_pop(state, 1);
}

// A C function and its context, passed by pointer as light userdata so that any callback can run
// inside lua_pcall.
struct Body
{
    int (*run)(lua_State*, void*);
    void* context;
};

int Trampoline(lua_State* state)
{
    const Body* body = static_cast<const Body*>(lua_touserdata(state, 1));
    // Clears the userdata argument, so run sees an empty stack.
    lua_settop(state, 0);
    return body->run(state, body->context);
}

struct CallRequest
{
    const char* name;
    LuaScript::ArgumentPusher pushArguments;
    void* context;
};

int CallGlobal(lua_State* state, void* context)
{
    const CallRequest* request = static_cast<const CallRequest*>(context);
    // A missing global pushes nil; lua_call then raises an error that ProtectedCall logs.
    lua_getfield(state, LUA_GLOBALSINDEX, request->name);
    const int count =
        request->pushArguments != nullptr ? request->pushArguments(state, request->context) : 0;
    lua_call(state, count, 0);
    return 0;
}

int ListGlobals(lua_State* state, void* context)
{
    auto* globals = static_cast<std::set<std::string>*>(context);
    lua_pushnil(state);
    while (lua_next(state, LUA_GLOBALSINDEX) != 0)
    {
        // Pops the value and keeps the key for lua_next. lua_tolstring is reached only for string
        // keys, since converting a number key in place would break lua_next.
        lua_pop(state, 1);
        if (lua_type(state, -1) == LUA_TSTRING)
        {
            std::size_t length = 0;
            const char* name = lua_tolstring(state, -1, &length);
            globals->emplace(name, length);
        }
    }
    return 0;
}

struct ChunkReader
{
    const std::string* bytes;
    bool done;
};

const char* ReadChunk(lua_State*, void* context, std::size_t* size)
{
    auto* reader = static_cast<ChunkReader*>(context);
    // Hands over the whole chunk on the first call and reports the end on the second, as lua_load
    // expects.
    if (reader->done)
    {
        *size = 0;
        return nullptr;
    }
    reader->done = true;
    *size = reader->bytes->size();
    return reader->bytes->data();
}

} // namespace

void LuaScript::StateCloser::operator()(lua_State* state) const
{
    lua_close(state);
}

LuaScript::LuaScript(const std::string& mainPath, const std::vector<std::string>& includePaths,
                     ApiRegistrar registerApi, const LuaScriptLimits& limits)
    : m_limits(limits), m_scriptKey(GetScriptKey(mainPath)), m_registerApi(registerApi)
{
    // The allocator and the hook read limit and hookInterval through m_record, so both must be set
    // before lua_newstate.
    m_record.limit = limits.memoryBytes;
    m_record.hookInterval = std::clamp(limits.instructionBudget, 1, kHookInterval);
    m_state.reset(lua_newstate(Allocate, &m_record));
    if (m_state == nullptr)
        SceneTools::AbortScene(L"Error open virtual machine lua");
    // The set-up runs protected: opening a library can fail for memory.
    if (lua_cpcall(m_state.get(), SetUp, this) != 0)
    {
        FormatError();
        SceneTools::AbortScene(L"Error open virtual machine lua");
    }

    // Include files run first, in the given order, so the main file can use what they define. Each
    // file runs as soon as it loads.
    for (const std::string& path : includePaths)
        LoadFile(path);
    LoadFile(mainPath);
    // Global names are collected only after every file has run.
    CollectGlobals();
}

LuaScript::~LuaScript() = default;

int LuaScript::SetUp(lua_State* state)
{
    // lua_cpcall passes this as light userdata at index 1.
    auto* self = static_cast<LuaScript*>(lua_touserdata(state, 1));
    lua_settop(state, 0);
    OpenLibraries(state, self->m_scriptKey);
    if (self->m_registerApi != nullptr)
        self->m_registerApi(state);
    lua_settop(state, 0);
    // lua_pushcfunction makes a new closure each time; one kept here serves
    // every later call.
    lua_pushcfunction(state, Trampoline);
    // luaL_ref pops the closure and keeps it in the registry under m_trampoline.
    self->m_trampoline = luaL_ref(state, LUA_REGISTRYINDEX);
    return 0;
}

void* LuaScript::Allocate(void* context, void* block, std::size_t oldSize, std::size_t newSize)
{
    auto* record = static_cast<StateRecord*>(context);
    // Lua frees a block by asking for size 0, and used drops by the block's old size.
    if (newSize == 0)
    {
        std::free(block);
        record->used -= oldSize;
        return nullptr;
    }
    // Written as a difference, so the check cannot overflow. Example: with limit 1000 and used
    // 900, growing a block by 150 fails, since 150 > 100.
    if (newSize > oldSize && newSize - oldSize > record->limit - record->used)
        return nullptr;
    void* result = std::realloc(block, newSize);
    if (result == nullptr)
        return nullptr;
    // used changes only when realloc succeeds.
    record->used = record->used - oldSize + newSize;
    return result;
}

void LuaScript::CountHook(lua_State* state, lua_Debug*)
{
    // Without a current boundary, nothing is charged.
    LuaBoundary* call = LuaBoundary::Current();
    if (call == nullptr)
        return;
    void* context = nullptr;
    lua_getallocf(state, &context);
    const std::int32_t interval = static_cast<StateRecord*>(context)->hookInterval;
    // lua_gethookcount is the period just run, and it is charged in full.
    if (!call->CountInstructions(lua_gethookcount(state)))
    {
        // A coroutine keeps the count a spent call left it.
        if (lua_gethookcount(state) != interval)
            lua_sethook(state, CountHook, LUA_MASKCOUNT, interval);
        return;
    }
    // From now on every instruction fails, so a script that catches the
    // error with pcall still ends at its next instruction outside pcall.
    lua_sethook(state, CountHook, LUA_MASKCOUNT, 1);
    // The message starts with the script position, as a luaL_error message would.
    luaL_where(state, 0);
    lua_pushliteral(state, "instruction limit reached");
    lua_concat(state, 2);
    lua_error(state);
}

void LuaScript::LoadFile(const std::string& path)
{
    lua_State* state = m_state.get();
    const ZephraEngine::FileManager* files = ZephraEngine::FileManager::instance;
    int status = 0;
    try
    {
        std::string compiledPath = path;
        // The precompiled file has the same name with its extension changed to luc.
        ZephraEngine::ChangeExtension(compiledPath, "luc");
        bool compiled = files->FileExists(compiledPath);
        if (compiled && !AllowsBytecode())
        {
            SceneTools::WarnScene(L"Lua script: precompiled '" +
                                  ZephraEngine::NarrowToWide(compiledPath) +
                                  L"' is ignored, its source is loaded");
            compiled = false;
        }
        if (compiled)
        {
            std::unique_ptr<ZephraEngine::FileBinary> file =
                files->OpenRead(compiledPath, ZephraEngine::FileManager::kTextCacheLimit);
            const std::uint32_t size = file->GetSize();
            // An empty file is a short read too.
            std::string bytes(std::max<std::uint32_t>(size, 1), '\0');
            file->Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 1);
            m_chunks.push_back(std::move(bytes));
            // The reader points at the vector's last element and is used at once, before any later
            // push_back could move it.
            ChunkReader reader{&m_chunks.back(), false};
            // Lua shows a chunk name starting with '=' as written, without quoting it.
            const std::string name = "=" + compiledPath;
            status = lua_load(state, ReadChunk, &reader, name.c_str());
        }
        else
        {
            std::string text;
            files->OpenTextFile(path)->ReadAllText(text);
            // A source file that begins with the signature byte is refused whatever the config
            // allows.
            if (!text.empty() && text[0] == LUA_SIGNATURE[0])
            {
                SceneTools::LogSceneError(L"Lua script: '" + ZephraEngine::NarrowToWide(path) +
                                          L"' is a precompiled chunk, which is refused");
                return;
            }
            m_chunks.push_back(std::move(text));
            // The chunk is named by its text, as Lua's messages then show.
            status = luaL_loadstring(state, m_chunks.back().c_str());
        }
    }
    catch (const ZephraEngine::FileError& error)
    {
        // A missing or unreadable file aborts the scene; a syntax error is only logged, and that
        // file is skipped.
        SceneTools::AbortScene(error.GetMessageText());
    }
    if (status != 0)
    {
        FormatError();
        return;
    }
    ProtectedCall(0);
}

bool LuaScript::ProtectedCall(int argumentCount)
{
    lua_State* state = m_state.get();
    // The boundary lives for this call only and restores any outer one when it ends, so nested
    // calls each count against their own budget.
    LuaBoundary boundary(m_limits.instructionBudget);
    // The hook is reset on every call, because an exhausted earlier call left its period at 1.
    lua_sethook(state, CountHook, LUA_MASKCOUNT, m_record.hookInterval);
    // No results are kept; any value a script returns is dropped.
    const int status = lua_pcall(state, argumentCount, 0, 0);
    if (status != 0)
    {
        // With a parked C++ exception, the Lua message is only a placeholder, so it is popped
        // unlogged and the real exception is rethrown below.
        if (boundary.HasParked())
            lua_pop(state, 1);
        else
            FormatError();
    }
    // Also after success: a script may have caught the API's error itself.
    boundary.RethrowParked();
    return status == 0;
}

bool LuaScript::CallProtected(int (*run)(lua_State*, void*), void* context)
{
    lua_State* state = m_state.get();
    Body body{run, context};
    // The stack holds the trampoline, then &body as its only argument; body lives on this frame,
    // which outlasts the call.
    lua_rawgeti(state, LUA_REGISTRYINDEX, m_trampoline);
    lua_pushlightuserdata(state, &body);
    return ProtectedCall(1);
}

bool LuaScript::CallFunction(const std::string& name, ArgumentPusher pushArguments, void* context)
{
    // name.c_str() stays valid because the request lives only for the duration of CallProtected.
    CallRequest request{name.c_str(), pushArguments, context};
    return CallProtected(CallGlobal, &request);
}

void LuaScript::CollectGlobals()
{
    m_globals.clear();
    CallProtected(ListGlobals, &m_globals);
}

std::size_t LuaScript::GetMemoryUsed() const
{
    // LUA_GCCOUNT is in kilobytes, so the byte figure is rounded down to a multiple of 1024.
    return static_cast<std::size_t>(lua_gc(m_state.get(), LUA_GCCOUNT, 0)) * 1024;
}

std::string LuaScript::GetScriptKey(const std::string& mainPath)
{
    // Keeps the part after the last '/', or after the last '\' only when there is no '/'. So
    // "a/b\c.lua" gives "b\c.lua".
    std::size_t separator = mainPath.rfind('/');
    if (separator == std::string::npos)
        separator = mainPath.rfind('\\');
    return separator == std::string::npos ? mainPath : mainPath.substr(separator + 1);
}

std::wstring LuaScript::FormatErrorText(const std::wstring& error)
{
    const std::wstring prefix = L"Lua script: Error in file \"";
    const std::size_t function = error.find(L"function");
    const std::size_t bracket = error.find(L"]:");
    const std::size_t attempt = error.find(L"attempt");
    // Lua's position text is "[string \"<first line>...\"]:<line>: " and the
    // pieces are cut at fixed distances around it; anything out of that
    // order is shown whole.
    if (function == std::wstring::npos || bracket == std::wstring::npos ||
        attempt == std::wstring::npos || bracket < function + 4 || attempt < bracket + 4)
        return prefix + L" " + error;
    return prefix + error.substr(function, bracket - 4 - function) + L"\" and  line " +
           error.substr(bracket + 2, attempt - 2 - (bracket + 2)) + L" " + error.substr(attempt);
}

void LuaScript::FormatError()
{
    lua_State* state = m_state.get();
    std::wstring error;
    const int type = lua_type(state, -1);
    // A string message is copied with its length, so embedded zero bytes survive.
    if (type == LUA_TSTRING)
    {
        std::size_t length = 0;
        const char* text = lua_tolstring(state, -1, &length);
        error = ZephraEngine::NarrowToWide(std::string(text, length));
    }
    else if (type == LUA_TNUMBER)
    {
        // Formatted here: lua_tostring would allocate, and this runs
        // unprotected, maybe right after an out-of-memory error.
        char text[64];
        std::snprintf(text, sizeof(text), LUA_NUMBER_FMT, lua_tonumber(state, -1));
        error = ZephraEngine::NarrowToWide(text);
    }
    else
    {
        error = L"(error object is a " + ZephraEngine::NarrowToWide(lua_typename(state, type)) +
                L" value)";
    }
    // Pops the error object that every caller leaves on top of the stack.
    lua_pop(state, 1);
    SceneTools::LogSceneError(FormatErrorText(error));
}

} // namespace GameTools
