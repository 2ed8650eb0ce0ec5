/*
 * Builds the game profile's bytes as named rows in file order. GameProfileRows encodes each field
 * with counted strings, little-endian integers and one-byte booleans. JoinRows concatenates the
 * row bytes and drops the names. MakeGameProfileFile wraps the result in a "QJ5PF" version 122
 * header with its sum flag true.
 */
#include "tests/support/ProfileWriter.h"

#include "tests/support/HeaderWriter.h"

namespace TestSupport
{
namespace
{

std::string Int32Bytes(std::int32_t value)
{
    return UInt32Bytes(static_cast<std::uint32_t>(value));
}

std::string Bool(bool value)
{
    // One byte, 1 or 0.
    return std::string(1, value ? '\1' : '\0');
}

std::string List(const std::vector<std::uint32_t>& values)
{
    // A uint32 count, then each value, so {5, 7} takes 12 bytes.
    std::string bytes = UInt32Bytes(static_cast<std::uint32_t>(values.size()));
    for (std::uint32_t value : values)
        bytes += UInt32Bytes(value);
    return bytes;
}

std::string Strings(const std::vector<std::string>& texts)
{
    // A uint32 count, then each text as a NarrowString8.
    std::string bytes = UInt32Bytes(static_cast<std::uint32_t>(texts.size()));
    for (const std::string& text : texts)
        bytes += NarrowString8(text);
    return bytes;
}

} // namespace

std::string NarrowString8(const std::string& text)
{
    // For example, "ab" becomes 3, 'a', 'b', 0; the count byte wraps for texts of 255 bytes or
    // more.
    return static_cast<char>(text.size() + 1) + text + std::string(1, '\0');
}

std::string UInt32Bytes(std::uint32_t value)
{
    std::string bytes;
    // Least significant byte first, the same layout as PutUInt32.
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
    return bytes;
}

std::vector<std::pair<std::string, std::string>> GameProfileRows(const GameProfile& profile)
{
    // The plates row holds a count and each plate's icon, points, name and flag, followed by the
    // plate id list and the bonus id list.
    std::string plates = UInt32Bytes(static_cast<std::uint32_t>(profile.plates.size()));
    for (const GameProfile::Plate& plate : profile.plates)
        plates += NarrowString8(plate.icon) + UInt32Bytes(plate.points) +
                  NarrowString8(plate.name) + Bool(plate.addScore);
    plates += Strings(profile.plateIds) + Strings(profile.bonusIds);

    std::string collector = UInt32Bytes(static_cast<std::uint32_t>(profile.collector.size()));
    // The collector values are signed but use the same four-byte layout as the count.
    for (std::int32_t value : profile.collector)
        collector += Int32Bytes(value);

    // The two gameplay blocks come first, then the base block. The puzzle row packs its flag,
    // three counted lists and next into one row. The imp name is the only UTF-16 text.
    return {
        {"main story", GameplayBlockBytes(profile.main)},
        {"bonus chapter", GameplayBlockBytes(profile.bonus)},
        {"base", ProfileBlockBytes(profile.base)},
        {"mode", NarrowString8(profile.mode)},
        {"hint mode", Int32Bytes(profile.hintMode)},
        {"skip mode", Int32Bytes(profile.skipMode)},
        {"penalty", Bool(profile.penalty)},
        {"sparkles in scenes", Bool(profile.sparklesScenes)},
        {"sparkles on hidden objects", Bool(profile.sparklesHidden)},
        {"score", Int32Bytes(profile.score)},
        {"plates", plates},
        {"collector", collector},
        {"puzzle", Bool(profile.puzzleSaved) + List(profile.pieceOrder) +
                       List(profile.slotEntries) + List(profile.placed) +
                       UInt32Bytes(profile.next)},
        {"spare text", NarrowString8(profile.spareText)},
        {"imp name", WideString16(profile.impName)},
        {"spare flag", Bool(profile.spareFlag)},
        {"game completed", Bool(profile.gameCompleted)},
    };
}

std::string JoinRows(const std::vector<std::pair<std::string, std::string>>& rows)
{
    std::string bytes;
    // Only the bytes are kept, in the rows' order.
    for (const auto& row : rows)
        bytes += row.second;
    return bytes;
}

std::string MakeGameProfileFile(const std::string& data)
{
    return MakeHeaderFile("QJ5PF", 122, data, true);
}

std::string MakeGameProfileFile(const GameProfile& profile)
{
    return MakeGameProfileFile(JoinRows(GameProfileRows(profile)));
}

} // namespace TestSupport
