/*
 * Stores the piece values as a uint32 count followed by one int32 per value, and reads them back
 * in the same order.
 */
#include "game/shell/ExtrasPuzzleCollectorState.h"

#include "engine/core/FileBinary.h"

using namespace ZephraEngine;

namespace TheGame
{

void ExtrasPuzzleCollectorState::Write(FileBinary& stream) const
{
    stream.WriteUInt32(static_cast<std::uint32_t>(values.size()));
    for (std::int32_t value : values)
        stream.WriteInt32(value);
}

void ExtrasPuzzleCollectorState::Read(FileBinary& stream)
{
    const std::uint32_t count = stream.ReadUInt32();
    if (count == 0)
        return;
    // Each value takes 4 bytes; the count is checked before the vector grows.
    CheckRecordCount(stream, count, 4);
    values.resize(count);
    for (std::int32_t& value : values)
        value = stream.ReadInt32();
}

} // namespace TheGame
