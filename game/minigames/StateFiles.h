#pragma once

// The minigames' own state files: folder + "\" + name, little-endian values
// in a byte blob, and the four forms the files are made of (an int32 array,
// an array of fixed-size records, a blob, single values). A file is built in
// memory and written through the file manager in one go (inside the open
// save batch when there is one); reading takes the whole file into scratch
// first, so a state is applied whole or not at all.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TheGame
{

// Own files hold a few hundred bytes: anything longer is damaged.
inline constexpr std::uint32_t kStateFileLimit = 64u * 1024u;

std::wstring StateFilePath(const std::wstring& folder, const std::wstring& fileName);

// Appends to a byte vector, least significant byte first.
class StateBlobWriter
{
public:
    explicit StateBlobWriter(std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}

    void PutByte(std::uint8_t value) { m_bytes.push_back(value); }
    // 1 or 0.
    void PutFlag(bool value) { PutByte(value ? 1 : 0); }
    void PutInt(std::int32_t value);
    void PutFloat(float value);
    void PutIntPair(std::int32_t first, std::int32_t second);
    // int32 count, then the values.
    void PutIntArray(const std::vector<std::int32_t>& values);
    // int32 count, then count records of recordSize bytes (records holds
    // them back to back).
    void PutRecords(const std::vector<std::uint8_t>& records, std::uint32_t recordSize);
    // int32 byte count, then the bytes.
    void PutBlob(const std::vector<std::uint8_t>& blob);

private:
    std::vector<std::uint8_t>& m_bytes;
};

// Reads a byte vector from the front. A read that would pass the end reads
// nothing, leaves its target unchanged and answers false; counts are checked
// against the bytes left before anything is sized.
class StateBlobReader
{
public:
    explicit StateBlobReader(const std::vector<std::uint8_t>& bytes)
        : m_data(bytes.data()), m_size(bytes.size())
    {
    }

    bool GetByte(std::uint8_t& value);
    bool GetInt(std::int32_t& value);
    bool GetFloat(float& value);
    bool GetIntPair(std::int32_t& first, std::int32_t& second);
    // A negative count, or one beyond the bytes left, is refused whole.
    bool GetIntArray(std::vector<std::int32_t>& values);
    bool GetRecords(std::vector<std::uint8_t>& records, std::uint32_t recordSize);
    bool GetBlob(std::vector<std::uint8_t>& blob);

    std::size_t GetRemaining() const { return m_size - m_position; }
    bool AtEnd() const { return m_position == m_size; }

private:
    // Takes count records of size bytes from the front, or nothing.
    const std::uint8_t* Take(std::int64_t count, std::uint32_t size);

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

// Writes what write appends. False when the file cannot be written: the
// previous file stays, an open save batch fails (its commit names the file),
// outside a batch one error line names it.
bool SaveStateFile(const std::wstring& path, const std::function<void(StateBlobWriter&)>& write);
// Reads the whole file and hands it to parse, which answers false for a
// damaged file. False, with one error line naming the file, when it is
// missing, unreadable, larger than kStateFileLimit or damaged.
bool LoadStateFile(const std::wstring& path, const std::function<bool(StateBlobReader&)>& parse);

// A file that is one int32 array and nothing after it.
bool SaveIntArrayFile(const std::wstring& path, const std::vector<std::int32_t>& values);
// values is empty unless the file was read whole.
bool LoadIntArrayFile(const std::wstring& path, std::vector<std::int32_t>& values);

// A file that is one blob and nothing after it.
bool SaveBlobFile(const std::wstring& path, const std::vector<std::uint8_t>& blob);
// blob is empty unless the file was read whole.
bool LoadBlobFile(const std::wstring& path, std::vector<std::uint8_t>& blob);

} // namespace TheGame
