#include "engine/resources/AnimationControl.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "engine/core/FileBinary.h"
#include "engine/core/Random.h"
#include "engine/core/TimerManager.h"
#include "engine/resources/ByteReader.h"

namespace ZephraEngine
{
namespace
{

constexpr float kMinimumSpeed = 0.0001f;

// Negative and non-finite times would never wrap or stop.
float UsableTime(float time)
{
    return std::isfinite(time) && time > 0.0f ? time : 0.0f;
}

} // namespace

AnimationControl::AnimationControl(std::uint32_t frameCount, std::uint32_t mode)
    : m_mode(mode), m_frameCount(std::max<std::uint32_t>(frameCount, 1)),
      m_resolvedRange(0, m_frameCount - 1)
{
    m_ranges[kAllFrames] = m_resolvedRange;
}

// 64-bit: the range of all frames of a huge count must not wrap to 0.
inline std::uint64_t AnimationControl::FramesInRange() const
{
    const auto [first, last] = m_resolvedRange;
    std::uint64_t n = static_cast<std::uint64_t>(std::max(first, last)) - std::min(first, last) + 1;
    if (m_mode == kClosed && (first > last || loop))
        ++n;
    return n;
}

inline void AnimationControl::StoreFrames(std::uint64_t n)
{
    const auto [first, last] = m_resolvedRange;
    const std::int64_t whole = static_cast<std::int64_t>(time);
    float fraction = time - static_cast<float>(whole);
    std::uint64_t current = static_cast<std::uint64_t>(whole);
    std::uint64_t next = current + 1 >= n ? current : current + 1;
    if (first > last)
    {
        fraction = 1.0f - fraction;
        const std::uint64_t reversedCurrent = n - next - 1;
        next = n - current - 1;
        current = reversedCurrent;
    }
    const std::uint64_t low = std::min(first, last);
    current += low;
    next += low;
    if (!interpolate)
        fraction = 0.0f;

    currentFrame = current >= m_frameCount ? 0 : static_cast<std::uint32_t>(current);
    nextFrame = next >= m_frameCount ? 0 : static_cast<std::uint32_t>(next);
    blend = fraction;
}

void AnimationControl::Update()
{
    if (m_frameCount == 1)
        return;
    // The rare cases leave by tail calls, so the usual frame calls nothing
    // and saves no registers.
    if (m_resolvedId != rangeId)
        return ResolveAndUpdate();

    const std::uint64_t n = FramesInRange();
    float current = UsableTime(time);
    if (playing && std::isfinite(speed) && speed > kMinimumSpeed && !paused)
    {
        float step = speed * TimerManager::instance->GetFrameTime();
        if (noFrameSkip)
            step = std::min(step, 1.0f);
        current = UsableTime(current + step);
    }

    // For a time of 0 or more, its integer part reaches n - 1 exactly when
    // the time does. Counts and times stay below 2^33 here, so they convert
    // through the signed type, which takes one instruction where the
    // unsigned takes a branch.
    const double length = static_cast<double>(static_cast<std::int64_t>(n - 1));
    if (current >= length)
        return ReachEnd(current, n, length);
    time = current;
    StoreFrames(n);
}

void AnimationControl::ResolveAndUpdate()
{
    // A missing id is added as (0, 0), as the map's index adds it.
    m_resolvedRange = m_ranges[rangeId];
    m_resolvedId = rangeId;
    Update();
}

void AnimationControl::ReachEnd(float current, std::uint64_t n, double length)
{
    // The wrap is one remainder, so any time ends at once.
    if (loop && n != 1)
    {
        current = static_cast<float>(std::fmod(static_cast<double>(current), length));
    }
    else
    {
        playing = false;
        finished = true;
        current = static_cast<float>(length);
    }
    time = current;
    StoreFrames(n);
}

bool AnimationControl::PrepareUsual()
{
    const auto [first, last] = m_resolvedRange;
    if (m_frameCount == 1 || m_resolvedId != rangeId || first > last || !playing || paused ||
        noFrameSkip || !interpolate || !(time >= 0.0f))
        return false;
    // Below the end a time's next frame is at most first + n - 1, and an
    // end up to 2^24 is exact as a float.
    const std::uint64_t n = FramesInRange();
    if (first + n - 1 >= m_frameCount || n - 1 > (std::uint64_t{1} << 24))
        return false;
    m_usualEnd = static_cast<float>(n - 1);
    return true;
}

bool AnimationControl::Moves(float speed)
{
    return std::isfinite(speed) && speed > kMinimumSpeed;
}

void AnimationControl::SetRange(std::uint32_t id, std::uint32_t first, std::uint32_t last)
{
    m_ranges[id] = {first, last};
    if (id == m_resolvedId)
        m_resolvedRange = {first, last};
}

void AnimationControl::SetRandomTime()
{
    std::uint32_t span = 0;
    if (const auto found = m_ranges.find(rangeId); found != m_ranges.end())
    {
        const auto [first, last] = found->second;
        span = first > last ? first - last : last - first;
    }
    time = static_cast<float>(static_cast<double>(span) * RandomUnit());
}

void AnimationControl::SaveState(FileBinary& file) const
{
    std::vector<std::uint8_t> record;
    record.reserve(kStateSize);
    AppendU32(record, std::bit_cast<std::uint32_t>(speed));
    AppendU32(record, std::bit_cast<std::uint32_t>(time));
    AppendU8(record, loop ? 1 : 0);
    AppendU8(record, interpolate ? 1 : 0);
    AppendU8(record, playing ? 1 : 0);
    AppendU8(record, finished ? 1 : 0);
    AppendU32(record, rangeId);
    AppendU32(record, currentFrame);
    AppendU32(record, nextFrame);
    AppendU32(record, std::bit_cast<std::uint32_t>(blend));
    file.Write(record.data(), 1, kStateSize);
}

void AnimationControl::LoadState(FileBinary& file)
{
    std::uint8_t record[kStateSize] = {};
    std::uint32_t bytesRead = 0;
    file.Read(record, 1, kStateSize, &bytesRead);
    if (bytesRead != kStateSize)
        return;
    speed = std::bit_cast<float>(LoadU32(record + 0));
    time = std::bit_cast<float>(LoadU32(record + 4));
    loop = record[8] != 0;
    interpolate = record[9] != 0;
    playing = record[10] != 0;
    finished = record[11] != 0;
    rangeId = LoadU32(record + 12);
    currentFrame = LoadU32(record + 16);
    nextFrame = LoadU32(record + 20);
    blend = std::bit_cast<float>(LoadU32(record + 24));
}

} // namespace ZephraEngine
