// Feeds arbitrary bytes to the TGA reader, with and without pixels.

#include <cstddef>
#include <cstdint>

#include "engine/resources/Image.h"
#include "engine/resources/ImageFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ZephraEngine::Image header;
    ZephraEngine::ReadTga(data, size, L"fuzz.tga", header, false);
    ZephraEngine::Image image;
    ZephraEngine::ReadTga(data, size, L"fuzz.tga", image, true);
    return 0;
}
