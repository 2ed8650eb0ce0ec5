// crash_probe [mode], crash_probe hold <seconds>: a game program whose game
// fails as mode says, for the loader's tests (its --help lists the modes).
// Prints "game created" when its game is made and the text of a shown error
// as "Fatal Error: <text>".

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "compat/win32/Unicode.h"
#include "engine/core/Error.h"
#include "framework/GameBase.h"
#include "framework/GameLoaderBase.h"
#include "tests/support/ToolArguments.h"

namespace
{

// The modes main accepts; any other word is refused before a game is made. normal matches no
// branch in Fault or in the game, so its Tick does nothing.
const char* const kModes[] = {"normal", "throw", "std",      "unknown", "write",  "read", "divide",
                              "call",   "abort", "shutdown", "twice",   "thread", "hold"};

// Set by main before the loader runs, and read by the game's and the loader's hooks.
std::string g_mode;
// Seconds each Tick sleeps in hold mode; main keeps it between 0 and 3600.
int g_holdSeconds = 0;

// Each fault in a function of its own, out of the sanitizers' sight: the
// hardware signal is what the guard must see.
// The pointer is read from a volatile, so the optimiser cannot see a null
// dereference and drop the call as unreachable.
__attribute__((noinline, no_sanitize("address", "undefined"))) void WriteNull()
{
    volatile int* volatile target = nullptr;
    *target = 1;
}

__attribute__((noinline, no_sanitize("address", "undefined"))) int ReadNull()
{
    volatile int* volatile source = nullptr;
    return *source;
}

__attribute__((noinline, no_sanitize("address", "undefined"))) int Divide(int divisor)
{
    // Passing the divisor through a volatile keeps the division by zero from being worked out
    // ahead of time, so it happens when the code runs.
    volatile int held = divisor;
    return 100 / held;
}

__attribute__((noinline, no_sanitize("address", "undefined"))) void CallNull()
{
    void (*volatile function)() = nullptr;
    function();
}

// Modes without a branch here, such as normal and shutdown, make this do nothing; the read and
// divide results are printed so the faulting value is used.
void Fault(const std::string& kind)
{
    if (kind == "write")
        WriteNull();
    else if (kind == "read")
        std::printf("%d\n", ReadNull());
    else if (kind == "divide")
        std::printf("%d\n", Divide(0));
    else if (kind == "call")
        CallNull();
    else if (kind == "abort")
        std::abort();
}

class ProbeGame : public GameFramework::GameBase
{
public:
    explicit ProbeGame(const GameFramework::GameIdentity& identity) : GameBase(identity)
    {
        std::printf("game created\n");
        std::fflush(stdout);
    }

    ~ProbeGame() override
    {
        // shutdown faults only when the game is destroyed, and twice faults here after its Tick
        // has already faulted.
        if (g_mode == "shutdown" || g_mode == "twice")
            WriteNull();
    }

    void Tick() override
    {
        if (g_mode == "twice")
            WriteNull();
        else if (g_mode == "thread")
        {
            // The fault happens on another thread, and join keeps Tick waiting on it.
            std::thread([] { WriteNull(); }).join();
        }
        else if (g_mode == "hold")
            std::this_thread::sleep_for(std::chrono::seconds(g_holdSeconds));
        else
            Fault(g_mode);
    }

    // Both return null: the probe game has no levels or profiles.
    GameFramework::LevelManagerBase* CreateLevelManager() override { return nullptr; }
    GameFramework::ProfileManagerBase* CreateProfileManager() override { return nullptr; }
};

class ProbeLoader : public GameFramework::GameLoaderBase
{
public:
    ProbeLoader() : GameLoaderBase(L"Probe Maker", L"  Probe Game ", nullptr, nullptr, "", 1) {}

    GameFramework::GameBase* CreateGame() override
    {
        // throw, std and unknown fail before any game exists, with an engine error, a standard
        // exception and a non-exception value respectively.
        if (g_mode == "throw")
            throw ZephraEngine::Error(L"Probe failure");
        if (g_mode == "std")
            throw std::runtime_error("standard failure");
        if (g_mode == "unknown")
            throw 42;
        m_game = new ProbeGame(MakeIdentity());
        return m_game;
    }

protected:
    void ShowError(const std::wstring& text) override
    {
        // The text goes to stdout and is flushed, so the test sees the line even if the process
        // ends right after.
        std::printf("Fatal Error: %s\n", compat::WideToUtf8(text).c_str());
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char** argv)
{
    TestSupport::ToolArguments arguments(
        "crash_probe",
        "Usage: crash_probe [mode]\n"
        "       crash_probe hold <seconds>\n"
        "A game program whose game fails as mode says, for the loader's tests.\n"
        "Modes: normal (the default), throw, std, unknown, write, read, divide, call,\n"
        "abort, shutdown, twice, thread, hold <seconds>.\n"
        "  -h, --help  show this text\n");
    // When Parse returns a status, the run ends at once with it.
    if (const std::optional<int> status = arguments.Parse(argc, argv, 0, 2))
        return *status;
    const std::vector<std::string>& words = arguments.Operands();
    g_mode = words.empty() ? "normal" : words[0];
    if (std::find(std::begin(kModes), std::end(kModes), g_mode) == std::end(kModes))
        return arguments.Fail("unknown mode '" + g_mode + "'");
    // hold needs a second word between 0 and 3600; any other mode given a second word is refused.
    if (g_mode == "hold")
    {
        const std::optional<std::uint64_t> seconds =
            words.size() == 2 ? TestSupport::ToolArguments::Number(words[1], 0, 3600)
                              : std::nullopt;
        if (!seconds)
            return arguments.Fail("hold takes its seconds, 0 to 3600");
        g_holdSeconds = static_cast<int>(*seconds);
    }
    else if (words.size() == 2)
        return arguments.Fail("only hold takes seconds");
    auto* loader = new ProbeLoader();
    // Run's status becomes the process's exit status.
    const int status = loader->Run();
    delete loader;
    return status;
}
