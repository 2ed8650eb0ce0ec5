#pragma once

// Records the order in which watched heap blocks are freed, through the
// AddressSanitizer allocator's free hook, so a test sees what an owner
// deletes and in which order without changing the owner. Only an ASan
// build has the hook; elsewhere Available() is false and nothing is seen.
// One recorder at a time.

#include <string>
#include <vector>

namespace TestSupport
{

class FreeRecorder
{
public:
    static constexpr std::size_t kMaxWatched = 64;

    static bool Available();

    FreeRecorder();
    ~FreeRecorder();

    FreeRecorder(const FreeRecorder&) = delete;
    FreeRecorder& operator=(const FreeRecorder&) = delete;

    // block is the address the allocation returned (a most-derived object's
    // own address). Watching more than kMaxWatched fails the test.
    void Watch(const void* block, const std::string& name);
    // The names of the watched blocks freed so far, each once, in order.
    std::vector<std::string> Freed() const;

    // Runs the leak check now: true when no block is lost.
    static bool NoLeaks();

private:
    std::vector<std::string> m_names;
};

} // namespace TestSupport
