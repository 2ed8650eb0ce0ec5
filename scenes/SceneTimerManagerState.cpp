/*
 * Writes and reads the saved timer list as a count followed by name, elapsed and duration for each
 * timer.
 */
#include "scenes/SceneTimerManagerState.h"

#include "engine/core/FileBinary.h"
#include "scenes/SceneStateFields.h"

namespace SceneTools
{

namespace
{
// An empty name (two bytes) and two floats.
constexpr std::uint32_t kSmallestTimer = 10;
} // namespace

void SceneTimerManagerState::Write(ZephraEngine::FileBinary& stream) const
{
    stream.WriteUInt32(static_cast<std::uint32_t>(timers.size()));
    for (const SceneTimerState& timer : timers)
    {
        stream.WriteString(timer.name);
        stream.WriteFloat(timer.elapsed);
        stream.WriteFloat(timer.duration);
    }
}

void SceneTimerManagerState::Read(ZephraEngine::FileBinary& stream)
{
    // Every timer entry takes at least kSmallestTimer bytes, which ReadStateCount is given to
    // judge the count by.
    const std::uint32_t count = ReadStateCount(stream, kSmallestTimer);
    // Reading into a local vector means a throw partway through leaves timers as they were.
    std::vector<SceneTimerState> read(count);
    for (SceneTimerState& timer : read)
    {
        timer.name = ReadStateString(stream);
        timer.elapsed = ReadStateFloat(stream);
        timer.duration = ReadStateFloat(stream);
    }
    timers = std::move(read);
}

} // namespace SceneTools
