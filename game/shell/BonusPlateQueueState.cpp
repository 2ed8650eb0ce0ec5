/*
 * Writes and reads the profile's waiting score plates and the plate and bonus ids already given,
 * in one binary stream. Write puts a plate count and each plate's fields, then each id set as a
 * count and its strings. Read takes them back in the same order. Each count is checked through
 * CheckRecordCount against the smallest size one record can take.
 */
#include "game/shell/BonusPlateQueueState.h"

#include "engine/core/FileBinary.h"

using namespace ZephraEngine;

namespace TheGame
{
namespace
{

// The fewest bytes a record can take: a string is at least its count byte.
constexpr std::uint32_t kSmallestPlate = 1 + 4 + 1 + 1;
// An id is a bare string, so its smallest form is the count byte.
constexpr std::uint32_t kSmallestId = 1;

void WriteIds(FileBinary& stream, const std::set<std::string>& ids)
{
    stream.WriteUInt32(static_cast<std::uint32_t>(ids.size()));
    for (const std::string& id : ids)
        stream.WriteString(id);
}

void ReadIds(FileBinary& stream, std::set<std::string>& ids)
{
    const std::uint32_t count = stream.ReadUInt32();
    // The count is checked before any insert; duplicate strings in the file collapse into one set
    // entry.
    CheckRecordCount(stream, count, kSmallestId);
    for (std::uint32_t i = 0; i < count; ++i)
        ids.insert(stream.ReadString());
}

} // namespace

void BonusPlateQueueState::Write(FileBinary& stream) const
{
    stream.WriteUInt32(static_cast<std::uint32_t>(plates.size()));
    for (const Plate& plate : plates)
    {
        stream.WriteString(plate.iconName);
        // Points go before the name, although Plate declares the name first; Read must keep this
        // order.
        stream.WriteUInt32(plate.points);
        stream.WriteString(plate.name);
        stream.WriteBool(plate.addScore);
    }
    WriteIds(stream, givenPlateIds);
    WriteIds(stream, givenBonusIds);
}

void BonusPlateQueueState::Read(FileBinary& stream)
{
    // Clearing first keeps ids from an earlier read out of the sets, since ReadIds only inserts.
    Clear();
    const std::uint32_t count = stream.ReadUInt32();
    // The smallest plate is two empty strings (1 byte each), 4-byte points and a 1-byte bool: 7
    // bytes.
    CheckRecordCount(stream, count, kSmallestPlate);
    plates.resize(count);
    for (Plate& plate : plates)
    {
        plate.iconName = stream.ReadString();
        plate.points = stream.ReadUInt32();
        plate.name = stream.ReadString();
        plate.addScore = stream.ReadBool();
    }
    ReadIds(stream, givenPlateIds);
    ReadIds(stream, givenBonusIds);
}

void BonusPlateQueueState::Clear()
{
    plates.clear();
    givenPlateIds.clear();
    givenBonusIds.clear();
}

} // namespace TheGame
