#pragma once

// Writes ZEMLF model files from the format (static, morph and skinned, every
// version, both index widths, a base scale), the ".srf" description beside
// them, and the damaged variants the reader must refuse (shared by the tests
// and the fuzz seeds).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/DamagedImageFiles.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ShaderDescriptionFiles.h"
#include "tests/support/TempDir.h"

namespace TestSupport
{

// Model flag bits the writer reads.
constexpr std::uint32_t kZemlfStatic = 0x1;
constexpr std::uint32_t kZemlfMorph = 0x2;
constexpr std::uint32_t kZemlfSkinned = 0x4;
constexpr std::uint32_t kZemlfList = 0x8;
constexpr std::uint32_t kZemlfBaseScale = 0x1000000;

// u, v, normal x, y, z, position x, y, z: the file's order.
using ZemlfVertex = std::array<float, 8>;

struct ZemlfBox
{
    std::array<float, 3> minimum = {0.0f, 0.0f, 0.0f};
    std::array<float, 3> maximum = {0.0f, 0.0f, 0.0f};
};

struct ZemlfBone
{
    bool excludedFromBounds = false;
    std::string name;
    std::array<float, 3> bindOffset = {0.0f, 0.0f, 0.0f}; // written from version 202 on
    ZemlfBox box;
    std::array<std::uint16_t, 2> values = {0, 0};
};

struct ZemlfInfluence
{
    std::uint16_t bone = 0;
    float weight = 0.0f;
    std::array<float, 3> normal = {0.0f, 0.0f, 0.0f};
    std::array<float, 3> position = {0.0f, 0.0f, 0.0f};
};

struct ZemlfSkinVertex
{
    float u = 0.0f;
    float v = 0.0f;
    std::vector<ZemlfInfluence> influences;
};

struct ZemlfModel
{
    std::uint32_t flags = kZemlfStatic | kZemlfList;
    // Written only with the morph or skinned bit.
    std::uint32_t frameCount = 1;
    float speed = 0.0f;
    // Written only with the base-scale bit.
    float baseScaleX = 1.0f;
    float baseScaleY = 1.0f;
    // Skinned only: the bones and frameCount x bones x 10 keys.
    std::vector<ZemlfBone> bones;
    std::vector<float> boneKeys;
    std::vector<std::uint32_t> indices;
    // Static: one record per vertex; morph: all of frame 0's, then frame 1's...
    std::vector<ZemlfVertex> vertices;
    // Skinned: one record per vertex.
    std::vector<ZemlfSkinVertex> skinVertices;
    // Morph: one per frame; otherwise one.
    std::vector<ZemlfBox> boxes;

    // The vertex count the file states.
    std::uint32_t VertexCount() const;
};

// The file with the version given and its length field lengthDelta bytes off
// the real size. Indices are 16-bit up to 65,535 of them, else 32-bit.
Bytes MakeZemlf(const ZemlfModel& model, std::uint32_t version = 203, std::int32_t lengthDelta = 0);

// Small models of each kind: a quad (two listed triangles), a two-frame
// morphing quad and a two-bone skinned quad with two key frames.
ZemlfModel StaticQuadZemlf();
// A static quad over the rectangle, the whole texture across it (v up).
ZemlfModel QuadZemlf(float left, float bottom, float right, float top);
ZemlfModel MorphQuadZemlf();
ZemlfModel SkinnedQuadZemlf();
// A skinned one-bone model whose bone stands at offsets[f] in frame f: a
// motion curve.
ZemlfModel CurveZemlf(const std::vector<std::array<float, 2>>& offsets);
// A two-frame skinned quad of boneCount bones for a camera animation, all at
// rest but bone 10, which stands at (3, 4, 5) in both frames when moved.
ZemlfModel CameraZemlf(std::uint16_t boneCount, bool moveBone10);

// Writes stem + ".zml" below folder and, when description is given,
// stem + ".srf" beside it. stem uses "/" between folders.
void WriteZemlfWithShader(const TempDir& folder, const std::string& stem, const Bytes& model,
                          const ZesrfDescription* description = nullptr);

// Each damaged file with its refusal: Incorrect for the format message,
// WrongVersion for the version message, ShortRead for a read past the end.
std::vector<DamagedFile> DamagedZemlfFiles();

} // namespace TestSupport
