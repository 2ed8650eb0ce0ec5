// Writes the seed corpus of every fuzz target with the test fixture writers:
// a valid file of each kind and variant, and the damaged files the tests
// refuse, one file per variant under <folder>/<target>/. Without seeds the
// fuzzers rarely get past a format's magic.
//   make_fuzz_seeds <folder>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <png.h>

#include "fuzz/LocationVisitInput.h"
#include "tests/support/AudioListFiles.h"
#include "tests/support/DamagedImageFiles.h"
#include "tests/support/HeaderWriter.h"
#include "tests/support/HiddenObjectXml.h"
#include "tests/support/HintStateWriter.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/InventoryFiles.h"
#include "tests/support/ModelFiles.h"
#include "tests/support/MovementFiles.h"
#include "tests/support/PackWriter.h"
#include "tests/support/ParticleFiles.h"
#include "tests/support/ProfileFiles.h"
#include "tests/support/ProfileWriter.h"
#include "tests/support/QuestFiles.h"
#include "tests/support/SaveJournalWriter.h"
#include "tests/support/SavedGameWriter.h"
#include "tests/support/SceneFiles.h"
#include "tests/support/SceneStateWriter.h"
#include "tests/support/SceneVariableFiles.h"
#include "tests/support/ShaderDescriptionFiles.h"
#include "tests/support/ShortcutFiles.h"
#include "tests/support/SoundFileWriter.h"
#include "tests/support/TextFileWriter.h"
#include "tests/support/TexturePackWriter.h"
#include "tests/support/fonts/FontFileWriter.h"
#include "tests/support/logic/ScoreXml.h"
#include "tests/support/logic/VideoStateFiles.h"
#include "tests/support/minigames/CardPairsContent.h"
#include "tests/support/minigames/CircuitContent.h"
#include "tests/support/minigames/ColonyOfAntsContent.h"
#include "tests/support/minigames/ContentKit.h"
#include "tests/support/minigames/ElementsBarrierContent.h"
#include "tests/support/minigames/GearsContent.h"
#include "tests/support/minigames/HoneyCombContent.h"
#include "tests/support/minigames/KeyPairsContent.h"
#include "tests/support/minigames/MiniGameStateWriter.h"
#include "tests/support/minigames/RotationContent.h"
#include "tests/support/minigames/RunesContent.h"
#include "tests/support/minigames/SpidersChessContent.h"
#include "tests/support/minigames/SpidersContent.h"
#include "tests/support/minigames/SubDrawerContent.h"
#include "tests/support/minigames/SwitcherContent.h"
#include "tests/support/minigames/TreasuryContent.h"
#include "tests/support/pyro/PyroFileWriter.h"
#include "tests/support/video/TheoraVideoWriter.h"

using namespace TestSupport;

namespace
{

// One target's seeds: file name, then the bytes.
using Seeds = std::vector<std::pair<std::string, std::string>>;

// Copies the byte container element by element through its iterator range, so zero bytes inside a
// file are kept, which a C-string conversion would cut at the first zero.
std::string AsString(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Appends each damaged fixture under its own name after the valid variants already in the list, so
// a target's folder holds both kinds side by side.
void AddDamaged(Seeds& seeds, const std::vector<DamagedFile>& files)
{
    // A damaged name that repeats a valid variant's name would produce a second file at the same
    // path in WriteSeeds, and the later write replaces the earlier one.
    for (const DamagedFile& file : files)
        seeds.emplace_back(file.name, AsString(file.bytes));
}

// Builds a payload by cycling through the given blocks: element i is blocks[i % blocks.size()], so
// two blocks A and B with count 5 give A B A B A. The list must not be empty, because i % 0 is
// undefined.
Bytes Repeat(const std::vector<Bytes>& blocks, std::size_t count)
{
    Bytes all;
    // The count is in blocks, not bytes, so callers can write the block count a texture level
    // needs, such as 4 for an 8 x 8 DXT image.
    for (std::size_t i = 0; i < count; ++i)
        all.insert(all.end(), blocks[i % blocks.size()].begin(), blocks[i % blocks.size()].end());
    return all;
}

// Eight valid BMP files from one 5 x 4 pattern, then the damaged BMP fixtures; each name spells
// out the options passed beside it.
Seeds BmpSeeds()
{
    // A width of 5 gives 24-bit rows of 15 bytes, which BMP pads to 16, so row padding is
    // exercised; 32-bit rows of 20 bytes need none.
    const Picture picture = PatternPicture(5, 4);
    // The brace lists fill the options positionally: the first value matches the bit depth in the
    // name, a true second value goes with top_down, and 124 as the third goes with info_124.
    Seeds seeds = {
        {"24", AsString(MakeBmp(picture))},
        {"24_top_down", AsString(MakeBmp(picture, {24, true}))},
        {"24_info_124", AsString(MakeBmp(picture, {24, false, 124}))},
        {"32", AsString(MakeBmp(picture, {32}))},
        {"32_top_down", AsString(MakeBmp(picture, {32, true}))},
        {"8", AsString(MakeBmp(picture, {8}))},
        {"8_top_down_info_124", AsString(MakeBmp(picture, {8, true, 124}))},
        {"1x1", AsString(MakeBmp(PatternPicture(1, 1)))},
    };
    // Damaged files come last, so the valid files for each depth appear first in the list.
    AddDamaged(seeds, DamagedBmpFiles());
    return seeds;
}

Seeds TgaSeeds()
{
    // Not const, because row 1 is overwritten just below to give run-length encoders a run of
    // equal pixels.
    Picture picture = PatternPicture(5, 4);
    // A row of equal pixels, so run-length files have repeat packets.
    for (std::uint32_t x = 1; x < 5; ++x)
        std::copy_n(picture.At(0, 1), 4, picture.At(x, 1));
    // The copy takes 4 elements starting at pixel (0, 1) and writes them at each pixel (x, 1) for
    // x from 1 to 4, which leaves row 1 as five copies of its first pixel.
    Seeds seeds;
    // Pairs a seed name with its TgaOptions so that the variant table reads one file per line.
    struct Variant
    {
        const char* name;
        TgaOptions options;
    };
    // The options are positional: the first value is the depth in the name, true second values go
    // with top_down, true third values with rle, a nonzero fourth (5, 3) with id, and a true fifth
    // with map.
    const Variant variants[] = {
        {"24", {24}},
        {"24_top_down", {24, true}},
        {"24_rle_id", {24, false, true, 5}},
        {"32", {32}},
        {"32_top_down_rle", {32, true, true}},
        {"16", {16}},
        {"16_rle", {16, false, true}},
        {"8", {8}},
        {"8_rle", {8, false, true}},
        {"8_map_top_down_id", {8, true, false, 3, true}},
        {"8_map_rle", {8, false, true, 0, true}},
    };
    // One seed per table row, in table order, named exactly as the row.
    for (const Variant& variant : variants)
        seeds.emplace_back(variant.name, AsString(MakeTga(picture, variant.options)));

    AddDamaged(seeds, DamagedTgaFiles());
    return seeds;
}

// Nine valid PNG files of one 7 x 5 picture, covering the listed libpng colour types, 8- and
// 16-bit depths and interlacing, then the damaged PNG fixtures.
Seeds PngSeeds()
{
    // Seven columns and five rows are too small to fill every Adam7 pass evenly, so interlaced
    // variants include passes with very few pixels.
    const Picture picture = PatternPicture(7, 5);
    Seeds seeds;
    struct Variant
    {
        const char* name;
        // Holds one of libpng's PNG_COLOR_TYPE_ constants, handed straight to MakePng.
        int colourType;
        // Bits per sample: 8 or 16 in the table below.
        int bitDepth;
        bool interlaced;
    };
    // The palette row is the only one with an 8-bit palette type; its name carries no depth
    // suffix.
    const Variant variants[] = {
        {"grey_8", PNG_COLOR_TYPE_GRAY, 8, false},
        {"grey_16", PNG_COLOR_TYPE_GRAY, 16, false},
        {"grey_alpha_8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
        {"rgb_8", PNG_COLOR_TYPE_RGB, 8, false},
        {"rgb_16", PNG_COLOR_TYPE_RGB, 16, false},
        {"rgb_8_interlaced", PNG_COLOR_TYPE_RGB, 8, true},
        {"rgba_8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false},
        {"rgba_16_interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, true},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8, false},
    };
    // The variant's fields go to MakePng in the same order as the struct declares them.
    for (const Variant& variant : variants)
        seeds.emplace_back(variant.name, AsString(MakePng(picture, variant.colourType,
                                                          variant.bitDepth, variant.interlaced)));

    AddDamaged(seeds, DamagedPngFiles());
    return seeds;
}

// Valid JPEG files in colour, grey and CMYK, baseline and progressive, then two files damaged in
// place instead of taken from a shared fixture list.
Seeds JpegSeeds()
{
    // A 16 x 16 picture fills whole 8 x 8 or 16 x 16 coding blocks, while the 19 x 11 and 9 x 7
    // pictures below leave partial blocks at the edges.
    const Picture picture = SmoothPicture(16, 16);
    // The second MakeJpeg argument matches the component count in the names (3 colour, 1 grey, 4
    // CMYK), the third is the quality, and a true fourth makes the file progressive.
    Seeds seeds = {
        {"colour", AsString(MakeJpeg(picture))},
        {"colour_progressive", AsString(MakeJpeg(picture, 3, 95, true))},
        {"colour_quality_30", AsString(MakeJpeg(SmoothPicture(19, 11), 3, 30))},
        {"grey", AsString(MakeJpeg(picture, 1))},
        {"grey_progressive", AsString(MakeJpeg(SmoothPicture(9, 7), 1, 80, true))},
        {"cmyk", AsString(MakeJpeg(SmoothPicture(8, 8), 4))},
    };
    // A larger 32 x 32 picture is the base of both damaged files, so there is enough scan data to
    // cut 40 bytes and still keep the headers.
    const Bytes good = MakeJpeg(SmoothPicture(32, 32));
    // Keeping only two bytes leaves just the JPEG start-of-image marker; the 64 bytes appended are
    // i * 7 modulo 256, so 0, 7, 14 up to 441 - 256 = 185, which is noise rather than a marker
    // sequence.
    Bytes garbage = Truncated(good, 2);
    for (int i = 0; i < 64; ++i)
        garbage.push_back(static_cast<std::uint8_t>(i * 7));
    // cut_scan drops the final 40 bytes, which removes the end-of-image marker and the end of the
    // entropy-coded scan.
    seeds.insert(seeds.end(), {
                                  {"cut_scan", AsString(Truncated(good, good.size() - 40))},
                                  {"garbage_after_start", AsString(garbage)},
                              });
    return seeds;
}

// Valid DDS files for DXT1 to DXT5, with and without mip chains, followed by headers and payloads
// that do not fit each other.
Seeds DdsSeeds()
{
    // Blocks of both colour orders, so both DXT1 modes and every alpha mode appear.
    const std::vector<Bytes> dxt1 = {Dxt1Block(0xF800, 0x001F, 0xE4E4E4E4),
                                     Dxt1Block(0x001F, 0xF800, 0x1B1B1B1B)};
    // One DXT3 block is enough, since the DXT2 and DXT3 rows need at most two.
    const std::vector<Bytes> dxt3 = {Dxt3Block(0xFEDCBA9876543210ull, 0x07E0, 0xFFFF, 0xE4E4E4E4)};
    // The first block's alpha endpoints are in decreasing order (255 then 0) and the second's in
    // increasing order (10 then 200), which selects DXT5's eight-value and six-value alpha modes
    // respectively.
    const std::vector<Bytes> dxt5 = {
        Dxt5Block(255, 0, 0x492492492492ull, 0xF800, 0x07E0, 0xE4E4E4E4),
        Dxt5Block(10, 200, 0xFAC688FAC688ull, 0x07E0, 0xF800, 0x1B1B1B1B)};
    // Each variant carries its own payload, because the block count depends on the size and the
    // number of levels.
    struct Variant
    {
        const char* name;
        DdsOptions options;
        Bytes payload;
    };
    // Block counts follow 4 x 4 blocks per level, and each level smaller than a block still takes
    // one: 8 x 8 with four levels is 4 + 1 + 1 + 1 = 7 blocks, and 8 x 4 with two levels is 2 + 1
    // = 3. The 6 x 6 row rounds up to 2 x 2 = 4 blocks. The raw chain lists 12 levels but carries
    // only the 7 blocks of the four levels an 8 x 8 image has.
    const Variant variants[] = {
        {"dxt1", {"DXT1", 8, 8}, Repeat(dxt1, 4)},
        {"dxt1_raw", {"DXT1", 8, 8, 0, 4, false}, Repeat(dxt1, 4)},
        {"dxt1_6x6", {"DXT1", 6, 6}, Repeat(dxt1, 4)},
        {"dxt1_chain", {"DXT1", 8, 8, 4}, Repeat(dxt1, 4 + 1 + 1 + 1)},
        {"dxt2", {"DXT2", 4, 4}, Repeat(dxt3, 1)},
        {"dxt3", {"DXT3", 8, 4}, Repeat(dxt3, 2)},
        {"dxt4", {"DXT4", 4, 4}, Repeat(dxt5, 1)},
        {"dxt5_chain", {"DXT5", 8, 4, 2}, Repeat(dxt5, 2 + 1)},
        {"dxt5_raw_chain", {"DXT5", 8, 8, 12, 4, false}, Repeat(dxt5, 4 + 1 + 1 + 1)},
    };
    // Valid variants come first, in table order; the damaged files below are appended afterwards.
    Seeds seeds;
    for (const Variant& variant : variants)
        seeds.emplace_back(variant.name, AsString(MakeDds(variant.options, variant.payload)));

    // 32 bytes are exactly four DXT1 blocks of 8 bytes for an 8 x 8 level; the last byte becomes
    // 0x5A ^ 0xFF = 0xA5 and the one before it 0xFF.
    Bytes corrupted = MakeDds({"DXT1", 8, 8}, Bytes(32, 0x5A));
    corrupted.back() ^= 0xFF;
    corrupted[corrupted.size() - 2] = 0xFF;
    // Damaged DDS files. huge declares 65536 x 65536 DXT1, which would need 16384 x 16384 blocks
    // of 8 bytes, 2147483648 bytes, but carries 8. cut_header keeps 100 bytes, inside the 4-byte
    // magic and 124-byte header every DDS file opens with. level_short is 24 bytes, one block
    // short of 32; raw_short is one byte short.
    seeds.insert(seeds.end(),
                 {
                     {"not_four_cc", AsString(MakeDds({"DXT1", 4, 4, 0, 0x40}, Bytes(16, 0)))},
                     {"other_four_cc", AsString(MakeDds({"ATI2"}, Bytes(16, 0)))},
                     {"huge", AsString(MakeDds({"DXT1", 65536, 65536}, Bytes(8, 0)))},
                     {"cut_header", AsString(Truncated(MakeDds({}, Bytes(8, 0)), 100))},
                     {"corrupted_snappy", AsString(corrupted)},
                     {"level_short", AsString(MakeDds({"DXT1", 8, 8}, Bytes(24, 0x5A)))},
                     {"raw_short", AsString(MakeDds({"DXT1", 8, 8, 0, 4, false}, Bytes(31, 0)))},
                     {"no_payload", AsString(MakeDds({"DXT1", 8, 8}, Bytes{}))},
                 });
    return seeds;
}

// PVR files with PVRTC and plain RGBA payloads, level chains, and headers whose size field or
// length is wrong.
Seeds PvrSeeds()
{
    // Three different 8-byte PVRTC blocks cycled by Repeat, so neighbouring blocks differ and
    // block-to-block colour blending has something to blend.
    const std::vector<Bytes> blocks = {PvrtcBlock(0x00000000, 0x801F801F),
                                       PvrtcBlock(0xE4E4E4E4, 0x7C007FE0),
                                       PvrtcBlock(0x1B1B1B1B, 0x03E18000)};
    // Two 16-bit pixels, 4 bytes in total, which is exactly one 2 x 1 level at 16 bits per pixel.
    ByteWriter rgba4444;
    rgba4444.U16(0xF00F);
    rgba4444.U16(0x0FF0);
    struct Variant
    {
        const char* name;
        PvrOptions options;
        Bytes levels;
    };
    // Payload sizes match the dimensions: 16 x 8 with two levels needs 8 blocks for the first and,
    // with the level padded to 8 x 8, 4 for the second, giving 12. For the 16 x 16 chain, 128
    // bytes for 16 x 16 plus four levels of 32 bytes each gives 256 bytes, or 32 blocks.
    // rgba8888_chain is 2 x 2 x 4 = 16 bytes plus 4 for its 1 x 1 level.
    const Variant variants[] = {
        {"pvrtc4", {}, Repeat(blocks, 4)},
        {"pvrtc2", {8, 8, 0x18, 0, 2}, Repeat(blocks, 4)},
        {"pvrtc4_chain", {16, 8, 0x19, 2}, Repeat(blocks, 8 + 4)},
        // Levels under 8 x 8 are stored padded to it.
        {"pvrtc4_padded_chain", {16, 16, 0x19, 5}, Repeat(blocks, (128 + 4 * 32) / 8)},
        {"old_pvrtc4_code", {8, 8, 0x0D}, Repeat(blocks, 4)},
        {"rgba4444", {2, 1, 0x10, 0, 16}, rgba4444.Data()},
        {"rgba8888", {2, 1, 0x12, 0, 32}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"rgba8888_chain", {2, 2, 0x12, 2, 32}, Bytes(16 + 4, 0x7F)},
        {"undecoded_type", {8, 8, 0x11}, Bytes(256, 0)},
        {"zero_bits", {8, 8, 0x12, 0, 0}, Bytes(10, 0)},
        {"odd_width", {12, 8}, Bytes(48, 0)},
    };
    // Every row of the table becomes a file named by its variant, including the rows that carry
    // unusual type codes, a bit depth of zero or an odd width.
    Seeds seeds;
    for (const Variant& variant : variants)
        seeds.emplace_back(variant.name, AsString(MakePvr(variant.options, variant.levels)));

    // The four damaged files below all start from this default 8 x 8 PVRTC file, so each one
    // differs from a valid file in exactly one place.
    const Bytes good = MakePvr({}, Repeat(blocks, 4));
    Bytes headerPastEnd = good;
    // Writes 1000 into the first 32-bit field, far past the end of this small file.
    PatchU32(headerPastEnd, 0, 1000);
    Bytes headerTooSmall = good;
    // The same field set to 8, too small to hold the header fields that follow it.
    PatchU32(headerTooSmall, 0, 8);
    // cut_header keeps 40 bytes; cut_level drops only the last payload byte, so the header is
    // whole but the level is one byte short.
    seeds.insert(seeds.end(), {
                                  {"cut_header", AsString(Truncated(good, 40))},
                                  {"cut_level", AsString(Truncated(good, good.size() - 1))},
                                  {"header_past_end", AsString(headerPastEnd)},
                                  {"header_too_small", AsString(headerTooSmall)},
                              });
    return seeds;
}

// Texture information files with four, one and no entries, one out of order, and the damaged
// fixtures.
Seeds TsfSeeds()
{
    // Sorted by bytes, as the reader's lookup expects.
    const std::vector<TsfEntry> entries = {
        {"Zeta", ".png", "", 64, 32, 32, 3, 0},
        {"alpha", ".jpg", "_alpha.tga", 128, 128, 24, 1, 1},
        {"a\xC3\xA9", ".pvr", "", 8, 8, 32, 13, 0},
        {"beta", ".dds", "", 256, 256, 32, 11, 0},
    };
    // In byte order "Zeta" comes first because 'Z' (0x5A) is below 'a' (0x61), and "alpha"
    // precedes the accented name because 'l' (0x6C) is below the lead byte 0xC3. unsorted lists
    // the same entries as beta, Zeta, the accented name, alpha.
    Seeds seeds = {
        {"four_entries", AsString(MakeTsf(entries))},
        {"one_entry", AsString(MakeTsf({{"name", ".dds", "", 4, 4, 32, 7, 0}}))},
        {"no_entries", AsString(MakeTsf({}))},
        {"unsorted", AsString(MakeTsf({entries[3], entries[0], entries[2], entries[1]}))},
    };
    // The shared damaged fixtures are appended after the four valid files.
    AddDamaged(seeds, DamagedTsfFiles());
    return seeds;
}

// Pack files built from one set of items under each damage kind, plus tiny, empty and deeply
// nested packs.
Seeds PackSeeds()
{
    // Holds the paths the fuzz target looks up.
    const std::vector<PackItem> items = {
        {"a", "aaa"},
        {"data\\a.xml", "<a/>"},
        {"data\\empty", ""},
        {"fonts\\console\\font.dds", "DDS!"},
        {"fonts\\console\\font.xml", "<font/>"},
        {"fonts\\big\\a.png", "png"},
        {"b.txt", "bee"},
    };
    // Each damage is applied to the full item list, so the only difference between two seeds is
    // the damage itself; the valid file is the None row.
    const std::pair<const char*, PackDamage> damages[] = {
        {"valid", PackDamage::None},
        {"wrong_magic", PackDamage::WrongMagic},
        {"wrong_length", PackDamage::WrongLength},
        {"old_version", PackDamage::OldVersion},
        {"cut_directory", PackDamage::TruncatedDirectory},
        {"cut_file", PackDamage::TruncatedFile},
        {"unsorted_names", PackDamage::UnsortedNames},
        {"name_without_zero", PackDamage::NameWithoutTerminator},
        {"count_beyond_directory", PackDamage::CountBeyondDirectory},
        {"entry_beyond_pack", PackDamage::EntryBeyondPack},
        {"huge_data_start", PackDamage::HugeDataStart},
    };
    Seeds seeds;
    // MakePack already returns a string, so unlike the image writers it needs no AsString.
    for (const auto& [name, damage] : damages)
        seeds.emplace_back(name, MakePack(items, damage));
    // A single one-byte file and a pack with no files cover the smallest directories.
    seeds.emplace_back("one_file", MakePack({{"a", "x"}}));
    seeds.emplace_back("empty", MakePack({}));
    // A depth of 8 stays well inside the reader's limit, while 65 in the next seed is one folder
    // past it.
    seeds.emplace_back("deep", MakeDeepPack(8));
    // The reader's depth limit is 64 folders.
    seeds.emplace_back("too_deep", MakeDeepPack(65));
    return seeds;
}

// Header-format files that share a magic and version, each varying one thing: checksums, pair
// count, data length, magic, version or truncation.
Seeds HeaderSeeds()
{
    // What the fuzz target reads after the header: a string, a wide string,
    // then a count and that many pairs of int32.
    const auto body = [](std::int32_t pairCount, int pairsWritten)
    {
        ByteWriter data;
        // The first string of the body, written in the engine's own string encoding by ByteWriter.
        data.EngineString("name");
        const std::u16string wide = u"wide \u00e9";
        // The length byte counts the terminating zero: "wide é" is 6 UTF-16 units, so 7 is
        // written, then the six units, then the zero unit.
        data.U8(static_cast<std::uint32_t>(wide.size() + 1));
        for (char16_t unit : wide)
            data.U16(unit);
        data.U16(0);
        // The pair count is written separately from the pairs that follow, so a seed can claim
        // more pairs (0x7FFFFFFF) than it holds (1).
        data.U32(static_cast<std::uint32_t>(pairCount));
        for (int i = 0; i < pairsWritten; ++i)
        {
            data.U32(static_cast<std::uint32_t>(i));
            // Negating i before the cast to an unsigned 32-bit value gives 0, 0xFFFFFFFF,
            // 0xFFFFFFFE for i = 0, 1, 2.
            data.U32(static_cast<std::uint32_t>(-i));
        }
        return AsString(data.Data());
    };
    // Three pairs declared and three written: the only fully consistent body.
    const std::string data = body(3, 3);
    // Kept in a variable because cut_header below is its first 28 bytes.
    const std::string summed = MakeHeaderFile("QJ5PF", 122, data, true);
    // wrong_magic changes only the last letter of the magic, and old_version is one below 122, so
    // each of these is refused for a single reason.
    return {
        {"sums", summed},
        {"no_sums", MakeHeaderFile("QJ5PF", 122, data, false)},
        {"no_pairs", MakeHeaderFile("QJ5PF", 122, body(0, 0), true)},
        {"no_data", MakeHeaderFile("QJ5PF", 122, "", true)},
        {"huge_pair_count", MakeHeaderFile("QJ5PF", 122, body(0x7FFFFFFF, 1), true)},
        {"negative_pair_count", MakeHeaderFile("QJ5PF", 122, body(-1, 1), false)},
        {"length_off_by_one",
         MakeHeaderFile("QJ5PF", 122, data, true, HeaderDamage::LengthOffByOne)},
        {"flipped_data_byte",
         MakeHeaderFile("QJ5PF", 122, data, true, HeaderDamage::FlippedDataByte)},
        {"unfinished", MakeHeaderFile("QJ5PF", 122, data, true, HeaderDamage::Unfinished)},
        {"wrong_magic", MakeHeaderFile("QJ5PX", 122, data, true)},
        {"old_version", MakeHeaderFile("QJ5PF", 121, data, true)},
        {"cut_header", summed.substr(0, 28)},
    };
}

// Text files in each encoding, with mixed line endings, embedded zeros, long lines and broken
// UTF-8 or UTF-16, plus two settings files.
Seeds TextSeeds()
{
    using Encoding = TextFileEncoding;
    // ansi_zero passes an explicit length of 5 so the zero byte stays in the text. utf8_cut stops
    // two bytes into a three-byte sequence. utf8_bad_byte holds a lone continuation byte 0x80 and
    // ends on a lead byte 0xC3. utf16le_odd_byte appends one byte after the encoded text, giving
    // an odd byte count. utf16le_lone_surrogate has a high surrogate followed by 'z' and a low
    // surrogate with no high one before it. The emoji needs a surrogate pair in UTF-16.
    return {
        {"ansi_crlf", MakeTextFile(Encoding::Ansi, std::string("first\r\nsecond\r\n\r\nlast"))},
        {"ansi_lf_cr", MakeTextFile(Encoding::Ansi, std::string("a\nb\rc\n\n\xE9"))},
        {"ansi_zero", MakeTextFile(Encoding::Ansi, std::string("a\0b\r\n", 5))},
        {"ansi_long_line", MakeTextFile(Encoding::Ansi, std::string(5000, 'x') + "\r\ny")},
        {"utf8",
         MakeTextFile(Encoding::Utf8, std::string("x\xE2\x82\xAC\xC3\xA9\r\n\xF0\x9F\x98\x80"))},
        {"utf8_bad_byte", MakeTextFile(Encoding::Utf8, std::string("a\x80z\r\n\xC3"))},
        {"utf8_cut", MakeTextFile(Encoding::Utf8, std::string("a\xE2\x82"))},
        {"utf16le", MakeTextFile(Encoding::Utf16LE, u"A\r\nB\u00e9\r\n\U0001F600")},
        {"utf16le_odd_byte", MakeTextFile(Encoding::Utf16LE, u"AB") + "C"},
        {"utf16le_lone_surrogate", MakeTextFile(Encoding::Utf16LE, u"a\xD800z\xDC00")},
        {"utf16be", MakeTextFile(Encoding::Utf16BE, u"A\nB\u00e9\r")},
        {"settings", MakeSettingsFile({"V_MODE 1024x768x32", "v_fullscreen 0", "s_volume 0.5"})},
        {"settings_no_mark", MakeSettingsFile({"v_mode 1x1x1"}, false)},
    };
}

// Settings files with the same lines written with and without a UTF-8 mark, with LF endings, as
// UTF-16, with a cut character and with a zero byte inside a value.
Seeds SettingsSeeds()
{
    using Encoding = TextFileEncoding;
    // The lines mix an upper-case name, decimal, exponent and suffixed values, a value with
    // repeated spaces and a double backslash (written "\\\\" in source), a line that starts with a
    // double backslash, and an unmatched name.
    const std::vector<std::string> lines = {"V_MODE 1024x768x32",
                                            "v_fullscreen 0",
                                            "v_gamma 2.5",
                                            "r_texture_anisotropy 8x",
                                            "g_name Zo\xC3\xAB  the   bold \\\\ note",
                                            "g_count -12",
                                            "g_ranged 99",
                                            "g_level 1e-7",
                                            "g_flag 0.5",
                                            "g_later later",
                                            "\\\\ a comment",
                                            "g_unknown 1"};
    // Built by hand rather than with MakeSettingsFile, so this text has LF endings and nothing
    // before the first line.
    std::string lf;
    for (const std::string& line : lines)
        lf += line + "\n";
    // zero_in_value gives the line an explicit length of 10, which is "g_name" (6), a space, 'a',
    // the zero byte and 'b', so the zero is kept. cut_character ends its first line on the lead
    // byte 0xE2 of a three-byte UTF-8 sequence.
    return {
        {"utf8_mark", MakeSettingsFile(lines)},
        {"no_mark", MakeSettingsFile(lines, false)},
        {"no_mark_lf", lf},
        {"utf16le", MakeTextFile(Encoding::Utf16LE, u"g_name Zo\u00eb\r\ng_count 4\r\n")},
        {"cut_character", MakeSettingsFile({"g_name x\xE2", "v_fullscreen 0"})},
        {"zero_in_value", MakeSettingsFile({std::string("g_name a\0b", 10), "g_flag 1"}, false)},
    };
}

// WAVE files that vary chunk order, chunk sizes, container and form tags and format fields, then
// Ogg files whole, stereo, cut after the headers and cut in half.
Seeds SoundSeeds()
{
    // The fields follow the order of the format lambda below: format tag, channels, sample rate,
    // bits per sample.
    const WavFormat mono16{1, 1, 22050, 16};
    const WavFormat stereo8{1, 2, 11025, 8};
    // 300 samples of a 440 Hz tone at 22050 Hz, encoded as 16-bit sample bytes.
    const std::string pcm = Int16Bytes(SineSamples(1, 22050, 300, 440.0));
    std::string pcm8;
    // 300 unsigned 8-bit samples of i * 5, wrapping past 255, enough to give varied data without
    // generating a tone.
    for (int i = 0; i < 300; ++i)
        pcm8.push_back(static_cast<char>(i * 5));
    // The third field, when set, replaces the chunk's declared size; nullopt keeps the true
    // length.
    const WavChunk data{"data", pcm, std::nullopt};
    // Spells out a format chunk from loose numbers, so the rows below can set one field to 0, 3,
    // 24 or an unusual tag without naming a format struct.
    const auto format = [](std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                           std::uint16_t bits) {
        return WavFormatChunk({tag, channels, rate, bits});
    };
    // 2205 samples at 22050 Hz is a tenth of a second, and the file is reused below for the two
    // cut seeds.
    const std::string ogg = MakeOgg(1, 22050, SineSamples(1, 22050, 2205, 500.0));
    // odd_chunk uses a 3-byte chunk, which RIFF pads to an even size, and 299 bytes of 16-bit
    // data, half a sample short. looping_size declares 0xFFFFFFF8, and that size plus the 8-byte
    // chunk header is exactly 2^32, so a 32-bit next-chunk offset comes back to where the chunk
    // began. chunk_past_end declares 5000 bytes but holds 2. rifx uses the big-endian container
    // tag, wavx a different form type, float format tag 3 with 16 bits.
    return {
        {"mono16.wav", MakePcmWav(mono16, pcm)},
        {"stereo8.wav", MakePcmWav(stereo8, pcm8)},
        {"list_first.wav",
         MakeWav({{"LIST", "INFOsomething", std::nullopt}, WavFormatChunk(mono16), data})},
        {"data_first.wav", MakeWav({{"data", pcm8, std::nullopt}, WavFormatChunk(stereo8)})},
        {"odd_chunk.wav", MakeWav({{"junk", "abc", std::nullopt},
                                   WavFormatChunk(mono16),
                                   {"data", pcm.substr(0, 299), std::nullopt}})},
        // A short "fmt " chunk is passed over for the next one.
        {"short_fmt.wav", MakeWav({{"fmt ", "0123456789", std::nullopt},
                                   WavFormatChunk(stereo8),
                                   {"data", pcm8, std::nullopt}})},
        {"long_data.wav", MakeWav({WavFormatChunk(mono16), {"data", pcm, 0x7FFFFFF0u}})},
        {"riff_size_0.wav", MakeWav({WavFormatChunk(mono16), data}, 0u)},
        {"rifx.wav", MakeWav({WavFormatChunk(mono16), data}, std::nullopt, "RIFX")},
        {"wavx.wav", MakeWav({WavFormatChunk(mono16), data}, std::nullopt, "RIFF", "WAVX")},
        {"24_bit.wav", MakeWav({format(1, 1, 22050, 24), data})},
        {"3_channels.wav", MakeWav({format(1, 3, 22050, 16), data})},
        {"0_channels.wav", MakeWav({format(1, 0, 22050, 16), data})},
        {"rate_0.wav", MakeWav({format(1, 1, 0, 16), data})},
        {"float.wav", MakeWav({format(3, 1, 22050, 16), data})},
        {"no_fmt.wav", MakeWav({data})},
        {"looping_size.wav", MakeWav({{"LIST", "", 0xFFFFFFF8u}, WavFormatChunk(mono16), data})},
        {"chunk_past_end.wav", MakeWav({{"LIST", "xx", 5000u}, WavFormatChunk(mono16), data})},
        {"no_data.wav", MakeWav({WavFormatChunk(mono16), {"LIST", "abcd", std::nullopt}})},
        {"mono.ogg", ogg},
        {"stereo.ogg", MakeOgg(2, 44100, SineSamples(2, 44100, 2205, 300.0))},
        {"headers_only.ogg", ogg.substr(0, 60)},
        {"cut.ogg", ogg.substr(0, ogg.size() / 2)},
    };
}

// Three shader descriptions, with every blend field set, with nothing, and with layers at edge
// values, then the damaged fixtures.
Seeds ShaderDescriptionSeeds()
{
    // Turns filtering off and blending on with non-default blend factors, so the output differs
    // from a default description in each of these fields.
    ZesrfDescription every;
    every.filtered = false;
    every.alphaBlend = true;
    every.sourceBlend = 4;
    every.destinationBlend = 5;
    // Three layers whose last field is a texture name: a bare name, a relative path with a
    // backslash, and one that starts with a backslash.
    every.layers = {
        {true, 0, 1, 1, 1, 0.0f, 0, "sky"},
        {false, 1, 4, 2, 8, 12.5f, 1, "textures\\smoke"},
        {true, 2, 1, 1, 11, 5.0f, 1, "\\fire_00"},
    };
    // A default description with no layers, to produce the smallest valid file.
    ZesrfDescription empty;
    ZesrfDescription unusual;
    // Edge values: a negative float in the sixth field, 65535 in the fifth, an empty name and a
    // 254-character name.
    unusual.layers = {
        {false, 2, 1, 1, 0, 1.0f, 1, "f0"},
        {false, 1, 0, 0, 0, -1.0f, 1, "net"},
        {false, 2, 1, 1, 65535, 1.0f, 1, ""},
        {false, 0, 1, 1, 1, 0.0f, 1, std::string(254, 'n')},
    };
    Seeds seeds = {
        {"three_layers", AsString(MakeZesrf(every))},
        {"no_layers", AsString(MakeZesrf(empty))},
        {"unusual_layers", AsString(MakeZesrf(unusual))},
    };
    AddDamaged(seeds, DamagedZesrfFiles());
    return seeds;
}

// The fuzz target's tree: plain, label (with a text label), video (with a
// player) and movement layers.
Seeds SceneStateSeeds()
{
    // Writes InitialRecord for type ids 0 to 6 in order, seven records, passing the video flag to
    // each; every layer below uses it except the movement layer.
    const auto fresh = [](SceneStateWriter& bytes, bool video)
    {
        for (std::uint32_t typeId = 0; typeId < 7; ++typeId)
            bytes.InitialRecord(typeId, video);
    };
    SceneStateWriter bytes;
    // Starts the tree with the scene name and its first layer; the layers follow in the order
    // given in the comment above.
    bytes.SceneName("scene").Layer("plain");
    fresh(bytes, false);
    bytes.Layer("label");
    fresh(bytes, false);
    // After its seven initial records, the label layer adds a head with id 10 and a text body
    // whose string needs a UTF-16 surrogate pair.
    bytes.Head(10, 0).TextBody(0.5f, 0.25f, 1, u"text \U0001F600");
    bytes.Layer("video");
    fresh(bytes, true);
    // The movement layer still covers type ids 0 to 6 in order, but writes ids 3 and 6 as Head
    // records, with the movement body after id 3, instead of initial records.
    bytes.Layer("movement", 1.5f, 0.5f, 1, 0, 3.0f, 4.0f).InitialRecord(0).InitialRecord(1);
    bytes.InitialRecord(2).Head(3, 0, 1, 1, 0);
    // The path has three points, (0, 0), (5, 5) and (10, 0).
    bytes.MovementBody({10.0f, 1.5f, 1, 1, 1, 0, 1, 2, 0.5f}, 1, 2, 0, 0, 2, 30.0f,
                       {{0, 0}, {5, 5}, {10, 0}});
    bytes.InitialRecord(4).InitialRecord(5).Head(6, 0, 1, 0, 0);
    // After the layers come the scene-wide blocks, timers, variables and sounds, then the tail;
    // the chained calls fix that order.
    bytes.Timers({{"blink", 0.5f, 2.0f}})
        .Variables({{"door", "open"}})
        .Sounds({{"rain", 1, 0.0f}}, {1, 3})
        .Tail(12.0f, 2);
    // A camera record with control and a command set; camera_bare below writes a default record
    // for comparison.
    CameraRecord camera;
    camera.hasControl = 1;
    camera.command = "fly_on_load";
    camera.modelName = "cam";
    // cut halves the body, so the header is whole but the records stop part way; version_113
    // rewrites the same file with version 113.
    Seeds seeds = {
        {"four_layers", bytes.File()},
        {"cut", bytes.CutFile(bytes.Body().size() / 2)},
        {"version_113", bytes.File(HeaderDamage::None, 113)},
        {"camera", MakeCameraRecord(camera)},
        {"camera_bare", MakeCameraRecord({})},
    };
    return seeds;
}

// Scene variable files with no pairs, three pairs, a bare block and four kinds of damage.
Seeds SceneVariableSeeds()
{
    // The pairs include an empty name with an empty value and a UTF-8 name, so both edge cases
    // appear in every valid and damaged file.
    const VariablePairs pairs = {{"", ""}, {"hud", "1"}, {"\xC3\xA9t\xC3\xA9", "value"}};
    Seeds seeds = {
        {"empty", MakeVariablesFile({})},
        {"pairs", MakeVariablesFile(pairs)},
        {"bare_block", MakeVariablesBlock(pairs)},
        {"version_101", MakeVariablesFile(pairs, VariablesDamage::None, 101)},
        {"huge_count", MakeVariablesFile(pairs, VariablesDamage::HugePairCount)},
        {"huge_string", MakeVariablesFile(pairs, VariablesDamage::HugeStringLength)},
        {"past_the_end", MakeVariablesFile(pairs, VariablesDamage::LengthPastTheEnd)},
        {"no_final_zero", MakeVariablesFile(pairs, VariablesDamage::MissingFinalZero)},
    };
    return seeds;
}

// The visit target's location: one plain layer "door" in the scene "field",
// which shares the gameplay's variables, so its state carries none.
// The play-commands target: "name=value" lines, an empty line per frame.
Seeds PlayCommandSeeds()
{
    // Lines starting with '!' and '@' appear beside name=value lines; moves and clicks name the
    // same point twice, for example 250 195. The rows also pass values that do not parse as
    // numbers ("nan", "abc", "x") and empty values such as "_lock_scene=".
    return {
        {"close_ups", "_open_subscreen=crate\n\n\n_close_subscreen=crate\n"},
        {"unknown_close_up", "_close_subscreen=cellar\n"},
        {"camera", "_scene_animation=cam\n_scene_animation_state=start\n\n"
                   "_scene_animation_speed=nan\n\n_scene_animation_speed=2.5\n"},
        {"sounds", "_mute_sound_groups=3\n_change_playlist=harbour_playlist\n\n"
                   "_unmute_sound_groups=abc\n_mute_game_music=1\n"},
        {"travel", "_play_leave_scene_sound=click\n_go_to_place=lighthouse\n"},
        {"map", "_map_go_to_place=99\n\n_map_go_to_place=2\n"},
        {"game_over", "_game_is_over=yes\n\n_game_is_over=1\n"},
        {"cursor", "_hide_cursor=1\n_lock_scene=1\n\n_lock_scene=\n_show_glint=x\n"
                   "_hide_glint=y\n_hide_glints=1\n"},
        {"name", "_engine_track_imp_name_window=ok\n\n_engine_track_imp_name_window=no\n"},
        {"startup", "_scene_startup=1\n_collect_ho_item=key\n_hide_ui=1\n\n_hide_ui=\n"},
        {"hint", "!hint\n\n\n!hint\n\n_disable_hint=1\n!hint\n"},
        {"crate_hint", "!move 250 195\n\n!click 250 195\n\n\n!hint\n\n!click 300 300\n"},
        {"key_on_lock", "!hold key\n\n!move 760 360\n\n!click 760 360\n\n!hold rope\n!right\n"},
        {"skip", "@porch\n!skip\n\n\n\n!skip\n\n\n!hint\n"},
        {"porch_clicks", "@porch\n!move 930 630\n\n!click 930 630\n\n\n!hint\n"},
        {"search_hint", "@attic\nattic_hint=1\n!hint\n\n!click 130 130\n\n!click 5 700\n"},
        {"card_pairs", "@attic\n_ho_alternative_minigame_active=1\n\n!hint\n"},
        {"shop", "@shop\n!move 246 346\n\n!click 246 346\n\n!hint\n\n!click 10 10\n"},
        {"yard_lamps", "@yard\n!move 520 165\n\n!click 520 165\n\n\nlamp_1_lit=1\n"
                       "lamp_2_lit=1\nlamp_3_lit=1\n\n!hint\n\n!skip\n"},
        {"yard_key", "@yard\n!hold key\n\n!move 190 270\n\n!click 190 270\n\n!hold key\n"
                     "!move 770 154\n\n!click 770 154\n\n\n"},
    };
}

// Five inputs for the location visit, each packed into LocationVisitInput's two-length layout by
// Join.
Seeds LocationVisitSeeds()
{
    // Builds the "field" scene with its "door" layer; only when animated is true does the loop
    // write the seven initial records, because the condition fails at typeId 0 otherwise.
    const auto scene = [](bool animated)
    {
        SceneStateWriter bytes;
        bytes.SceneName("field").Layer("door", 1.0f, 0.5f, 1, 0, 10.0f, 10.0f);
        for (std::uint32_t typeId = 0; animated && typeId < 7; ++typeId)
            bytes.InitialRecord(typeId);
        // Timers and an empty sounds block, then the tail, in the same order SceneStateSeeds uses.
        bytes.Timers({{"blink", 0.5f, 2.0f}}).Sounds({}, {}).Tail(3.0f, 1);
        return bytes;
    };
    CameraRecord camera;
    camera.hasControl = 1;
    camera.command = "fly_on_load";
    camera.modelName = "cam";
    // The variables include "_current_place" next to an ordinary pair, so a valid visit starts
    // with a variable set under that name.
    const std::string variables = MakeVariablesFile({{"probe", "kept"}, {"_current_place", "x"}});
    // Twelve 0xFF bytes stand in the camera position, a record that starts with large values
    // instead of a valid camera.
    const std::string huge(12, '\xFF');
    // The cut row takes the first 9 bytes of a camera record and the first 20 of a scene; the
    // damaged row pairs version 113 with variables whose length runs past the end; empty joins
    // three empty parts into eight zero bytes.
    const LocationVisitInput inputs[] = {
        {MakeCameraRecord(camera), scene(true).File(), variables},
        {MakeCameraRecord({}), scene(false).File(), MakeVariablesFile({})},
        {MakeCameraRecord(camera).substr(0, 9), scene(true).CutFile(20),
         MakeVariablesFile({{"a", "b"}}, VariablesDamage::HugePairCount)},
        {huge, scene(true).File(HeaderDamage::None, 113),
         MakeVariablesFile({{"a", "b"}}, VariablesDamage::LengthPastTheEnd)},
        {"", "", ""},
    };
    // Parallel to inputs: both arrays must keep five entries in the same order, since the loop
    // indexes names by the input's position.
    const char* const names[] = {"valid", "bare", "cut", "damaged", "empty"};
    Seeds seeds;
    // Join writes each length low byte first, so a 300-byte camera starts the seed with 2C 01 00
    // 00, and Cut reads the same layout back.
    for (std::size_t i = 0; i < std::size(inputs); ++i)
        seeds.emplace_back(names[i], inputs[i].Join());
    return seeds;
}

// Model files varied by index count, base scale and strip layout, each base model in versions 201
// to 203, then the damaged fixtures.
Seeds ModelSeeds()
{
    ZemlfModel wide = StaticQuadZemlf();
    // 70000 indices is more than 65535, so the indices cannot be held in 16 bits.
    wide.indices.assign(70000, 1);
    ZemlfModel scaled = MorphQuadZemlf();
    // Sets the base-scale flag and the two scale values together, so the flag and its data agree.
    scaled.flags |= kZemlfBaseScale;
    scaled.baseScaleX = 2.0f;
    scaled.baseScaleY = 0.5f;
    ZemlfModel strip = SkinnedQuadZemlf();
    // Clears the kZemlfList flag on the skinned model, and marks bone 1 as excluded from bounds.
    strip.flags &= ~kZemlfList;
    strip.bones[1].excludedFromBounds = true;
    Seeds seeds = {
        {"wide_indices", AsString(MakeZemlf(wide))},
        {"base_scale", AsString(MakeZemlf(scaled))},
        {"skinned_strip", AsString(MakeZemlf(strip))},
    };
    // Three base models in three versions give nine seeds, named like static_201 or skinned_203.
    for (std::uint32_t version : {201u, 202u, 203u})
    {
        const std::string suffix = "_" + std::to_string(version);
        seeds.push_back({"static" + suffix, AsString(MakeZemlf(StaticQuadZemlf(), version))});
        seeds.push_back({"morph" + suffix, AsString(MakeZemlf(MorphQuadZemlf(), version))});
        seeds.push_back({"skinned" + suffix, AsString(MakeZemlf(SkinnedQuadZemlf(), version))});
    }
    AddDamaged(seeds, DamagedZemlfFiles());
    return seeds;
}

Seeds FontSeeds()
{
    Seeds seeds;
    // SampleFontFiles supplies names and bytes; only the bytes need converting to a string.
    for (const auto& [name, bytes] : SampleFontFiles())
        seeds.push_back({name, AsString(bytes)});
    return seeds;
}

// Settings bytes as fuzz/text_layout.cpp reads them, then marked-up text as
// UTF-16LE.
Seeds TextLayoutSeeds()
{
    // Each case is a settings prefix of fixed byte length (13 or 15, given explicitly so zero
    // bytes stay in), followed by the text.
    const struct
    {
        const char* name;
        std::string settings;
        // Stored wide and converted below, so the seeds are UTF-16LE whatever size wchar_t has.
        std::wstring text;
    } cases[] = {
        {"plain", std::string("\x00\x00\x20\x03\x90\x01\x00\x4c\x00\x40\x20\x00\x00", 13),
         L"Tavern AV quill"},
        {"wrapped_markup", std::string("\x09\x09\x90\x01\x90\x01\x00\x4c\x03\x40\x20\x00\x00", 13),
         L"The {rule font(b) color(1 0 0 1) scale(1.5) id(x)}{old mill} stands\n\nby the lane"},
        {"break_anywhere_wide",
         std::string("\x03\x08\x00\x00\x90\x01\x00\x4c\x00\x40\x20\x00\x01\x01\x4e", 15),
         L"\x4E00\x4E00\x4E00"
         L"AB{rule"},
    };
    Seeds seeds;
    // The loop writes each unit low byte then high byte and keeps only the low 16 bits: L'\x4E00'
    // becomes the bytes 0x00, 0x4E.
    for (const auto& c : cases)
    {
        std::string bytes = c.settings;
        for (const wchar_t unit : c.text)
        {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>((unit >> 8) & 0xFF);
        }
        seeds.push_back({c.name, bytes});
    }
    return seeds;
}

// XML text as plain bytes, with UTF-8 and UTF-16 marks, CDATA, two roots, a declaration alone, a
// cut tag, mismatched tags and repeated attribute names.
Seeds XmlSeeds()
{
    using Encoding = TextFileEncoding;
    const std::string list =
        "<?xml version=\"1.0\"?>\r\n<resources>\r\n"
        "  <ui><shader name=\"b\" texture_name=\"btn\" net_size=\"2 2\"/></ui>\r\n"
        "  <!-- a comment -->\r\n"
        "  <model name=\"box\" file_name=\"box.zml\" animation_speed=\"1.5\"/>\r\n"
        "</resources>\r\n";
    std::string many = "<a>";
    // Sixty empty elements, each with the attribute n written twice: first i % 7, then i.
    for (int i = 0; i < 60; ++i)
        many += "<c n='" + std::to_string(i % 7) + "' n='" + std::to_string(i) + "'/>";
    many += "</a>";
    return {
        {"resources", list},
        {"resources_utf8_mark", MakeTextFile(Encoding::Utf8, list)},
        {"utf16le", MakeTextFile(Encoding::Utf16LE, u"<t k='\U0001F600'>a<b/>z</t>")},
        {"utf16be", MakeTextFile(Encoding::Utf16BE, u"<t k='\u00e9'>x</t>")},
        {"mixed_cdata", "<a k='v'>t1<b/>t2<![CDATA[cd]]> </a>"},
        {"two_roots", "<a/><b x='1'/>"},
        {"many_equal_names", many},
        {"declaration_only", "<?xml version=\"1.0\"?>"},
        {"cut_in_tag", "<root><item name='x'"},
        {"mismatch", "<a><b></a>"},
    };
}

// The first byte of each seed picks a mode (1, 2 or 3) and the rest is the expression text.
Seeds LogicalExpressionSeeds()
{
    return {
        {"empty", std::string(1, '\x01')},
        {"compare", "\x01(a='1')|(a='2')"},
        {"not_equal", std::string(1, '\x02') + "a!=b^!(c='x y')"},
        {"rules", "\x03(a='1'|b='0')^(c='1'|d='1')"},
        {"unmatched", "\x01(a='1'"},
        {"two_digits", "\x01(a='1')(b='1')"},
    };
}

// Three parts split by NUL bytes; the s suffix makes std::string literals, so the embedded zeros
// are kept.
Seeds SceneLayerPathSeeds()
{
    using namespace std::string_literals;
    return {
        {"sibling", "a/b\0c\0a | b"s},   {"child", "a/b\0./c\0|a|"s},
        {"up", "a/b/c\0../../x\0a||b"s}, {"rooted", "a/b\0/c/../d\0 \t"s},
        {"dots", "b\0a..b/../..\0||"s},
    };
}

// Text, then name and value parts, all split by NUL bytes and kept through std::string literals;
// "numbers" has no NUL and so no names.
Seeds SceneTextSeeds()
{
    using namespace std::string_literals;
    return {
        {"twice", "#x# and #X#\0x\0"
                  "5"s},
        {"self", "#self#\0self\0#self#"s},
        {"cycle", "#a# #b#\0a\0#b#\0b\0#a#"s},
        {"reference", "%v%\0v\0-4294967296 7"s},
        {"numbers", "  -2.5e3 9 1 0.5"s},
        {"unclosed", "#x##y\0y\0#"s},
    };
}

// A leading 0 is followed by quest text, a NUL and navigation text; a leading 1 by hint state
// bytes.
Seeds HintSystemSeeds()
{
    // A generated gameplay of 30 and 8 supplies the quest and navigation texts of the first seed.
    const GeneratedGameplay gameplay = GenerateGameplay(30, 8);
    // cycle gives a quest a dependency on a quest and a condition that names one quest several
    // times. state_huge_count declares 0xFFFFFFFF entries while holding one.
    Seeds seeds = {
        {"gameplay",
         std::string(1, '\0') + gameplay.quests + std::string(1, '\0') + gameplay.navigation},
        {"cycle", std::string(1, '\0') +
                      QuestFile("f", "<C><f type=\"dialog\" dialog=\"d\""
                                     " inactive_for_current_scene_search=\"1\"/>"
                                     "<k type=\"dialog\" dialog=\"d\"><dependency><f/>"
                                     "</dependency></k></C>") +
                      std::string(1, '\0') +
                      NavigationFile("<A><C layer=\"toC\" condition=\"!k|(k^k)\"/></A><C/>")},
        {"state", "\x01" + HintStateBytes(2, {{"a", 1}, {"b", 2}, {"c", 0}})},
        {"state_odd",
         "\x01" + HintStateBytes(
                      1, {{"", 1, std::uint8_t{0}}, {"b", 1, std::nullopt, true}, {"zz", 1}})},
        {"state_huge_count", "\x01" + HintStateBytes(0, {{"a", 1}}, 0xFFFFFFFFu)},
    };
    return seeds;
}

Seeds InventoryCatalogueSeeds()
{
    // The conditions row includes an unbalanced condition, "(a='1'", beside well-formed ones.
    return {
        {"sample", InventoryXml()},
        {"both_icons", InventoryXmlWith("<x shader=\"s\"><icon><i shader=\"a\"/></icon>"
                                        "<icon_by_condition/></x>")},
        {"conditions", InventoryXmlWith("<x shader=\"s\"><drop_zones><z condition=\"(a='1'\"/>"
                                        "<z condition=\"x^!y\"/></drop_zones><icon_by_condition>"
                                        "<c condition=\"z|x\" shader=\"t\"/></icon_by_condition>"
                                        "</x>")},
    };
}

// Level files: a full level with subscreens and a minigame, entries each missing one attribute,
// and subscreens nested 70 deep.
Seeds LevelEntrySeeds()
{
    std::string deep;
    // Opens s0 to s69 and closes them in reverse, so the nesting is well formed but 70 elements
    // deep.
    for (int i = 0; i < 70; ++i)
        deep += "<s" + std::to_string(i) + " scene_folder=\"f\" scene_file=\"s.xml\">";
    for (int i = 69; i >= 0; --i)
        deep += "</s" + std::to_string(i) + ">";
    return {
        {"levels", "<levels><se start_place=\"street\"><street place=\"street\" "
                   "scene_folder=\"street\" scene_file=\"street.xml\" items_file=\"items.xml\" "
                   "glints_file=\"glints.xml\" hints_file=\"hints.xml\"><subscreens>"
                   "<desk scene_folder=\"desk\" scene_file=\"desk.xml\"><drawer "
                   "scene_folder=\"drawer\" scene_file=\"drawer.xml\"/></desk></subscreens>"
                   "<mini_games><lock type=\"test\" is_soft_reset=\"1\"/></mini_games>"
                   "</street></se></levels>"},
        {"missing", "<levels><a scene_file=\"s\" place=\"p\"/><b scene_folder=\"f\" "
                    "place=\"p\"/><c scene_folder=\"f\" scene_file=\"s\"/></levels>"},
        {"deep", "<levels><a place=\"p\" scene_folder=\"f\" scene_file=\"s\"><subscreens>" + deep +
                     "</subscreens></a></levels>"},
    };
}

Seeds HiddenObjectSeeds()
{
    // accepts is a bar-separated list with surrounding spaces, an empty item between two bars, a
    // tab and a UTF-8 name.
    return {
        {"items", ItemsXml(4, 3)},
        {"items_options", "<items default_color=\"0.1 0.2 0.3\" single_group_mode=\"1\">"
                          "<coin group=\"g0\" color=\"1 0 0\" group_font=\"f\""
                          " revert_color_condition=\"v\" layer_full_name=\"a/coin\""
                          " hint_position=\"1 2\" silhouette_name=\"s\"/>"
                          "<coin group=\"g0\"/><coin group=\"g1\"/></items>"},
        {"hints", "<hints><a condition=\"lamp='on'\"><layer name=\"lamp\" radius=\"5\"/>"
                  "<point position=\"10 20\" radius=\"30\"/><other/></a>"
                  "<b condition=\"lamp=''|lamp='x'\"><point position=\"512 384\"/></b></hints>"},
        {"accepts", " key |hook||cl\xC3\xA9\t|"},
        {"declaration", "<?xml version=\"1.0\"?>"},
    };
}

Seeds GlintSeeds()
{
    // Offsets come as two numbers, "nan inf", or a single number, and one element has no layer at
    // all.
    return {
        {"glints", "<glints><g layer=\"lamp\" offset=\"10 -5\"/><h layer=\"frame/chest\"/>"
                   "<lamp layer=\"lamp\" offset=\"3\"/><s layer=\"off/shelf\"/></glints>"},
        {"twins", "<glints>text<g layer=\"lamp\"/><g layer=\"frame\" offset=\"nan inf\"/>"
                  "</glints>"},
        {"no_layer", "<glints><g layer=\"attic\"/><h/></glints>"},
        {"declaration", "<?xml version=\"1.0\"?>"},
    };
}

// Texture packs written in versions 101, 102, 103 and -1 from the same two layers, then the
// damaged texture packs.
Seeds TexturePackSeeds()
{
    // A rotated 3 x 5 frame pointing at texture 1, with a two-byte mask.
    PackFrameSpec frame;
    frame.textureIndex = 1;
    frame.rotated = true;
    frame.width = 3;
    frame.height = 5;
    frame.mask = std::string(2, '\x6B');
    // Layer "b" comes before "a" and carries the frame plus a default frame; "a" carries the frame
    // alone.
    const std::vector<PackLayerSpec> layers = {{"b", 12.0f, {frame, {}}}, {"a", 0.0f, {frame}}};
    Seeds seeds;
    for (std::int32_t version : {101, 102, 103, -1})
        seeds.push_back({"layers_" + std::to_string(version), MakeTexturePack(layers, version)});
    for (const DamagedTexturePack& damaged : DamagedTexturePacks())
        seeds.emplace_back(damaged.name, damaged.bytes);
    return seeds;
}

// A four-frame movement file, an empty one, and the damaged files built for four frames.
Seeds MovementSeeds()
{
    // The fuzz target checks against four frames.
    Seeds seeds = {{"four_frames", MakeMovementFile({{0, 0}, {1, 2}, {3, 4}, {5, 6}},
                                                    {{8, 8}, {9, 9}, {10, 10}, {11, 11}})},
                   {"empty", MakeMovementFile({}, {})}};
    // The 4 passed here matches the frame count of the valid file above.
    for (const DamagedMovementFile& damaged : DamagedMovementFiles(4))
        seeds.emplace_back(damaged.name, damaged.bytes);
    return seeds;
}

// The common video: 32 x 32 pixels, 12 frames, a key frame interval of 4.
VideoSpec SmallVideo()
{
    VideoSpec spec;
    spec.width = 32;
    spec.height = 32;
    spec.frames = 12;
    spec.keyInterval = 4;
    return spec;
}

// Theora files whole, with a size that is not a multiple of 16, with a damaged packet, with
// headers only, cut to three quarters, and an Ogg file with no Theora stream.
Seeds VideoFileSeeds()
{
    VideoSpec odd = SmallVideo();
    // Theora codes frames in 16 x 16 macroblocks, and 30 x 18 fills neither dimension.
    odd.width = 30;
    odd.height = 18;
    VideoSpec damaged = SmallVideo();
    damaged.damagedBeforeFrame = 5;
    VideoSpec headersOnly = SmallVideo();
    headersOnly.frames = 0;
    // Kept so cut.ogv is the same file cut to good.size() * 3 / 4 bytes.
    const Bytes good = MakeTheoraVideo(SmallVideo()).file;
    return {{"good.ogv", AsString(good)},
            {"odd_size.ogv", AsString(MakeTheoraVideo(odd).file)},
            {"damaged_packet.ogv", AsString(MakeTheoraVideo(damaged).file)},
            {"headers_only.ogv", AsString(MakeTheoraVideo(headersOnly).file)},
            {"cut.ogv", AsString(Truncated(good, good.size() * 3 / 4))},
            {"vorbis.ogg", AsString(MakeNonTheoraOgg())}};
}

// Indexes of the video the index target writes itself.
Seeds VideoIndexSeeds()
{
    // Twice the frames with a key interval of 6, so the index has several key frames to list.
    VideoSpec spec = SmallVideo();
    spec.frames = 24;
    spec.keyInterval = 6;
    const std::vector<GeneratedKeyFrame> keys = MakeTheoraVideo(spec).keyFrames;
    // Each index variant damages the same key frame list in one way: a wrong length, no records, a
    // count beyond the file or an offset past the end.
    return {{"good.vkf", AsString(MakeVideoIndex(keys))},
            {"length_off.vkf", AsString(MakeVideoIndex(keys, IndexVariant::LengthOff))},
            {"no_records.vkf", AsString(MakeVideoIndex(keys, IndexVariant::NoRecords))},
            {"count_past.vkf", AsString(MakeVideoIndex(keys, IndexVariant::CountPastFile))},
            {"offset_past.vkf", AsString(MakeVideoIndex(keys, IndexVariant::OffsetPastEnd))}};
}

Seeds AudioListSeeds()
{
    // 3000 nested f elements around one sound, then closed in reverse, so the file is well formed
    // but very deep.
    std::string deep = "<audio>";
    for (int i = 0; i < 3000; ++i)
        deep += "<f>";
    deep += "<s file_name=\"s.wav\" count=\"2\"/>";
    for (int i = 0; i < 3000; ++i)
        deep += "</f>";
    deep += "</audio>";
    return {
        {"audio.xml", NestedAudioXml()},
        {"music.xml", MusicAudioXml()},
        {"playlists.xml", ThreeModePlaylistsXml()},
        {"empty.xml", ""},
        {"unnamed.xml", "<p><list play_mode=\"loop\"><track/></list></p>"},
        {"repeated.xml", "<p><a name=\"x\"/><b name=\"x\"/></p>"},
        {"deep.xml", deep},
    };
}

// Each loader case as the scene_loader target reads it: scene, library and
// include scene a, cut at zero bytes; other files of a case are left out.
Seeds SceneLoaderSeeds()
{
    Seeds seeds;
    // Each case gives exactly three parts separated by two NUL bytes; a path with no file leaves
    // its part empty, so a case with only scene text "S" becomes "S\0\0".
    for (const SceneCase& sceneCase : SceneLoaderCases())
    {
        std::string input;
        for (const char* path : {kScenePath, kLibraryPath, kIncludePath})
        {
            // Separators go before the library and include parts only, so there is no leading NUL.
            if (path != kScenePath)
                input += '\0';
            for (const SceneFile& file : sceneCase.files)
            {
                if (file.path == path)
                    input += file.text;
            }
        }
        seeds.emplace_back(sceneCase.name, input);
    }
    return seeds;
}

// Scene scripts: the API, errors, runaways and the refused binary chunk.
Seeds SceneScriptSeeds()
{
    return {
        {"api.lua", "function init(p) Write('init') p:set_var('a', '1') end\r\n"
                    "function startup(p) local v = p:get_var('a') Write(v) end\r\n"
                    "function update(p) p:set_var('n', tostring((tonumber((p:get_var('n'))) or "
                    "0) + 1)) end\r\n"},
        {"errors.lua", "function init(p) local x x.y = 1 end\n"
                       "function startup(p) error({}) end\n"
                       "function update(p) p.get_var('x') end\n"},
        {"runaway.lua", "function init() while true do end end\n"
                        "function update() local t = {} while true do t[#t + 1] = "
                        "string.rep('x', 100) end end\n"},
        {"sandbox.lua", "local f = loadstring('\\27Lua') init = f or function() "
                        "setmetatable(_G, {__index = function() error('x') end}) update = nil "
                        "end\n"},
        {"syntax.lua", "function init(\n"},
        {"binary.lua", "\x1bLua\x51"},
    };
}

Seeds TextListSeeds()
{
    std::string deep = "<texts language=\"english\">";
    // Again 3000 nested elements, each with an attribute, inside a texts root.
    for (int i = 0; i < 3000; ++i)
        deep += "<g a=\"x\">";
    for (int i = 0; i < 3000; ++i)
        deep += "</g>";
    deep += "</texts>";
    // A UTF-16 list whose menu text is given as hex escapes for non-ASCII characters; MakeTextFile
    // writes it as UTF-16LE below.
    std::u16string wide = u"<texts language=\"russian\"><menu t=\"\x41c\x435\x43d\x44e\"/></texts>";
    // texts.xml skips text_01 inside block_00 and ends with a block_end; zero.xml sets size 0.
    return {
        {"texts.xml", "<texts language=\"english\" hard_line_break=\"1\">"
                      "<input_letters letters=\"abc \"/><no_break_lines_letters letters=\".,\"/>"
                      "<credits><block_00><title t=\"T\"/><text_00 t=\"a\"/><text_02 t=\"gap\"/>"
                      "</block_00><block_01><text_00 t=\"b\"/></block_01>"
                      "<block_end><title t=\"End\"/></block_end></credits></texts>"},
        {"utf16.xml", MakeTextFile(TextFileEncoding::Utf16LE, wide)},
        {"fonts.xml",
         "<fonts><font name=\"title\" font_folder=\"f\" font_color=\"1 0.8 0.2\"/>"
         "<font name=\"alias\" font_folder=\"f\"/><font name=\"\" font_folder=\"\"/></fonts>"},
        {"font.xml", "<font size=\"32\" virtual_size=\"16\" space=\"0.3\" line_spacing=\"1.2\"/>"},
        {"zero.xml", "<font size=\"0\" virtual_size=\"16\"/>"},
        {"empty.xml", ""},
        {"deep.xml", deep},
    };
}

// Replaces one target's folder with exactly the given seeds, one file per seed, named by the seed
// name.
void WriteSeeds(const std::filesystem::path& folder, const Seeds& seeds)
{
    // Stale variants from an older generator would linger in the corpus.
    std::filesystem::remove_all(folder);
    // Created after removal, so a missing parent folder is created too.
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : seeds)
    {
        // Binary mode keeps bytes such as CR LF and zeros exactly as the writers produced them.
        std::ofstream file(folder / name, std::ios::binary);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Checked after each write, so the first file that cannot be opened or written stops the
        // run with its path; the files written before it stay on disk.
        if (!file)
            throw std::runtime_error("cannot write " + (folder / name).string());
    }
}

// Particle systems with a one-time burst, a box shape and a points shape with a floor, defaults in
// versions 203 and 204, then the damaged fixtures.
Seeds ParticleSeeds()
{
    ZepsfSystem bursts;
    bursts.interpolateEmission = false;
    // Only the first of the six emission values is set, 30, with interpolation off.
    bursts.emission = {30, 0, 0, 0, 0, 0};
    ZepsfSystem box;
    box.emissionShape = 1;
    box.lifetimeSpread = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    ZepsfSystem points;
    points.emissionShape = 2;
    // A floor at 0 with a bounce factor of 0.5, and particles that stay after stopping.
    points.floorHeight = 0.0f;
    points.bounceFactor = 0.5f;
    points.dieWhenStopped = false;
    Seeds seeds = {
        {"bursts", AsString(MakeZepsf(bursts))},
        {"box", AsString(MakeZepsf(box))},
        {"points", AsString(MakeZepsf(points))},
    };
    for (std::uint32_t version : {203u, 204u})
        seeds.push_back({"default_" + std::to_string(version), AsString(MakeZepsf({}, version))});
    AddDamaged(seeds, DamagedZepsfFiles());
    return seeds;
}

// Pyro effects of several shapes, the simple effect in five versions, then the damaged fixtures.
Seeds PyroSeeds()
{
    PyroFileSpec mesh = SimplePyroSpec();
    mesh.mesh = true;
    Seeds seeds = {
        {"glow", AsString(MakePyroFile(GlowEffect()))},
        {"sparks", AsString(MakePyroFile(SparksEffect()))},
        {"mesh", AsString(MakePyroFile(mesh))},
        {"nested_16", AsString(MakePyroFile(NestedPyroSpec(16)))},
    };
    // Names use the decimal value of each version, so 0x24000 gives "simple_147456" and 0x28000
    // gives "simple_163840".
    for (std::uint32_t version : {0x24000u, 0x25000u, 0x26000u, 0x27000u, 0x28000u})
        seeds.push_back(
            {"simple_" + std::to_string(version), AsString(MakePyroFile(SimplePyroSpec(version)))});
    for (const DamagedPyroFile& file : DamagedPyroFiles())
        seeds.emplace_back(file.name, AsString(file.bytes));
    return seeds;
}

} // namespace

// A leading byte chooses the file kind (see the targets).
Seeds ProfileSeeds()
{
    ProfileBlock block;
    block.name = u"Bob";
    block.firstNumber = 3;
    // short_profile below keeps only the first 12 bytes of this block.
    const std::string data = ProfileBlockBytes(block);
    // Byte 0 is followed by a profile block, byte 1 by one UTF-16 name, which is empty in the last
    // seed.
    return {
        {"profile", std::string(1, '\0') + data},
        {"short_profile", std::string(1, '\0') + data.substr(0, 12)},
        {"list", std::string(1, '\1') + WideString16(u"Ann")},
        {"empty_list", std::string(1, '\1') + WideString16(u"")},
    };
}

// The game's whole profile data: a new player and one with every list.
Seeds ProfileDataSeeds()
{
    // A player with only a name, then a copy with one entry in every list and 45 entries in the
    // collector.
    GameProfile fresh;
    fresh.base.name = u"Ann";
    GameProfile full = fresh;
    full.plates = {{"icon", 5, "plate", true}};
    full.plateIds = {"p"};
    full.bonusIds = {"b"};
    full.collector = std::vector<std::int32_t>(45, 1);
    full.pieceOrder = {2, 0, 1};
    full.slotEntries = {1};
    full.placed = {0};
    return {
        {"new", JoinRows(GameProfileRows(fresh))},
        {"full", JoinRows(GameProfileRows(full))},
    };
}

// A leading byte chooses the body alone (even) or the whole file (odd).
Seeds SaveJournalSeeds()
{
    SaveJournalContent content;
    content.deletedFolders = {"p\\mn"};
    content.files = {{0, "p.upf"}, {3, "p\\se\\a.scf"}};
    // outside names "q.upf" where the other seeds use "p.upf".
    return {
        {"body", std::string(1, '\0') + MakeSaveJournalBody(content)},
        {"file", std::string(1, '\1') + MakeSaveJournalFile(content)},
        {"outside", std::string(1, '\0') + MakeSaveJournalBody({{}, {{0, "q.upf"}}, {}})},
    };
}

// Saved inventories for the bar's catalogue: whole, parted and damaged
// records, pages and lock flags.
Seeds InventoryRestoreSeeds()
{
    InventoryFile good;
    // Entries give an item name, the names listed with it, and a number.
    good.entries = {{"item0", {}, 1}, {"amulet", {"altar"}, 2}, {"key", {"lock", "chest"}, 1}};
    InventoryFile many;
    for (int i = 0; i < 10; ++i)
        many.entries.push_back({"item" + std::to_string(i), {}, 1});
    many.scroll = 1;
    many.bar = 0;
    InventoryFile damaged;
    // damaged mixes a name not in the others, numbers 0, -1 and 99, "item1" twice and a target
    // named "nowhere", with a scroll of 1000.
    damaged.entries = {{"nothing", {}, 1}, {"item1", {}, 0}, {"item2", {}, -1},
                       {"amulet", {}, 99}, {"item1", {}, 1}, {"key", {"nowhere"}, 5}};
    damaged.scroll = 1000;
    // A copy of the good inventory whose only change is a scroll of -1.
    InventoryFile back = good;
    back.scroll = -1;
    return {
        {"good", InventoryBytes(good)},       {"many", InventoryBytes(many)},
        {"damaged", InventoryBytes(damaged)}, {"page_below", InventoryBytes(back)},
        {"empty", InventoryBytes({})},
    };
}

// A leading byte chooses a scene's progress, the inventory, the blocks, or
// (3) a minigame state or the achievements.
// A record byte (running, modal, name: 0 "talk", 1 "solo", 2 unknown, 3
// empty), a little-endian index, then one event per byte.
Seeds HudDialogStateSeeds()
{
    // One record byte, then the index as four bytes low first, then the events: index -1 gives FF
    // FF FF FF and 1000 gives E8 03 00 00.
    const auto record = [](std::uint8_t flags, std::int32_t index, const std::string& events)
    {
        std::string bytes(1, static_cast<char>(flags));
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((static_cast<std::uint32_t>(index) >> (8 * i)) & 0xFF);
        return bytes + events;
    };
    // Forty equal bytes reused between event bytes in several seeds.
    const std::string frames(40, '\x55');
    return {
        {"talk_second", record(0x01, 1, frames + "\x03" + frames + "\x04")},
        {"modal_clicks", record(0x03, 0, "\x02\x02\x02" + frames + "\x03\x04")},
        {"unknown", record(0x09, 0, "\x00" + frames)},
        {"index_negative", record(0x01, -1, frames + "\x04")},
        {"index_huge", record(0x01, 1000, frames + "\x01" + frames + "\x04")},
        {"stopped", record(0x00, 0, "\x08\x01\x04" + frames)},
    };
}

// Leading byte 0 is scene info, 1 an inventory, 2 the gameplay blocks, and 3 followed by 0 or 1 a
// minigame base info or the achievements.
Seeds SavedGameSeeds()
{
    InventoryFile inventory;
    inventory.entries = {{"rope", {"well", "tree"}, 2}, {"coin", {}, 5}};
    inventory.scroll = 1;
    GameplayBlock block;
    block.scenes = {"room", "hall"};
    block.subscreen = "box";
    block.dialogName = "intro";
    ProfileBlock base;
    base.name = u"Ann";
    // Two gameplay blocks, one filled and one default, then a profile block; blocks_cut keeps only
    // the first 30 bytes.
    const std::string blocks =
        GameplayBlockBytes(block) + GameplayBlockBytes({}) + ProfileBlockBytes(base);
    // scene_huge declares 0xFFFFFFFF entries but holds one name; inventory_cut keeps 20 bytes.
    return {
        {"scene", std::string(1, '\0') + SceneInfoBytes({{"desk", "shelf"}, {{"key", 1}}})},
        {"scene_huge", std::string(1, '\0') + SceneInfoBytes({{"desk"}, {}, 0xFFFFFFFF})},
        {"inventory", std::string(1, '\1') + InventoryBytes(inventory)},
        {"inventory_cut", std::string(1, '\1') + InventoryBytes(inventory).substr(0, 20)},
        {"blocks", std::string(1, '\2') + blocks},
        {"blocks_cut", std::string(1, '\2') + blocks.substr(0, 30)},
        {"base_info", std::string(1, '\3') + '\0' + MiniGameBaseInfoBytes(1, 0, 1)},
        {"achievements",
         std::string(1, '\3') + '\1' + AchievementsBytes({{"explorer", 0, 2, 3, {"a", "b"}}})},
    };
}

// The parts split at NUL bytes: $XSCREENSAVER_WINDOW first, then the
// arguments.
Seeds SaverCommandLineSeeds()
{
    // Joins the parts with NUL separators by adding one after each part and removing the last:
    // {"", "-s"} becomes "\0-s", 3 bytes, and {""} becomes the empty string. It needs at least one
    // part, because pop_back on an empty string is undefined.
    const auto line = [](std::initializer_list<std::string> parts)
    {
        std::string bytes;
        for (const std::string& part : parts)
            bytes += part + std::string(1, '\0');
        bytes.pop_back();
        return bytes;
    };
    // The first part is always the window variable, empty except in root; too_big passes
    // 0x100000000, one more than the largest 32-bit value.
    return {
        {"configure", line({""})},
        {"full_screen", line({"", "-s"})},
        {"full_screen_letter", line({"", "/S"})},
        {"preview", line({"", "-p", "1234"})},
        {"preview_joined", line({"", "/p:0x4a"})},
        {"preview_octal_look", line({"", "-l", "012"})},
        {"window_id", line({"", "-window-id", "0xFFFFFFFF"})},
        {"root", line({"0x200003", "-root"})},
        {"root_unset", line({"", "-root"})},
        {"window", line({"", "--window", "640x480"})},
        {"configure_id", line({"", "/c:4096"})},
        {"too_big", line({"", "-p", "0x100000000"})},
        {"extra", line({"", "-s", "extra"})},
    };
}

// The first byte picks the game: 0 the circles puzzle, 1 the card pairs,
// 2 the key pairs, 3 the colony of ants, 4 the circuit, 5 the mirror jigsaw,
// 6 the rotation puzzle, 7 the platform switcher, 8 the gears, 9 the
// honeycomb, 10 the treasury, 11 the spiders chess, 12 the sub drawer,
// 13 the runes on the floor, 14 the rocks and baskets, 15 the elements
// barrier.
Seeds MiniGameStateSeeds()
{
    // Each game's seeds start with its byte from the list above; the octal escapes used further on
    // stand for those numbers, '\10' is 8 and '\17' is 15.
    const std::string circles(1, '\0');
    std::vector<std::int32_t> reversed;
    // Nineteen chips, 18 down to 0, the reverse of increasing order.
    for (std::int32_t chip = 18; chip >= 0; --chip)
        reversed.push_back(chip);
    const std::string position = MiniGameStateWriter::CirclesState(reversed, 1);
    Seeds seeds = {{"circles", circles + position},
                   {"circles_empty", circles + MiniGameStateWriter::IntArray({})}};
    for (const auto& file : MiniGameStateWriter::InvalidCirclesStates(3))
        seeds.push_back({"circles " + file.name, circles + file.bytes});
    // Of the damaged arrays only "cut at 9" and names starting with "count" are kept;
    // rfind(prefix, 0) == 0 is the starts-with test.
    for (const auto& file : MiniGameStateWriter::DamagedIntArrays(position))
    {
        if (file.name == "cut at 9" || file.name.rfind("count", 0) == 0)
            seeds.push_back({"circles " + file.name, circles + file.bytes});
    }
    const std::string cardPairs(1, '\1');
    const std::string gone = MiniGameStateWriter::IntArray({1, 1, 0, 0, 7, -1});
    seeds.push_back({"card_pairs", cardPairs + gone});
    // Sixty entries, all 1.
    seeds.push_back({"card_pairs_all",
                     cardPairs + MiniGameStateWriter::IntArray(std::vector<std::int32_t>(60, 1))});
    for (const auto& file : MiniGameStateWriter::DamagedIntArrays(gone))
    {
        if (file.name == "cut at 9" || file.name.rfind("count", 0) == 0)
            seeds.push_back({"card_pairs " + file.name, cardPairs + file.bytes});
    }

    const std::string keyPairs(1, '\2');
    KeyPairsContent::Slider carrying;
    carrying.carried = 7;
    KeyPairsContent::Slider pushing;
    pushing.fuseInWork = 6;
    pushing.mode = 2;
    pushing.socket = 6;
    pushing.t = 0.5f;
    pushing.busy = 1;
    seeds.push_back({"key_pairs",
                     keyPairs + KeyPairsContent::State(KeyPairsContent::kStartSockets, {}, {}, 0)});
    seeds.push_back(
        {"key_pairs_final",
         keyPairs + KeyPairsContent::State({0, 1, 2, 3, 4, 5, 6, 800}, carrying, pushing, 6)});
    // Here the filter is the other way round: every damaged state is kept except the "cut at" ones
    // other than "cut at 40".
    for (const auto& file : KeyPairsContent::DamagedStates())
    {
        if (file.name.rfind("cut at", 0) != 0 || file.name == "cut at 40")
            seeds.push_back({"key_pairs " + file.name, keyPairs + file.bytes});
    }

    const std::string ants(1, '\3');
    ColonyOfAntsContent::Blob skipping;
    skipping.phase = 1;
    skipping.skipStep = 20;
    skipping.arrows = 0;
    seeds.push_back({"ants", ants + ColonyOfAntsContent::State({})});
    seeds.push_back({"ants_skipping", ants + ColonyOfAntsContent::State(skipping)});
    for (const auto& file : ColonyOfAntsContent::DamagedStates())
    {
        if (file.name.rfind("cut at", 0) != 0 || file.name == "cut at 30")
            seeds.push_back({"ants " + file.name, ants + file.bytes});
    }

    const std::string circuit(1, '\4');
    seeds.push_back({"circuit", circuit + CircuitContent::CircuitState(1, 1, {0, 5, 31}, 1)});
    seeds.push_back({"circuit_replay", circuit + CircuitContent::CircuitState(3, 2, {44}, 1)});
    seeds.push_back({"circuit_level_3", circuit + CircuitContent::CircuitState(1, 3, {}, 1)});
    // Seventy-one zero bytes wrapped as a blob.
    seeds.push_back({"circuit_short", circuit + CircuitContent::Blob(std::string(71, '\0'))});
    const std::string mirror(1, '\5');
    const std::string placed = MiniGameStateWriter::IntArray({0, 20, 7, 7});
    seeds.push_back({"mirror", mirror + placed});
    // The index 21 and the index -1 seeds lie outside the positions written by mirror.
    seeds.push_back({"mirror_index_21", mirror + MiniGameStateWriter::IntArray({3, 21})});
    seeds.push_back({"mirror_index_-1", mirror + MiniGameStateWriter::IntArray({-1})});
    for (const auto& file : MiniGameStateWriter::DamagedIntArrays(placed))
    {
        if (file.name == "cut at 9" || file.name.rfind("count", 0) == 0)
            seeds.push_back({"mirror " + file.name, mirror + file.bytes});
    }
    const std::string rotation(1, '\6');
    const std::string pieces = MiniGameStateWriter::RotationState(
        {{1, 0, 0.0f, 0.0f}, {0, 3, 10.0f, 20.0f}, {0, 0, -5.0f, 700.0f}, {0, 1, 1.0f, 1.0f}});
    seeds.push_back({"rotation", rotation + pieces});
    seeds.push_back(
        {"rotation_placed_2", rotation + MiniGameStateWriter::RotationState({{2, 0, 0.0f, 0.0f}})});
    // Damaged arrays of 16-byte records, keeping "cut at 20" and the count variants.
    for (const auto& file : MiniGameStateWriter::DamagedRecordArrays(pieces, 16))
    {
        if (file.name == "cut at 20" || file.name.rfind("count", 0) == 0)
            seeds.push_back({"rotation " + file.name, rotation + file.bytes});
    }
    const std::string switcher(1, '\7');
    MiniGameStateWriter::SwitcherBlob walk;
    walk.column = 0;
    walk.row = 2;
    walk.counters[0] = 4;
    walk.counters[1] = 4;
    walk.counters[2] = 4;
    // Two cells get previous value 3; switcher_looping below changes one of them to 2.
    walk.previous[24][1] = 3;
    walk.previous[16][1] = 3;
    walk.lines.push_back({24.0f, 218.0f, 52.5f, 266.0f});
    seeds.push_back({"switcher", switcher + MiniGameStateWriter::SwitcherState(walk)});
    MiniGameStateWriter::SwitcherBlob looping = walk;
    looping.previous[16][1] = 2;
    seeds.push_back({"switcher_looping", switcher + MiniGameStateWriter::SwitcherState(looping)});
    MiniGameStateWriter::SwitcherBlob replay = walk;
    replay.phase = 5;
    replay.pathPosition = 4;
    seeds.push_back({"switcher_replay", switcher + MiniGameStateWriter::SwitcherState(replay)});
    // The switcher's damaged arrays use a record size of 1 and keep "cut at 300" and the count
    // variants.
    for (const auto& file :
         MiniGameStateWriter::DamagedRecordArrays(MiniGameStateWriter::SwitcherState(walk), 1))
    {
        if (file.name == "cut at 300" || file.name.rfind("count", 0) == 0)
            seeds.push_back({"switcher " + file.name, switcher + file.bytes});
    }
    const std::string gears(1, '\10');
    // gears_twice differs only in the third value, 4 instead of -1, so 4 occurs twice.
    const std::string solved = GearsContent::PinGears({0, 4, -1, -1, 2, 3, -1, 6, -1, 5, 1});
    seeds.push_back({"gears", gears + solved});
    seeds.push_back(
        {"gears_twice", gears + GearsContent::PinGears({0, 4, 4, -1, 2, 3, -1, 6, -1, 5, 1})});
    seeds.push_back({"gears_on_the_driver",
                     gears + GearsContent::PinGears({3, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1})});
    for (const auto& file : MiniGameStateWriter::DamagedIntArrays(solved))
    {
        if (file.name == "cut at 9" || file.name.rfind("count", 0) == 0)
            seeds.push_back({"gears " + file.name, gears + file.bytes});
    }
    const std::string honeycomb(1, '\11');
    HoneyCombContent::Blob sliding = HoneyCombContent::StartBlob();
    sliding.phase = 4;
    sliding.direction = 3;
    sliding.slideTimer[1] = 0.25f;
    // The start blob serialised once and reused for the whole and 519-byte seeds.
    const std::string start = HoneyCombContent::BlobBytes(HoneyCombContent::StartBlob());
    seeds.push_back({"honeycomb", honeycomb + HoneyCombContent::StateFile(start)});
    seeds.push_back({"honeycomb_sliding", honeycomb + HoneyCombContent::StateFile(
                                                          HoneyCombContent::BlobBytes(sliding))});
    seeds.push_back({"honeycomb_empty", honeycomb + HoneyCombContent::StateFile("")});
    seeds.push_back(
        {"honeycomb_short", honeycomb + HoneyCombContent::StateFile(start.substr(0, 519))});
    const std::string treasury(1, '\12');
    seeds.push_back({"treasury", treasury + TreasuryContent::State({{1.0f, 2.0f}, {30.5f, 4.0f}})});
    seeds.push_back({"treasury_short", treasury + TreasuryContent::State(3, {{1.0f, 2.0f}})});
    const std::string chess(1, '\13');
    seeds.push_back({"chess", chess + MiniGameStateWriter::IntArray({2, 7})});
    seeds.push_back({"chess_twice", chess + MiniGameStateWriter::IntArray({6, 6})});
    seeds.push_back({"chess_off_field", chess + MiniGameStateWriter::IntArray({1, 9})});
    const std::string drawer(1, '\14');
    const std::string arrangement = SubDrawerContent::State({1, 0, 2, 3, 4, 6, 5});
    seeds.push_back({"sub_drawer", drawer + arrangement});
    seeds.push_back({"sub_drawer_cut", drawer + arrangement.substr(0, 17)});
    seeds.push_back({"sub_drawer_twice", drawer + SubDrawerContent::State({1, 1, 2, 3, 4, 6, 5})});
    // '\16' is 14, the rocks and baskets, written before the runes' '\15', 13; the byte decides
    // the game, not the order in the list.
    const std::string rocks(1, '\16');
    SpidersContent::Blob taking;
    taking.tongsRotation = 1;
    taking.baskets[0].tongsState = 3;
    taking.baskets[0].tongsRock = 8;
    taking.baskets[1].rotation = 1;
    taking.baskets[1].modes[4] = 1;
    const std::string held = SpidersContent::BlobBytes(taking);
    seeds.push_back({"rocks", rocks + SpidersContent::StateFile(SpidersContent::BlobBytes({}))});
    seeds.push_back({"rocks_holding", rocks + SpidersContent::StateFile(held)});
    // The cut is taken from the whole state file, 90 bytes, rather than from the blob.
    seeds.push_back({"rocks_cut", rocks + SpidersContent::StateFile(held).substr(0, 90)});
    // A copy of the holding state with basket 1's fifth mode set back to 0.
    SpidersContent::Blob twice = taking;
    twice.baskets[1].modes[4] = 0;
    seeds.push_back(
        {"rocks_twice", rocks + SpidersContent::StateFile(SpidersContent::BlobBytes(twice))});
    const std::string runes(1, '\15');
    RunesContent::Blob drawing;
    drawing.mode = 2;
    drawing.selectedColour = 3;
    drawing.runeInHand = 0;
    drawing.ribColours[0] = 3;
    drawing.ribColours[5] = 1;
    const std::string board = RunesContent::State(drawing);
    seeds.push_back({"runes", runes + board});
    seeds.push_back({"runes_cut", runes + board.substr(0, 70)});
    // Changed after the first two seeds are built, so only runes_count_33 carries the count 33.
    drawing.count = 33;
    seeds.push_back({"runes_count_33", runes + RunesContent::State(drawing)});
    const std::string barrier(1, '\17');
    ElementsBarrierContent::Blob turning;
    turning.phase = 2;
    turning.timer = 0.25f;
    turning.block = 5;
    const std::string turn = ElementsBarrierContent::BlobBytes(turning);
    seeds.push_back({"barrier_turning", barrier + ElementsBarrierContent::StateFile(turn)});
    seeds.push_back(
        {"barrier_cut", barrier + ElementsBarrierContent::StateFile(turn.substr(0, 50))});
    ElementsBarrierContent::Blob assembling;
    assembling.phase = 4;
    assembling.timer = 0.5f;
    seeds.push_back(
        {"barrier_assembling", barrier + ElementsBarrierContent::StateFile(
                                             ElementsBarrierContent::BlobBytes(assembling))});
    // Copies board entry 4 into entry 3, so the same tile appears twice; assembling is changed
    // only after its first seed was built.
    assembling.board[3] = assembling.board[4];
    seeds.push_back(
        {"barrier_repeated_tile", barrier + ElementsBarrierContent::StateFile(
                                                ElementsBarrierContent::BlobBytes(assembling))});
    return seeds;
}

// The first byte picks the game: 0 the circles puzzle, 1 the card pairs'
// layout, 2 the mirror jigsaw's layout, 3 the rotation puzzle, 4 the
// platform switcher, 5 the circuit's level file, 6 the gears, 7 the
// treasury, 8 the spiders chess.
Seeds MiniGameConfigSeeds()
{
    // Every place has no destination (-1) except place 0, which goes to 3.
    std::array<int, ContentKit::kCirclesPlaces> destinations{};
    destinations.fill(-1);
    destinations[0] = 3;
    const std::string circles(1, '\0');
    const std::string cardPairs(1, '\1');
    const std::string circuit(1, '\5');
    const std::string mirror(1, '\2');
    const std::string rotation(1, '\3');
    const std::string switcher(1, '\4');
    RotationContent::Spec turning;
    turning.pieces[1].startRotation = "3";
    turning.pieces[2].shown = false;
    RotationContent::Spec still = turning;
    still.needRotation = false;
    RotationContent::Spec noSounds;
    noSounds.omit = "sounds";
    // The field with six extra characters appended; noStart replaces character 24 with '.'.
    const std::string longField = std::string(SwitcherContent::kField) + "rgbrgb";
    std::string noStart = SwitcherContent::kField;
    noStart[24] = '.';
    // Children with start positions; without values the last one has none.
    const auto mirrorLayout = [](int children, bool values)
    {
        // With values true, 3 children give value="0 0", "40 7" and "80 14"; with values false, 4
        // children give three values and a bare <p/> last. The test binds as (values || i + 1 <
        // children) ? ... : ..., since || binds tighter than ?: and += binds loosest.
        std::string text = "<layout>";
        for (int i = 0; i < children; ++i)
            text += values || i + 1 < children ? "<p value=\"" + std::to_string(40 * i) + " " +
                                                     std::to_string(7 * i) + "\"/>"
                                               : "<p/>";
        return text + "</layout>";
    };
    const std::string gears(1, '\6');
    // One gear's pin set to -1, and a copy of the same config with the last pin removed.
    GearsContent::Config offPins = GearsContent::SolvableConfig();
    offPins.gears[1].pin = -1;
    GearsContent::Config tenPins = GearsContent::SolvableConfig();
    tenPins.pins.pop_back();
    // Leading bytes follow the comment above, from '\0' circles to '\10' chess; card_pairs_empty
    // is the byte alone with no layout.
    return {
        {"circles", circles + ContentKit::SolvableCirclesConfig({0, 6, 2, 5})},
        {"circles_one_destination", circles + ContentKit::CirclesConfig("0", destinations)},
        {"circles_18_chips", circles + ContentKit::CirclesConfig("1", destinations, 18)},
        {"circles_no_sequence", circles + ContentKit::CirclesConfig(nullptr, destinations)},
        {"circles_ring_7", circles + ContentKit::CirclesConfig("1 7", destinations)},
        {"card_pairs", cardPairs + CardPairsLayoutXml("6 4", AdjacentPairIndices(24), true)},
        {"card_pairs_small", cardPairs + CardPairsLayoutXml("2 1", {0, 0, 1, 1}, false)},
        {"card_pairs_index_4", cardPairs + CardPairsLayoutXml("2 1", {0, 0, 1, 4}, false)},
        {"card_pairs_short", cardPairs + CardPairsLayoutXml("2 2", {0, 0, 1, 1}, false)},
        {"card_pairs_no_field", cardPairs + CardPairsLayoutXml("", {0, 0}, false)},
        {"card_pairs_empty", cardPairs},
        {"circuit", circuit + CircuitContent::TwoLevelField()},
        {"circuit_no_root", circuit + " "},
        {"circuit_v_x_7", circuit + "<f><level level=\"1\"><v x=\"7\" y=\"1\"/></level></f>"},
        {"circuit_level_0", circuit + "<f><level level=\"0\"><c x=\"1\" y=\"1\"/></level></f>"},
        {"mirror", mirror + mirrorLayout(21, true)},
        {"mirror_22", mirror + mirrorLayout(22, true)},
        {"mirror_3", mirror + mirrorLayout(3, true)},
        {"mirror_no_value", mirror + mirrorLayout(4, false)},
        {"mirror_no_root", mirror + "<!-- none -->"},
        {"rotation", rotation + RotationContent::Config(turning)},
        {"rotation_still", rotation + RotationContent::Config(still)},
        {"rotation_no_sounds", rotation + RotationContent::Config(noSounds)},
        {"switcher", switcher + SwitcherContent::Config()},
        {"switcher_long_field", switcher + SwitcherContent::Config(longField)},
        {"switcher_no_start", switcher + SwitcherContent::Config(noStart)},
        {"switcher_odd_path",
         switcher + SwitcherContent::Config(SwitcherContent::kField, "5", "5", "4", "0,2,0,1,9")},
        {"switcher_zero",
         switcher + SwitcherContent::Config(SwitcherContent::kField, "0", "0", "0", "1,3,x,3")},
        {"gears", gears + GearsContent::ConfigText(GearsContent::SolvableConfig())},
        {"gears_main_off_pins", gears + GearsContent::ConfigText(offPins)},
        {"gears_10_pins", gears + GearsContent::ConfigText(tenPins)},
        {"treasury_star",
         std::string(1, '\7') +
             TreasuryContent::Config(TreasuryContent::StarCaps(), TreasuryContent::StarLinks())},
        {"treasury_triangle", std::string(1, '\7') + TreasuryContent::Triangle()},
        {"treasury_bad_link", std::string(1, '\7') + TreasuryContent::Config({{}, {}}, {{0, 5}})},
        {"chess", std::string(1, '\10') + SpidersChessContent::Config({"G . 1", ". # .", "S 2 ."},
                                                                      SpidersChessContent::kRook)},
        {"chess_diagonal_hidden",
         std::string(1, '\10') + SpidersChessContent::Config({"g . 2 s", "# S 1 .", ". . G ."},
                                                             SpidersChessContent::kDiagonal)},
        {"chess_short_row",
         std::string(1, '\10') +
             SpidersChessContent::Config({". . .", ". ."}, SpidersChessContent::kRook)},
    };
}

Seeds ShellListSeeds()
{
    // Byte 0 is a level list, 1 a distributor inside or as the root, 2 registry-style lines with
    // CRLF and LF endings.
    return {
        {"levels", std::string(1, '\0') +
                       "<levels><l start_place=\"a\"><s place=\"a\"><resources>"
                       "<r file_name=\"x.xml\"/></resources></s></l><l/></levels>"},
        {"no_levels", std::string(1, '\0') + "<levels/>"},
        {"distributor", std::string(1, '\1') + "<x><distributor name=\"Acme-Shop 2\"/></x>"},
        {"root_distributor", std::string(1, '\1') + "<distributor name=\"Shop\"/>"},
        {"registry",
         std::string(1, '\2') + "Version=12\r\nInstallPath=/opt/game\nOther=dword:0000000c\n"},
    };
}

Seeds CursorSeeds()
{
    // odd_numbers passes nan and inf, 1e99, -1e400 (beyond the range of a double), 4294967296
    // (2^32) and -1.
    return {
        {"sample", "<cursors><default resource_id=\"107\" size=\"32 32\" offset=\"0 0\"/>"
                   "<click resource_id=\"108\" size=\"32 32\" offset=\"-1 1\"/></cursors>"},
        {"default_second", "<c><loupe size=\"10x20\"/><default size=\"10, 20\"/></c>"},
        {"odd_numbers", "<c><a size=\"nan inf\" offset=\"1e99 -1e400\" resource_id=\"4294967296\"/>"
                        "<a resource_id=\"-1\"/></c>"},
        {"empty", ""},
    };
}

Seeds ShellGuideSeeds()
{
    return {
        {"guide", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<guide>"
                  "<chapter><h2>One</h2><page><img src=\"a.png\"/><img alt=\"x\"/><img/>"
                  "<ul><li>first</li><li>second</li></ul></page><page/></chapter>"
                  "<chapter><page><img src=\"..\\x.png\"/><img src=\"C:x\"/>"
                  "<ul><li>third</li></ul></page></chapter><note/></guide>"},
        {"no_guide", "<manual><chapter><h2>x</h2></chapter></manual>"},
        {"empty", ""},
    };
}

Seeds ShellUrlSeeds()
{
    // index counts every shortcut case, skipped ones included, so names keep the case's position
    // and leave gaps where a large case was skipped.
    Seeds seeds;
    int index = 0;
    for (const TestSupport::ShortcutCase& shortcut : TestSupport::ShortcutCases())
    {
        // The large one says nothing more than its limit.
        if (shortcut.bytes.size() <= 4096)
            seeds.emplace_back("shortcut_" + std::to_string(index), shortcut.bytes);
        ++index;
    }
    return seeds;
}

// The stored layout: saved flag, piece order, slot entries, placed, next.
Seeds ExtrasPuzzleStateSeeds()
{
    // Writes the saved flag 1, then three lists each as a count and values, then next; valid is 1
    // + 24 + 16 + 12 + 4 = 57 bytes.
    const auto layout = [](std::vector<std::uint32_t> order, std::vector<std::uint32_t> slots,
                           std::vector<std::uint32_t> placed, std::uint32_t next)
    {
        ByteWriter data;
        data.U8(1);
        for (const auto* list : {&order, &slots, &placed})
        {
            data.U32(static_cast<std::uint32_t>(list->size()));
            for (const std::uint32_t value : *list)
                data.U32(value);
        }
        data.U32(next);
        return AsString(data.Data());
    };
    // huge_count keeps only the saved-flag byte of an empty layout, then declares 0xFFFFFFFF
    // pieces with none after it.
    return {
        {"valid", layout({3, 5, 7, 9, 11}, {0, 1, 4}, {7, 9}, 5)},
        {"piece_45", layout({45}, {0}, {}, 1)},
        {"next_past_end", layout({1, 2}, {0, 1}, {}, 3)},
        {"duplicate_slots", layout({1, 2}, {0, 0}, {}, 2)},
        {"huge_count", layout({}, {}, {}, 0).substr(0, 1) + std::string("\xff\xff\xff\xff", 4)},
    };
}

Seeds ExtrasWallpaperSeeds()
{
    // id_3 holds empty elements, a colour with three values including nan, a huge negative
    // position with a non-number, and an inf scale.
    return {
        {"config", "<wallpaper><id_0><text>t</text><font>f</font><color>1 0.5 0 1</color>"
                   "<line_spacing>1.2</line_spacing><position>512 384</position>"
                   "<scale>0.5</scale></id_0><id_3><text/><font/><color>9 -1 nan</color>"
                   "<line_spacing/><position>-99999999999 x</position><scale>inf</scale>"
                   "</id_3></wallpaper>"},
        {"no_children", "<wallpaper><id_1/></wallpaper>"},
    };
}

// A record with no video, playing ones (a trailing blank, a capital, loop,
// fade), hostile names, a NaN size, and every cut of a playing record.
Seeds VideoManagerStateSeeds()
{
    // A playing record with fade in and a colour time set; each variant below copies it and
    // changes one field.
    FvsRecord playing;
    playing.fadingIn = 1;
    playing.stateText = "playing";
    playing.videoFile = "data\\video\\story.ogv";
    playing.soundName = "story";
    playing.speed = 1.0f;
    playing.colourTime = 1.5;
    playing.hasColour = 1;
    playing.playerState = 3;
    Seeds seeds = {{"none", MakeFvs(FvsRecord{})}, {"playing", MakeFvs(playing)}};
    // Copies playing, applies the change, and appends the result under the given name, so every
    // variant differs from playing in only the fields it sets.
    const auto variant = [&seeds, &playing](const std::string& name, auto change)
    {
        FvsRecord record = playing;
        change(record);
        seeds.emplace_back(name, MakeFvs(record));
    };
    variant("trailing_blank", [](FvsRecord& record) { record.stateText = "playing "; });
    variant("capital", [](FvsRecord& record) { record.stateText = "Playing"; });
    variant("loop", [](FvsRecord& record) { record.loop = 1; });
    variant("fading_out", [](FvsRecord& record) { record.fadingIn = 0; });
    variant("climbing", [](FvsRecord& record) { record.videoFile = "..\\..\\x.ogv"; });
    variant("absolute", [](FvsRecord& record) { record.videoFile = "/etc/passwd"; });
    variant("nan_height", [](FvsRecord& record) { record.height = std::nanf(""); });
    // Clears the text and sets its count to 0 together; count_past_end sets 250 while keeping the
    // text.
    variant("count_zero",
            [](FvsRecord& record)
            {
                record.stateText.clear();
                record.stateTextCount = 0;
            });
    variant("count_past_end", [](FvsRecord& record) { record.stateTextCount = 250; });
    const std::string whole = MakeFvs(playing);
    // Each cut stops one byte short of a field's end, so a field ending at byte 12 gives cut_12
    // with 11 bytes.
    for (const std::size_t end : FvsFieldEnds(playing))
        seeds.emplace_back("cut_" + std::to_string(end), whole.substr(0, end - 1));
    return seeds;
}

Seeds ScoreFileSeeds()
{
    // Score and settings XML, a settings file with two popup_displacement elements, one with none,
    // and an empty file.
    return {{"score", ScoreXml()},
            {"settings", ScoreSettingsXml()},
            {"settings_two", "<s><popup_displacement value=\"1\"/><popup_displacement "
                             "value=\"2 3\"/></s>"},
            {"settings_no_value", "<s><popup_displacement/></s>"},
            {"empty", ""}};
}

int main(int argc, char** argv)
{
    // Exactly one argument, the seed folder; anything else prints the usage and returns 2.
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    // Target name to seed generator; the name is the folder created under the seed folder for it.
    const std::pair<const char*, Seeds (*)()> targets[] = {
        {"bmp_reader", BmpSeeds},
        {"tga_reader", TgaSeeds},
        {"png_reader", PngSeeds},
        {"jpeg_reader", JpegSeeds},
        {"dds_reader", DdsSeeds},
        {"pvr_reader", PvrSeeds},
        {"texture_info_reader", TsfSeeds},
        {"pack_directory", PackSeeds},
        {"file_format_header", HeaderSeeds},
        {"text_file", TextSeeds},
        {"settings_file", SettingsSeeds},
        {"sound_file", SoundSeeds},
        {"shader_description", ShaderDescriptionSeeds},
        {"model_file", ModelSeeds},
        {"particle_file", ParticleSeeds},
        {"font_file", FontSeeds},
        {"text_layout", TextLayoutSeeds},
        {"xml_parser", XmlSeeds},
        {"texture_pack", TexturePackSeeds},
        {"movement_file", MovementSeeds},
        {"scene_variables", SceneVariableSeeds},
        {"audio_lists", AudioListSeeds},
        {"scene_loader", SceneLoaderSeeds},
        {"logical_expression", LogicalExpressionSeeds},
        {"hidden_object_files", HiddenObjectSeeds},
        {"glints", GlintSeeds},
        {"level_entry", LevelEntrySeeds},
        {"hint_system", HintSystemSeeds},
        {"inventory_catalogue", InventoryCatalogueSeeds},
        {"text_lists", TextListSeeds},
        {"scene_script", SceneScriptSeeds},
        {"scene_layer_paths", SceneLayerPathSeeds},
        {"pyro_file", PyroSeeds},
        {"profile_files", ProfileSeeds},
        {"profile_data", ProfileDataSeeds},
        {"shell_lists", ShellListSeeds},
        {"shell_cursors", CursorSeeds},
        {"shell_guide", ShellGuideSeeds},
        {"shell_url", ShellUrlSeeds},
        {"extras_puzzle_state", ExtrasPuzzleStateSeeds},
        {"extras_wallpaper", ExtrasWallpaperSeeds},
        {"save_journal", SaveJournalSeeds},
        {"video_file", VideoFileSeeds},
        {"video_index", VideoIndexSeeds},
        {"scene_text", SceneTextSeeds},
        {"scene_state", SceneStateSeeds},
        {"location_visit", LocationVisitSeeds},
        {"play_commands", PlayCommandSeeds},
        {"video_manager_state", VideoManagerStateSeeds},
        {"score_files", ScoreFileSeeds},
        {"saved_game", SavedGameSeeds},
        {"inventory_restore", InventoryRestoreSeeds},
        {"hud_dialog_state", HudDialogStateSeeds},
        {"saver_command_line", SaverCommandLineSeeds},
        {"minigame_state_files", MiniGameStateSeeds},
        {"minigame_configs", MiniGameConfigSeeds},
    };
    try
    {
        // Targets are written in table order, and each generator runs only when its folder is
        // reached.
        for (const auto& [target, seeds] : targets)
            WriteSeeds(std::filesystem::path(argv[1]) / target, seeds());
    }
    catch (const std::exception& error)
    {
        // The first failure ends the run with status 1; folders written before it stay in place.
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
