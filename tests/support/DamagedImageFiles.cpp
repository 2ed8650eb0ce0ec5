#include "tests/support/DamagedImageFiles.h"

#include <cstdint>
#include <initializer_list>

#include <png.h>
#include <zlib.h>

namespace TestSupport
{
namespace
{

Bytes WithBytes(Bytes bytes, std::size_t offset, std::initializer_list<std::uint8_t> values)
{
    for (std::uint8_t value : values)
        bytes.at(offset++) = value;
    return bytes;
}

Bytes WithU16(Bytes bytes, std::size_t offset, std::uint32_t value)
{
    PatchU16(bytes, offset, value);
    return bytes;
}

Bytes WithU32(Bytes bytes, std::size_t offset, std::uint32_t value)
{
    PatchU32(bytes, offset, value);
    return bytes;
}

Bytes Appended(Bytes bytes, std::initializer_list<std::uint8_t> tail)
{
    bytes.insert(bytes.end(), tail);
    return bytes;
}

// The PNG header chunk's checksum made to match its data again, so a reader
// gets past the checksum to the fields.
Bytes WithHeaderCrc(Bytes bytes)
{
    const std::size_t chunkType = 12;
    const std::size_t covered = 4 + 13; // the type and the data
    const uLong crc = crc32(crc32(0, nullptr, 0), bytes.data() + chunkType, covered);
    for (int i = 0; i < 4; ++i)
        bytes.at(chunkType + covered + i) = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return bytes;
}

} // namespace

std::vector<DamagedFile> DamagedBmpFiles()
{
    const Bytes good = MakeBmp(PatternPicture(5, 4));
    return {
        {"bad_signature", WithBytes(good, 0, {'X'}), Refusal::Incorrect},
        {"cut_pixels", Truncated(good, good.size() - 2), Refusal::Incorrect},
        {"cut_header", Truncated(good, 20), Refusal::Incorrect},
        {"huge_width", WithU32(good, 18, 0x40000000), Refusal::Incorrect},
        {"zero_height", WithU32(good, 22, 0), Refusal::Incorrect},
        {"offset_past_end", WithU32(good, 10, 0x7FFFFFFF), Refusal::Incorrect},
        {"depth_16", WithU16(good, 28, 16), Refusal::Unsupported},
        {"compressed", MakeBmp(PatternPicture(4, 4), {8, false, 40, 1}), Refusal::Unsupported},
    };
}

std::vector<DamagedFile> DamagedTgaFiles()
{
    const Picture picture = PatternPicture(4, 4);
    const Bytes plain = MakeTga(picture);
    const Bytes packed = MakeTga(picture, {24, false, true});
    // A colour map of 65535 entries of 32 bits each.
    Bytes longMap = WithU16(WithBytes(plain, 1, {1}), 5, 0xFFFF);
    longMap.at(7) = 32;
    // 8192 x 8192 run-length pixels promised by a few bytes.
    const Bytes tinyHuge =
        Appended(WithU16(WithU16(Truncated(packed, 18), 12, 8192), 14, 8192), {0xFF, 1, 2, 3});
    return {
        {"cut_pixels", Truncated(plain, plain.size() - 1), Refusal::Incorrect},
        {"cut_header", Truncated(plain, 10), Refusal::Incorrect},
        {"cut_rle", Truncated(packed, packed.size() - 2), Refusal::Incorrect},
        // A repeat packet of 128 pixels in a 16-pixel picture.
        {"run_overrun", Appended(Truncated(packed, 18), {0xFF, 1, 2, 3}), Refusal::Incorrect},
        {"long_colour_map", longMap, Refusal::Incorrect},
        {"tiny_huge_rle", tinyHuge, Refusal::Incorrect},
        {"depth_15", WithBytes(plain, 16, {15}), Refusal::Unsupported},
        // Indices past a map of 16 entries.
        {"index_past_map", MakeTga(picture, {8, false, false, 0, true, 24, 16}),
         Refusal::Incorrect},
        {"cut_colour_map", Truncated(MakeTga(picture, {8, false, false, 0, true}), 18 + 700),
         Refusal::Incorrect},
        // Colour-mapped pictures of 16-bit indices are not read.
        {"mapped_16_bit_indices", WithBytes(MakeTga(picture, {8, false, false, 0, true}), 16, {16}),
         Refusal::Unsupported},
    };
}

std::vector<DamagedFile> DamagedPngFiles()
{
    const Bytes good = MakePng(PatternPicture(16, 16), PNG_COLOR_TYPE_RGB);
    return {
        {"bad_signature", WithBytes(good, 1, {'Q'}), Refusal::Incorrect},
        // The header chunk's checksum.
        {"bad_header_crc", WithBytes(good, 29, {std::uint8_t(good.at(29) ^ 0xFF)}),
         Refusal::Incorrect},
        // Width 100000, over the limit, behind a checksum that matches.
        {"huge_width", WithHeaderCrc(WithBytes(good, 16, {0, 1, 0x86, 0xA0})), Refusal::Incorrect},
        {"cut_half", Truncated(good, good.size() / 2), Refusal::Incorrect},
    };
}

std::vector<DamagedFile> DamagedTsfFiles()
{
    const std::vector<TsfEntry> one = {{"name", ".dds", "", 4, 4, 32, 7, 0}};
    const Bytes good = MakeTsf(one);
    Bytes entryCut = Truncated(good, good.size() - 1);
    PatchU32(entryCut, 0, static_cast<std::uint32_t>(entryCut.size()));
    return {
        {"length_short", MakeTsf(one, 100, -1), Refusal::Incorrect},
        {"version_101", MakeTsf(one, 101), Refusal::WrongVersion},
        {"bad_magic", WithBytes(good, 8, {'X'}), Refusal::Incorrect},
        {"count_too_large", WithU32(good, 13, 2), Refusal::Incorrect},
        {"huge_count", WithU32(good, 13, 0xFFFFFFFF), Refusal::Incorrect},
        // The name's length byte, then its terminating zero.
        {"string_past_end", WithBytes(good, 17, {200}), Refusal::Incorrect},
        {"string_without_zero", WithBytes(good, 17 + 5, {'x'}), Refusal::Incorrect},
        // Its length field fixed up, so only the entry is short.
        {"entry_cut", entryCut, Refusal::Incorrect},
    };
}

} // namespace TestSupport
