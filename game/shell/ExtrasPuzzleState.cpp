/*
 * Serializes the stored puzzle layout as a flag, three count-prefixed uint32 lists and the next
 * index. Read must take the fields in exactly the order Write puts them, or every later field is
 * misread.
 */
#include "game/shell/ExtrasPuzzleState.h"

#include "engine/core/FileBinary.h"

using namespace ZephraEngine;

namespace TheGame
{
namespace
{

void WriteList(FileBinary& stream, const std::vector<std::uint32_t>& list)
{
    stream.WriteUInt32(static_cast<std::uint32_t>(list.size()));
    for (std::uint32_t value : list)
        stream.WriteUInt32(value);
}

void ReadList(FileBinary& stream, std::vector<std::uint32_t>& list)
{
    const std::uint32_t count = stream.ReadUInt32();
    if (count == 0)
        return;
    // Each entry takes 4 bytes; the count is checked against the stream before the list is
    // resized.
    CheckRecordCount(stream, count, 4);
    list.resize(count);
    for (std::uint32_t& value : list)
        value = stream.ReadUInt32();
}

} // namespace

void ExtrasPuzzleState::Write(FileBinary& stream) const
{
    stream.WriteBool(saved);
    WriteList(stream, pieceOrder);
    WriteList(stream, slotEntries);
    WriteList(stream, placed);
    // next is written last and without a count.
    stream.WriteUInt32(next);
}

void ExtrasPuzzleState::Read(FileBinary& stream)
{
    saved = stream.ReadBool();
    ReadList(stream, pieceOrder);
    ReadList(stream, slotEntries);
    ReadList(stream, placed);
    next = stream.ReadUInt32();
}

} // namespace TheGame
