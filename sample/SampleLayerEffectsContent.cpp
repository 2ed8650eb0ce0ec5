#include "sample/SampleLayerEffectsContent.h"

#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "sample/ContentTemplate.h"
#include "sample/SampleFiles.h"

namespace SampleContent
{
namespace
{

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Puts text before the last marker of the file.
void InsertBefore(const std::filesystem::path& path, const std::string& marker,
                  const std::string& text)
{
    std::string content = ReadText(path);
    const std::size_t at = content.rfind(marker);
    if (at == std::string::npos)
        throw std::runtime_error("no " + marker + " in " + path.string());
    content.insert(at, text);
    WriteText(path, content);
}

// Five cells of cellWidth x height, each a soft white shape: a thin streak
// for rain, a round flake for snow. The width is a power of two; what lies
// past the fifth cell is transparent.
TestSupport::Picture Strip(std::uint32_t cellWidth, std::uint32_t height, bool round)
{
    TestSupport::Picture picture;
    picture.width = std::bit_ceil(cellWidth * 5);
    picture.height = height;
    picture.rgba.assign(std::size_t(picture.width) * height * 4, 255);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < picture.width; ++x)
        {
            if (x >= cellWidth * 5)
            {
                picture.At(x, y)[3] = 0;
                continue;
            }
            const float cx = (float(x % cellWidth) + 0.5f) / float(cellWidth) * 2.0f - 1.0f;
            const float cy = (float(y) + 0.5f) / float(height) * 2.0f - 1.0f;
            const float shade = round ? 1.0f - std::sqrt(cx * cx + cy * cy)
                                      : (1.0f - std::fabs(cx) * 2.0f) * (1.0f - std::fabs(cy));
            const float scaled = std::fmax(0.0f, shade) * float(1 + x / cellWidth) / 5.0f;
            picture.At(x, y)[3] = static_cast<std::uint8_t>(std::fmin(1.0f, scaled * 2.0f) * 255);
        }
    return picture;
}

// A dark round pupil on transparent ground.
TestSupport::Picture Pupil()
{
    TestSupport::Picture picture;
    picture.width = picture.height = 16;
    picture.rgba.assign(16 * 16 * 4, 0);
    for (std::uint32_t y = 0; y < 16; ++y)
        for (std::uint32_t x = 0; x < 16; ++x)
        {
            const float dx = float(x) - 7.5f;
            const float dy = float(y) - 7.5f;
            std::uint8_t* pixel = picture.At(x, y);
            pixel[0] = 20;
            pixel[1] = 30;
            pixel[2] = 60;
            pixel[3] = dx * dx + dy * dy < 56.0f ? 255 : 0;
        }
    return picture;
}

} // namespace

void WriteLayerEffectsContent(const std::filesystem::path& folder, bool testWorld)
{
    const std::filesystem::path data = folder / "data";
    const std::filesystem::path common = data / "scenes" / "common";
    const std::filesystem::path harbour = data / "scenes" / "harbour";

    // The menu's effect keeper holds the snow.
    WriteBytes(common / "snow_drops.png", TestSupport::MakePng(Strip(32, 32, true), 6));
    WriteText(common / "resources_snow.xml",
              ContentTemplate::Sample("layer_effects/resources_snow.xml").Fill());
    InsertBefore(data / "ui" / "main_menu_loaded_mn.xml", "<window_main_menu ",
                 ContentTemplate::Sample("layer_effects/menu_glow.xml").Fill());
    if (!testWorld)
        return;

    WriteBytes(harbour / "rain_drops.png", TestSupport::MakePng(Strip(8, 64, false), 6));
    WriteBytes(harbour / "pupil.png", TestSupport::MakePng(Pupil(), 6));
    InsertBefore(harbour / "resources.xml", "</resources>",
                 ContentTemplate::Sample("layer_effects/resources_rain.xml").Fill());
    // The rain falls over the sky only: as the topmost layer it would
    // otherwise take the hover and clicks of the door, chest and well. The
    // piece, the stone and the shop's door in the sky stay above it.
    InsertBefore(harbour / "harbour.xml", "<puzzle_piece ",
                 ContentTemplate::Sample("layer_effects/harbour_layers.xml").Fill());
}

} // namespace SampleContent
