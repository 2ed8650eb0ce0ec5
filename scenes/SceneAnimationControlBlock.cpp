/*
 * Copies an engine animation control's fields into a plain block and back. It also writes or reads
 * the block as a fixed run of record fields, so Write and Read must keep one order. The paused and
 * finished flags are never carried.
 */
#include "scenes/SceneAnimationControlBlock.h"

#include "engine/resources/AnimationControl.h"
#include "scenes/SceneStateRecordReader.h"
#include "scenes/SceneStateRecordWriter.h"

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

void SceneAnimationControlBlock::Write(SceneStateRecordWriter& record) const
{
    // This order is the record layout. Three floats and three 32-bit values make 24 bytes, leaving
    // one byte for each flag in kSize's 27.
    record.Float(speed);
    record.Float(time);
    record.Flag(loop);
    record.Flag(interpolate);
    record.Flag(playing);
    record.UInt32(rangeId);
    record.UInt32(currentFrame);
    record.UInt32(nextFrame);
    record.Float(blend);
}

void SceneAnimationControlBlock::Read(SceneStateRecordReader& record)
{
    // Must follow Write's order exactly; any mismatch shifts every later field.
    speed = record.Float();
    time = record.Float();
    loop = record.Flag();
    interpolate = record.Flag();
    playing = record.Flag();
    rangeId = record.UInt32();
    currentFrame = record.UInt32();
    nextFrame = record.UInt32();
    blend = record.Float();
}

} // namespace SceneTools
