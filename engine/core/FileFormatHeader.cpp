/*
 * Writes and checks the header that opens the engine's binary files. When writing, Open creates
 * the stream with committing held back, attaches the write buffer with the checksum callback, and
 * writes a placeholder header; the caller then writes the body, whose flushed blocks the callback
 * sums. Finish rewrites the header in place with the final length and sums, then commits by
 * closing. When reading, ReadOrWrite reads the same fields and checks magic, length, version and,
 * for content held in memory, the sums.
 */
#include "engine/core/FileFormatHeader.h"

#include <algorithm>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/FlushFileFormatWriteBufferCallback.h"
#include "engine/core/StringUtils.h"

namespace ZephraEngine
{

FileFormatHeader::FileFormatHeader(const std::string& magic, std::int32_t version, bool withSums)
    : m_version(version)
{
    // At most five characters are copied; a shorter magic leaves the rest of m_magic zero, so
    // "ABC" is stored as 'A','B','C',0,0 and must match those five bytes on reading.
    std::copy_n(magic.begin(), std::min<std::size_t>(magic.size(), sizeof m_magic), m_magic);
    if (withSums)
        m_checksum = std::make_unique<FlushFileFormatWriteBufferCallback>();
}

FileFormatHeader::~FileFormatHeader() = default;

std::unique_ptr<FileBinary> FileFormatHeader::Open(const std::wstring& path, bool writeMode)
{
    std::unique_ptr<FileBinary> stream;
    if (FileManager::instance != nullptr)
        stream = FileManager::instance->OpenDiskFile(writeMode, path, kCacheLimit, 1);
    else
        stream = std::make_unique<FileBinary>(path, writeMode, kCacheLimit, 1);
    // Until Finish, closing the stream keeps the previous file.
    if (writeMode)
        stream->SetCommitAllowed(false);
    // A null version with anyVersion false means the stored version must equal m_version exactly.
    ReadOrWrite(nullptr, *stream, path, writeMode, false);
    return stream;
}

std::unique_ptr<FileBinary> FileFormatHeader::OpenReadAnyVersion(const std::string& path,
                                                                 std::int32_t& version)
{
    std::unique_ptr<FileBinary> stream;
    if (FileManager::instance != nullptr)
        stream = FileManager::instance->OpenRead(path, kCacheLimit);
    else
        stream = std::make_unique<FileBinary>(NarrowToWide(path), false, kCacheLimit, 0);
    ReadOrWrite(&version, *stream, NarrowToWide(path), false, true);
    return stream;
}

void FileFormatHeader::WriteHeaderFields(FileBinary& stream, std::uint32_t length)
{
    stream.WriteUInt32(length);
    for (char c : m_magic)
        stream.Write(&c, 1, 1);
    stream.WriteInt32(m_version);
    if (m_checksum != nullptr)
    {
        stream.WriteUInt32(m_checksum->GetSumAll());
        stream.WriteUInt32(m_checksum->GetSumOdd());
        stream.WriteUInt32(m_checksum->GetSumEven());
    }
}

void FileFormatHeader::ReadOrWrite(std::int32_t* version, FileBinary& stream,
                                   const std::wstring& path, bool writeMode, bool anyVersion)
{
    if (m_checksum != nullptr)
        m_checksum->Reset();

    if (writeMode)
    {
        // Attached before the header is written, so the placeholder header also goes through the
        // buffer (and the callback when sums are on); with no sums the callback is null.
        stream.AttachWriteBuffer(m_checksum.get());
        // The position at opening stands in for the length; Finish overwrites it with the real
        // one.
        WriteHeaderFields(stream, stream.Tell());
        return;
    }

    const std::uint32_t storedLength = stream.ReadUInt32();
    char magic[5] = {};
    for (char& c : magic)
        stream.Read(&c, 1, 1);
    const std::int32_t storedVersion = stream.ReadInt32();
    std::uint32_t storedAll = 0;
    std::uint32_t storedOdd = 0;
    std::uint32_t storedEven = 0;
    if (m_checksum != nullptr)
    {
        storedAll = stream.ReadUInt32();
        storedOdd = stream.ReadUInt32();
        storedEven = stream.ReadUInt32();
    }

    // The stored length must equal the whole stream's size, so a truncated file, or one with bytes
    // added, fails here even when its magic matches.
    if (!std::equal(magic, magic + 5, m_magic) || storedLength != stream.GetSize())
        throw FileError(L"Incorrect + '" + compat::DisplayPath(path) + L"' file format");
    if (anyVersion)
    {
        if (version != nullptr)
            *version = storedVersion;
    }
    else if (storedVersion != m_version)
    {
        throw FileError(L"Incorrect '" + compat::DisplayPath(path) + L"' format version (" +
                        IntToWString(storedVersion) + L"), current is " + IntToWString(m_version));
    }

    // Only a file held in memory is summed; one read piece by piece is not.
    if (m_checksum != nullptr && stream.GetData() != nullptr)
    {
        // Sums the whole content from its first byte, header included, not just the bytes after
        // the current position.
        m_checksum->OnFlush(stream.GetData(), stream.GetSize());
        if (m_checksum->GetSumAll() != storedAll || m_checksum->GetSumEven() != storedEven ||
            m_checksum->GetSumOdd() != storedOdd)
            throw FileError(L"Incorrect file '" + compat::DisplayPath(path) +
                            L"' format (wrong checksum)!");
    }
}

void FileFormatHeader::Finish(FileBinary* stream)
{
    if (stream == nullptr || !stream->IsWriteMode())
        return;
    // Flushing first makes Tell count every byte handed to the file, so the length written is the
    // final size.
    stream->Flush();
    const std::uint32_t length = stream->Tell();
    // The header has the same size as the placeholder (13 or 25 bytes), so rewriting it at 0
    // leaves the body untouched.
    stream->Seek(0, SEEK_ORIGIN_BEGIN);
    if (m_checksum != nullptr)
        m_checksum->SetEnabled(false);
    WriteHeaderFields(*stream, length);
    // Must come before Close; otherwise closing keeps the previous file and the new one is
    // discarded.
    stream->SetCommitAllowed(true);
    stream->Close();
}

} // namespace ZephraEngine
