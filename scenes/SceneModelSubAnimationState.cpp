#include "scenes/SceneModelSubAnimationState.h"

#include "engine/core/FileBinary.h"
#include "engine/resources/AnimationControl.h"
#include "scenes/SceneStateFields.h"

namespace SceneTools
{

void SceneModelSubAnimationState::SaveControl(const ZephraEngine::AnimationControl& driven)
{
    control.CopyFrom(driven);
    rangeId = driven.rangeId;
    const auto range = driven.GetRanges().find(driven.rangeId);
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

void SceneModelSubAnimationState::WriteBody(ZephraEngine::FileBinary& stream) const
{
    control.Write(stream);
    stream.WriteUInt32(rangeId);
    stream.WriteUInt32(rangeFirst);
    stream.WriteUInt32(rangeLast);
    WriteStateFlag(stream, counted);
    stream.WriteUInt32(count);
    stream.WriteUInt32(done);
    stream.WriteString(name);
}

void SceneModelSubAnimationState::ReadBody(ZephraEngine::FileBinary& stream)
{
    control.Read(stream);
    rangeId = stream.ReadUInt32();
    rangeFirst = stream.ReadUInt32();
    rangeLast = stream.ReadUInt32();
    counted = ReadStateFlag(stream);
    count = stream.ReadUInt32();
    done = stream.ReadUInt32();
    name = ReadStateString(stream);
}

} // namespace SceneTools
