/*
 * Parses a sprite movement file once it is open. It checks the stored length, the five magic bytes
 * and the version, then reads two counted lists of float pairs, offsets first and sizes second.
 * Both lists must match the sprite's frame count, and every failure is thrown as a FileError.
 */
#include "tools/MovementFile.h"

#include <cstring>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/StringUtils.h"

namespace GameTools
{

using ZephraEngine::CheckRecordCount;
using ZephraEngine::FileBinary;
using ZephraEngine::FileError;
using ZephraEngine::UIntToWString;
using ZephraEngine::Vector2;

void MovementFile::Read(FileBinary& stream, const std::wstring& path, std::uint32_t frameCount,
                        std::vector<Vector2>& offsets, std::vector<Vector2>& sizes)
{
    const std::uint32_t length = stream.ReadUInt32();
    char magic[5] = {};
    stream.Read(magic, 5, 1);
    // The first field must equal the size of the whole file, so a truncated or padded file is
    // rejected before any list is read.
    if (std::memcmp(magic, "ZEMVF", 5) != 0 || length != stream.GetSize())
        throw FileError(L"Incorrect '" + path + L"' file format");
    if (stream.ReadUInt32() != kVersion)
        throw FileError(L"Incorrect '" + path + L"' format version, current is " +
                        UIntToWString(kVersion));

    auto readPairs = [&](std::vector<Vector2>& pairs)
    {
        const std::uint32_t count = stream.ReadUInt32();
        // Before allocating: a count the file cannot hold is a short read.
        CheckRecordCount(stream, count, 8);
        pairs.resize(count);
        for (Vector2& pair : pairs)
        {
            pair.x = stream.ReadFloat();
            pair.y = stream.ReadFloat();
        }
    };
    readPairs(offsets);
    readPairs(sizes);
    // The counts are compared only after both lists are read, so a count that does not match the
    // frames is reported after its data has been taken in.
    if (offsets.size() != frameCount || sizes.size() != offsets.size())
        throw FileError(L"Incorrect '" + path + L"' file. (incorrect frames count)");
}

} // namespace GameTools
