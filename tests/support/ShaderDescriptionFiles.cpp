/*
 * Builds ZESRF shader description files field by field from a ZesrfDescription. It also derives a
 * set of damaged variants, each named and paired with the refusal a reader is expected to give.
 */
#include "tests/support/ShaderDescriptionFiles.h"

#include <bit>

namespace TestSupport
{
namespace
{

// A 4-byte length, the 5-byte "ZESRF", a 4-byte version, two flag bytes and three u32 fields: 4 +
// 5 + 4 + 1 + 1 + 4 + 4 + 4 = 27, with the layer count at offset 23.
constexpr std::size_t kHeaderSize = 27;
// Offsets inside a layer record.
constexpr std::size_t kLayerKind = 1;
// The name follows mipMaps (1), kind (4), cellsAcross and cellsDown (8), frameCount (2), speed (4)
// and addressMode (4): 1 + 4 + 8 + 2 + 4 + 4 = 23.
constexpr std::size_t kLayerName = 23;

// Rewrites the leading length to the bytes actually present, so a truncated file fails on a short
// read and not on a length mismatch.
Bytes WithLength(Bytes bytes)
{
    PatchU32(bytes, 0, static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

} // namespace

Bytes MakeZesrf(const ZesrfDescription& description, std::uint32_t version,
                std::int32_t lengthDelta)
{
    ByteWriter out;
    out.U32(0);
    out.Text("ZESRF");
    out.U32(version);
    out.U8(description.filtered ? 1 : 0);
    out.U8(description.alphaBlend ? 1 : 0);
    out.U32(description.sourceBlend);
    out.U32(description.destinationBlend);
    out.U32(static_cast<std::uint32_t>(description.layers.size()));
    for (const ZesrfLayer& layer : description.layers)
    {
        out.U8(layer.mipMaps ? 1 : 0);
        out.U32(layer.kind);
        out.U32(layer.cellsAcross);
        out.U32(layer.cellsDown);
        out.U16(layer.frameCount);
        out.U32(std::bit_cast<std::uint32_t>(layer.speed));
        out.U32(layer.addressMode);
        out.EngineString(layer.name);
    }
    // The length field covers the whole file, itself included. lengthDelta is added through a
    // signed 64-bit value, so a delta of -1 takes one byte off the size.
    out.PatchU32(0,
                 static_cast<std::uint32_t>(static_cast<std::int64_t>(out.Size()) + lengthDelta));
    return out.Data();
}

std::vector<DamagedFile> DamagedZesrfFiles()
{
    ZesrfDescription one;
    one.layers.push_back({false, 0, 1, 1, 1, 0.0f, 1, "sky"});
    const Bytes good = MakeZesrf(one);

    Bytes badMagic = good;
    // Offset 8 is the last byte of the magic, which runs from offset 4 to 8.
    badMagic[8] = 'X';
    Bytes countPastData = good;
    // Offset 23 is the layer count; 2 claims a second layer that the data does not hold.
    PatchU32(countPastData, 23, 2);
    Bytes hugeCount = good;
    PatchU32(hugeCount, 23, 0xFFFFFFFF);
    // The name's count byte announces more than the file holds; the length
    // field is right, so only the name is cut.
    Bytes cutName = good;
    cutName[kHeaderSize + kLayerName] = 200;
    Bytes kindThree = good;
    PatchU32(kindThree, kHeaderSize + kLayerKind, 3);
    Bytes kindHuge = good;
    PatchU32(kindHuge, kHeaderSize + kLayerKind, 0xFFFFFFFF);
    // cut_header keeps 20 bytes, ending before the layer count. cut_layer keeps 27 + 10 = 37,
    // ending inside the first layer's cellsDown field at layer offsets 9 to 12.
    return {
        {"length_one_more", MakeZesrf(one, 302, 1), Refusal::Incorrect},
        {"length_one_less", MakeZesrf(one, 302, -1), Refusal::Incorrect},
        {"bad_magic", badMagic, Refusal::Incorrect},
        {"version_301", MakeZesrf(one, 301), Refusal::WrongVersion},
        {"version_303", MakeZesrf(one, 303), Refusal::WrongVersion},
        {"cut_header", WithLength(Truncated(good, 20)), Refusal::ShortRead},
        {"count_past_data", countPastData, Refusal::ShortRead},
        {"huge_count", hugeCount, Refusal::ShortRead},
        {"cut_name", cutName, Refusal::ShortRead},
        {"cut_layer", WithLength(Truncated(good, kHeaderSize + 10)), Refusal::ShortRead},
        {"kind_3", kindThree, Refusal::Incorrect},
        {"kind_huge", kindHuge, Refusal::Incorrect},
    };
}

ZesrfDescription PackAtlasDescription(const std::string& name, std::uint16_t frameCount)
{
    ZesrfDescription description;
    description.alphaBlend = true;
    description.sourceBlend = 4;
    description.destinationBlend = 5;
    // One default layer with kind, frame count and name set; the name is the given name with "0"
    // appended, so "atlas" gives "atlas0".
    description.layers.push_back({});
    description.layers[0].kind = 2;
    description.layers[0].frameCount = frameCount;
    description.layers[0].name = name + "0";
    return description;
}

} // namespace TestSupport
