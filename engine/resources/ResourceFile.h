#pragma once

// Whole-file reads and writes for the texture and picture readers, through
// the engine's file manager.

#include <cstdint>
#include <string>
#include <vector>

namespace ZephraEngine
{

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

} // namespace ZephraEngine
