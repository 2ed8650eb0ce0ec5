/*
 * Serialises ZemlfModel values into ZEMLF bytes and builds the sample models and damaged files the
 * reader tests use. MakeZemlf writes a header (length placeholder, magic, version, flags), then
 * the sections the flag bits call for, the indices in 16 or 32 bits, the vertices of the model's
 * kind and the boxes, and at the end patches the true length into offset 0. DamagedZemlfFiles
 * starts from good files and patches bytes at the fixed offsets below, so those offsets must
 * follow any change to what MakeZemlf writes before them.
 */
#include "tests/support/ModelFiles.h"

#include <bit>
#include <string>

namespace TestSupport
{
namespace
{

// Offsets of a static model without a base scale.
constexpr std::size_t kFlagsOffset = 13;
// Length at 0, the five magic bytes at 4, version at 9, flags at 13; a static model then has the
// index count at 17, the vertex count at 21 and its first index at 25.
constexpr std::size_t kStaticIndexCount = 17;
constexpr std::size_t kStaticVertexCount = 21;
constexpr std::size_t kStaticIndices = 25;
// Offsets of a morph or skinned model.
constexpr std::size_t kFrameCount = 17;
// Without a base scale the frame count is at 17 and the speed at 21; a skinned model's 16-bit bone
// count follows at 25 and its first bone's flag byte at 27.
constexpr std::size_t kBoneCount = 25;
constexpr std::size_t kFirstBone = 27;
// Only above this many indices does MakeZemlf write each index in 32 bits; exactly 65,535 still
// gives 16-bit indices.
constexpr std::size_t kMaxIndices16 = 65535;

void F32(ByteWriter& out, float value)
{
    // The float's raw bits go out through U32, so floats take whatever byte order U32 writes.
    out.U32(std::bit_cast<std::uint32_t>(value));
}

void Floats(ByteWriter& out, const float* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        F32(out, values[i]);
}

void Box(ByteWriter& out, const ZemlfBox& box)
{
    Floats(out, box.minimum.data(), 3);
    Floats(out, box.maximum.data(), 3);
}

Bytes WithLength(Bytes bytes)
{
    // Sets the length field to the buffer's present size, used after Truncated so a cut file
    // states its own length and the length check alone does not refuse it.
    PatchU32(bytes, 0, static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

} // namespace

std::uint32_t ZemlfModel::VertexCount() const
{
    // The kind bits are tried static, morph, skinned in that order. A morph model with 8 vertex
    // records and 2 frames states 4; zero frames gives 0 rather than a division, and no kind bit
    // gives 0.
    if (flags & kZemlfStatic)
        return static_cast<std::uint32_t>(vertices.size());
    if (flags & kZemlfMorph)
        return frameCount == 0 ? 0 : static_cast<std::uint32_t>(vertices.size() / frameCount);
    if (flags & kZemlfSkinned)
        return static_cast<std::uint32_t>(skinVertices.size());
    return 0;
}

Bytes MakeZemlf(const ZemlfModel& model, std::uint32_t version, std::int32_t lengthDelta)
{
    ByteWriter out;
    // Placeholder for the length, patched once the full size is known.
    out.U32(0);
    out.Text("ZEMLF");
    out.U32(version);
    out.U32(model.flags);
    // Frame count and speed are written for morph and skinned models only, so a static model's
    // frameCount never reaches the file.
    if (model.flags & (kZemlfMorph | kZemlfSkinned))
    {
        out.U32(model.frameCount);
        F32(out, model.speed);
    }
    if (model.flags & kZemlfBaseScale)
    {
        F32(out, model.baseScaleX);
        F32(out, model.baseScaleY);
    }
    if (model.flags & kZemlfSkinned)
    {
        out.U16(static_cast<std::uint32_t>(model.bones.size()));
        for (const ZemlfBone& bone : model.bones)
        {
            out.U8(bone.excludedFromBounds ? 1 : 0);
            out.EngineString(bone.name);
            // bindOffset is written only from version 202 on, so each bone of an older file is 12
            // bytes shorter.
            if (version >= 202)
                Floats(out, bone.bindOffset.data(), 3);
            Box(out, bone.box);
            out.U16(bone.values[0]);
            out.U16(bone.values[1]);
        }
        // All keys follow the bones in one run, frameCount x bones x 10 floats in the order the
        // model holds them, with no count of their own.
        Floats(out, model.boneKeys.data(), model.boneKeys.size());
    }
    out.U32(static_cast<std::uint32_t>(model.indices.size()));
    out.U32(model.VertexCount());
    // The width follows how many indices there are, not their values.
    const bool wide = model.indices.size() > kMaxIndices16;
    for (std::uint32_t index : model.indices)
    {
        if (wide)
            out.U32(index);
        else
            out.U16(index);
    }
    // Static and morph models share the plain 8-float record; a morph model lists every frame's
    // block back to back, so it writes VertexCount times frameCount records.
    if (model.flags & (kZemlfStatic | kZemlfMorph))
    {
        for (const ZemlfVertex& vertex : model.vertices)
            Floats(out, vertex.data(), vertex.size());
    }
    else if (model.flags & kZemlfSkinned)
    {
        for (const ZemlfSkinVertex& vertex : model.skinVertices)
        {
            F32(out, vertex.u);
            F32(out, vertex.v);
            // Each skinned vertex carries its own 16-bit influence count, then per influence a
            // 16-bit bone, the weight and six floats of normal and position.
            out.U16(static_cast<std::uint32_t>(vertex.influences.size()));
            for (const ZemlfInfluence& influence : vertex.influences)
            {
                out.U16(influence.bone);
                F32(out, influence.weight);
                Floats(out, influence.normal.data(), 3);
                Floats(out, influence.position.data(), 3);
            }
        }
    }
    // Boxes come last with no count written: one per morph frame, otherwise one, as the model's
    // fields state.
    for (const ZemlfBox& box : model.boxes)
        Box(out, box);
    // lengthDelta moves the stated length off the real size; going through int64 lets a negative
    // delta subtract before the final cast. The static quad is 189 bytes, so a delta of -1 states
    // 188.
    out.PatchU32(0,
                 static_cast<std::uint32_t>(static_cast<std::int64_t>(out.Size()) + lengthDelta));
    return out.Data();
}

ZemlfModel StaticQuadZemlf()
{
    return QuadZemlf(-1.0f, -1.0f, 1.0f, 1.0f);
}

ZemlfModel QuadZemlf(float left, float bottom, float right, float top)
{
    ZemlfModel model;
    model.flags = kZemlfStatic | kZemlfList;
    // Triangles 0-1-2 and 2-3-0 share the diagonal from corner 2 to corner 0; corners run
    // counter-clockwise from bottom left seen from +z, and every normal is (0, 0, 1).
    model.indices = {0, 1, 2, 2, 3, 0};
    model.vertices = {
        ZemlfVertex{0.0f, 0.0f, 0.0f, 0.0f, 1.0f, left, bottom, 0.0f},
        ZemlfVertex{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, right, bottom, 0.0f},
        ZemlfVertex{1.0f, 1.0f, 0.0f, 0.0f, 1.0f, right, top, 0.0f},
        ZemlfVertex{0.0f, 1.0f, 0.0f, 0.0f, 1.0f, left, top, 0.0f},
    };
    model.boxes = {ZemlfBox{{left, bottom, 0.0f}, {right, top, 0.0f}}};
    return model;
}

ZemlfModel CurveZemlf(const std::vector<std::array<float, 2>>& offsets)
{
    ZemlfModel model;
    model.flags = kZemlfSkinned | kZemlfList;
    // One key frame per offset; each frame's ten floats start with the offset's x and y, then four
    // zeros and four ones.
    model.frameCount = static_cast<std::uint32_t>(offsets.size());
    model.bones = {ZemlfBone{false, "curve", {0.0f, 0.0f, 0.0f}, {{-1, -1, 0}, {1, 1, 0}}, {0, 0}}};
    for (const auto& offset : offsets)
        model.boneKeys.insert(model.boneKeys.end(), {offset[0], offset[1], 0, 0, 0, 0, 1, 1, 1, 1});
    model.indices = {0, 1, 2, 2, 3, 0};
    auto at = [](float x, float y) {
        // Every corner hangs wholly (weight 1) on bone 0 at its own rest position.
        return std::vector<ZemlfInfluence>{{0, 1.0f, {0.0f, 0.0f, 1.0f}, {x, y, 0.0f}}};
    };
    model.skinVertices = {
        {0, 0, at(-1, -1)}, {1, 0, at(1, -1)}, {1, 1, at(1, 1)}, {0, 1, at(-1, 1)}};
    model.boxes = {ZemlfBox{{-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}}};
    return model;
}

ZemlfModel MorphQuadZemlf()
{
    ZemlfModel model = StaticQuadZemlf();
    model.flags = kZemlfMorph | kZemlfList;
    model.frameCount = 2;
    model.speed = 10.0f;
    // Frame 1 is frame 0 twice as large, with the texture shifted.
    const std::vector<ZemlfVertex> first = model.vertices;
    // vertex is a copy, so the copies appended form frame 1 while first keeps frame 0; u moves by
    // 0.5 and x, y, z double, so corner (1, 1) becomes (2, 2).
    for (ZemlfVertex vertex : first)
    {
        vertex[0] += 0.5f;
        for (std::size_t i = 5; i < 8; ++i)
            vertex[i] *= 2.0f;
        model.vertices.push_back(vertex);
    }
    model.boxes = {ZemlfBox{{-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}},
                   ZemlfBox{{-2.0f, -2.0f, 0.0f}, {2.0f, 2.0f, 0.0f}}};
    return model;
}

ZemlfModel SkinnedQuadZemlf()
{
    ZemlfModel model;
    model.flags = kZemlfSkinned | kZemlfList;
    model.frameCount = 2;
    model.speed = 5.0f;
    model.bones = {
        ZemlfBone{
            false, "root", {0.0f, 0.0f, 0.0f}, {{-1.0f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}, {1, 2}},
        ZemlfBone{
            false, "tip", {0.0f, -1.0f, 0.0f}, {{-1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}}, {3, 4}},
    };
    // Frame 0: both bones at rest; frame 1: the tip moved up by one.
    model.boneKeys = {
        0, 0, 0, 0, 0, 0, 1, 1, 1, 1, // frame 0, root
        0, 1, 0, 0, 0, 0, 1, 1, 1, 1, // frame 0, tip
        0, 0, 0, 0, 0, 0, 1, 1, 1, 1, // frame 1, root
        0, 2, 0, 0, 0, 0, 1, 1, 1, 1, // frame 1, tip
    };
    model.indices = {0, 1, 2, 2, 3, 0};
    auto single = [](std::uint16_t bone, float x, float y) {
        return std::vector<ZemlfInfluence>{{bone, 1.0f, {0.0f, 0.0f, 1.0f}, {x, y, 0.0f}}};
    };
    // The top-left corner splits half and half between tip and root, each with its own rest
    // position, so it is the only vertex with two influences; the top-right corner hangs on the
    // tip alone.
    model.skinVertices = {
        {0.0f, 0.0f, single(0, -1.0f, -1.0f)},
        {1.0f, 0.0f, single(0, 1.0f, -1.0f)},
        {1.0f, 1.0f, single(1, 1.0f, 0.0f)},
        {0.0f,
         1.0f,
         {{1, 0.5f, {0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}},
          {0, 0.5f, {0.0f, 0.0f, 1.0f}, {-1.0f, 1.0f, 0.0f}}}},
    };
    model.boxes = {ZemlfBox{{-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}}};
    return model;
}

ZemlfModel CameraZemlf(std::uint16_t boneCount, bool moveBone10)
{
    // Starts from the skinned quad for its indices, skin vertices and box, then replaces every
    // bone and key.
    ZemlfModel model = SkinnedQuadZemlf();
    model.bones.clear();
    model.boneKeys.clear();
    for (std::uint16_t bone = 0; bone < boneCount; ++bone)
    {
        ZemlfBone entry;
        entry.name = "b" + std::to_string(bone);
        model.bones.push_back(entry);
    }
    // Bone 10 exists only when boneCount is above 10; with fewer bones moveBone10 changes nothing.
    for (int frame = 0; frame < 2; ++frame)
    {
        for (std::uint16_t bone = 0; bone < boneCount; ++bone)
        {
            const bool moved = moveBone10 && bone == 10;
            model.boneKeys.insert(model.boneKeys.end(), {moved ? 3.0f : 0.0f, moved ? 4.0f : 0.0f,
                                                         moved ? 5.0f : 0.0f, 0, 0, 0, 1, 1, 1, 1});
        }
    }
    // Points every influence at bone 0, since the skinned quad's vertices also refer to bone 1.
    for (ZemlfSkinVertex& vertex : model.skinVertices)
        for (ZemlfInfluence& influence : vertex.influences)
            influence.bone = 0;
    return model;
}

void WriteZemlfWithShader(const TempDir& folder, const std::string& stem, const Bytes& model,
                          const ZesrfDescription* description)
{
    folder.WriteFile(stem + ".zml", std::string(model.begin(), model.end()));
    if (description != nullptr)
    {
        const Bytes srf = MakeZesrf(*description);
        folder.WriteFile(stem + ".srf", std::string(srf.begin(), srf.end()));
    }
}

std::vector<DamagedFile> DamagedZemlfFiles()
{
    const ZemlfModel quad = StaticQuadZemlf();
    const Bytes good = MakeZemlf(quad);

    Bytes badMagic = good;
    // Byte 4 is the magic's first letter.
    badMagic[4] = 'X';
    Bytes hugeIndexCount = good;
    // A count of 0xFFFFFFFF names far more data than the 189-byte file holds.
    PatchU32(hugeIndexCount, kStaticIndexCount, 0xFFFFFFFF);
    Bytes hugeVertexCount = good;
    PatchU32(hugeVertexCount, kStaticVertexCount, 0xFFFFFFFF);
    // Both counts fit in 32 bits, their byte sizes only in 64.
    Bytes productPast32Bits = good;
    // 0x80000000 indices at 2 or 4 bytes each make at least 0x100000000 bytes.
    PatchU32(productPast32Bits, kStaticIndexCount, 0x80000000);
    Bytes indexPastVertices = good;
    // kStaticIndices + 4 is the third index, whose value 2 becomes 4, equal to the quad's vertex
    // count.
    PatchU16(indexPastVertices, kStaticIndices + 2 * 2, 4);
    Bytes indexFarPastVertices = good;
    // The first index becomes 0xFFFF, far past the four vertices.
    PatchU16(indexFarPastVertices, kStaticIndices, 0xFFFF);

    // No kind bit: the file holds no vertex data for the vertices it names.
    Bytes kindless = good;
    // Only the list bit stays; the static bit is cleared.
    PatchU32(kindless, kFlagsOffset, kZemlfList);

    ZemlfModel morph = MorphQuadZemlf();
    const Bytes morphGood = MakeZemlf(morph);
    Bytes morphNoFrames = morphGood;
    // Morph and skinned files share offset 17 for the frame count since neither sample has a base
    // scale.
    PatchU32(morphNoFrames, kFrameCount, 0);
    Bytes morphHugeFrames = morphGood;
    // At 4 vertices of 32 bytes per frame, 0x40000000 frames would need 2^37 bytes of vertices.
    PatchU32(morphHugeFrames, kFrameCount, 0x40000000);

    ZemlfModel skinned = SkinnedQuadZemlf();
    const Bytes skinnedGood = MakeZemlf(skinned);
    Bytes skinnedNoFrames = skinnedGood;
    PatchU32(skinnedNoFrames, kFrameCount, 0);
    Bytes hugeBoneCount = skinnedGood;
    // A 16-bit count of 65535 announces far more bones than the two that follow.
    PatchU16(hugeBoneCount, kBoneCount, 0xFFFF);
    // Cut inside the first bone's name: the bones and keys the file
    // announces no longer fit.
    const Bytes cutBoneName = WithLength(Truncated(skinnedGood, kFirstBone + 3));
    ZemlfModel fiveInfluences = skinned;
    // Vertex 0 gets five influences of weight 0.2 each, which still sum to 1.
    fiveInfluences.skinVertices[0].influences.assign(5, {0, 0.2f, {0, 0, 1}, {0, 0, 0}});
    ZemlfModel boneIndexAtCount = skinned;
    // Index 2 equals the bone count of the two-bone model.
    boneIndexAtCount.skinVertices[2].influences[0].bone = 2;

    // The length cases keep the data whole and move only the field, while the Truncated ones go
    // through WithLength so their field matches. cut_header keeps 11 bytes, ending inside the
    // version; cut_vertices keeps 159 of 189 bytes, losing the 24-byte box and 6 bytes of vertex
    // data. Versions 200 and 204 expect the version refusal.
    return {
        {"length_one_more", MakeZemlf(quad, 203, 1), Refusal::Incorrect},
        {"length_one_less", MakeZemlf(quad, 203, -1), Refusal::Incorrect},
        {"bad_magic", badMagic, Refusal::Incorrect},
        {"version_200", MakeZemlf(quad, 200), Refusal::WrongVersion},
        {"version_204", MakeZemlf(quad, 204), Refusal::WrongVersion},
        {"cut_header", WithLength(Truncated(good, 11)), Refusal::ShortRead},
        {"cut_vertices", WithLength(Truncated(good, good.size() - 30)), Refusal::Incorrect},
        {"huge_index_count", hugeIndexCount, Refusal::Incorrect},
        {"huge_vertex_count", hugeVertexCount, Refusal::Incorrect},
        {"count_product_past_32_bits", productPast32Bits, Refusal::Incorrect},
        {"index_at_vertex_count", indexPastVertices, Refusal::Incorrect},
        {"index_far_past_vertices", indexFarPastVertices, Refusal::Incorrect},
        {"vertices_without_kind", kindless, Refusal::Incorrect},
        {"morph_no_frames", morphNoFrames, Refusal::Incorrect},
        {"morph_huge_frames", morphHugeFrames, Refusal::Incorrect},
        {"skinned_no_frames", skinnedNoFrames, Refusal::Incorrect},
        {"huge_bone_count", hugeBoneCount, Refusal::Incorrect},
        {"cut_bone_name", cutBoneName, Refusal::Incorrect},
        {"five_influences", MakeZemlf(fiveInfluences), Refusal::Incorrect},
        {"bone_index_at_count", MakeZemlf(boneIndexAtCount), Refusal::Incorrect},
    };
}

} // namespace TestSupport
