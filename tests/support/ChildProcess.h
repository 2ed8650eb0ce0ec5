#pragma once

// A built program as a child process: started with extra environment
// entries, and waited for with a limit.

#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

namespace TestSupport
{

// Starts arguments[0] (looked up on PATH) with extraEnvironment before the
// test's own, its standard error into errorFile when one is named; -1 when it
// cannot start.
pid_t Spawn(const std::vector<std::string>& arguments,
            const std::vector<std::string>& extraEnvironment, const std::string& errorFile = {});

// The exit status within the time, -2 for a death by signal, else -1 (the
// child is killed).
int WaitFor(pid_t child, std::chrono::milliseconds limit);

} // namespace TestSupport
