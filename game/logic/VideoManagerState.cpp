/*
 * Writes and reads the video manager's saved record field by field, with the player's record last.
 * Load reads every field into a local copy first, so only a complete read reaches the object.
 */
#include "game/logic/VideoManagerState.h"

#include <cmath>

#include "engine/core/FileBinary.h"

namespace TheGame
{

namespace
{

float FiniteOr(float value, float fallback)
{
    // NaN and either infinity take the fallback; every finite value, negative ones included, is
    // kept.
    return std::isfinite(value) ? value : fallback;
}

} // namespace

// The order of writes here must match the order of reads in Load exactly.
void VideoManagerState::Save(ZephraEngine::FileBinary& file) const
{
    file.WriteBool(fadingIn);
    file.WriteBool(spareFlag);
    file.WriteUInt32(stoppedFrames);
    file.WriteString(stateText);
    file.WriteString(videoFile);
    file.WriteString(soundName);
    file.WriteFloat(height);
    file.WriteFloat(y);
    player.Save(file);
}

void VideoManagerState::Load(ZephraEngine::FileBinary& file)
{
    // A throw from any read, the player's included, leaves this object unchanged, because only the
    // final assignment alters it.
    VideoManagerState read;
    read.fadingIn = file.ReadBool();
    read.spareFlag = file.ReadBool();
    read.stoppedFrames = file.ReadUInt32();
    read.stateText = file.ReadString();
    read.videoFile = file.ReadString();
    read.soundName = file.ReadString();
    read.height = FiniteOr(file.ReadFloat(), kDefaultHeight);
    read.y = FiniteOr(file.ReadFloat(), kDefaultY);
    read.player.Load(file);
    *this = read;
}

} // namespace TheGame
