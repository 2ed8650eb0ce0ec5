/*
 * Writes a texture pack's files into a test folder under packs/: the numbered TGA atlases, the
 * .srf description naming them and the .gtp file holding the layers.
 */
#include "tests/support/TexturePackFiles.h"

#include "tests/support/ImageFixtures.h"
#include "tests/support/ShaderDescriptionFiles.h"
#include "tests/support/TempDir.h"

namespace TestSupport
{

void WriteTexturePackFiles(const TempDir& folder, const std::string& name,
                           const std::vector<PackLayerSpec>& layers, std::uint16_t atlases,
                           std::uint32_t width, std::uint32_t height)
{
    std::vector<Picture> pictures;
    for (std::uint16_t i = 0; i < atlases; ++i)
        pictures.push_back(PatternPicture(width, height, i + 1));
    WriteTexturePackFiles(folder, name, layers, pictures);
}

void WriteTexturePackFiles(const TempDir& folder, const std::string& name,
                           const std::vector<PackLayerSpec>& layers,
                           const std::vector<Picture>& atlases)
{
    auto write = [&folder](const std::string& relative, const Bytes& bytes)
    { folder.WriteFile(relative, std::string(bytes.begin(), bytes.end())); };
    for (std::size_t i = 0; i < atlases.size(); ++i)
        write("packs/" + name + std::to_string(i) + ".tga", MakeTga(atlases[i]));
    write("packs/" + name + ".srf",
          MakeZesrf(PackAtlasDescription(name, static_cast<std::uint16_t>(atlases.size()))));
    // MakeTexturePack already returns a std::string, so this skips the Bytes conversion done in
    // the lambda.
    folder.WriteFile("packs/" + name + ".gtp", MakeTexturePack(layers));
}

} // namespace TestSupport
