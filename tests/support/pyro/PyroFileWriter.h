#pragma once

// Writer of particle-effect files (".pyro"), written from the file layout and
// independent of the kit's reader, with the damaged variants the reader's
// tests and the fuzz seeds use, and the two sample effects.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/ImageFixtures.h"

namespace TestSupport
{

constexpr std::uint32_t kPyroMagic = 0x4F525950;
constexpr std::uint32_t kPyroNewestVersion = 0x28000;

struct PyroKey
{
    float time = 0;
    float value = 0;
    std::uint32_t kind = 0;
    float leftTime = 0;
    float leftValue = 0;
    float rightTime = 0;
    float rightValue = 0;
};

struct PyroCurve
{
    std::vector<PyroKey> keys;
    bool flag = false;
};

// One key at time 0; a line from (t0, v0) to (t1, v1).
PyroCurve PyroConstant(float value);
PyroCurve PyroRamp(float t0, float v0, float t1, float v1);

struct PyroFrameSpec
{
    Bytes image; // an image file
    float width = 0;
    float height = 0;
};

struct PyroShapeSpec
{
    std::string name;
    std::uint32_t shapeId = 0;
    std::uint32_t flags = 0;    // written from version 0x28000 on
    std::string externalSource; // written when flag bit 0 is set
    std::vector<PyroFrameSpec> frames;
};

struct PyroEmitterSpec;

struct PyroLayerSpec
{
    bool hasShape = true;
    std::uint32_t shapeId = 0;
    std::string name = "layer";
    bool lb1 = false; // additive
    float lf1 = 0;    // gravity
    std::uint32_t flags = 0;
    std::uint32_t pointCount = 0;
    std::map<int, PyroCurve> curves; // LC number -> curve; missing ones are empty
    std::vector<PyroEmitterSpec> subEmitters;
    std::uint32_t meshSourceCount = 0;
};

struct PyroEmitterSpec
{
    std::string name = "emitter";
    std::map<int, PyroCurve> curves; // EC number -> curve
    std::uint32_t ei1 = 0;
    std::uint32_t ei2 = 0;
    std::vector<PyroLayerSpec> layers;
};

struct PyroFileSpec
{
    std::uint32_t magic = kPyroMagic;
    std::uint32_t version = kPyroNewestVersion;
    // One bitmap, a material with and one without texture, one object of the
    // given type with a texture channel, one reference; else four zero counts.
    bool mesh = false;
    std::uint32_t objectType = 1;
    std::vector<PyroShapeSpec> shapes;
    std::vector<PyroEmitterSpec> emitters;
};

// The bytes, and where some fields start (for damage): "shapeCount",
// "emitterCount", "firstFrameSize", "firstKeyCount" (first curve of the first
// emitter), "firstEmitterName", "objectType", "trailer".
struct PyroFileBytes
{
    Bytes bytes;
    std::map<std::string, std::size_t> marks;
};

PyroFileBytes WritePyroFile(const PyroFileSpec& spec);
Bytes MakePyroFile(const PyroFileSpec& spec);

// A small valid file: a PNG frame of the given picture, one emitter "fire"
// with one layer of that shape.
PyroFileSpec SimplePyroSpec(std::uint32_t version = kPyroNewestVersion);
// SimplePyroSpec's shape with one frame of a 40000 x 1 picture, wider than
// any texture may be.
PyroFileSpec WideFramePyroSpec();
// Emitters nested depth deep (the top-level emitter is depth 1).
PyroFileSpec NestedPyroSpec(int depth);

struct DamagedPyroFile
{
    std::string name;
    Bytes bytes;
    std::string message; // the kit's exception text
};
std::vector<DamagedPyroFile> DamagedPyroFiles();

// A layer of a thousand particles a second living a second, thrown all
// round at speed, shrinking, fading and reddening as they go: many quads a
// step, each with its own size and colour.
PyroLayerSpec ThickSprayLayer(float speed);

// The sample's effects: a still glow (immortal particles) and a fountain of
// additive sparks.
PyroFileSpec GlowEffect();
PyroFileSpec SparksEffect();

} // namespace TestSupport
