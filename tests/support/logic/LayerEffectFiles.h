#pragma once

// Pictures and layers for the scene layer effects: the rain, snow and splash
// strips registered as shaders in a keeper, the eye's pupil as a PNG, and
// the effect attributes of a layer.

#include <cstdint>
#include <string>

#include "tests/support/ImageFixtures.h"

namespace GameTools
{
class DataKeeper;
}

namespace TestSupport
{

// A strip of five cells, each cellWidth x height pixels, all of the opaque
// colour 0xRRGGBB, registered as a texture and, in keeper, as the shader
// shaderName ("common_rain/rain_drops": 5 x 8 pixels wide; snow: 5 x 32).
void AddEffectStrip(GameTools::DataKeeper& keeper, const std::string& shaderName,
                    std::uint32_t cellWidth, std::uint32_t height, std::uint32_t colour);
// A net of frames 32-pixel cells for the splashes, standing still.
void AddSplashShader(GameTools::DataKeeper& keeper, const std::string& shaderName,
                     std::uint32_t frames);

// A width x height picture of one opaque colour 0xRRGGBB, as PNG bytes.
Bytes FlatPng(std::uint32_t width, std::uint32_t height, std::uint32_t colour);

} // namespace TestSupport
