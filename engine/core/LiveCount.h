#pragma once

// The number of live objects of one class, for checks that a run leaves
// nothing behind (a soak's return to the menu). A class derives from
// LiveCount<itself>; copies count too. Reading it has no effect.

#include <atomic>
#include <cstdint>

namespace ZephraEngine
{

template <typename T>
class LiveCount
{
public:
    static std::int64_t GetLiveCount() { return s_live.load(std::memory_order_relaxed); }

protected:
    LiveCount() { s_live.fetch_add(1, std::memory_order_relaxed); }
    LiveCount(const LiveCount&) { s_live.fetch_add(1, std::memory_order_relaxed); }
    LiveCount& operator=(const LiveCount&) { return *this; }
    ~LiveCount() { s_live.fetch_sub(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<std::int64_t> s_live{0};
};

} // namespace ZephraEngine
