/*
 * Builds .pyro effect files byte by byte from a spec, so tests can feed the reader files of known
 * layout. PyroWriter walks the spec in file order: magic and version, a mesh block, counted
 * shapes, counted emitters (each with its curves, its layers and their nested sub-emitters), then
 * a fixed trailer. The spec's version decides which optional fields are written. While writing, it
 * records the byte offsets of named spots, and DamagedPyroFiles uses them to cut or patch a good
 * file at exact places and to work out the reader's expected short-read message.
 */
#include "tests/support/pyro/PyroFileWriter.h"

#include <bit>

namespace TestSupport
{
namespace
{

// Version thresholds tested through From: a field tied to one is written only when spec.version is
// at least that value, so SimplePyroSpec(0x23FFF) gets none of them.
constexpr std::uint32_t kEmitterFieldsVersion = 0x25000;
constexpr std::uint32_t kLayerCopiesVersion = 0x26000;
constexpr std::uint32_t kLayerCurveVersion = 0x27000;
constexpr std::uint32_t kShapeFlagsVersion = 0x28000;

class PyroWriter
{
public:
    explicit PyroWriter(const PyroFileSpec& spec) : m_spec(spec) {}

    PyroFileBytes Write()
    {
        m_out.U32(m_spec.magic);
        m_out.U32(m_spec.version);
        Mesh();
        Mark("shapeCount");
        m_out.U32(static_cast<std::uint32_t>(m_spec.shapes.size()));
        for (const PyroShapeSpec& shape : m_spec.shapes)
            Shape(shape);
        Mark("emitterCount");
        m_out.U32(static_cast<std::uint32_t>(m_spec.emitters.size()));
        for (const PyroEmitterSpec& emitter : m_spec.emitters)
            Emitter(emitter);
        Mark("trailer");
        // Thirteen 4-byte words, the first 1 and the rest 0, make 52 bytes; cut_in_trailer expects
        // exactly that count.
        for (int i = 0; i < 13; ++i)
            m_out.U32(i == 0 ? 1 : 0);
        return {m_out.Data(), m_marks};
    }

private:
    void Mark(const std::string& name)
    {
        // Since emplace never replaces a key, a mark written in a loop keeps the offset of its
        // first pass, as with firstFrameSize.
        m_marks.emplace(name, m_out.Size()); // the first one of a name counts
    }
    bool From(std::uint32_t version) const { return m_spec.version >= version; }

    // The float's bits are written as a plain 32-bit word, so the file holds the exact value.
    void F32(float value) { m_out.U32(std::bit_cast<std::uint32_t>(value)); }

    // The length prefix grows in steps: one byte below 255; otherwise 255 then a 16-bit length up
    // to 0xFFFD; otherwise 255, 0xFFFF, then a 32-bit length. For example, 300 gives 255 and 300,
    // and 70000 gives 255, 0xFFFF and 70000.
    void String(const std::string& text)
    {
        const auto length = static_cast<std::uint32_t>(text.size());
        if (length < 255)
        {
            m_out.U8(length);
        }
        else
        {
            m_out.U8(255);
            if (length <= 0xFFFD)
            {
                m_out.U16(length);
            }
            else
            {
                m_out.U16(0xFFFF);
                m_out.U32(length);
            }
        }
        m_out.Text(text);
    }

    void Curve(const PyroCurve& curve)
    {
        // Each key takes seven 4-byte words (28 bytes, kKeyBytes), and a word for the flag follows
        // the keys.
        m_out.U32(static_cast<std::uint32_t>(curve.keys.size()));
        for (const PyroKey& key : curve.keys)
        {
            F32(key.time);
            F32(key.value);
            m_out.U32(key.kind);
            F32(key.leftTime);
            F32(key.leftValue);
            F32(key.rightTime);
            F32(key.rightValue);
        }
        m_out.U32(curve.flag ? 1 : 0);
    }

    // Numbers missing from the map are written as an empty curve (count 0, flag 0, 8 bytes), so
    // every slot from first to last is always present.
    void Curves(const std::map<int, PyroCurve>& curves, int first, int last)
    {
        for (int number = first; number <= last; ++number)
        {
            const auto found = curves.find(number);
            Curve(found != curves.end() ? found->second : PyroCurve{});
        }
    }

    void Words(int count, std::uint32_t value = 0)
    {
        for (int i = 0; i < count; ++i)
            m_out.U32(value);
    }

    void Mesh()
    {
        // Without a mesh the block is four zero words.
        if (!m_spec.mesh)
        {
            Words(4);
            return;
        }
        m_out.U32(1); // bitmaps
        m_out.U32(7);
        String("mesh.png");
        m_out.U32(3);
        m_out.Text("abc");
        m_out.U32(2); // materials: with and without a texture
        m_out.U32(11);
        Words(13);
        m_out.U32(1);
        Words(5);
        m_out.U32(7);
        m_out.U32(0);
        m_out.U32(12);
        Words(13);
        m_out.U32(0);
        m_out.U32(1);
        m_out.U32(1); // objects
        Mark("objectType");
        // Only the object type varies in the mesh block; object_type_2 below is built by changing
        // it.
        m_out.U32(m_spec.objectType);
        m_out.U32(3);
        String("box");
        for (int i = 0; i < 12; ++i)
            F32(i % 5 == 0 ? 1.0f : 0.0f);
        m_out.U32(3);
        for (int i = 0; i < 9; ++i)
            F32(float(i));
        m_out.U32(1);
        Words(1, 0);
        m_out.U32(1);
        m_out.U32(2);
        m_out.U32(1); // channels
        m_out.U32(3);
        for (int i = 0; i < 6; ++i)
            F32(0.5f);
        m_out.U32(1);
        m_out.U32(0);
        m_out.U32(1);
        m_out.U32(2);
        m_out.U32(11); // materialId
        m_out.U32(1);  // references
        m_out.U32(9);
        m_out.U32(3);
        Words(3);
    }

    void Shape(const PyroShapeSpec& shape)
    {
        const auto frames = static_cast<std::uint32_t>(shape.frames.size());
        // Before kShapeFlagsVersion the frame count leads the record. From that version on, it
        // comes after the flags, and flag bit 1 replaces the frames with an external source name.
        if (!From(kShapeFlagsVersion))
            m_out.U32(frames);
        String(shape.name);
        m_out.U32(shape.shapeId);
        if (From(kShapeFlagsVersion))
        {
            m_out.U32(shape.flags);
            if (shape.flags & 1)
                String(shape.externalSource);
            else
                m_out.U32(frames);
        }
        if (!From(kShapeFlagsVersion) || !(shape.flags & 1))
        {
            for (const PyroFrameSpec& frame : shape.frames)
            {
                Mark("firstFrameSize");
                m_out.U32(static_cast<std::uint32_t>(frame.image.size()));
                m_out.Raw(frame.image.data(), frame.image.size());
                F32(frame.width);
                F32(frame.height);
            }
        }
        // In versions from kEmitterFieldsVersion on, these close the record in 11 bytes: two words
        // and three single bytes.
        m_out.U32(5); // SU1, SU2
        m_out.U32(6);
        m_out.U8(1); // SB1, SB2
        m_out.U8(0);
        if (From(kEmitterFieldsVersion))
            m_out.U8(1);
    }

    void Emitter(const PyroEmitterSpec& emitter)
    {
        // Curves begins with a key count, so this mark is the first curve's count word, written
        // right after the emitter count.
        Mark("firstKeyCount");
        // Curves 1 to 20 are written in number order, with 14 present only from
        // kEmitterFieldsVersion; the layers and the fixed filler values sit between them.
        Curves(emitter.curves, 1, 13);
        if (From(kEmitterFieldsVersion))
            Curves(emitter.curves, 14, 14);
        Curves(emitter.curves, 15, 16);
        F32(1.5f);
        F32(2.5f);
        Curves(emitter.curves, 17, 17);
        m_out.U32(static_cast<std::uint32_t>(emitter.layers.size()));
        for (const PyroLayerSpec& layer : emitter.layers)
            Layer(layer);
        Mark("firstEmitterName");
        String(emitter.name);
        for (int i = 3; i <= 6; ++i)
            F32(float(i));
        m_out.U32(1); // EB1
        m_out.U32(emitter.ei1);
        if (From(kEmitterFieldsVersion))
            m_out.U32(emitter.ei2);
        m_out.U32(0); // EB2, EB3
        m_out.U32(1);
        F32(7.0f);
        m_out.U32(1); // emitter flags
        Curves(emitter.curves, 18, 20);
        F32(8.0f);
        F32(9.0f);
    }

    void Layer(const PyroLayerSpec& layer)
    {
        // The shape id is written only for a layer that has a shape, so a shapeless layer is four
        // bytes shorter.
        m_out.U32(layer.hasShape ? 1 : 0);
        if (layer.hasShape)
            m_out.U32(layer.shapeId);
        String(layer.name);
        m_out.U32(layer.lb1 ? 1 : 0);
        F32(layer.lf1);
        F32(0.25f);
        m_out.U32(1); // LB2, LB3
        m_out.U32(0);
        m_out.U32(layer.flags);
        m_out.U32(layer.pointCount);
        // pointCount times five counting words, then one shared value and flag.
        for (std::uint32_t i = 0; i < layer.pointCount * 5; ++i)
            m_out.U32(i);
        m_out.U32(42); // one value and one flag for all points
        m_out.U32(1);
        Curves(layer.curves, 1, 16);
        if (From(kLayerCopiesVersion))
            Curves(layer.curves, 17, 19);
        Curves(layer.curves, 20, 26);
        if (From(kLayerCurveVersion))
            Curves(layer.curves, 27, 27);
        F32(3.0f); // LF3
        m_out.U32(0);
        Curves(layer.curves, 28, 30);
        m_out.U32(static_cast<std::uint32_t>(layer.subEmitters.size()));
        // A layer's sub-emitters are full emitter records, so nesting depth follows the spec with
        // no limit on the writer's side.
        for (const PyroEmitterSpec& sub : layer.subEmitters)
            Emitter(sub);
        for (int i = 4; i <= 7; ++i)
            F32(float(i));
        Curves(layer.curves, 31, 39);
        m_out.U32(layer.meshSourceCount);
        // Each mesh source is four words, the second counting up from 1.
        for (std::uint32_t i = 0; i < layer.meshSourceCount; ++i)
        {
            m_out.U32(9);
            m_out.U32(1 + i);
            m_out.U32(0);
            m_out.U32(1);
        }
        m_out.U32(0); // LB9
        F32(8.0f);
        Curves(layer.curves, 40, 42);
        F32(9.0f);
        F32(10.0f);
    }

    const PyroFileSpec& m_spec;
    ByteWriter m_out;
    std::map<std::string, std::size_t> m_marks;
};

// The least bytes a record takes at the newest version, for the message of a
// count that cannot fit.
constexpr std::uint64_t kLeastShapeBytes = 21;
// Worked out from the writer: a shape with flag bit 1 and empty name and source takes 1+4+4+1+8+3
// = 21 bytes, and an emitter with 20 empty curves takes 160 bytes plus 65 fixed bytes for the
// floats, layer count, empty name and words, giving 225.
constexpr std::uint64_t kLeastEmitterBytes = 225;
constexpr std::uint64_t kKeyBytes = 28;

// The text must match the reader's message character for character, so its wording is kept as it
// stands.
std::string ShortRead(std::uint64_t asked, std::uint64_t found)
{
    return "Archive serialization error: Cannot read " + std::to_string(asked) + " bytes, " +
           std::to_string(found) + " readed";
}

PyroFrameSpec PictureFrame(const Picture& picture, float width, float height)
{
    return {MakePng(picture, 6), width, height};
}

// Alpha falls off with squared distance from the centre, reaching 0 at the rim of the inscribed
// circle. With side 32, the centre is 15.5 and the scale 16, so pixel (15,15) gets about 254 and
// corner (0,0) gets 0.
Picture Disc(std::uint32_t side, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    Picture picture{side, side, std::vector<std::uint8_t>(std::size_t(side) * side * 4)};
    const float centre = (float(side) - 1) / 2;
    for (std::uint32_t y = 0; y < side; ++y)
        for (std::uint32_t x = 0; x < side; ++x)
        {
            const float dx = (float(x) - centre) / (centre + 0.5f);
            const float dy = (float(y) - centre) / (centre + 0.5f);
            const float fade = 1.0f - (dx * dx + dy * dy);
            std::uint8_t* pixel = picture.At(x, y);
            pixel[0] = red;
            pixel[1] = green;
            pixel[2] = blue;
            pixel[3] = static_cast<std::uint8_t>(fade > 0 ? fade * 255.0f : 0.0f);
        }
    return picture;
}

} // namespace

PyroCurve PyroConstant(float value)
{
    // A single key at time 0 whose tangent handles sit 0.1 either side at the same value, so the
    // curve stays flat.
    return {{PyroKey{0, value, 0, -0.1f, value, 0.1f, value}}, false};
}

PyroCurve PyroRamp(float t0, float v0, float t1, float v1)
{
    // Two keys with flat handles 0.1 either side of each, from (t0, v0) to (t1, v1).
    return {{PyroKey{t0, v0, 0, t0 - 0.1f, v0, t0 + 0.1f, v0},
             PyroKey{t1, v1, 0, t1 - 0.1f, v1, t1 + 0.1f, v1}},
            false};
}

PyroFileBytes WritePyroFile(const PyroFileSpec& spec)
{
    return PyroWriter(spec).Write();
}

Bytes MakePyroFile(const PyroFileSpec& spec)
{
    return WritePyroFile(spec).bytes;
}

PyroFileSpec SimplePyroSpec(std::uint32_t version)
{
    PyroFileSpec spec;
    spec.version = version;
    // One shape, id 1, with a single 4 x 2 pattern frame sized 8 x 4, and one emitter with one
    // layer using that shape; ei1 and ei2 differ so a test can tell the two fields apart.
    spec.shapes.push_back({"dot", 1, 0, "", {PictureFrame(PatternPicture(4, 2), 8, 4)}});
    PyroLayerSpec layer;
    layer.shapeId = 1;
    layer.name = "flames";
    layer.curves[1] = PyroConstant(10);
    layer.curves[2] = PyroConstant(2);
    layer.curves[3] = PyroConstant(30);
    layer.curves[13] = PyroRamp(0, 1, 1, 3);
    PyroEmitterSpec emitter;
    emitter.name = "fire";
    emitter.curves[13] = PyroRamp(0, 1, 2, 4);
    emitter.ei1 = 17;
    emitter.ei2 = 18;
    emitter.layers.push_back(layer);
    spec.emitters.push_back(emitter);
    return spec;
}

PyroFileSpec WideFramePyroSpec()
{
    PyroFileSpec spec = SimplePyroSpec();
    // A single frame 40000 pixels wide and one pixel high.
    spec.shapes[0].frames = {PictureFrame(PatternPicture(40000, 1), 400, 1)};
    return spec;
}

PyroFileSpec NestedPyroSpec(int depth)
{
    PyroEmitterSpec emitter;
    emitter.name = "level" + std::to_string(depth);
    // Built from the inside out: the innermost emitter is named level<depth>, and each pass wraps
    // the current one in a shapeless layer of a new emitter one level up. Depth 17 thus ends with
    // level1 outermost and 17 emitters in a chain, while a depth of 1 or less gives one emitter
    // with no layers.
    for (int level = depth - 1; level >= 1; --level)
    {
        PyroLayerSpec layer;
        layer.hasShape = false;
        layer.subEmitters.push_back(emitter);
        emitter = {};
        emitter.name = "level" + std::to_string(level);
        emitter.layers.push_back(layer);
    }
    PyroFileSpec spec;
    spec.emitters.push_back(emitter);
    return spec;
}

std::vector<DamagedPyroFile> DamagedPyroFiles()
{
    const std::string corrupted = "Invalid or corrupted .pyro file ";
    PyroFileSpec meshSpec = SimplePyroSpec();
    meshSpec.mesh = true;
    // The base file carries a mesh so that every mark, and the mesh block itself, lies inside the
    // good bytes that the cases cut and patch.
    const PyroFileBytes simple = WritePyroFile(meshSpec);
    const Bytes& good = simple.bytes;
    const auto at = [&](const char* mark) { return simple.marks.at(mark); };
    std::vector<DamagedPyroFile> files;

    PyroFileSpec spec = SimplePyroSpec();
    spec.magic = 0x4F525951;
    files.push_back({"wrong_magic", MakePyroFile(spec), "Invalid .pyro file ID"});
    // Versions the expected messages call too old and too new for the reader.
    spec = SimplePyroSpec(0x23FFF);
    files.push_back({"version_23fff", MakePyroFile(spec),
                     "File was saved using old Pyro editor. Please, update this .pyro file."});
    spec = SimplePyroSpec(0x28001);
    files.push_back({"version_28001", MakePyroFile(spec),
                     "File was saved using new Pyro editor. Please, make sure your are using SDK "
                     "from the same distribution."});

    // Only 3 of the magic's 4 bytes remain.
    files.push_back({"cut_in_magic", Truncated(good, 3), ShortRead(4, 3)});
    // A cut inside the only emitter fails the emitter count's check first.
    const std::size_t key = at("firstKeyCount");
    // firstKeyCount lies right after the 4-byte emitter count, so the reader asks for 225 bytes
    // for one emitter and finds the 2 that are left.
    files.push_back({"cut_in_emitter", Truncated(good, key + 2),
                     ShortRead(kLeastEmitterBytes, key + 2 - at("emitterCount") - 4)});
    const std::size_t frame = at("firstFrameSize");
    // The frame's size is read back from the good bytes, low byte first.
    const std::uint32_t frameSize = good[frame] | good[frame + 1] << 8 | good[frame + 2] << 16 |
                                    std::uint32_t(good[frame + 3]) << 24;
    // Keeping half of the image bytes makes the read of the image ask for frameSize and find
    // frameSize / 2.
    files.push_back({"cut_in_frame", Truncated(good, frame + 4 + frameSize / 2),
                     ShortRead(frameSize, frameSize / 2)});
    files.push_back({"cut_in_trailer", Truncated(good, good.size() - 1), ShortRead(52, 51)});
    Bytes longer = good;
    longer.push_back(0);
    // A single trailing byte past the trailer is expected to be refused, not ignored.
    files.push_back({"extra_byte", longer, corrupted});

    meshSpec.objectType = 2;
    files.push_back({"object_type_2", MakePyroFile(meshSpec), corrupted});

    // Sets a count to 0xFFFFFFFF, so the expected message asks for that count times the record's
    // least size (for shapes 0xFFFFFFFF * 21) and finds only the bytes after the count word.
    const auto hugeCount = [&](const char* name, const char* mark, std::uint64_t leastBytes)
    {
        Bytes bytes = good;
        PatchU32(bytes, at(mark), 0xFFFFFFFF);
        files.push_back(
            {name, bytes, ShortRead(0xFFFFFFFFull * leastBytes, good.size() - at(mark) - 4)});
    };
    hugeCount("shape_count_ffffffff", "shapeCount", kLeastShapeBytes);
    hugeCount("emitter_count_ffffffff", "emitterCount", kLeastEmitterBytes);
    hugeCount("key_count_ffffffff", "firstKeyCount", kKeyBytes);
    Bytes bytes = good;
    PatchU32(bytes, frame, 0xFFFFFFFF);
    files.push_back(
        {"frame_size_ffffffff", bytes, ShortRead(0xFFFFFFFFull, good.size() - frame - 4)});

    spec = SimplePyroSpec();
    // A 70000-character name forces the longest length form; its 32-bit length sits 3 bytes after
    // the mark (the 255 byte and the 0xFFFF word).
    spec.emitters[0].name.assign(70000, 'n');
    const PyroFileBytes named = WritePyroFile(spec);
    bytes = named.bytes;
    const std::size_t length = named.marks.at("firstEmitterName") + 3;
    PatchU32(bytes, length, 0xFFFFFFFF);
    files.push_back(
        {"string_length_ffffffff", bytes, ShortRead(0xFFFFFFFFull, bytes.size() - length - 4)});

    // A chain 17 emitters deep is expected to be refused as corrupted.
    files.push_back({"nesting_17", MakePyroFile(NestedPyroSpec(17)), corrupted});
    return files;
}

PyroFileSpec GlowEffect()
{
    PyroFileSpec spec;
    spec.shapes.push_back({"glow", 1, 0, "", {PictureFrame(Disc(32, 255, 220, 140), 64, 64)}});
    PyroLayerSpec layer;
    layer.shapeId = 1;
    layer.name = "halo";
    // Curves 6 and 7 hold constants, so the halo keeps one size and value through its life.
    layer.flags = 0x2 | 0x8; // immortal
    // One particle in the first step: 50 per second over 0.02 s.
    layer.curves[1] = PyroRamp(0, 50, 0.01f, 0);
    layer.curves[6] = PyroConstant(1.5f);
    layer.curves[7] = PyroConstant(0.8f);
    PyroEmitterSpec emitter;
    emitter.name = "glow";
    emitter.layers.push_back(layer);
    spec.emitters.push_back(emitter);
    return spec;
}

PyroLayerSpec ThickSprayLayer(float speed)
{
    // No name or shape id is set here; the spec's defaults for them stand.
    PyroLayerSpec layer;
    layer.lf1 = 20;
    layer.curves[1] = PyroConstant(1000);
    layer.curves[2] = PyroConstant(1);
    layer.curves[3] = PyroConstant(speed);
    layer.curves[5] = PyroConstant(360);
    layer.curves[6] = PyroRamp(0, 1, 1, 0.25f);
    layer.curves[7] = PyroRamp(0, 1, 1, 0);
    layer.curves[8] = PyroRamp(0, 0.2f, 1, 1);
    return layer;
}

PyroFileSpec SparksEffect()
{
    PyroFileSpec spec;
    // The shape's third field is 2 here, unlike the 0 of the glow and dot shapes.
    spec.shapes.push_back({"spark", 1, 2, "", {PictureFrame(Disc(8, 255, 200, 80), 12, 12)}});
    PyroLayerSpec layer;
    layer.shapeId = 1;
    layer.name = "sparks";
    layer.lb1 = true; // additive
    layer.lf1 = 300;  // falls back down the screen
    layer.flags = 0x4;
    layer.curves[1] = PyroConstant(60);
    layer.curves[2] = PyroConstant(0.9f);
    layer.curves[3] = PyroConstant(220);
    layer.curves[4] = PyroConstant(270); // up the screen
    layer.curves[5] = PyroConstant(50);
    layer.curves[6] = PyroRamp(0, 1, 1, 0.3f);
    layer.curves[7] = PyroRamp(0, 1, 1, 0);
    layer.curves[10] = PyroRamp(0, 0.6f, 1, 0.1f);
    PyroEmitterSpec emitter;
    emitter.name = "sparks";
    emitter.layers.push_back(layer);
    spec.emitters.push_back(emitter);
    return spec;
}

} // namespace TestSupport
