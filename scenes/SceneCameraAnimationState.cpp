/*
 * Writes and reads a camera animation's saved state. The record is a flag; when the flag is set,
 * the animation control's own state record; then the command, the position and the model name.
 * Read fills a local copy and assigns it only at the end, so a throwing read leaves this object
 * unchanged.
 */
#include "scenes/SceneCameraAnimationState.h"

#include <cmath>

#include "engine/core/FileBinary.h"
#include "engine/resources/AnimationControl.h"
#include "scenes/SceneStateFields.h"

using ZephraEngine::AnimationControl;

namespace SceneTools
{

void SceneCameraAnimationState::Write(ZephraEngine::FileBinary& stream) const
{
    WriteStateFlag(stream, hasControl);
    if (hasControl)
    {
        // The control's own record, so both stay one layout.
        AnimationControl control(1, AnimationControl::kOpen);
        control.speed = speed;
        control.time = time;
        control.loop = loop;
        control.interpolate = interpolate;
        control.playing = playing;
        control.finished = finished;
        control.rangeId = rangeId;
        control.currentFrame = currentFrame;
        control.nextFrame = nextFrame;
        control.blend = blend;
        control.SaveState(stream);
    }
    // Written after the control record in every case, so Read must follow the same order.
    stream.WriteString(command);
    stream.WriteFloat(position);
    stream.WriteString(modelName);
}

void SceneCameraAnimationState::Read(ZephraEngine::FileBinary& stream)
{
    SceneCameraAnimationState read;
    read.hasControl = ReadStateFlag(stream);
    if (read.hasControl)
    {
        // The control skips a short record silently; here it is damage.
        ZephraEngine::CheckRecordCount(stream, 1, AnimationControl::kStateSize);
        AnimationControl control(1, AnimationControl::kOpen);
        control.LoadState(stream);
        // A non-finite speed, time or blend reads as 0; a NaN speed becomes 0.0f. position is not
        // checked here.
        read.speed = std::isfinite(control.speed) ? control.speed : 0.0f;
        read.time = std::isfinite(control.time) ? control.time : 0.0f;
        read.loop = control.loop;
        read.interpolate = control.interpolate;
        read.playing = control.playing;
        read.finished = control.finished;
        read.rangeId = control.rangeId;
        read.currentFrame = control.currentFrame;
        read.nextFrame = control.nextFrame;
        read.blend = std::isfinite(control.blend) ? control.blend : 0.0f;
    }
    // Same order as Write: command, position, model name.
    read.command = ReadStateString(stream);
    read.position = ReadStateFloat(stream);
    read.modelName = ReadStateString(stream);
    *this = std::move(read);
}

} // namespace SceneTools
