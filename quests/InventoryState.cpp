/*
 * Writes and reads the saved inventory in one fixed order: entries with names, zones and counts,
 * then the scroll position and the bar flag. Read keeps everything in locals and assigns them only
 * after the last field.
 */
#include "quests/InventoryState.h"

#include "engine/core/FileBinary.h"

using ZephraEngine::CheckRecordCount;
using ZephraEngine::FileBinary;

namespace VovizUrozez
{

void InventoryState::Write(FileBinary& stream) const
{
    stream.WriteUInt32(static_cast<std::uint32_t>(entries.size()));
    for (const Entry& entry : entries)
    {
        stream.WriteString(entry.itemName);
        stream.WriteUInt32(static_cast<std::uint32_t>(entry.pendingDropZones.size()));
        for (const std::string& zone : entry.pendingDropZones)
            stream.WriteString(zone);
        stream.WriteInt32(entry.count);
    }
    stream.WriteInt32(scrollPosition);
    stream.WriteBool(barFlag);
}

void InventoryState::Read(FileBinary& stream)
{
    const std::uint32_t entryCount = stream.ReadUInt32();
    // The entry count is checked against kMinEntryBytes per entry before the resize.
    CheckRecordCount(stream, entryCount, kMinEntryBytes);
    // A copy, so an entry whose k is 0 keeps the zones it already had.
    std::vector<Entry> read = entries;
    read.resize(entryCount);
    for (Entry& entry : read)
    {
        entry.itemName = stream.ReadString();
        const std::uint32_t zoneCount = stream.ReadUInt32();
        // Each zone is at least its length byte.
        CheckRecordCount(stream, zoneCount, 1);
        if (zoneCount != 0)
        {
            std::vector<std::string> zones;
            zones.reserve(zoneCount);
            for (std::uint32_t i = 0; i < zoneCount; ++i)
                zones.push_back(stream.ReadString());
            entry.pendingDropZones = std::move(zones);
        }
        entry.count = stream.ReadInt32();
    }
    const std::int32_t scroll = stream.ReadInt32();
    // Any non-zero byte reads as true.
    const bool bar = stream.ReadUInt8() != 0;

    entries = std::move(read);
    scrollPosition = scroll;
    barFlag = bar;
}

} // namespace VovizUrozez
