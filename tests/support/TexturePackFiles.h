#pragma once

// A texture pack as files under a test folder: packs\<name>.gtp, its
// "<name>.srf" and numbered pattern atlases <name>0.tga ..., as the texture
// pack reader loads them through the file manager.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ImageFixtures.h"
#include "tests/support/TexturePackWriter.h"

namespace TestSupport
{

class TempDir;

void WriteTexturePackFiles(const TempDir& folder, const std::string& name,
                           const std::vector<PackLayerSpec>& layers, std::uint16_t atlases,
                           std::uint32_t width, std::uint32_t height);

// The same with the given atlases, <name>0.tga ... in order.
void WriteTexturePackFiles(const TempDir& folder, const std::string& name,
                           const std::vector<PackLayerSpec>& layers,
                           const std::vector<Picture>& atlases);

} // namespace TestSupport
