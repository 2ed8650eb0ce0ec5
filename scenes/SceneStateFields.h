#pragma once

// Field readers and writers shared by the scene-state records: checked
// strings, finite floats and the 32-bit-count UTF-16 text. Every reader
// throws FileError on damage, so a record is refused before it is used.

#include <cstdint>
#include <string>

namespace ZephraEngine
{
class FileBinary;
}

namespace SceneTools
{

// The engine's string: uint8 n, then n bytes of which the last is zero. A
// count of 0 or a missing terminator is damage.
std::string ReadStateString(ZephraEngine::FileBinary& stream);
// A NaN or infinite value reads as 0.
float ReadStateFloat(ZephraEngine::FileBinary& stream);
// A byte; anything but 0 is true.
bool ReadStateFlag(ZephraEngine::FileBinary& stream);
void WriteStateFlag(ZephraEngine::FileBinary& stream, bool value);
// u32 n (UTF-16 units), then n + 1 units ending with a zero unit. The text
// is taken up to its first zero unit.
std::wstring ReadStateText(ZephraEngine::FileBinary& stream);
void WriteStateText(ZephraEngine::FileBinary& stream, const std::wstring& text);
// The count, checked against the bytes left for that many records of at
// least recordSize bytes.
std::uint32_t ReadStateCount(ZephraEngine::FileBinary& stream, std::uint32_t recordSize);

} // namespace SceneTools
