// Reads the input as a file with the engine's header, with and without sums.

#include <cstdint>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileFormatHeader.h"
#include "fuzz/FuzzFile.h"

using namespace ZephraEngine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzFile file(data, size);
    if (!file.IsOpen())
        return 0;
    for (bool withSums : {false, true})
    {
        FileFormatHeader header("QJ5PF", 122, withSums);
        try
        {
            auto stream = header.Open(file.Path(), false);
            // What a reader does next: strings and pairs of counted sizes.
            stream->ReadString();
            stream->ReadWString();
            std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
            ReadPairVector(*stream, pairs);
            header.Finish(stream.get());
        }
        catch (const Error&)
        {
        }
        try
        {
            std::int32_t version = 0;
            header.OpenReadAnyVersion(file.NarrowPath(), version);
        }
        catch (const Error&)
        {
        }
    }
    return 0;
}
