#pragma once

// What the texture readers need to know of the render system: whether one
// exists, which compressed formats it takes and its largest texture.

#include <cstdint>

namespace ZephraEngine
{

// Bits of the render system's texture-format set for DXT1..DXT5.
constexpr std::uint32_t kTextureFormatDxt1 = 0x80;

struct TextureDeviceCaps
{
    bool present = false;
    std::uint32_t textureFormats = 0;
    std::uint32_t maxTextureWidth = 0xFFFFFFFFu;
    std::uint32_t maxTextureHeight = 0xFFFFFFFFu;

    // True when the device takes DXT kind 1..5 as it is.
    bool SupportsDxt(std::uint32_t kind) const
    {
        return present && kind >= 1 && kind <= 5 &&
               (textureFormats & (kTextureFormatDxt1 << (kind - 1))) != 0;
    }
};

// The caps of the running render system; without one, the caps set below
// (none present unless a tool or test says otherwise).
TextureDeviceCaps CurrentTextureDeviceCaps();
void SetCurrentTextureDeviceCaps(const TextureDeviceCaps& caps);

} // namespace ZephraEngine
