/*
 * Reads 8- or 16-bit PCM from RIFF WAVE files. The constructor parses the header: it checks the
 * RIFF and WAVE tags, walks the chunk list for the format and data chunks, validates the format
 * and records where the samples start and how many bytes they span. Read then copies raw bytes
 * from that range, counting down m_remaining, and Rewind seeks back to its start. A parse failure
 * throws FileError and closes the file.
 */
#include "engine/platform/SoundFileReaderWAV.h"

#include <algorithm>
#include <limits>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/StringUtils.h"

namespace ZephraEngine
{
namespace
{

// Packs four characters with the first in the lowest byte, the order the identifier bytes have in
// a little-endian 32-bit read.
constexpr std::uint32_t FourCC(const char (&text)[5])
{
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[0])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[3])) << 24;
}

constexpr std::uint32_t kRiff = FourCC("RIFF");
constexpr std::uint32_t kWave = FourCC("WAVE");
constexpr std::uint32_t kFormat = FourCC("fmt ");
constexpr std::uint32_t kData = FourCC("data");
// The first chunk follows the 12-byte RIFF header: tag, size and WAVE tag.
constexpr std::uint32_t kFirstChunk = 12;
constexpr std::uint32_t kChunkHeader = 8;

std::uint16_t ReadUInt16(FileBinary& file)
{
    std::uint8_t bytes[2];
    file.Read(bytes, 2, 1);
    // Low byte first.
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

} // namespace

SoundFileReaderWAV::SoundFileReaderWAV(const std::string& fileName) : SoundFileReader(fileName)
{
    OpenFile();
    try
    {
        Parse();
    }
    catch (const FileError&)
    {
        CloseFile();
        throw;
    }
}

void SoundFileReaderWAV::Fail(const wchar_t* reason)
{
    throw FileError(L"Failed to load '" + NarrowToWide(m_openName) + L"' sound file - " + reason);
}

std::uint64_t SoundFileReaderWAV::FindChunk(std::uint32_t identifier, std::uint32_t minimumSize,
                                            std::uint32_t& size)
{
    // 64-bit offsets: a size near 4 GiB must not wrap the walk back onto itself.
    const std::uint64_t fileSize = m_file->GetSize();
    std::uint64_t offset = kFirstChunk;
    // The offset must also fit the signed 32-bit seek.
    while (offset + kChunkHeader <= fileSize &&
           offset <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    {
        m_file->Seek(static_cast<std::int32_t>(offset), SEEK_ORIGIN_BEGIN);
        const std::uint32_t chunk = m_file->ReadUInt32();
        size = m_file->ReadUInt32();
        if (chunk == identifier && size >= minimumSize)
        {
            return offset;
        }
        // A chunk at 12 with size 16 leads to 36.
        std::uint64_t next = offset + kChunkHeader + size;
        // RIFF pads an odd-sized chunk to an even offset; some writers leave
        // the pad byte out, which shows as a chunk identifier one byte early.
        if ((size & 1) != 0 && (HoldsChunkIdentifier(next + 1) || !HoldsChunkIdentifier(next)))
        {
            ++next;
        }
        // A walk that does not advance, or a chunk running past the end, ends the search.
        if (next <= offset || next > fileSize)
        {
            break;
        }
        offset = next;
    }
    // 0 means not found; no chunk can start there, as the walk starts at 12.
    return 0;
}

bool SoundFileReaderWAV::HoldsChunkIdentifier(std::uint64_t offset)
{
    if (offset + kChunkHeader > m_file->GetSize() ||
        offset > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    {
        return false;
    }
    m_file->Seek(static_cast<std::int32_t>(offset), SEEK_ORIGIN_BEGIN);
    const std::uint32_t identifier = m_file->ReadUInt32();
    for (int shift = 0; shift < 32; shift += 8)
    {
        const std::uint32_t character = (identifier >> shift) & 0xFF;
        // Printable ASCII only, space through tilde.
        if (character < 0x20 || character > 0x7E)
        {
            return false;
        }
    }
    return true;
}

void SoundFileReaderWAV::Parse()
{
    const std::uint32_t riff = m_file->ReadUInt32();
    const std::uint32_t riffSize = m_file->ReadUInt32();
    const std::uint32_t wave = m_file->ReadUInt32();
    if (riff != kRiff || riffSize == 0 || wave != kWave)
    {
        Fail(L"no RIFF header");
    }

    std::uint32_t size = 0;
    // At least 16 bytes, the fields read next; reading continues right after the header FindChunk
    // left the file at.
    if (FindChunk(kFormat, 16, size) == 0)
    {
        Fail(L"no format chunk");
    }
    const std::uint16_t formatTag = ReadUInt16(*m_file);
    const std::uint16_t channels = ReadUInt16(*m_file);
    const std::uint32_t sampleRate = m_file->ReadUInt32();
    m_file->ReadUInt32(); // bytes per second
    ReadUInt16(*m_file);  // block align
    const std::uint16_t bits = ReadUInt16(*m_file);
    // No channels or no rate would make the length a division by zero.
    if (formatTag != 1 || channels == 0 || channels > 2 || sampleRate == 0 ||
        (bits != 8 && bits != 16))
    {
        Fail(L"no format chunk");
    }
    m_channels = channels;
    m_sampleRate = sampleRate;
    m_bitsPerSample = bits;

    const std::uint64_t dataChunk = FindChunk(kData, 0, size);
    if (dataChunk == 0)
    {
        Fail(L"no data chunk");
    }
    // Fits 32 bits, as FindChunk returns offsets only up to the signed 32-bit maximum.
    m_dataStart = static_cast<std::uint32_t>(dataChunk + kChunkHeader);
    // A size claiming more than the file holds would make a stream that never ends.
    m_dataSize = std::min(size, m_file->GetSize() - m_dataStart);
    // Leaves the file at the first sample.
    Rewind();
}

void SoundFileReaderWAV::Rewind()
{
    m_remaining = m_dataSize;
    if (m_file)
    {
        m_file->Seek(static_cast<std::int32_t>(m_dataStart), SEEK_ORIGIN_BEGIN);
    }
}

void SoundFileReaderWAV::Read(void* destination, std::uint32_t bytes, std::uint32_t& bytesRead,
                              bool& endReached)
{
    const bool nothingAsked = bytes == 0;
    // Asking more than remains reads only the rest.
    bytes = std::min(bytes, m_remaining);
    m_remaining -= bytes;
    bytesRead = 0;
    if (bytes != 0)
    {
        m_file->Read(destination, bytes, 1, &bytesRead);
    }
    // A short read means the file ended early; the stream ends instead of asking again.
    if (bytesRead < bytes)
    {
        m_remaining = 0;
    }
    // A zero request also reports the end.
    endReached = nothingAsked || m_remaining == 0;
}

} // namespace ZephraEngine
