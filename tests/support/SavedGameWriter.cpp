/*
 * Serialises saved-game structures into raw bytes in their declared field order. Integers are
 * written as little-endian uint32, floats by their bit pattern, and strings as a length byte, the
 * text and an optional zero. Each optional count, when set, is written in place of the true number
 * of entries that follow, for damaged-file tests. MakeSavedGameProfileFile joins two gameplay
 * blocks and the profile block under the header from MakeHeaderFile.
 */
#include "tests/support/SavedGameWriter.h"

#include <bit>

namespace TestSupport
{

namespace
{
void AppendUInt32(std::string& bytes, std::uint32_t value)
{
    // The lowest byte goes first, so 0x01020304 is written as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
}

void AppendString(std::string& bytes, const SavedString& text)
{
    // "abc" gives 4, or 3 with noZero. An explicit length replaces only this byte; the text and
    // zero are still written in full.
    const std::size_t natural = text.text.size() + (text.noZero ? 0 : 1);
    bytes += static_cast<char>(text.length.value_or(static_cast<std::uint8_t>(natural)));
    bytes += text.text;
    if (!text.noZero)
        bytes += '\0';
}

template <typename List>
std::uint32_t CountOf(const List& list, const std::optional<std::uint32_t>& count)
{
    // A set count wins even when it is zero.
    return count.value_or(static_cast<std::uint32_t>(list.size()));
}
} // namespace

std::string MiniGameBaseInfoBytes(std::uint8_t completed, std::uint8_t active, std::uint8_t skipped)
{
    // The three flag bytes only, with no count or header.
    return {static_cast<char>(completed), static_cast<char>(active), static_cast<char>(skipped)};
}

std::string AchievementsBytes(const std::vector<AchievementRecordBytes>& records)
{
    std::string bytes;
    for (const AchievementRecordBytes& record : records)
    {
        AppendString(bytes, record.name);
        bytes += static_cast<char>(record.received);
        // Signed values are cast to uint32, so -1 is written as FF FF FF FF.
        AppendUInt32(bytes, static_cast<std::uint32_t>(record.current));
        AppendUInt32(bytes, static_cast<std::uint32_t>(record.target));
        AppendUInt32(bytes,
                     record.keyCount.value_or(static_cast<std::uint32_t>(record.keys.size())));
        for (const SavedString& key : record.keys)
            AppendString(bytes, key);
    }
    return bytes;
}

std::string SceneInfoBytes(const SceneInfoFile& file)
{
    std::string bytes;
    AppendUInt32(bytes, CountOf(file.groups, file.groupCount));
    for (const SavedString& group : file.groups)
        AppendString(bytes, group);
    AppendUInt32(bytes, CountOf(file.items, file.itemCount));
    // Each item is its name followed by a single found byte.
    for (const auto& [name, found] : file.items)
    {
        AppendString(bytes, name);
        bytes += static_cast<char>(found);
    }
    return bytes;
}

std::string InventoryBytes(const InventoryFile& file)
{
    std::string bytes;
    AppendUInt32(bytes, CountOf(file.entries, file.entryCount));
    for (const InventoryFileEntry& entry : file.entries)
    {
        AppendString(bytes, entry.name);
        AppendUInt32(bytes, CountOf(entry.zones, entry.zoneCount));
        for (const SavedString& zone : entry.zones)
            AppendString(bytes, zone);
        AppendUInt32(bytes, static_cast<std::uint32_t>(entry.count));
    }
    // scroll and the one-byte bar follow all the entries.
    AppendUInt32(bytes, static_cast<std::uint32_t>(file.scroll));
    bytes += static_cast<char>(file.bar);
    return bytes;
}

std::string GameplayBlockBytes(const GameplayBlock& block)
{
    std::string bytes;
    AppendUInt32(bytes, static_cast<std::uint32_t>(block.level));
    AppendUInt32(bytes, static_cast<std::uint32_t>(block.stage));
    // bit_cast keeps the float's IEEE bits, so 1.0f is written as 00 00 80 3F.
    AppendUInt32(bytes, std::bit_cast<std::uint32_t>(block.floatValue));
    AppendUInt32(bytes, static_cast<std::uint32_t>(block.intValue));
    AppendUInt32(bytes, std::bit_cast<std::uint32_t>(block.playTime));
    bytes += static_cast<char>(block.finished);
    AppendUInt32(bytes, CountOf(block.scenes, block.sceneCount));
    for (const SavedString& scene : block.scenes)
        AppendString(bytes, scene);
    AppendString(bytes, block.subscreen);
    AppendString(bytes, block.subscreenParent);
    bytes += static_cast<char>(block.dialogRunning);
    bytes += static_cast<char>(block.dialogModal);
    AppendString(bytes, block.dialogName);
    AppendUInt32(bytes, static_cast<std::uint32_t>(block.phrase));
    return bytes;
}

std::string MakeSavedGameProfileFile(const GameplayBlock& main, const GameplayBlock& bonus,
                                     const ProfileBlock& base, HeaderDamage damage)
{
    // The main block comes first, then bonus, then base; damage is passed straight through to the
    // header writer.
    return MakeHeaderFile("QJ5PF", 122,
                          GameplayBlockBytes(main) + GameplayBlockBytes(bonus) +
                              ProfileBlockBytes(base),
                          true, damage);
}

} // namespace TestSupport
