/*
 * Starts a program with posix_spawnp under a built environment and polls for its exit with a
 * deadline. Spawn puts the extra entries ahead of the inherited environ, builds null-terminated
 * argv and envp arrays that point into the strings, and can redirect descriptor 2 to a file.
 * WaitFor polls waitpid without blocking and kills the child when the time runs out.
 */
#include "tests/support/ChildProcess.h"

#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace TestSupport
{

pid_t Spawn(const std::vector<std::string>& arguments,
            const std::vector<std::string>& extraEnvironment, const std::string& errorFile)
{
    std::vector<std::string> environment(extraEnvironment);
    for (char** entry = environ; *entry != nullptr; ++entry)
        environment.emplace_back(*entry);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int result = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // On failure child is not used, and -1 can never be a real pid.
    return result == 0 ? child : -1;
}

int WaitFor(pid_t child, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end)
    {
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // After the deadline, SIGKILL and a blocking waitpid reap the child so it does not stay behind
    // as a zombie.
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}

} // namespace TestSupport
