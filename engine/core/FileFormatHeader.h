#pragma once

// The header shared by the engine's binary files: uint32 file length, a
// five-byte magic, int32 version, and for some formats three byte sums.

#include <cstdint>
#include <memory>
#include <string>

namespace ZephraEngine
{

class FileBinary;
class FlushFileFormatWriteBufferCallback;

class FileFormatHeader
{
public:
    static constexpr std::uint32_t kCacheLimit = 4194304;
    static constexpr std::uint32_t kHeaderSize = 13;
    static constexpr std::uint32_t kHeaderSizeWithSums = 25;

    // The first five characters of magic name the format.
    FileFormatHeader(const std::string& magic, std::int32_t version, bool withSums);
    ~FileFormatHeader();

    FileFormatHeader(const FileFormatHeader&) = delete;
    FileFormatHeader& operator=(const FileFormatHeader&) = delete;

    // A disk file. Writing: creates it and writes a placeholder header; the
    // file replaces the previous one only after Finish. Reading: checks the
    // header with the exact version and leaves the stream after it. Throws
    // FileError.
    std::unique_ptr<FileBinary> Open(const std::wstring& path, bool writeMode);
    // Through the file manager (disk, then packs); the stored version goes
    // to version. Throws FileError.
    std::unique_ptr<FileBinary> OpenReadAnyVersion(const std::string& path, std::int32_t& version);
    // For a writing stream: rewrites the header with the final length and
    // sums, then closes the stream so the file replaces the previous one.
    // Throws FileError when it cannot be written. Other streams are left alone.
    void Finish(FileBinary* stream);
    // The common step of the openings: writes or checks the header.
    void ReadOrWrite(std::int32_t* version, FileBinary& stream, const std::wstring& path,
                     bool writeMode, bool anyVersion);

    bool HasSums() const { return m_checksum != nullptr; }

private:
    void WriteHeaderFields(FileBinary& stream, std::uint32_t length);

    char m_magic[5] = {};
    std::int32_t m_version = 0;
    std::unique_ptr<FlushFileFormatWriteBufferCallback> m_checksum;
};

} // namespace ZephraEngine
