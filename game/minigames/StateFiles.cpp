/*
 * Encodes minigame state as fixed-width little-endian values: the writer appends to a caller's
 * byte vector, and the reader hands out bounded pieces of a whole-file buffer through Take,
 * checking every count read against the bytes left. SaveStateFile builds all bytes in memory
 * before passing them to the side-file saver in a single write. LoadStateFile reads the whole
 * file, refuses one over kStateFileLimit and turns a false parse into a thrown FileError. The
 * array and blob loaders accept a file only when it ends exactly where the value does.
 */
#include "game/minigames/StateFiles.h"

#include <bit>
#include <cstring>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "quests/SideFile.h"

using ZephraEngine::FileBinary;
using ZephraEngine::FileError;

namespace TheGame
{

namespace
{
constexpr const wchar_t* kWhat = L"minigame state";

std::int32_t IntAt(const std::uint8_t* bytes)
{
    // Bytes are assembled least significant first whatever the host's byte order, with shifts done
    // on uint32: bytes 01 00 00 80 give 0x80000001, that is -2147483647.
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}
} // namespace

std::wstring StateFilePath(const std::wstring& folder, const std::wstring& fileName)
{
    return folder + L"\\" + fileName;
}

void StateBlobWriter::PutInt(std::int32_t value)
{
    // Shifting the unsigned copy keeps negative values well defined: -1 is written as FF FF FF FF.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        m_bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
}

void StateBlobWriter::PutFloat(float value)
{
    // The float is stored as its bit pattern, so GetFloat gets back the same bits.
    PutInt(std::bit_cast<std::int32_t>(value));
}

void StateBlobWriter::PutIntPair(std::int32_t first, std::int32_t second)
{
    PutInt(first);
    PutInt(second);
}

void StateBlobWriter::PutIntArray(const std::vector<std::int32_t>& values)
{
    PutInt(static_cast<std::int32_t>(values.size()));
    for (const std::int32_t value : values)
        PutInt(value);
}

void StateBlobWriter::PutRecords(const std::vector<std::uint8_t>& records, std::uint32_t recordSize)
{
    // The count is in records, not bytes: 12 bytes at recordSize 4 write a count of 3, then the 12
    // bytes.
    PutInt(static_cast<std::int32_t>(records.size() / recordSize));
    m_bytes.insert(m_bytes.end(), records.begin(), records.end());
}

void StateBlobWriter::PutBlob(const std::vector<std::uint8_t>& blob)
{
    // Here the count is in bytes, which is what GetBlob reads back as one-byte records.
    PutInt(static_cast<std::int32_t>(blob.size()));
    m_bytes.insert(m_bytes.end(), blob.begin(), blob.end());
}

const std::uint8_t* StateBlobReader::Take(std::int64_t count, std::uint32_t size)
{
    // 64-bit arithmetic: a count near 2^31 times the size cannot wrap.
    if (count < 0 || size == 0 || count > static_cast<std::int64_t>(GetRemaining() / size))
        return nullptr;
    const std::uint8_t* at = m_data + m_position;
    // The position moves only on success, so a refused Take leaves the reader where it was.
    m_position += static_cast<std::size_t>(count) * size;
    return at;
}

bool StateBlobReader::GetByte(std::uint8_t& value)
{
    const std::uint8_t* at = Take(1, 1);
    if (at == nullptr)
        return false;
    value = *at;
    return true;
}

bool StateBlobReader::GetInt(std::int32_t& value)
{
    const std::uint8_t* at = Take(1, 4);
    if (at == nullptr)
        return false;
    value = IntAt(at);
    return true;
}

bool StateBlobReader::GetFloat(float& value)
{
    std::int32_t bits = 0;
    if (!GetInt(bits))
        return false;
    value = std::bit_cast<float>(bits);
    return true;
}

bool StateBlobReader::GetIntPair(std::int32_t& first, std::int32_t& second)
{
    // Both values are taken as one 8-byte piece, so neither target changes unless both fit.
    const std::uint8_t* at = Take(2, 4);
    if (at == nullptr)
        return false;
    first = IntAt(at);
    second = IntAt(at + 4);
    return true;
}

bool StateBlobReader::GetIntArray(std::vector<std::int32_t>& values)
{
    const std::size_t start = m_position;
    std::int32_t count = 0;
    const std::uint8_t* at = nullptr;
    if (!GetInt(count) || (at = Take(count, 4)) == nullptr)
    {
        // The reader goes back to before the count, so a count whose values do not fit leaves
        // nothing read.
        m_position = start;
        return false;
    }
    // Resizing comes only after Take has proved count times 4 bytes exist, so a damaged count
    // cannot force a huge allocation.
    values.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = IntAt(at + i * 4);
    return true;
}

bool StateBlobReader::GetRecords(std::vector<std::uint8_t>& records, std::uint32_t recordSize)
{
    const std::size_t start = m_position;
    std::int32_t count = 0;
    const std::uint8_t* at = nullptr;
    if (!GetInt(count) || (at = Take(count, recordSize)) == nullptr)
    {
        m_position = start;
        return false;
    }
    // assign replaces whatever records held before.
    records.assign(at, at + static_cast<std::size_t>(count) * recordSize);
    return true;
}

bool StateBlobReader::GetBlob(std::vector<std::uint8_t>& blob)
{
    return GetRecords(blob, 1);
}

bool SaveStateFile(const std::wstring& path, const std::function<void(StateBlobWriter&)>& write)
{
    std::vector<std::uint8_t> bytes;
    StateBlobWriter writer(bytes);
    // The callback fills the memory vector before any file is touched.
    write(writer);
    return VovizUrozez::SaveSideFile(
        path, kWhat,
        [&bytes](FileBinary& stream)
        {
            // An empty vector writes an empty file without calling Write.
            if (!bytes.empty())
                stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 1);
        });
}

bool LoadStateFile(const std::wstring& path, const std::function<bool(StateBlobReader&)>& parse)
{
    return VovizUrozez::ReadSideFile(path, kWhat,
                                     [&parse](FileBinary& stream)
                                     {
                                         const std::uint32_t size = stream.GetSize();
                                         // The size is checked before the buffer is allocated.
                                         if (size > kStateFileLimit)
                                             throw FileError(L"the file is larger than 64 KiB");
                                         std::vector<std::uint8_t> bytes(size);
                                         // A zero-size file still reaches parse with an empty
                                         // reader; GetIntArray and GetBlob fail on it, so such a
                                         // file counts as damaged for those loaders.
                                         if (size != 0)
                                             stream.Read(bytes.data(), size, 1);
                                         StateBlobReader reader(bytes);
                                         if (!parse(reader))
                                             throw FileError(L"the file is damaged");
                                     });
}

bool SaveIntArrayFile(const std::wstring& path, const std::vector<std::int32_t>& values)
{
    return SaveStateFile(path, [&values](StateBlobWriter& writer) { writer.PutIntArray(values); });
}

bool LoadIntArrayFile(const std::wstring& path, std::vector<std::int32_t>& values)
{
    std::vector<std::int32_t> read;
    const bool loaded = LoadStateFile(path, [&read](StateBlobReader& reader)
                                      { return reader.GetIntArray(read) && reader.AtEnd(); });
    // Parsing fills a local vector, so values receives either the whole array or nothing from the
    // file.
    values = loaded ? std::move(read) : std::vector<std::int32_t>{};
    return loaded;
}

bool SaveBlobFile(const std::wstring& path, const std::vector<std::uint8_t>& blob)
{
    return SaveStateFile(path, [&blob](StateBlobWriter& writer) { writer.PutBlob(blob); });
}

bool LoadBlobFile(const std::wstring& path, std::vector<std::uint8_t>& blob)
{
    std::vector<std::uint8_t> read;
    const bool loaded = LoadStateFile(path, [&read](StateBlobReader& reader)
                                      { return reader.GetBlob(read) && reader.AtEnd(); });
    // As with the int array: only a blob read whole reaches the caller.
    blob = loaded ? std::move(read) : std::vector<std::uint8_t>{};
    return loaded;
}

} // namespace TheGame
