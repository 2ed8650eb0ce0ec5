#pragma once

// Whole-file reads and writes for the texture and picture readers, through
// the engine's file manager.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZephraEngine
{

class FileBinary;

struct ResourceFile
{
    // The name the file layer gives the file in its messages.
    std::wstring name;
    std::vector<std::uint8_t> content;
};

// Reads a file of the program's data (disk first, then packs); throws
// FileError when it cannot be opened or read.
// Files up to cacheLimit bytes are read at once, larger ones in pieces.
ResourceFile ReadResourceFile(const std::string& path, std::uint32_t cacheLimit);
// True when a file of the program's data exists on disk or in a pack.
bool ResourceFileExists(const std::string& path);
// Reads a file on disk (wide path); throws FileError likewise.
ResourceFile ReadDiskFile(const std::wstring& path, std::uint32_t cacheLimit);
// Writes a file on disk, creating missing folders; throws FileError.
void WriteDiskFile(const std::wstring& path, const std::vector<std::uint8_t>& content);
// Opens a file of the program's data whose head is a uint32 length, a
// five-byte magic and a uint32 version, and checks it: a wrong magic or
// length is the format error, a version outside first..last the version
// error naming last. Returns the stream after the head; throws FileError.
std::unique_ptr<FileBinary> OpenVersionedFile(const std::string& path, const char* magic,
                                              std::uint32_t cacheLimit, std::uint32_t first,
                                              std::uint32_t last, std::uint32_t& version);

} // namespace ZephraEngine
