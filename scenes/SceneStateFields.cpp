/*
 * Field codecs shared by the scene-state records, built on FileBinary's reads and writes. Strings
 * are read with their terminator checked. Text has its 32-bit unit count bounded against the bytes
 * left before any allocation. Floats are filtered to finite values. Any damage throws FileError.
 */
#include "scenes/SceneStateFields.h"

#include <cmath>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/TextCodec.h"

using ZephraEngine::FileBinary;
using ZephraEngine::FileError;

namespace SceneTools
{

std::string ReadStateString(FileBinary& stream)
{
    const std::uint8_t count = stream.ReadUInt8();
    std::string bytes(count, '\0');
    stream.Read(bytes.data(), count, 1);
    // The count includes the terminator: "ab" is stored as 3 then 'a', 'b', 0. An embedded zero
    // cuts the result short, as "ab\0c\0" gives "ab".
    if (count == 0 || bytes.back() != '\0')
        throw FileError(L"Damaged string in '" + stream.GetDisplayName() + L"' file");
    return bytes.substr(0, bytes.find('\0'));
}

float ReadStateFloat(FileBinary& stream)
{
    const float value = stream.ReadFloat();
    return std::isfinite(value) ? value : 0.0f;
}

bool ReadStateFlag(FileBinary& stream)
{
    return stream.ReadUInt8() != 0;
}

void WriteStateFlag(FileBinary& stream, bool value)
{
    const std::uint8_t byte = value ? 1 : 0;
    stream.Write(&byte, 1, 1);
}

std::wstring ReadStateText(FileBinary& stream)
{
    const std::uint32_t units = stream.ReadUInt32();
    // units + 1 is computed in 64 bits so a count of UINT32_MAX cannot wrap to 0 before the check.
    ZephraEngine::CheckRecordCount(stream, std::int64_t(units) + 1, 2);
    std::string bytes((std::size_t(units) + 1) * 2, '\0');
    stream.Read(bytes.data(), units + 1, 2);
    if (bytes[2 * std::size_t(units)] != 0 || bytes[2 * std::size_t(units) + 1] != 0)
        throw FileError(L"Damaged text in '" + stream.GetDisplayName() + L"' file");
    std::size_t length = 0;
    // The terminator check above ensures this scan stops inside the buffer.
    while (bytes[2 * length] != 0 || bytes[2 * length + 1] != 0)
        ++length;
    return ZephraEngine::Utf16LEToWide(bytes.data(), length);
}

void WriteStateText(FileBinary& stream, const std::wstring& text)
{
    std::string bytes = ZephraEngine::WideToUtf16LE(text);
    const std::uint64_t units = bytes.size() / 2;
    // The limit keeps units + 1 and its byte size, twice that, inside 32 bits for the Write call.
    if (units >= UINT32_MAX / 2)
        throw FileError(L"Text too long for '" + stream.GetDisplayName() + L"' file");
    bytes.append(2, '\0');
    stream.WriteUInt32(static_cast<std::uint32_t>(units));
    stream.Write(bytes.data(), static_cast<std::uint32_t>(units + 1), 2);
}

std::uint32_t ReadStateCount(FileBinary& stream, std::uint32_t recordSize)
{
    const std::uint32_t count = stream.ReadUInt32();
    ZephraEngine::CheckRecordCount(stream, count, recordSize);
    return count;
}

} // namespace SceneTools
