/*
 * Stores and restores a model sub animation's control block, current frame range, repeat counts
 * and model name as a fixed-size record body followed by a string. SaveControl captures the range
 * from the control's range map. ApplyControl defines and selects that range again before applying
 * the block. WriteBody and ReadBody must keep the same field order, and FixedBodySize must match
 * the fixed bytes written before the name.
 */
#include "scenes/SceneModelSubAnimationState.h"

#include "engine/core/FileBinary.h"
#include "engine/resources/AnimationControl.h"
#include "scenes/SceneStateFields.h"
#include "scenes/SceneStateRecordReader.h"
#include "scenes/SceneStateRecordWriter.h"

namespace SceneTools
{

void SceneModelSubAnimationState::SaveControl(const ZephraEngine::AnimationControl& driven)
{
    control.CopyFrom(driven);
    rangeId = driven.rangeId;
    const auto range = driven.GetRanges().find(driven.rangeId);
    // A range id missing from the map leaves rangeFirst and rangeLast at their previous values.
    if (range != driven.GetRanges().end())
    {
        rangeFirst = range->second.first;
        rangeLast = range->second.second;
    }
}

void SceneModelSubAnimationState::ApplyControl(ZephraEngine::AnimationControl& driven) const
{
    driven.SetRange(rangeId, rangeFirst, rangeLast);
    driven.rangeId = rangeId;
    driven.time = 0.0f;
    control.ApplyTo(driven);
}

std::unique_ptr<SceneSubAnimationState> SceneModelSubAnimationState::CreateDefault() const
{
    return std::make_unique<SceneModelSubAnimationState>();
}

// 21 = three range words (12) + the flag (1) + the two counts (8); any field added to or removed
// from WriteBody changes this sum.
std::uint32_t SceneModelSubAnimationState::FixedBodySize() const
{
    // The control block, the range, the flag and the two counts; the name
    // follows.
    return SceneAnimationControlBlock::kSize + 21;
}

void SceneModelSubAnimationState::WriteBody(SceneStateRecordWriter& record) const
{
    control.Write(record);
    record.UInt32(rangeId);
    record.UInt32(rangeFirst);
    record.UInt32(rangeLast);
    record.Flag(counted);
    record.UInt32(count);
    record.UInt32(done);
    record.String(name);
}

void SceneModelSubAnimationState::ReadBody(SceneStateRecordReader& fixed,
                                           ZephraEngine::FileBinary& stream)
{
    control.Read(fixed);
    rangeId = fixed.UInt32();
    rangeFirst = fixed.UInt32();
    rangeLast = fixed.UInt32();
    counted = fixed.Flag();
    count = fixed.UInt32();
    done = fixed.UInt32();
    // The name comes from the stream, not the fixed reader, because its length varies.
    name = ReadStateString(stream);
}

} // namespace SceneTools
