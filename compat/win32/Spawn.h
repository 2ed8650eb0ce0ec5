#pragma once

// Starting another program: never through a shell, so no argument is ever
// read as shell syntax.

#include <string>
#include <vector>

namespace compat
{

// Starts arguments[0] (looked up on PATH) with the arguments as given, its
// input and output on /dev/null, and reaps it when it ends. False with
// error set when it cannot be started.
bool SpawnDetached(const std::vector<std::string>& arguments, std::string& error);

} // namespace compat
