/*
 * Tracks when watched heap blocks are freed by installing a sanitizer free hook once and recording
 * matches in global atomic slots. The constructor clears the slots and arms the hook. Watch fills
 * the next slot and publishes the new count, and the hook marks a slot freed and appends its index
 * to g_order. Freed maps those indices back to the recorder's names. Without AddressSanitizer the
 * hook is never installed, so nothing is recorded.
 */
#include "tests/support/FreeRecorder.h"

#include <array>
#include <atomic>
#include <cstddef>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

// The allocator interface has no header in this compiler's sanitizer set.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

namespace TestSupport
{
namespace
{

// The hook runs on every thread that frees, so the state is lock-free.
struct Slot
{
    std::atomic<const volatile void*> block{nullptr};
    std::atomic<bool> freed{false};
};

// Globals rather than members because the hook is a plain function with no context argument.
std::array<Slot, FreeRecorder::kMaxWatched> g_slots;
std::atomic<std::size_t> g_watched{0};
std::array<std::atomic<std::size_t>, FreeRecorder::kMaxWatched> g_order;
std::atomic<std::size_t> g_freed{0};
std::atomic<bool> g_armed{false};

// The install call takes both hooks; this malloc hook does nothing.
[[maybe_unused]] void OnMalloc(const volatile void*, std::size_t) {}

[[maybe_unused]] void OnFree(const volatile void* block)
{
    // While disarmed, every free returns at once without touching the slots.
    if (!g_armed.load(std::memory_order_acquire))
        return;
    const std::size_t watched = g_watched.load(std::memory_order_acquire);
    for (std::size_t i = 0; i < watched; ++i)
    {
        if (g_slots[i].block.load(std::memory_order_relaxed) != block)
            continue;
        // A block freed, reused and freed again counts once.
        if (!g_slots[i].freed.exchange(true))
            g_order[g_freed.fetch_add(1)].store(i, std::memory_order_release);
        return;
    }
}

bool InstallHook()
{
#if defined(__SANITIZE_ADDRESS__)
    // The function-local static installs the hooks only once, however many recorders or Available
    // calls follow; a zero return counts as not installed.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    return installed;
#else
    return false;
#endif
}

} // namespace

bool FreeRecorder::Available()
{
    return InstallHook();
}

FreeRecorder::FreeRecorder()
{
    InstallHook();
    // A second armed recorder would wipe the first one's slots, so the overlap is reported as a
    // test failure.
    EXPECT_FALSE(g_armed.load()) << "one free recorder at a time";
    g_watched.store(0);
    g_freed.store(0);
    for (Slot& slot : g_slots)
    {
        slot.block.store(nullptr);
        slot.freed.store(false);
    }
    g_armed.store(true, std::memory_order_release);
}

FreeRecorder::~FreeRecorder()
{
    g_armed.store(false, std::memory_order_release);
}

void FreeRecorder::Watch(const void* block, const std::string& name)
{
    const std::size_t index = m_names.size();
    if (index >= kMaxWatched)
    {
        ADD_FAILURE() << "more than " << kMaxWatched << " watched blocks";
        return;
    }
    m_names.push_back(name);
    g_slots[index].block.store(block, std::memory_order_relaxed);
    // The address is stored before the count is published with release, so the hook's acquire load
    // of g_watched also sees the address.
    g_watched.store(index + 1, std::memory_order_release);
}

std::vector<std::string> FreeRecorder::Freed() const
{
    std::vector<std::string> names;
    const std::size_t freed = g_freed.load(std::memory_order_acquire);
    for (std::size_t i = 0; i < freed; ++i)
        names.push_back(m_names[g_order[i].load(std::memory_order_acquire)]);
    return names;
}

bool FreeRecorder::NoLeaks()
{
#if defined(__SANITIZE_ADDRESS__)
    // The recoverable check reports leaks without ending the process; zero means none were found.
    return __lsan_do_recoverable_leak_check() == 0;
#else
    return true;
#endif
}

} // namespace TestSupport
