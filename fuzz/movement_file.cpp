// Reads the input as a sprite movement file for a shader of four frames. A
// success must hold exactly four offsets and four sizes; every failure must be
// the reader's FileError.

#include <cstdint>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/Vector2.h"
#include "fuzz/FuzzFile.h"
#include "tools/MovementFile.h"

using namespace ZephraEngine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UseRootFileManager();
    FuzzFile file(data, size);
    if (!file.IsOpen())
        return 0;
    try
    {
        std::unique_ptr<FileBinary> stream = FileManager::instance->OpenRead(
            file.ContentName(), GameTools::MovementFile::kCacheLimit);
        std::vector<Vector2> offsets;
        std::vector<Vector2> sizes;
        GameTools::MovementFile::Read(*stream, L"input", 4, offsets, sizes);
        if (offsets.size() != 4 || sizes.size() != 4)
            __builtin_trap();
    }
    catch (const FileError&)
    {
    }
    return 0;
}
