#pragma once

// One "ZEPAK" pack: a header, a directory tree with sorted lower-case names,
// then the bytes of the files. The tree points into the directory bytes,
// which were checked once when the pack was read.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ZephraEngine
{

class EngineFile;
class FileBinary;

struct PackEntry
{
    std::string_view name;
    std::uint32_t offset = 0; // from the start of the pack
    std::uint32_t size = 0;
};

struct PackFolder
{
    std::string_view name; // empty for the root
    std::vector<std::unique_ptr<PackFolder>> subFolders;
    std::vector<PackEntry> files;
};

class PackFile
{
public:
    static constexpr std::uint32_t kVersion = 201;
    static constexpr std::uint32_t kHeaderSize = 17;
    static constexpr int kMaxDepth = 64;

    // Reads the pack starting at offset in path; length 0 means up to the end
    // of the file. Logs the cause and throws Error "Unknown error" when the
    // pack cannot be used.
    PackFile(std::uint32_t offset, const std::wstring& path, std::uint32_t length);
    virtual ~PackFile();

    PackFile(const PackFile&) = delete;
    PackFile& operator=(const PackFile&) = delete;

    // False when the pack has no such file. Otherwise the entry's size and
    // either its bytes in memory or the pack's file and the entry's offset in
    // it. Every output may be null.
    bool GetEntry(const std::string& path, std::uint32_t* size, std::uint8_t** memory,
                  bool* ownsMemory, EngineFile** regionFile, std::uint32_t* regionOffset) const;
    const PackEntry* FindEntry(std::string_view path) const;
    const PackFolder* FindFolder(std::string_view folderPath) const;
    // Appends folderPath (with a "\" added) + name for each sub-folder; the
    // number of sub-folders.
    std::uint32_t ListSubFolders(const std::string& folderPath,
                                 std::vector<std::string>& list) const;

    std::uint32_t GetFileCount() const { return m_fileCount; }

private:
    void ReadDirectory(PackFolder& folder, int depth);
    std::uint32_t ReadCount();
    std::string_view ReadName();

    std::uint32_t m_offset = 0;
    std::unique_ptr<FileBinary> m_file;
    std::unique_ptr<std::uint8_t[]> m_directory;
    std::uint32_t m_directorySize = 0;
    std::uint32_t m_cursor = 0;
    std::uint32_t m_packLength = 0;
    PackFolder m_root;
    std::uint32_t m_fileCount = 0;
};

} // namespace ZephraEngine
