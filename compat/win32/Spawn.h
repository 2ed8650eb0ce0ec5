#pragma once

// Starting another program: never through a shell, so no argument is ever
// read as shell syntax.

#include <string>
#include <vector>

namespace compat
{

// Starts arguments[0] (looked up on PATH) with the arguments as given, its
// standard streams on /dev/null, and reaps it aside when it ends, so the
// caller never waits. False with error set when it cannot be started.
bool SpawnDetached(const std::vector<std::string>& arguments, std::string& error);

// Tests: while one lives, spawns are recorded and nothing is started. One at
// a time.
class SpawnRecorder
{
public:
    SpawnRecorder();
    ~SpawnRecorder();

    SpawnRecorder(const SpawnRecorder&) = delete;
    SpawnRecorder& operator=(const SpawnRecorder&) = delete;

    // The argument vectors in call order, refused ones included.
    const std::vector<std::vector<std::string>>& GetCalls() const { return m_calls; }
    // Makes every following spawn fail with this error (empty: succeed).
    void SetFailure(const std::string& error) { m_failure = error; }

private:
    friend bool SpawnDetached(const std::vector<std::string>&, std::string&);

    std::vector<std::vector<std::string>> m_calls;
    std::string m_failure;
};

} // namespace compat
