// Reads the input as a text file, line by line and whole, in both stream kinds.

#include <cstdint>
#include <string>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileTextual.h"
#include "fuzz/FuzzFile.h"

using namespace ZephraEngine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzFile file(data, size);
    if (!file.IsOpen())
        return 0;
    try
    {
        FileTextual lines(std::make_unique<FileBinary>(file.Path(), false, 0, 0),
                          FileTextual::kRead, TEXT_ENCODING_ANSI);
        std::string line;
        std::size_t count = 0;
        while (lines.ReadLine(line) && count++ <= size + 1)
            line.clear();
        if (count > size + 2)
            __builtin_trap(); // every line but the last needs at least one byte

        FileTextual whole(std::make_unique<FileBinary>(file.Path(), false, 1 << 20, 0),
                          FileTextual::kRead, TEXT_ENCODING_ANSI);
        std::string text;
        whole.ReadAllText(text);
    }
    catch (const Error&)
    {
    }
    return 0;
}
