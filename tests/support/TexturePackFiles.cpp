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
    auto write = [&folder](const std::string& relative, const Bytes& bytes)
    { folder.WriteFile(relative, std::string(bytes.begin(), bytes.end())); };
    for (std::uint16_t i = 0; i < atlases; ++i)
        write("packs/" + name + std::to_string(i) + ".tga",
              MakeTga(PatternPicture(width, height, i + 1)));
    ZesrfDescription description;
    description.alphaBlend = true;
    description.sourceBlend = 4;
    description.destinationBlend = 5;
    description.layers.push_back({});
    description.layers[0].kind = 2;
    description.layers[0].frameCount = atlases;
    description.layers[0].name = name + "0";
    write("packs/" + name + ".srf", MakeZesrf(description));
    folder.WriteFile("packs/" + name + ".gtp", MakeTexturePack(layers));
}

} // namespace TestSupport
