/*
 * Writes and reads a video player's saved record in one fixed field order, Load reading back
 * exactly what Save wrote: two bools, two 32-bit words, a float, two doubles, two bools and a
 * 32-bit int, which make the 36 bytes of kFileSize when each bool takes one byte.
 */
#include "tools/VideoPlayerState.h"

#include "engine/core/FileBinary.h"

namespace GameTools
{

void VideoPlayerState::Save(ZephraEngine::FileBinary& file) const
{
    file.WriteBool(loop);
    file.WriteBool(reserved);
    file.WriteUInt32(reserved1);
    file.WriteUInt32(reserved2);
    file.WriteFloat(speed);
    file.WriteDouble(colourTime);
    file.WriteDouble(alphaTime);
    file.WriteBool(hasColour);
    file.WriteBool(hasAlpha);
    file.WriteInt32(state);
}

// Reads in Save's order; a field moved or added in one method alone shifts every later field onto
// the wrong bytes.
void VideoPlayerState::Load(ZephraEngine::FileBinary& file)
{
    loop = file.ReadBool();
    reserved = file.ReadBool();
    reserved1 = file.ReadUInt32();
    reserved2 = file.ReadUInt32();
    speed = file.ReadFloat();
    colourTime = file.ReadDouble();
    alphaTime = file.ReadDouble();
    hasColour = file.ReadBool();
    hasAlpha = file.ReadBool();
    state = file.ReadInt32();
}

} // namespace GameTools
