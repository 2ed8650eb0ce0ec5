#include "scenes/SceneAnimationControlBlock.h"

#include "engine/core/FileBinary.h"
#include "engine/resources/AnimationControl.h"
#include "scenes/SceneStateFields.h"

namespace SceneTools
{

void SceneAnimationControlBlock::CopyFrom(const ZephraEngine::AnimationControl& control)
{
    speed = control.speed;
    time = control.time;
    loop = control.loop;
    interpolate = control.interpolate;
    playing = control.playing;
    rangeId = control.rangeId;
    currentFrame = control.currentFrame;
    nextFrame = control.nextFrame;
    blend = control.blend;
}

void SceneAnimationControlBlock::ApplyTo(ZephraEngine::AnimationControl& control) const
{
    control.speed = speed;
    control.time = time;
    control.loop = loop;
    control.interpolate = interpolate;
    control.playing = playing;
    control.rangeId = rangeId;
    // Frames past the control's count become 0, as its next update would
    // make them.
    control.currentFrame = currentFrame < control.GetFrameCount() ? currentFrame : 0;
    control.nextFrame = nextFrame < control.GetFrameCount() ? nextFrame : 0;
    control.blend = blend;
}

void SceneAnimationControlBlock::Write(ZephraEngine::FileBinary& stream) const
{
    stream.WriteFloat(speed);
    stream.WriteFloat(time);
    WriteStateFlag(stream, loop);
    WriteStateFlag(stream, interpolate);
    WriteStateFlag(stream, playing);
    stream.WriteUInt32(rangeId);
    stream.WriteUInt32(currentFrame);
    stream.WriteUInt32(nextFrame);
    stream.WriteFloat(blend);
}

void SceneAnimationControlBlock::Read(ZephraEngine::FileBinary& stream)
{
    speed = ReadStateFloat(stream);
    time = ReadStateFloat(stream);
    loop = ReadStateFlag(stream);
    interpolate = ReadStateFlag(stream);
    playing = ReadStateFlag(stream);
    rangeId = stream.ReadUInt32();
    currentFrame = stream.ReadUInt32();
    nextFrame = stream.ReadUInt32();
    blend = ReadStateFloat(stream);
}

} // namespace SceneTools
