// Feeds arbitrary bytes to the BMP reader, with and without pixels.

#include <cstddef>
#include <cstdint>

#include "engine/resources/Image.h"
#include "engine/resources/ImageFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ZephraEngine::Image header;
    ZephraEngine::ReadBmp(data, size, L"fuzz.bmp", header, false);
    ZephraEngine::Image image;
    ZephraEngine::ReadBmp(data, size, L"fuzz.bmp", image, true);
    return 0;
}
