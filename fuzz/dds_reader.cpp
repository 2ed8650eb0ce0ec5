// Feeds arbitrary bytes to the DDS reader, once as for a device that keeps
// DXT blocks and once as for decoding them here, reading every level.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Error.h"
#include "engine/resources/FileDDS.h"
#include "engine/resources/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (bool device : {false, true})
    {
        ZephraEngine::TextureDeviceCaps caps;
        caps.present = device;
        caps.textureFormats = device ? 0xF80 : 0;
        try
        {
            ZephraEngine::FileDDS file(L"fuzz.dds", std::vector<std::uint8_t>(data, data + size),
                                       caps);
            for (std::uint32_t level = 0; level <= file.GetLevelCount(); ++level)
            {
                ZephraEngine::Image image;
                file.ReadLevel(level, image);
            }
        }
        catch (const ZephraEngine::FileError&)
        {
        }
    }
    return 0;
}
