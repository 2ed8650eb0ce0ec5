/*
 * Serializes one scene's progress to a binary stream and back. Write puts a count before each
 * list: first the group names, then the (item, flag) pairs. Read parses the same layout into local
 * vectors and changes the object only after both lists have read.
 */
#include "quests/SceneProgress.h"

#include "engine/core/FileBinary.h"

using ZephraEngine::CheckRecordCount;
using ZephraEngine::FileBinary;

namespace VovizUrozez
{

void SceneProgress::Write(FileBinary& stream) const
{
    stream.WriteUInt32(static_cast<std::uint32_t>(groupOrder.size()));
    for (const std::string& group : groupOrder)
        stream.WriteString(group);
    stream.WriteUInt32(static_cast<std::uint32_t>(foundFlags.size()));
    for (const auto& [item, found] : foundFlags)
    {
        stream.WriteString(item);
        stream.WriteBool(found);
    }
}

void SceneProgress::Read(FileBinary& stream)
{
    const std::uint32_t groupCount = stream.ReadUInt32();
    // The count is checked against kMinGroupBytes before the reserve below, so a damaged count is
    // rejected before any memory is set aside for it.
    CheckRecordCount(stream, groupCount, kMinGroupBytes);
    std::vector<std::string> groups;
    groups.reserve(groupCount);
    for (std::uint32_t i = 0; i < groupCount; ++i)
        groups.push_back(stream.ReadString());
    const std::uint32_t itemCount = stream.ReadUInt32();
    CheckRecordCount(stream, itemCount, kMinItemBytes);
    std::vector<std::pair<std::string, bool>> items;
    items.reserve(itemCount);
    for (std::uint32_t i = 0; i < itemCount; ++i)
    {
        // The name goes into a local first because the order in which the two arguments of
        // emplace_back are evaluated is unspecified, and the flag byte comes after the name in the
        // stream.
        std::string item = stream.ReadString();
        items.emplace_back(std::move(item), stream.ReadUInt8() != 0);
    }

    // An empty group list on disk keeps the order already held. The read items are added after the
    // flags already present, not in place of them.
    if (groupCount != 0)
        groupOrder = std::move(groups);
    foundFlags.insert(foundFlags.end(), std::make_move_iterator(items.begin()),
                      std::make_move_iterator(items.end()));
}

} // namespace VovizUrozez
