// make_demo_pack <folder>
// Writes the demo's animated texture pack into folder: demo_star.gtp, its
// shader description demo_star.srf and the atlas demo_star0.tga. Eight
// frames of a turning five-pointed star with a hole, each with the 1-bit
// mask of its opaque pixels, so the demo can show a hit test that ignores
// the hole and the corners.

#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ImageFixtures.h"
#include "tests/support/ShaderDescriptionFiles.h"
#include "tests/support/TexturePackWriter.h"
#include "tests/support/ToolArguments.h"

namespace
{

constexpr std::uint32_t kFrames = 8;
constexpr std::uint32_t kFrameSize = 64;
constexpr std::uint32_t kAcross = 4;
// 4 x 2 frames of 64 x 64: a power of two each way.
constexpr std::uint32_t kAtlasWidth = kAcross * kFrameSize;
constexpr std::uint32_t kAtlasHeight = kFrames / kAcross * kFrameSize;
constexpr float kFramesPerSecond = 12.0f;

// Whether (x, y), from the frame's centre, lies on the star turned by angle:
// inside the five-pointed outline and outside the round hole.
bool OnStar(float x, float y, float angle)
{
    const float pi = std::numbers::pi_v<float>;
    const float radius = std::hypot(x, y);
    if (radius < 9.0f)
        return false;
    // The outline's radius swings between the inner and outer points every
    // fifth of a turn.
    const float sector = 2.0f * pi / 5.0f;
    float turn = std::fmod(std::atan2(y, x) - angle + pi / 2.0f, sector);
    if (turn < 0.0f)
        turn += sector;
    const float fromPoint = std::abs(turn - sector / 2.0f) / (sector / 2.0f);
    const float outline = 30.0f - 17.0f * (1.0f - fromPoint);
    return radius <= outline;
}

void Write(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace

int main(int argc, char** argv)
{
    TestSupport::ToolArguments arguments("make_demo_pack",
                                         "Usage: make_demo_pack <folder>\n"
                                         "Writes the demo's animated texture pack into folder.\n"
                                         "  -h, --help  show this text\n");
    if (const std::optional<int> status = arguments.Parse(argc, argv, 1, 1))
        return *status;
    try
    {
        const std::filesystem::path folder = arguments.Operands()[0];
        std::filesystem::create_directories(folder);

        TestSupport::Picture atlas;
        atlas.width = kAtlasWidth;
        atlas.height = kAtlasHeight;
        atlas.rgba.assign(std::size_t(kAtlasWidth) * kAtlasHeight * 4, 0);
        TestSupport::PackLayerSpec layer{"spin", kFramesPerSecond, {}};
        const float centre = kFrameSize / 2.0f;
        // One frame's turn: a fifth of a turn over the loop, which the
        // star's symmetry makes seamless.
        const float step = 2.0f * std::numbers::pi_v<float> / 5.0f / kFrames;
        for (std::uint32_t frame = 0; frame < kFrames; ++frame)
        {
            const std::uint32_t left = frame % kAcross * kFrameSize;
            // Texel rows count from v = 0, the picture's bottom row.
            const std::uint32_t bottom = frame / kAcross * kFrameSize;
            TestSupport::PackFrameSpec spec;
            spec.minU = static_cast<float>(left) / kAtlasWidth;
            spec.minV = static_cast<float>(bottom) / kAtlasHeight;
            spec.maxU = static_cast<float>(left + kFrameSize) / kAtlasWidth;
            spec.maxV = static_cast<float>(bottom + kFrameSize) / kAtlasHeight;
            spec.width = kFrameSize;
            spec.height = kFrameSize;
            // Bits row by row from the bottom, least significant first.
            spec.mask.assign(kFrameSize * kFrameSize / 8, '\0');
            for (std::uint32_t y = 0; y < kFrameSize; ++y)
                for (std::uint32_t x = 0; x < kFrameSize; ++x)
                {
                    const float dx = static_cast<float>(x) + 0.5f - centre;
                    const float dy = static_cast<float>(y) + 0.5f - centre;
                    if (!OnStar(dx, dy, step * static_cast<float>(frame)))
                        continue;
                    const std::uint32_t bit = x + kFrameSize * y;
                    spec.mask[bit / 8] = static_cast<char>(spec.mask[bit / 8] | 1 << (bit % 8));
                    // Gold, lighter towards the upper left.
                    const float light = 0.6f + 0.4f * (dy - dx + kFrameSize) / (2.0f * kFrameSize);
                    std::uint8_t* pixel = atlas.At(left + x, kAtlasHeight - 1 - (bottom + y));
                    pixel[0] = static_cast<std::uint8_t>(255.0f * light);
                    pixel[1] = static_cast<std::uint8_t>(200.0f * light);
                    pixel[2] = static_cast<std::uint8_t>(60.0f * light);
                    pixel[3] = 255;
                }
            layer.frames.push_back(spec);
        }

        TestSupport::ZesrfDescription description;
        description.alphaBlend = true;
        description.sourceBlend = 4;
        description.destinationBlend = 5;
        description.layers.push_back({});
        // Numbered frame textures; a name without a folder is looked up
        // beside the description.
        description.layers[0].kind = 2;
        description.layers[0].frameCount = 1;
        description.layers[0].name = "demo_star0";

        const TestSupport::Bytes tga = TestSupport::MakeTga(atlas, {.bits = 32});
        const TestSupport::Bytes srf = TestSupport::MakeZesrf(description);
        Write(folder / "demo_star0.tga", std::string(tga.begin(), tga.end()));
        Write(folder / "demo_star.srf", std::string(srf.begin(), srf.end()));
        Write(folder / "demo_star.gtp", TestSupport::MakeTexturePack({layer}));
    }
    catch (const std::exception& error)
    {
        std::cerr << "make_demo_pack: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
