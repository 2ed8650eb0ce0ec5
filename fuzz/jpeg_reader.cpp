// Feeds arbitrary bytes to the JPEG reader, with and without pixels.

#include <cstddef>
#include <cstdint>

#include "engine/resources/Image.h"
#include "engine/resources/ImageFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ZephraEngine::Image header;
    ZephraEngine::ReadJpeg(data, size, L"fuzz.jpg", header, false);
    ZephraEngine::Image image;
    ZephraEngine::ReadJpeg(data, size, L"fuzz.jpg", image, true);
    return 0;
}
