// Feeds arbitrary bytes to the texture information reader and looks up
// every name it kept.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/TextureInfoBox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ZephraEngine::TextureInfoBox box(L"fuzz.tsf",
                                           std::vector<std::uint8_t>(data, data + size));
    for (const ZephraEngine::TextureInfoEntry& entry : box.GetEntries())
    {
        std::string file;
        std::string alpha;
        box.ResolveFile(&file, entry.name, &alpha);
    }
    return 0;
}
