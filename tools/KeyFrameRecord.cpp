/*
 * Reads one key-frame index record in file order: 4, 4, 8 and 4 bytes, the 20 of kFileSize.
 */
#include "tools/KeyFrameRecord.h"

#include "engine/core/FileBinary.h"

namespace GameTools
{

void KeyFrameRecord::Read(ZephraEngine::FileBinary& stream)
{
    offset = stream.ReadUInt32();
    frame = stream.ReadUInt32();
    extra = stream.ReadDouble();
    time = stream.ReadFloat();
}

} // namespace GameTools
