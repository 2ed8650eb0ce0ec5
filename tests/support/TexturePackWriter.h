#pragma once

// Writes "GFTPF" texture packs from the format (versions 101 to 103 select
// the fields), and the damaged packs the reader must refuse, shared by the
// tests and the fuzz seeds.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/HeaderWriter.h"

namespace TestSupport
{

struct PackFrameSpec
{
    std::uint32_t textureIndex = 0;
    float minU = 0.0f;
    float minV = 0.0f;
    float maxU = 1.0f;
    float maxV = 1.0f;
    bool rotated = false;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    // In stored order.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::string mask;
};

struct PackLayerSpec
{
    std::string name;
    float speed = 0.0f;
    std::vector<PackFrameSpec> frames;
};

// The pack's fields after the header.
std::string MakeTexturePackData(const std::vector<PackLayerSpec>& layers, std::int32_t version);
std::string MakeTexturePack(const std::vector<PackLayerSpec>& layers, std::int32_t version = 103,
                            HeaderDamage damage = HeaderDamage::None,
                            const std::string& magic = "GFTPF");

struct DamagedTexturePack
{
    std::string name; // also the seed's file name
    std::string bytes;
    // The Error's text, with "{pack}" for the path given to the reader and
    // "{stream}" for the name of the stream it opened.
    std::wstring message;
};

std::vector<DamagedTexturePack> DamagedTexturePacks();

} // namespace TestSupport
