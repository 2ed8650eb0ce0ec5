#include "compat/win32/Spawn.h"

#include <cstring>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace compat
{

bool SpawnDetached(const std::vector<std::string>& arguments, std::string& error)
{
    if (arguments.empty() || arguments[0].empty())
    {
        error = "no program named";
        return false;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int result = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0)
    {
        error = "cannot start " + arguments[0] + ": " + std::strerror(result);
        return false;
    }
    // Reaped aside, so the caller never waits and no zombie stays.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

} // namespace compat
