#pragma once

// Pictures for the GUI controls, drawn in code: nets of flat-coloured
// frames in a row (a button's four looks, a check box's eight), registered
// with the texture manager under a name a shader description can use.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/ShaderDescriptor.h"

namespace ZephraEngine
{
class Image;
class TextureManager;
} // namespace ZephraEngine

namespace TestSupport
{

// Opaque 0xRRGGBB colours of a button's normal, hover, pressed and disabled
// frames, and a check box's eight (unchecked, checked, disabled).
extern const std::vector<std::uint32_t> kButtonColours;
extern const std::vector<std::uint32_t> kCheckBoxColours;
// Flat slider parts.
constexpr std::uint32_t kTrackColour = 0x404040;
constexpr std::uint32_t kToddlerColour = 0xE0C020;

// One cell of cellSize x cellSize pixels per colour, left to right.
std::unique_ptr<ZephraEngine::Image> MakeFlatNet(const std::vector<std::uint32_t>& colours,
                                                 std::uint32_t cellSize = 16);

// Registers the net under name and describes a layer showing it, one frame
// per colour, standing still.
ZephraEngine::ShaderDescriptor RegisterFlatNet(ZephraEngine::TextureManager& textures,
                                               const std::string& name,
                                               const std::vector<std::uint32_t>& colours);

} // namespace TestSupport
