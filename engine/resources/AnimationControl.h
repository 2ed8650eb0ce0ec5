#pragma once

// The frame-animation clock of shader layers, models and sprites: turns the
// main timer's frame time into a current frame, a next frame and a blend
// fraction inside a range of frames.

#include <cstdint>
#include <map>
#include <utility>

#include "engine/core/TimerManager.h"

namespace ZephraEngine
{

class FileBinary;

class AnimationControl
{
public:
    // Mode 0 (open): a range of n frames stops or wraps at its last frame.
    // Mode 1 (closed): looping or backwards, the last frame blends into the
    // one after it.
    static constexpr std::uint32_t kOpen = 0;
    static constexpr std::uint32_t kClosed = 1;
    // The range of all frames.
    static constexpr std::uint32_t kAllFrames = 0xFFFFFFFF;
    static constexpr std::uint32_t kStateSize = 28;

    // A frame count of 0 acts as 1.
    AnimationControl(std::uint32_t frameCount, std::uint32_t mode);
    virtual ~AnimationControl() = default;

    AnimationControl(const AnimationControl& other) = default;
    AnimationControl& operator=(const AnimationControl&) = delete;

    // One step by the main timer's frame time.
    void Update();
    // Inserts the range or replaces the one with that id; last < first
    // plays backwards.
    void SetRange(std::uint32_t rangeId, std::uint32_t first, std::uint32_t last);
    // A random time inside the current range, |last - first| x RandomUnit();
    // a missing range counts as (0, 0) and is not created.
    void SetRandomTime();

    // For an owner that changes the control only through its updates: true
    // when the state is the usual one (playing forward through a resolved
    // range of several frames, at most 2^24, whose frames all lie inside the
    // count; unpaused, interpolating, without a frame-skip limit, at a time
    // of 0 or more); then UpdateUsual stands for Update until the owner
    // changes a field or calls Update.
    bool PrepareUsual();
    // Whether a playing, unpaused Update advances the time at this speed.
    static bool Moves(float speed);
    // Update, inline, for a state PrepareUsual accepted that only
    // UpdateUsual has changed since, at a speed Moves accepts: the same
    // fields bit for bit. The range's end and an unusable time go to Update;
    // the result is whether the state is still usual (PrepareUsual again).
    bool UpdateUsual();

    // The 28-byte state record, written in one write.
    void SaveState(FileBinary& file) const;
    // Reads the record in one read; a short record changes nothing. The
    // paused flag is not part of it.
    void LoadState(FileBinary& file);

    std::uint32_t GetMode() const { return m_mode; }
    std::uint32_t GetFrameCount() const { return m_frameCount; }
    const std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>>& GetRanges() const
    {
        return m_ranges;
    }

    // Set directly by the owners.
    float speed = 0.0f; // frames per second
    float time = 0.0f;  // in frames from the start of the range
    bool loop = false;
    bool interpolate = true;
    bool playing = false;
    bool paused = false;
    bool finished = false;
    std::uint32_t rangeId = kAllFrames;
    // The result of the last update.
    std::uint32_t currentFrame = 0;
    std::uint32_t nextFrame = 0;
    float blend = 0.0f;
    // At most one frame per update.
    bool noFrameSkip = false;

private:
    // The frames of the resolved range, one more for a closed range that
    // wraps or runs backwards.
    std::uint64_t FramesInRange() const;
    // The current and next frame and the blend from the time, which lies in
    // [0, n - 1].
    void StoreFrames(std::uint64_t n);
    [[gnu::cold, gnu::noinline]] void ResolveAndUpdate();
    // The time past the range's end: wrapped when looping, else the end.
    [[gnu::noinline]] void ReachEnd(float current, std::uint64_t n, double length);

    // The last time of the range, as PrepareUsual found it; beside the
    // public fields UpdateUsual reads.
    float m_usualEnd = 0.0f;
    std::uint32_t m_mode;
    std::uint32_t m_frameCount;
    // The range of m_resolvedId as the map holds it, by value so a copy
    // keeps it right, beside the fields each update reads: owners set
    // rangeId at any time, so Update looks the range up again only when the
    // id differs, and SetRange keeps it current.
    std::uint32_t m_resolvedId = kAllFrames;
    std::pair<std::uint32_t, std::uint32_t> m_resolvedRange;
    std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> m_ranges;
};

inline bool AnimationControl::UpdateUsual()
{
    // Update's step from a time of 0 or more: the usable times inside the
    // range are exactly the positive ones below its end, and from there the
    // frames need no wrap.
    const float current = time + speed * TimerManager::instance->GetFrameTime();
    if (!(current > 0.0f && current < m_usualEnd))
    {
        Update();
        return PrepareUsual();
    }
    time = current;
    const std::int32_t whole = static_cast<std::int32_t>(current);
    const std::uint32_t frame = static_cast<std::uint32_t>(whole) + m_resolvedRange.first;
    currentFrame = frame;
    nextFrame = frame + 1;
    blend = current - static_cast<float>(whole);
    return true;
}

} // namespace ZephraEngine
