#pragma once

// The engine's binary stream: a disk file read whole or piece by piece, a
// region of a pack's file, a block of memory, or a disk file being written
// (optionally through a 64 KiB buffer whose blocks a callback sees first).
// Numbers are little-endian on disk.

#include <bit>
#include <concepts>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace ZephraEngine
{

class EngineFile;

// The engine's own numbering. For origin 1 the target is size - offset, so
// adapters of the C library's SEEK_END negate its offset.
enum SeekOrigin : std::int32_t
{
    SEEK_ORIGIN_BEGIN = 0,
    SEEK_ORIGIN_END = 1,
    SEEK_ORIGIN_CURRENT = 2,
};

// Sees every block a writing stream hands to its file, in file order, while
// enabled.
class FlushWriteBufferCallbackBase
{
public:
    virtual ~FlushWriteBufferCallbackBase() = default;
    virtual void OnFlush(const std::uint8_t* data, std::uint32_t count) = 0;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

private:
    bool m_enabled = true;
};

class FileBinary
{
public:
    static constexpr std::uint32_t kWriteBufferSize = 0x10000;
    static constexpr std::uint32_t kLargestBufferedWrite = 0x8000;
    static constexpr std::uint32_t kMaxStringLength = 254;
    static constexpr std::uint32_t kMaxWStringLength = 253;

    // A stream for reading. With regionSize 0 and no memory, the disk file
    // path (made full by the file manager); else a memory block (memory set)
    // or a region of regionFile starting at regionOffset. Throws FileError.
    FileBinary(const std::string& path, std::uint32_t cacheLimit, std::uint32_t regionSize,
               std::uint8_t* memory, bool ownsMemory, EngineFile* regionFile,
               std::uint32_t regionOffset, std::int32_t flushOnClose);
    // A disk file for reading or writing. Throws FileError.
    FileBinary(const std::wstring& path, bool writeMode, std::uint32_t cacheLimit,
               std::int32_t flushOnClose);
    // A writing stream that was not closed is flushed and committed
    // best-effort; failures are logged, never thrown. When the stream is
    // deleted while an exception is passing, the previous file is kept.
    virtual ~FileBinary();

    FileBinary(const FileBinary&) = delete;
    FileBinary& operator=(const FileBinary&) = delete;

    // Reads count * elementSize bytes. With bytesRead, a short read is only
    // reported (in bytes); without, it throws FileError after storing what
    // could be read.
    void Read(void* dest, std::uint32_t count, std::uint32_t elementSize,
              std::uint32_t* bytesRead = nullptr);
    // Up to count of the next bytes as a view into the content held in
    // memory, valid while the stream lives; the position moves past them.
    // Fewer at the end, and none when the content is read piece by piece
    // (GetData() is null): a reader of a cached file need not copy it.
    std::span<const std::uint8_t> ReadView(std::uint32_t count);
    // Writes count * elementSize bytes; throws FileError on a short write.
    void Write(const void* data, std::uint32_t count, std::uint32_t elementSize);
    // Hands the waiting bytes of the write buffer to the file.
    void Flush();
    // False when the target had to be clamped to 0..size.
    bool Seek(std::int32_t offset, SeekOrigin origin);
    std::uint32_t Tell();
    std::uint32_t GetSize();
    // Creates the 64 KiB write buffer (once) with callback (may be null).
    void AttachWriteBuffer(FlushWriteBufferCallbackBase* callback);
    // Finishes the stream: a writing stream's bytes are flushed and replace
    // the file on disk. Throws FileError when they cannot be written; the
    // previous file is then kept.
    void Close();
    // While false, closing a writing stream keeps the previous file (a
    // header writer holds it until its header is final). True by default.
    void SetCommitAllowed(bool allowed) { m_commitAllowed = allowed; }

    // uint8 n (characters + 1), then the characters and a NUL. Writing more
    // than kMaxStringLength characters throws FileError.
    std::string ReadString();
    void WriteString(const std::string& text);
    // uint8 n (UTF-16 units + 1), then n UTF-16LE units ending with 0.
    // Writing more than kMaxWStringLength units throws FileError.
    std::wstring ReadWString();
    void WriteWString(const std::wstring& text);
    bool ReadBool();
    void WriteBool(bool value);
    std::uint8_t ReadUInt8();
    std::uint16_t ReadUInt16();
    std::int32_t ReadInt32();
    void WriteInt32(std::int32_t value);
    std::uint32_t ReadUInt32();
    void WriteUInt32(std::uint32_t value);
    float ReadFloat();
    void WriteFloat(float value);
    // IEEE 754 binary64, little-endian.
    double ReadDouble();
    void WriteDouble(double value);

    const std::wstring& GetName() const { return m_name; }
    // The name as messages show it: a file on the disk in the native form.
    std::wstring GetDisplayName() const;
    bool IsWriteMode() const { return m_writeMode != 0; }
    bool HasWriteBuffer() const { return m_writeBuffer != nullptr; }
    // The whole content when it is held in memory, else null.
    std::uint8_t* GetData() const { return m_data; }
    // The open file when the content is read piece by piece, else null.
    EngineFile* GetFile() const { return m_file; }
    // The bytes a read can still return.
    std::uint32_t GetRemaining() const { return m_size - m_position; }

private:
    void OpenDisk(std::uint32_t cacheLimit, std::int32_t flushOnClose);
    void WriteToFile(const std::uint8_t* data, std::uint32_t bytes);
    // cause: the file's errno, 0 when none is known.
    [[noreturn]] void ThrowWriteError(std::uint64_t bytes, int cause);

    std::wstring m_name;
    EngineFile* m_file = nullptr;
    FlushWriteBufferCallbackBase* m_flushCallback = nullptr;
    std::int32_t m_writeMode = 0;
    std::uint32_t m_size = 0;
    std::uint32_t m_position = 0;
    std::uint8_t* m_data = nullptr;
    bool m_ownsData = true;
    std::unique_ptr<std::uint8_t[]> m_writeBuffer;
    std::uint32_t m_writeBufferLength = 0;
    bool m_external = false;
    std::uint32_t m_regionOffset = 0;
    bool m_commitAllowed = true;
    int m_uncaughtAtOpen = std::uncaught_exceptions();
};

template <typename T>
concept PairWithXY = requires(T pair)
{
    pair.x;
    pair.y;
};

namespace FileBinaryDetail
{
template <typename T>
void ReadComponent(FileBinary& stream, T& component)
{
    if constexpr (std::same_as<T, float>)
        component = stream.ReadFloat();
    else if constexpr (std::same_as<T, std::uint32_t>)
        component = stream.ReadUInt32();
    else
    {
        static_assert(std::same_as<T, std::int32_t>, "pair components are 32-bit");
        component = stream.ReadInt32();
    }
}

template <typename T>
void AppendComponent(std::vector<std::uint8_t>& bytes, T component)
{
    static_assert(sizeof(T) == 4, "pair components are 32-bit");
    const auto value = std::bit_cast<std::uint32_t>(component);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

template <typename Pair>
auto& First(Pair& pair)
{
    if constexpr (PairWithXY<Pair>)
        return pair.x;
    else
        return pair.first;
}

template <typename Pair>
auto& Second(Pair& pair)
{
    if constexpr (PairWithXY<Pair>)
        return pair.y;
    else
        return pair.second;
}

} // namespace FileBinaryDetail

// Throws the short-read FileError ("Failed to read <count * recordSize>
// bytes ...") unless count records of recordSize bytes can still be read
// from stream, so a damaged count fails before anything is allocated. A
// negative count always throws.
void CheckRecordCount(FileBinary& stream, std::int64_t count, std::uint32_t recordSize);

namespace FileBinaryDetail
{
inline void CheckPairCount(FileBinary& stream, std::int32_t count)
{
    CheckRecordCount(stream, count, 8);
}
} // namespace FileBinaryDetail

// int32 count, then count pairs of two 32-bit values (x/y or first/second),
// the pairs in one write.
template <typename Pair>
void WritePairVector(FileBinary& stream, const std::vector<Pair>& pairs)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pairs.size() * 8);
    for (const Pair& pair : pairs)
    {
        Pair copy = pair;
        FileBinaryDetail::AppendComponent(bytes, FileBinaryDetail::First(copy));
        FileBinaryDetail::AppendComponent(bytes, FileBinaryDetail::Second(copy));
    }
    stream.WriteInt32(static_cast<std::int32_t>(pairs.size()));
    stream.Write(bytes.data(), static_cast<std::uint32_t>(pairs.size()), 8);
}

// A stored count of 0 leaves pairs as it is. A negative count, or one larger
// than the stream can hold, throws FileError before anything is allocated.
template <typename Pair>
void ReadPairVector(FileBinary& stream, std::vector<Pair>& pairs)
{
    const std::int32_t count = stream.ReadInt32();
    if (count == 0)
        return;
    FileBinaryDetail::CheckPairCount(stream, count);
    pairs.assign(static_cast<std::size_t>(count), Pair{});
    for (Pair& pair : pairs)
    {
        FileBinaryDetail::ReadComponent(stream, FileBinaryDetail::First(pair));
        FileBinaryDetail::ReadComponent(stream, FileBinaryDetail::Second(pair));
    }
}

} // namespace ZephraEngine
