/*
 * Starts programs through posix_spawnp with their standard streams on /dev/null and reaps each
 * child on a detached thread. A SpawnRecorder registers itself in a single global pointer while it
 * lives; during that time SpawnDetached records the arguments and returns the recorder's preset
 * outcome instead of starting anything.
 */
#include "compat/win32/Spawn.h"

#include <cassert>
#include <cstring>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace compat
{
namespace
{

// The recorder currently in place, or null when spawns are real.
SpawnRecorder* g_recorder = nullptr;

} // namespace

SpawnRecorder::SpawnRecorder()
{
    // A second live recorder would overwrite the first, so only one is allowed at a time.
    assert(g_recorder == nullptr);
    g_recorder = this;
}

SpawnRecorder::~SpawnRecorder()
{
    g_recorder = nullptr;
}

bool SpawnDetached(const std::vector<std::string>& arguments, std::string& error)
{
    if (arguments.empty() || arguments[0].empty())
    {
        error = "no program named";
        return false;
    }
    if (g_recorder != nullptr)
    {
        // Calls with no program name are refused before this point and are not recorded.
        g_recorder->m_calls.push_back(arguments);
        error = g_recorder->m_failure;
        return error.empty();
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's output never mixes with this process's own streams.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // posix_spawnp searches PATH and returns an error number rather than setting errno, hence
    // strerror(result).
    const int result = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0)
    {
        error = "cannot start " + arguments[0] + ": " + std::strerror(result);
        return false;
    }
    // Reaped aside, so the caller never waits and no zombie stays.
    try
    {
        // The thread holds only the pid, so it needs nothing from this call after returning.
        std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    }
    catch (const std::system_error&)
    {
        // No thread to spare: the child runs on and is reaped at our exit.
    }
    return true;
}

} // namespace compat
