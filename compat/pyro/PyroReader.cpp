// The effect-file reader. The whole file is read at once and parsed from
// memory; every count and length is checked against the bytes left before
// anything is sized by it, so a damaged file fails with the short-read
// message instead of a huge allocation.

#include <bit>
#include <cstring>
#include <string>
#include <utility>

#include "compat/pyro/PyroLocal.h"

namespace PyroParticles::Local
{
namespace
{

// Shared message for failures that are not short reads: a bad object tag, too many channels, too
// deep nesting, bytes after the trailer, and seek or size trouble in ReadFile.
const char* const kCorrupted = "Invalid or corrupted .pyro file ";
// Bound on the starting offset, so that its later cast to a signed 32-bit seek offset stays
// non-negative.
constexpr std::uint32_t kMaxSeek = 0x7FFFFFFF;

// Each threshold gates fields that only files at or above that version hold; older files get the
// fallbacks in ReadShape, ReadLayer and ReadEmitter instead.
constexpr std::uint32_t kLayerSubstituteVersion = 0x26000;
constexpr std::uint32_t kLayerCurveVersion = 0x27000;
constexpr std::uint32_t kEmitterVersion = 0x25000;
constexpr std::uint32_t kShapeFlagsVersion = 0x28000;
// Caps the per-object channel count, since each channel is itself two counted blocks and Count
// alone would allow many.
constexpr std::uint32_t kMaxChannels = 128;

// The least bytes each record can take, for the check of a count.
constexpr std::uint64_t kCurveKeyBytes = 28;
// Bitmap: id 4, a one-byte string length 1 and a data size 4 make 9; material: 14 words 56 plus
// two 32-bit bools 8 make 64; object: tag, id, string byte, 48 bytes, three counts and a material
// id make 73.
constexpr std::uint64_t kMinBitmapBytes = 9;
constexpr std::uint64_t kMinMaterialBytes = 64;
constexpr std::uint64_t kMinObjectBytes = 73;
constexpr std::uint64_t kReferenceBytes = 20;
constexpr std::uint64_t kMinFrameBytes = 12;
constexpr std::uint64_t kPointBytes = 20;
constexpr std::uint64_t kMeshSourceBytes = 16;

// Reports the bytes asked for and the bytes actually left or read; callers see this exact wording.
[[noreturn]] void ThrowShortRead(std::uint64_t asked, std::uint64_t found)
{
    throw CPyroException("Archive serialization error: Cannot read " + std::to_string(asked) +
                         " bytes, " + std::to_string(found) + " readed");
}

// Little-endian reader over a buffer it does not own; the position only moves forward and every
// read goes through Take, so one bounds check guards all of them.
class ByteReader
{
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    // Cannot underflow: Take checks before it advances, so m_position never passes m_size.
    std::size_t Left() const { return m_size - m_position; }

    // The 64-bit count is compared with the bytes left before the position moves, so a huge count
    // from the file throws instead of wrapping; the returned pointer lives only as long as the
    // caller's buffer.
    const std::uint8_t* Take(std::uint64_t count)
    {
        if (count > Left())
            ThrowShortRead(count, Left());
        const std::uint8_t* at = m_data + m_position;
        // The cast cannot truncate, because count is at most Left() here.
        m_position += static_cast<std::size_t>(count);
        return at;
    }
    void Skip(std::uint64_t count) { Take(count); }

    std::uint32_t U8() { return *Take(1); }
    std::uint32_t U16()
    {
        const std::uint8_t* at = Take(2);
        // Low byte first: the bytes 0x34, 0x12 give 0x1234.
        return at[0] | (std::uint32_t(at[1]) << 8);
    }
    std::uint32_t U32()
    {
        const std::uint8_t* at = Take(4);
        return at[0] | (std::uint32_t(at[1]) << 8) | (std::uint32_t(at[2]) << 16) |
               (std::uint32_t(at[3]) << 24);
    }
    // Reinterprets the little-endian word's bits as a float, with no numeric conversion.
    float F32() { return std::bit_cast<float>(U32()); }
    bool Bool32() { return U32() != 0; }
    bool Bool8() { return U8() != 0; }

    // The length prefix widens in steps: one byte, and 255 there means a 16-bit length follows,
    // and a 16-bit value above 0xFFFD means a 32-bit one follows; a prefix of 5 reads 5 bytes,
    // while 255 then 0x0100 reads 256.
    std::string String()
    {
        std::uint32_t length = U8();
        if (length == 255)
        {
            length = U16();
            if (length > 0xFFFD)
                length = U32();
        }
        const std::uint8_t* at = Take(length);
        return std::string(reinterpret_cast<const char*>(at), length);
    }

    // A count of records of at least recordBytes each, checked against the
    // bytes left.
    std::uint32_t Count(std::uint64_t recordBytes)
    {
        // Only a lower bound: records larger than the minimum can still fail later in Take.
        const std::uint32_t count = U32();
        // The product is taken in 64 bits, so even a count of 0xFFFFFFFF times 425 cannot
        // overflow; 1000 keys of 28 bytes with only 100 bytes left throw "Cannot read 28000 bytes,
        // 100 readed".
        const std::uint64_t needed = count * recordBytes;
        if (needed > Left())
            ThrowShortRead(needed, Left());
        return count;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

// The least bytes of the records whose fields depend on the version.
std::uint64_t MinShapeBytes(std::uint32_t version)
{
    // A 21-byte minimum is a one-byte name, id 4, flags 4, a one-byte empty external source, SU1,
    // SU2, SB1 and SB2 at 10, and SB3 at 1; older layouts have a frame count instead of flags and
    // source, giving 19, or 20 with SB3.
    if (version >= kShapeFlagsVersion)
        return 21; // an external source of an empty name
    return version >= kEmitterVersion ? 20 : 19;
}

std::uint64_t MinEmitterBytes(std::uint32_t version)
{
    // The 213 bytes are 19 empty curves at 8 bytes each, nine floats, three bools, ei1, flags, the
    // layer count and a one-byte name; newer files add curve 13 and ei2, 12 more bytes.
    return version >= kEmitterVersion ? 225 : 213;
}

std::uint64_t MinLayerBytes(std::uint32_t version)
{
    // Each curve the newer versions add costs at least 8 bytes, its key count and flag: three
    // curves give 393 + 24 = 417, and one more gives 425.
    if (version >= kLayerCurveVersion)
        return 425;
    return version >= kLayerSubstituteVersion ? 417 : 393;
}

// One forward pass over the buffer; m_version, read from the header, decides the layout of every
// later record, so the methods must run in file order after Parse has set it.
class Parser
{
public:
    Parser(const std::uint8_t* data, std::size_t size) : m_in(data, size) {}

    FileData Parse();

private:
    void ReadMeshResources(MeshResources& mesh);
    Shape ReadShape();
    Emitter ReadEmitter(int depth);
    Layer ReadLayer(int depth);
    Curve ReadCurve();

    ByteReader m_in;
    std::uint32_t m_version = 0;
};

Curve Parser::ReadCurve()
{
    Curve curve;
    // Count checks 28 bytes per key against what is left before the vector is sized.
    curve.keys.resize(m_in.Count(kCurveKeyBytes));
    for (CurveKey& key : curve.keys)
    {
        key.time = m_in.F32();
        key.value = m_in.F32();
        key.kind = m_in.U32();
        key.leftTime = m_in.F32();
        key.leftValue = m_in.F32();
        key.rightTime = m_in.F32();
        key.rightValue = m_in.F32();
    }
    curve.flag = m_in.Bool32();
    return curve;
}

// Only the counts are kept, but every record is still walked so that the position ends where the
// shapes begin.
void Parser::ReadMeshResources(MeshResources& mesh)
{
    mesh.bitmapCount = m_in.Count(kMinBitmapBytes);
    for (std::uint32_t i = 0; i < mesh.bitmapCount; ++i)
    {
        m_in.U32(); // bitmapId
        m_in.String();
        // Bitmap data of its declared length; an oversized length throws a short read.
        m_in.Skip(m_in.U32());
    }
    mesh.materialCount = m_in.Count(kMinMaterialBytes);
    for (std::uint32_t i = 0; i < mesh.materialCount; ++i)
    {
        m_in.Skip(14 * 4);
        // When set, a 20-byte texture record and its 4-byte bitmap id follow.
        if (m_in.Bool32())
            m_in.Skip(5 * 4 + 4); // texture record and its bitmapId
        // Read whatever hasTexture said; its value is not used.
        m_in.Bool32();
    }
    mesh.objectCount = m_in.Count(kMinObjectBytes);
    for (std::uint32_t i = 0; i < mesh.objectCount; ++i)
    {
        // Every object record must carry the tag 1.
        if (m_in.U32() != 1)
            throw CPyroException(kCorrupted);
        m_in.U32(); // objectId
        m_in.String();
        m_in.Skip(12 * 4);
        // Vertices and faces are 12 bytes each; Count has already checked the whole block, and the
        // product is taken in 64 bits.
        m_in.Skip(m_in.Count(12) * std::uint64_t(12)); // vertices
        m_in.Skip(m_in.Count(12) * std::uint64_t(12)); // faces
        const std::uint32_t channels = m_in.Count(8);
        // Count(8) guarantees at least two counts per channel, and the cap bounds the loop's work.
        if (channels > kMaxChannels)
            throw CPyroException(kCorrupted);
        for (std::uint32_t channel = 0; channel < channels; ++channel)
        {
            m_in.Skip(m_in.Count(8) * std::uint64_t(8));
            m_in.Skip(m_in.Count(12) * std::uint64_t(12));
        }
        m_in.U32(); // materialId
    }
    mesh.referenceCount = m_in.Count(kReferenceBytes);
    // References have a fixed size, so the whole block is skipped at once.
    m_in.Skip(mesh.referenceCount * kReferenceBytes);
}

// Field order depends on the version: older files put the frame count before the name, while newer
// ones put flags after the id, and flag bit 0 reads an external source string instead of frames,
// leaving frames empty.
Shape Parser::ReadShape()
{
    Shape shape;
    std::uint32_t frameCount = 0;
    const bool flagged = m_version >= kShapeFlagsVersion;
    if (!flagged)
        frameCount = m_in.Count(kMinFrameBytes);
    shape.name = m_in.String();
    shape.shapeId = m_in.U32();
    if (flagged)
    {
        shape.flags = m_in.U32();
        if (shape.flags & 1)
            shape.externalSource = m_in.String();
        else
            frameCount = m_in.Count(kMinFrameBytes);
    }
    shape.frames.resize(frameCount);
    for (Frame& frame : shape.frames)
    {
        const std::uint32_t size = m_in.U32();
        // Take checks the size, and the bytes are copied so the shape outlives the file buffer.
        const std::uint8_t* bytes = m_in.Take(size);
        frame.image.assign(bytes, bytes + size);
        frame.width = m_in.F32();
        frame.height = m_in.F32();
    }
    m_in.Skip(4 + 4 + 1 + 1); // SU1, SU2, SB1, SB2
    // SB3 is present only from kEmitterVersion on.
    if (m_version >= kEmitterVersion)
        m_in.Skip(1); // SB3
    return shape;
}

// Fills curves 0 to 41 in file order, with the sub-emitters read in between; sub-emitters get
// depth + 1, while the layer shares its emitter's depth.
Layer Parser::ReadLayer(int depth)
{
    Layer layer;
    layer.hasShape = m_in.Bool32();
    if (layer.hasShape)
        layer.shapeId = m_in.U32();
    layer.name = m_in.String();
    layer.bools[0] = m_in.Bool32();
    layer.floats[0] = m_in.F32();
    layer.floats[1] = m_in.F32();
    layer.bools[1] = m_in.Bool32();
    layer.bools[2] = m_in.Bool32();
    layer.flags = m_in.U32();
    // Bools 3 to 6 are not stored but derived from flags, and bit 0x20 is inverted: flags 0x21
    // give bools[3] true and bools[6] false.
    layer.bools[3] = (layer.flags & 0x1) != 0;
    layer.bools[4] = (layer.flags & 0x4) != 0;
    layer.bools[5] = (layer.flags & 0x10) != 0;
    layer.bools[6] = (layer.flags & 0x20) == 0;
    // The points: N records, then one value and one flag for them all.
    layer.points.resize(m_in.Count(kPointBytes));
    for (auto& point : layer.points)
        for (std::uint32_t& value : point)
            value = m_in.U32();
    layer.pointsValue = m_in.U32();
    layer.pointsFlag = m_in.Bool32();

    auto& curves = layer.curves;
    for (int i = 0; i < 16; ++i)
        curves[i] = ReadCurve();
    if (m_version >= kLayerSubstituteVersion)
    {
        for (int i = 16; i < 19; ++i)
            curves[i] = ReadCurve();
    }
    else
    {
        // Older files lack curves 16 to 18, so they are filled with copies of curves 1, 8 and 12.
        curves[16] = curves[1];
        curves[17] = curves[8];
        curves[18] = curves[12];
    }
    for (int i = 19; i < 26; ++i)
        curves[i] = ReadCurve();
    if (m_version >= kLayerCurveVersion)
        curves[26] = ReadCurve();
    else
        curves[26].keys.assign(1, CurveKey{});
    layer.floats[2] = m_in.F32();
    layer.bools[7] = m_in.Bool32();
    for (int i = 27; i < 30; ++i)
        curves[i] = ReadCurve();

    const std::uint32_t subEmitters = m_in.Count(MinEmitterBytes(m_version));
    // Top-level emitters are depth 1, so a layer at depth 16 with any sub-emitter throws; this
    // bounds the recursion a damaged file can cause.
    if (subEmitters > 0 && depth >= kMaxEmitterDepth)
        throw CPyroException(kCorrupted);
    layer.subEmitters.reserve(subEmitters);
    for (std::uint32_t i = 0; i < subEmitters; ++i)
        layer.subEmitters.push_back(ReadEmitter(depth + 1));

    for (int i = 3; i < 7; ++i)
        layer.floats[i] = m_in.F32();
    for (int i = 30; i < 39; ++i)
        curves[i] = ReadCurve();
    // Mesh sources are four 32-bit words each, checked as a block before the resize.
    layer.meshSources.resize(m_in.Count(kMeshSourceBytes));
    for (MeshSource& source : layer.meshSources)
    {
        source.referenceId = m_in.U32();
        source.weight = m_in.U32();
        source.value = m_in.U32();
        source.flag = m_in.Bool32();
    }
    layer.bools[8] = m_in.Bool32();
    layer.floats[7] = m_in.F32();
    // The last curves, 39 to 41, come after the mesh sources and before the final two floats.
    for (int i = 39; i < 42; ++i)
        curves[i] = ReadCurve();
    layer.floats[8] = m_in.F32();
    layer.floats[9] = m_in.F32();
    return layer;
}

Emitter Parser::ReadEmitter(int depth)
{
    Emitter emitter;
    auto& curves = emitter.curves;
    for (int i = 0; i < 13; ++i)
        curves[i] = ReadCurve();
    if (m_version >= kEmitterVersion)
    {
        curves[13] = ReadCurve();
    }
    else
    {
        // Older files lack curve 13: curve 12's values are doubled in place and then copied, so
        // both end up doubled, and a value of 1.5 becomes 3.0 in each.
        for (CurveKey& key : curves[12].keys)
            key.value *= 2;
        curves[13] = curves[12];
    }
    curves[14] = ReadCurve();
    curves[15] = ReadCurve();
    emitter.floats[0] = m_in.F32();
    emitter.floats[1] = m_in.F32();
    curves[16] = ReadCurve();

    // Layers are read at this emitter's depth; ReadLayer decides whether nesting may go deeper.
    const std::uint32_t layers = m_in.Count(MinLayerBytes(m_version));
    emitter.layers.reserve(layers);
    for (std::uint32_t i = 0; i < layers; ++i)
        emitter.layers.push_back(ReadLayer(depth));

    emitter.name = m_in.String();
    for (int i = 2; i < 6; ++i)
        emitter.floats[i] = m_in.F32();
    emitter.bools[0] = m_in.Bool32();
    emitter.ei1 = m_in.U32();
    // Older files have one value, so ei2 repeats ei1.
    emitter.ei2 = m_version >= kEmitterVersion ? m_in.U32() : emitter.ei1;
    emitter.bools[1] = m_in.Bool32();
    emitter.bools[2] = m_in.Bool32();
    emitter.floats[6] = m_in.F32();
    emitter.flags = m_in.U32();
    emitter.bools[3] = (emitter.flags & 0x1) != 0;
    // bools[4] is true when bit 0x2 is clear, so flags 0x3 give bools[3] true and bools[4] false.
    emitter.bools[4] = (emitter.flags & 0x2) == 0;
    for (int i = 17; i < 20; ++i)
        curves[i] = ReadCurve();
    emitter.floats[7] = m_in.F32();
    emitter.floats[8] = m_in.F32();
    return emitter;
}

// Recurses through sub-emitters. The first shape with a matching id wins, so later duplicates are
// never matched, and an unmatched layer keeps shapeIndex -1; the depth cap from parsing bounds the
// recursion.
void MatchShapes(std::vector<Emitter>& emitters, std::vector<Shape>& shapes)
{
    for (Emitter& emitter : emitters)
    {
        for (Layer& layer : emitter.layers)
        {
            if (layer.hasShape)
            {
                for (std::size_t i = 0; i < shapes.size(); ++i)
                {
                    if (shapes[i].shapeId == layer.shapeId)
                    {
                        layer.shapeIndex = static_cast<int>(i);
                        shapes[i].used = true;
                        break;
                    }
                }
            }
            MatchShapes(layer.subEmitters, shapes);
        }
    }
}

FileData Parser::Parse()
{
    FileData file;
    if (m_in.U32() != kMagic)
        throw CPyroException("Invalid .pyro file ID");
    // Kept on both the parser, for layout choices, and the result, for callers.
    m_version = file.version = m_in.U32();
    // Versions from kOldestVersion to kNewestVersion, inclusive, are accepted.
    if (m_version > kNewestVersion)
        throw CPyroException("File was saved using new Pyro editor. Please, make sure your are "
                             "using SDK from the same distribution.");
    if (m_version < kOldestVersion)
        throw CPyroException("File was saved using old Pyro editor. Please, update this .pyro "
                             "file.");
    ReadMeshResources(file.mesh);
    const std::uint32_t shapes = m_in.Count(MinShapeBytes(m_version));
    file.shapes.reserve(shapes);
    for (std::uint32_t i = 0; i < shapes; ++i)
        file.shapes.push_back(ReadShape());
    const std::uint32_t emitters = m_in.Count(MinEmitterBytes(m_version));
    file.emitters.reserve(emitters);
    for (std::uint32_t i = 0; i < emitters; ++i)
        file.emitters.push_back(ReadEmitter(1));
    // Trailer: one value, then twelve more; none is used.
    m_in.Skip(4 + 12 * 4);
    // The file must end exactly after the trailer; any extra byte counts as corruption.
    if (m_in.Left() != 0)
        throw CPyroException(kCorrupted);
    // Runs only after the whole file has parsed; it sets the shapeIndex and used flags that
    // ParseFile reads next.
    MatchShapes(file.emitters, file.shapes);
    return file;
}

} // namespace

// Parse errors propagate as CPyroException. Unused shapes keep their name, id, flags and source
// but drop their frames.
FileData ParseFile(const std::uint8_t* data, std::size_t size, bool keepUnusedShapes)
{
    FileData file = Parser(data, size).Parse();
    if (!keepUnusedShapes)
    {
        for (Shape& shape : file.shapes)
        {
            if (!shape.used)
                std::vector<Frame>().swap(shape.frames);
        }
    }
    return file;
}

// Reads from the current position to the end, not from offset 0. The first Seek and the Tell after
// it give the size, and the second Seek returns to the start position.
FileData ReadFile(IPyroFileIO& io, bool keepUnusedShapes)
{
    const std::uint32_t start = io.Tell();
    if (start > kMaxSeek || io.Seek(0, 2) != 0)
        throw CPyroException(kCorrupted);
    const std::uint32_t size = io.Tell();
    // The size must not lie before the start, and the span must be at most 64 MiB; a start of 100
    // with a size of 50 throws.
    if (io.Seek(static_cast<std::int32_t>(start), 0) != 0 || size < start ||
        size - start > kMaxFileBytes)
        throw CPyroException(kCorrupted);
    const std::uint32_t length = size - start;
    std::vector<std::uint8_t> bytes(length);
    // An empty span skips Read; parsing it then fails on the magic with "Cannot read 4 bytes, 0
    // readed".
    const std::uint32_t read = length > 0 ? io.Read(bytes.data(), length) : 0;
    if (read != length)
        ThrowShortRead(length, read < length ? read : length);
    // After reading, the position must sit at the end measured earlier.
    if (io.Tell() != size)
        throw CPyroException(kCorrupted);
    return ParseFile(bytes.data(), bytes.size(), keepUnusedShapes);
}

} // namespace PyroParticles::Local
