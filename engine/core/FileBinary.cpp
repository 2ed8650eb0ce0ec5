/*
 * A byte stream over one of three backings: a memory block handed in, a region of another
 * EngineFile, or a disk file. For reading, a backing no larger than cacheLimit is copied whole
 * into m_data; a larger one is read on demand through the EngineFile. A stream for writing feeds
 * an EngineFile in write mode, optionally through a fixed write buffer that a callback sees at
 * each flush. Close or the destructor flushes, then commits, or discards after a failed write,
 * when m_commitAllowed is false, or during stack unwinding. The typed readers and writers use
 * little-endian order and length-prefixed strings.
 */
#include "engine/core/FileBinary.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "compat/win32/FileSystem.h"
#include "engine/core/EngineFile.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TextCodec.h"

namespace ZephraEngine
{
namespace
{

std::wstring FullPath(const std::wstring& path)
{
    // Without a FileManager the path is used as it is.
    return FileManager::instance != nullptr ? FileManager::instance->GetDiskPath(path) : path;
}

std::uint32_t FromLittleEndian(const std::uint8_t* bytes)
{
    // bytes[0] is the lowest byte, so 01 02 03 04 gives 0x04030201.
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}

void ToLittleEndian(std::uint32_t value, std::uint8_t* bytes)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

FileBinary::FileBinary(const std::string& path, std::uint32_t cacheLimit, std::uint32_t regionSize,
                       std::uint8_t* memory, bool ownsMemory, EngineFile* regionFile,
                       std::uint32_t regionOffset, std::int32_t flushOnClose)
{
    const std::wstring widePath = NarrowToWide(path);
    // The memory is read as is, and ownsMemory decides whether the destructor frees it.
    if (memory != nullptr)
    {
        m_name = widePath;
        m_external = true;
        m_size = regionSize;
        m_data = memory;
        m_ownsData = ownsMemory;
    }
    else if (regionSize != 0 && regionFile != nullptr)
    {
        m_name = widePath;
        m_external = true;
        m_file = regionFile;
        m_size = regionSize;
        m_regionOffset = regionOffset;
        // A small region is copied, and m_file is cleared so that reads take the memory path.
        if (m_size <= cacheLimit)
        {
            auto copy = std::make_unique_for_overwrite<std::uint8_t[]>(m_size);
            if (!regionFile->SetPointer(regionOffset) ||
                regionFile->Read(copy.get(), m_size) != m_size)
                throw FileError(L"Failed to read " + UIntToWString(m_size) + L" bytes from '" +
                                GetDisplayName() + L"' file");
            m_data = copy.release();
            m_file = nullptr;
        }
    }
    else
    {
        // Any other path is resolved through FileManager and read from disk.
        m_name = FullPath(widePath);
        OpenDisk(cacheLimit, flushOnClose);
    }
}

FileBinary::FileBinary(const std::wstring& path, bool writeMode, std::uint32_t cacheLimit,
                       std::int32_t flushOnClose)
    : m_name(FullPath(path)), m_writeMode(writeMode ? 1 : 0)
{
    if (!writeMode)
    {
        OpenDisk(cacheLimit, flushOnClose);
        return;
    }
    // The errno of a failed open is carried into the FileError.
    auto file = std::make_unique<EngineFile>(m_name, EngineFile::kModeWrite, flushOnClose);
    if (!file->Open())
        throw FileError(L"Failed to open '" + GetDisplayName() + L"' file", file->GetLastError());
    m_file = file.release();
}

std::wstring FileBinary::GetDisplayName() const
{
    return compat::DisplayPath(m_name);
}

void FileBinary::OpenDisk(std::uint32_t cacheLimit, std::int32_t flushOnClose)
{
    auto file = std::make_unique<EngineFile>(m_name, EngineFile::kModeRead, flushOnClose);
    if (!file->Open())
        throw FileError(L"Failed to open '" + GetDisplayName() + L"' file");
    m_size = file->GetSize();
    // A small file is read whole into memory. The EngineFile is then destroyed on return, which
    // closes it; a larger file stays open and is read on demand.
    if (m_size <= cacheLimit)
    {
        auto copy = std::make_unique_for_overwrite<std::uint8_t[]>(m_size);
        if (file->Read(copy.get(), m_size) != m_size)
            throw FileError(L"Failed to read " + UIntToWString(m_size) + L" bytes from '" +
                            GetDisplayName() + L"' file");
        m_data = copy.release();
        return;
    }
    m_file = file.release();
}

FileBinary::~FileBinary()
{
    if (m_writeMode != 0 && m_file != nullptr)
    {
        // A destructor must not throw, so a flush error is logged and the file discarded, which
        // keeps the previous file.
        try
        {
            Flush();
        }
        catch (const Error& error)
        {
            m_file->Discard();
            if (MessageManager::instance != nullptr)
                MessageManager::instance->Error(error.GetMessageText());
        }
        // A higher count of uncaught exceptions than m_uncaughtAtOpen means the stream dies during
        // unwinding, so its partial output is discarded. Deleting the EngineFile below then closes
        // it and commits or discards.
        if (!m_commitAllowed || std::uncaught_exceptions() > m_uncaughtAtOpen)
            m_file->Discard();
    }
    if (m_ownsData)
        delete[] m_data;
    // An external file belongs to its owner.
    if (m_file != nullptr && !m_external)
        delete m_file;
}

void FileBinary::Close()
{
    // An in-memory or external stream has nothing to close.
    if (m_file == nullptr || m_external)
        return;
    EngineFile* file = m_file;
    if (m_writeMode != 0)
    {
        try
        {
            Flush();
        }
        catch (const Error&)
        {
            // On a flush failure the file is discarded and deleted before the rethrow, so m_file
            // does not dangle and the previous file stays.
            file->Discard();
            m_file = nullptr;
            delete file;
            throw;
        }
        if (!m_commitAllowed)
            file->Discard();
    }
    // m_file is cleared before closing, so the destructor cannot close the file a second time.
    m_file = nullptr;
    const bool closed = file->Close();
    // The error is taken before the delete destroys the file.
    const int cause = file->GetLastError();
    delete file;
    if (!closed)
        throw FileError(L"Failed to write '" + GetDisplayName() + L"' file", cause);
}

void FileBinary::Read(void* dest, std::uint32_t count, std::uint32_t elementSize,
                      std::uint32_t* bytesRead)
{
    // A read of zero items returns 0 and never throws.
    if (count == 0 || elementSize == 0)
    {
        if (bytesRead != nullptr)
            *bytesRead = 0;
        return;
    }
    // The product is taken in 64 bits so it cannot wrap, then capped by the bytes left. With count
    // 3, elementSize 4, position 10 and size 20, requested is 12 but only 10 bytes are read.
    const std::uint64_t requested = static_cast<std::uint64_t>(count) * elementSize;
    const std::uint32_t available = m_size - m_position;
    std::uint32_t bytes = static_cast<std::uint32_t>(std::min<std::uint64_t>(requested, available));

    if (m_file != nullptr && m_writeMode == 0)
    {
        if (m_external)
        {
            // The underlying pointer is moved to regionOffset plus position whenever it is
            // elsewhere; a failed seek reads nothing.
            const std::uint64_t target = static_cast<std::uint64_t>(m_regionOffset) + m_position;
            if (m_file->GetPointer() != target && !m_file->SetPointer(target))
                bytes = 0;
        }
        if (bytes > 0)
            bytes = m_file->Read(dest, bytes);
    }
    else if (m_data != nullptr)
    {
        std::memcpy(dest, m_data + m_position, bytes);
    }
    else
    {
        // A stream for writing, or one with no backing, reads nothing.
        bytes = 0;
    }
    m_position += bytes;

    // With bytesRead the short count is reported; without it a short read throws, after the
    // position has already advanced.
    if (bytesRead != nullptr)
        *bytesRead = bytes;
    else if (bytes < requested)
        throw FileError(L"Failed to read " + std::to_wstring(requested) + L" bytes from '" +
                        GetDisplayName() + L"' file");
}

std::span<const std::uint8_t> FileBinary::ReadView(std::uint32_t count)
{
    // Only an in-memory stream opened for reading gives a view. The view points into m_data, lives
    // as long as this stream, and still advances the position.
    if (m_data == nullptr || m_writeMode != 0)
        return {};
    const std::uint32_t bytes = std::min(count, m_size - m_position);
    const std::span<const std::uint8_t> view(m_data + m_position, bytes);
    m_position += bytes;
    return view;
}

void FileBinary::Write(const void* data, std::uint32_t count, std::uint32_t elementSize)
{
    if (count == 0)
        return;
    const std::uint64_t bytes = static_cast<std::uint64_t>(count) * elementSize;
    // A write is refused when the stream is not for writing, or when it would push the size or
    // position past the 32-bit limit. For example, 32 bytes at position 0xFFFFFFF0 are refused.
    if (m_writeMode == 0 || m_file == nullptr ||
        bytes > std::numeric_limits<std::uint32_t>::max() - std::max(m_size, m_position))
        ThrowWriteError(bytes, 0);

    const auto* source = static_cast<const std::uint8_t*>(data);
    // Small writes are gathered in the buffer, which is flushed first when the new bytes would
    // overflow it. A larger write flushes the buffer to keep the byte order, then goes straight to
    // the file, and the callback still sees it.
    if (m_writeBuffer != nullptr && bytes <= kLargestBufferedWrite)
    {
        if (m_writeBufferLength + bytes > kWriteBufferSize)
            Flush();
        std::memcpy(m_writeBuffer.get() + m_writeBufferLength, source, bytes);
        m_writeBufferLength += static_cast<std::uint32_t>(bytes);
        return;
    }
    Flush();
    if (m_flushCallback != nullptr && m_flushCallback->IsEnabled())
        m_flushCallback->OnFlush(source, static_cast<std::uint32_t>(bytes));
    WriteToFile(source, static_cast<std::uint32_t>(bytes));
}

void FileBinary::Flush()
{
    if (m_writeBuffer == nullptr || m_writeBufferLength == 0)
        return;
    if (m_flushCallback != nullptr && m_flushCallback->IsEnabled())
        m_flushCallback->OnFlush(m_writeBuffer.get(), m_writeBufferLength);
    const std::uint32_t length = m_writeBufferLength;
    // The length is reset before writing, so a failed write is not retried by a later Flush from
    // Close or the destructor.
    m_writeBufferLength = 0;
    WriteToFile(m_writeBuffer.get(), length);
}

void FileBinary::WriteToFile(const std::uint8_t* data, std::uint32_t bytes)
{
    if (m_file == nullptr)
        ThrowWriteError(bytes, 0);
    const std::uint32_t written = m_file->Write(data, bytes);
    // Position advances by the bytes actually written, and size grows to the furthest position. A
    // short write discards the file so that closing it keeps the previous one.
    m_position += written;
    m_size = std::max(m_size, m_position);
    if (written < bytes)
    {
        m_file->Discard();
        ThrowWriteError(bytes, m_file->GetLastError());
    }
}

void FileBinary::ThrowWriteError(std::uint64_t bytes, int cause)
{
    throw FileError(L"Failed to write " + std::to_wstring(bytes) + L" bytes to '" +
                        GetDisplayName() + L"' file",
                    cause);
}

bool FileBinary::Seek(std::int32_t offset, SeekOrigin origin)
{
    Flush();
    bool result = true;
    std::int64_t target = 0;
    switch (origin)
    {
    case SEEK_ORIGIN_END:
        // The offset counts back from the end: size 100 and offset 10 give 90. Any other origin is
        // taken from the start.
        target = static_cast<std::int64_t>(m_size) - offset;
        break;
    case SEEK_ORIGIN_CURRENT:
        target = static_cast<std::int64_t>(m_position) + offset;
        break;
    default:
        target = offset;
        break;
    }
    // A target before the start clamps to 0, one past the end to size.
    if (target < 0)
    {
        target = 0;
        result = false;
    }
    else if (target > static_cast<std::int64_t>(m_size))
    {
        target = m_size;
        result = false;
    }
    m_position = static_cast<std::uint32_t>(target);
    // Only an owned file is moved here; a region seeks inside Read.
    if (m_file != nullptr && !m_external)
        m_file->SetPointer(m_position);
    return result;
}

std::uint32_t FileBinary::Tell()
{
    // Buffered bytes move the position only when flushed, so Tell and GetSize flush first to count
    // them.
    Flush();
    return m_position;
}

std::uint32_t FileBinary::GetSize()
{
    Flush();
    return m_size;
}

void FileBinary::AttachWriteBuffer(FlushWriteBufferCallbackBase* callback)
{
    // A second attach keeps the existing buffer and callback.
    if (m_writeBuffer != nullptr)
        return;
    m_writeBuffer = std::make_unique_for_overwrite<std::uint8_t[]>(kWriteBufferSize);
    m_writeBufferLength = 0;
    m_flushCallback = callback;
}

std::string FileBinary::ReadString()
{
    // A length byte is followed by that many bytes, and the text ends at the first zero. 04 'a'
    // 'b' 'c' 00 gives "abc".
    std::uint8_t count = 0;
    Read(&count, 1, 1);
    std::string bytes(count, '\0');
    Read(bytes.data(), count, 1);
    return bytes.substr(0, bytes.find('\0'));
}

void FileBinary::WriteString(const std::string& text)
{
    // strlen stops at an embedded zero. The count includes the terminator, which c_str supplies as
    // the last written byte.
    const std::size_t length = std::strlen(text.c_str());
    if (length > kMaxStringLength)
        throw FileError(L"Failed to write a string of " + std::to_wstring(length) +
                        L" characters to '" + GetDisplayName() + L"' file");
    const auto count = static_cast<std::uint8_t>(length + 1);
    Write(&count, 1, 1);
    Write(text.c_str(), count, 1);
}

std::wstring FileBinary::ReadWString()
{
    std::uint8_t count = 0;
    Read(&count, 1, 1);
    // The count is in UTF-16 units of two bytes each, and the text stops at the first zero unit.
    std::string bytes(static_cast<std::size_t>(count) * 2, '\0');
    Read(bytes.data(), count, 2);
    std::size_t units = 0;
    while (units < count && (bytes[2 * units] != 0 || bytes[2 * units + 1] != 0))
        ++units;
    return Utf16LEToWide(bytes.data(), units);
}

void FileBinary::WriteWString(const std::wstring& text)
{
    // The copy stops at the first zero character. After conversion to UTF-16LE the length counts
    // units, so a character outside the Basic Multilingual Plane counts as two.
    const std::wstring untilZero(text.c_str());
    const std::string units = WideToUtf16LE(untilZero);
    const std::size_t length = units.size() / 2;
    if (length > kMaxWStringLength)
        throw FileError(L"Failed to write a string of " + std::to_wstring(length) +
                        L" characters to '" + GetDisplayName() + L"' file");
    const auto count = static_cast<std::uint8_t>(length + 1);
    Write(&count, 1, 1);
    // The two zero bytes are the terminating unit that count includes.
    const std::string withZero = units + std::string(2, '\0');
    Write(withZero.data(), count, 2);
}

bool FileBinary::ReadBool()
{
    return ReadUInt8() != 0;
}

std::uint8_t FileBinary::ReadUInt8()
{
    std::uint8_t value = 0;
    Read(&value, 1, 1);
    return value;
}

std::uint16_t FileBinary::ReadUInt16()
{
    std::uint8_t bytes[2] = {};
    Read(bytes, 1, 2);
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

void FileBinary::WriteBool(bool value)
{
    const std::uint8_t byte = value ? 1 : 0;
    Write(&byte, 1, 1);
}

std::uint32_t FileBinary::ReadUInt32()
{
    std::uint8_t bytes[4] = {};
    Read(bytes, 1, 4);
    return FromLittleEndian(bytes);
}

void FileBinary::WriteUInt32(std::uint32_t value)
{
    std::uint8_t bytes[4];
    ToLittleEndian(value, bytes);
    Write(bytes, 1, 4);
}

std::int32_t FileBinary::ReadInt32()
{
    return static_cast<std::int32_t>(ReadUInt32());
}

void FileBinary::WriteInt32(std::int32_t value)
{
    WriteUInt32(static_cast<std::uint32_t>(value));
}

float FileBinary::ReadFloat()
{
    return std::bit_cast<float>(ReadUInt32());
}

void FileBinary::WriteFloat(float value)
{
    WriteUInt32(std::bit_cast<std::uint32_t>(value));
}

double FileBinary::ReadDouble()
{
    // The low word comes first, matching WriteDouble.
    const std::uint64_t low = ReadUInt32();
    const std::uint64_t high = ReadUInt32();
    return std::bit_cast<double>(low | (high << 32));
}

void FileBinary::WriteDouble(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    std::uint8_t bytes[8];
    ToLittleEndian(static_cast<std::uint32_t>(bits), bytes);
    ToLittleEndian(static_cast<std::uint32_t>(bits >> 32), bytes + 4);
    Write(bytes, 1, 8);
}

void CheckRecordCount(FileBinary& stream, std::int64_t count, std::uint32_t recordSize)
{
    // A 32-bit count times any record size a format has fits in 64 bits.
    const std::int64_t bytes = count * static_cast<std::int64_t>(recordSize);
    // A negative count, or records that cannot fit in the stream's remaining bytes, fail here
    // before they are read. For example, count 1000 with recordSize 12 needs 12000 bytes left.
    if (count < 0 || bytes > static_cast<std::int64_t>(stream.GetRemaining()))
        throw FileError(L"Failed to read " + std::to_wstring(bytes) + L" bytes from '" +
                        stream.GetDisplayName() + L"' file");
}

} // namespace ZephraEngine
