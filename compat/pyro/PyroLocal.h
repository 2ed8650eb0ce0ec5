#pragma once

// The kit's private half: an effect file as read, the reader, and the call
// recorder's switch.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compat/pyro/Pyro.h"

namespace PyroParticles::Local
{

struct CurveKey
{
    float time = 0;
    float value = 0;
    std::uint32_t kind = 0;
    float leftTime = 0;
    float leftValue = 0;
    float rightTime = 0;
    float rightValue = 0;
};

struct Curve
{
    std::vector<CurveKey> keys;
    bool flag = false;
};

struct Frame
{
    std::vector<std::uint8_t> image; // the image file's bytes
    float width = 0;
    float height = 0;
};

struct Shape
{
    std::string name;
    std::uint32_t shapeId = 0;
    std::uint32_t flags = 0;
    std::string externalSource; // flag bit 0: the frames live elsewhere
    std::vector<Frame> frames;
    bool used = false; // a layer of some emitter refers to it
};

struct Layer;

struct Emitter
{
    // EC1..EC20, EF1..EF9, EB1..EB5 at index n - 1.
    std::array<Curve, 20> curves;
    std::array<float, 9> floats{};
    std::array<bool, 5> bools{};
    std::uint32_t ei1 = 0;
    std::uint32_t ei2 = 0;
    std::uint32_t flags = 0;
    std::vector<Layer> layers;
    std::string name;
};

struct MeshSource
{
    std::uint32_t referenceId = 0;
    std::uint32_t weight = 0;
    std::uint32_t value = 0;
    bool flag = false;
};

constexpr std::uint32_t kLayerImmortal = 0x2;

struct Layer
{
    bool hasShape = false;
    std::uint32_t shapeId = 0;
    int shapeIndex = -1; // -1: no shape of that id
    std::string name;
    std::uint32_t flags = 0;
    // LC1..LC42, LF1..LF10, LB1..LB9 at index n - 1.
    std::array<Curve, 42> curves;
    std::array<float, 10> floats{};
    std::array<bool, 9> bools{};
    std::vector<std::array<std::uint32_t, 5>> points;
    std::uint32_t pointsValue = 0;
    bool pointsFlag = false;
    std::vector<Emitter> subEmitters;
    std::vector<MeshSource> meshSources;
};

// Only what the matching of ids needs is kept of the mesh resources.
struct MeshResources
{
    std::uint32_t bitmapCount = 0;
    std::uint32_t materialCount = 0;
    std::uint32_t objectCount = 0;
    std::uint32_t referenceCount = 0;
};

struct FileData
{
    std::uint32_t version = 0;
    MeshResources mesh;
    std::vector<Shape> shapes;
    std::vector<Emitter> emitters;
};

constexpr std::uint32_t kMagic = 0x4F525950;
constexpr std::uint32_t kOldestVersion = 0x24000;
constexpr std::uint32_t kNewestVersion = 0x28000;
constexpr std::uint32_t kMaxFileBytes = 64u << 20;
constexpr int kMaxEmitterDepth = 16; // top-level emitters are depth 1

// Parses a whole file held in memory; throws CPyroException. Shapes no layer
// uses lose their frames unless keepUnusedShapes.
FileData ParseFile(const std::uint8_t* data, std::size_t size, bool keepUnusedShapes);
// Learns the size through io, reads the rest of the file at once and parses it.
FileData ReadFile(IPyroFileIO& io, bool keepUnusedShapes);

// What the library shares with the files and emitters it made, so either may
// outlive the other: the device and the staging buffer (null after Done).
struct RenderTarget
{
    PyroGraphics::IDevice* device = nullptr;
    std::unique_ptr<PyroGraphics::IVertexBuffer> staging;
    // The staging buffer takes PYRO_LAYOUT_Y_UP vertices.
    bool yUp = false;
};

struct FrameTexture
{
    std::unique_ptr<PyroGraphics::ITexture> texture; // null: no picture
    std::string name;                                // "<shape>#<frame>" in the call log
    float uMax = 0;
    float vMax = 0;
};

// A file's textures by shape and frame; empty after DestroyTextures.
struct TextureSet
{
    std::vector<std::vector<FrameTexture>> shapes;
};

std::unique_ptr<IPyroParticleEmitter> MakeEmitter(std::shared_ptr<const FileData> file,
                                                  const Emitter& description,
                                                  std::shared_ptr<const RenderTarget> target,
                                                  std::shared_ptr<const TextureSet> textures);

// The call recorder: one line per call while on; off, only this flag is read.
extern bool g_recording;
void Record(std::string line);
inline bool Recording()
{
    return g_recording;
}
std::string FormatNumber(double value);

} // namespace PyroParticles::Local
