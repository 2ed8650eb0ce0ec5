// Feeds arbitrary bytes to the PNG reader, with and without pixels.

#include <cstddef>
#include <cstdint>

#include "engine/resources/Image.h"
#include "engine/resources/ImageFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ZephraEngine::Image header;
    ZephraEngine::ReadPng(data, size, L"fuzz.png", header, false);
    ZephraEngine::Image image;
    ZephraEngine::ReadPng(data, size, L"fuzz.png", image, true);
    return 0;
}
