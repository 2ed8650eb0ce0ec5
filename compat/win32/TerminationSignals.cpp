/*
 * The constructor points SIGTERM, SIGINT and SIGHUP at one handler and keeps each previous action
 * at the same index; the destructor restores those actions and clears the note. The handler only
 * stores the signal number, and Requested reads it from anywhere.
 */
#include "compat/win32/TerminationSignals.h"

#include <atomic>
#include <csignal>

namespace compat
{
namespace
{

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr std::size_t kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

std::atomic<int> g_requested{0};
// A lock-free atomic is what makes storing from inside a signal handler allowed.
static_assert(std::atomic<int>::is_always_lock_free);

struct sigaction g_previous[kSignalCount];

extern "C" void OnTerminationSignal(int signal)
{
    // A later signal overwrites an earlier one, so Requested shows the most recent.
    g_requested.store(signal);
}

} // namespace

TerminationSignals::TerminationSignals()
{
    // A request left over from an earlier instance is cleared.
    g_requested.store(0);
    struct sigaction action
    {
    };
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Restarted calls: a file being saved is not cut short by the request.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &action, &g_previous[i]);
}

TerminationSignals::~TerminationSignals()
{
    for (std::size_t i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
    g_requested.store(0);
}

int TerminationSignals::Requested()
{
    return g_requested.load();
}

} // namespace compat
