// Feeds arbitrary bytes to the PVR reader and reads every level.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Error.h"
#include "engine/resources/FilePVR.h"
#include "engine/resources/Image.h"

// Any FileError is the reader refusing the bytes and ends the case quietly; every other exception
// escapes to the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try
    {
        ZephraEngine::FilePVR file(L"fuzz.pvr", std::vector<std::uint8_t>(data, data + size));
        // At least one level is read even when the file reports none, and the loop runs up to
        // levels inclusive, so a file with 3 levels is read at 0, 1, 2 and 3.
        const std::uint32_t levels = std::max<std::uint32_t>(file.GetLevelCount(), 1);
        for (std::uint32_t level = 0; level <= levels; ++level)
        {
            ZephraEngine::Image image;
            file.ReadLevel(level, image);
        }
    }
    catch (const ZephraEngine::FileError&)
    {
    }
    return 0;
}
