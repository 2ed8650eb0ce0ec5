/*
 * Decodes Ogg Vorbis through vorbisfile, whose read, seek, tell and close callbacks all go to the
 * reader's FileBinary. The constructor opens the decoder once to learn channels, rate and the
 * length of the links that share the first link's format, then closes it again; Open, Rewind, Read
 * and SeekTime reopen it when needed. Read fills requests in whole sample frames, keeps the tail
 * of a split frame in m_carry for the next call, and stops at the first link whose format differs.
 * ResetPosition runs on each open, close, rewind and seek, so no carried bytes survive a jump.
 */
#include "engine/platform/SoundFileReaderOGG.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include <vorbis/vorbisfile.h>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/StringUtils.h"

namespace ZephraEngine
{
namespace
{

// Holes are skipped, but a stream that only ever reports errors must end.
constexpr int kMaxErrorsInARow = 64;

} // namespace

SoundFileReaderOGG::SoundFileReaderOGG(const std::string& fileName) : SoundFileReader(fileName)
{
    // Open decodes through m_file, so the file is opened before it.
    OpenFile();
    try
    {
        m_bitsPerSample = 16;
        Open();
        const vorbis_info* info = m_stream ? ov_info(m_stream, -1) : nullptr;
        // A failed open leaves no stream, and an unseekable stream or bad link gives a negative
        // total; both are reported as a wrong format.
        const ogg_int64_t total = m_stream ? ov_pcm_total(m_stream, -1) : OV_EINVAL;
        if (!info || total < 0)
        {
            throw FileError(L"Failed to load '" + NarrowToWide(m_openName) +
                            L"' sound file - incorrect format");
        }
        m_channels = static_cast<std::uint32_t>(info->channels);
        m_sampleRate = static_cast<std::uint32_t>(info->rate);
        // A chained file is played on only through the links of the format
        // announced here; a buffer cannot change its format midway.
        std::uint64_t samples = 0;
        m_playableSeconds = 0.0;
        for (int link = 0; link < ov_streams(m_stream) && HasAnnouncedFormat(link); ++link)
        {
            samples +=
                static_cast<std::uint64_t>(std::max<ogg_int64_t>(0, ov_pcm_total(m_stream, link)));
            m_playableSeconds += std::max(0.0, ov_time_total(m_stream, link));
        }
        // Two bytes per sample and channel: 44100 stereo samples give 176400 bytes. Totals beyond
        // 32 bits are capped, not wrapped.
        const auto bytes = samples * m_channels * 2;
        m_dataSize = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(bytes, std::numeric_limits<std::uint32_t>::max()));
        // The decoder stays closed until first use; the file stays open for it.
        Close();
    }
    catch (const FileError&)
    {
        // Both the decoder and the file are released here, since a destructor does not run for a
        // constructor that throws.
        Close();
        CloseFile();
        throw;
    }
}

SoundFileReaderOGG::~SoundFileReaderOGG()
{
    Close();
}

void SoundFileReaderOGG::Open()
{
    // An open decoder is only rewound, so Open also serves as a rewind.
    if (m_stream)
    {
        Rewind();
        return;
    }
    ResetPosition();
    // vorbisfile reads the headers from the file's start, wherever an earlier decode left it.
    m_file->Seek(0, SEEK_ORIGIN_BEGIN);
    const ov_callbacks callbacks = {
        &SoundFileReaderOGG::ReadCallback, &SoundFileReaderOGG::SeekCallback,
        &SoundFileReaderOGG::CloseCallback, &SoundFileReaderOGG::TellCallback};
    auto* stream = new OggVorbis_File{};
    // A failed open has already cleared the stream.
    if (ov_open_callbacks(this, stream, nullptr, 0, callbacks) != 0)
    {
        delete stream;
        return;
    }
    // Opening a chained file whose first link is a single page leaves
    // vorbisfile at the second link.
    if (ov_pcm_tell(stream) != 0)
    {
        ov_pcm_seek(stream, 0);
    }
    // Stored only after a good open, so m_stream is either null or a working decoder that Close
    // frees with ov_clear and delete.
    m_stream = stream;
}

bool SoundFileReaderOGG::HasAnnouncedFormat(int link) const
{
    const vorbis_info* info = ov_info(m_stream, link);
    return info != nullptr && static_cast<std::uint32_t>(info->channels) == m_channels &&
           info->rate == static_cast<long>(m_sampleRate);
}

void SoundFileReaderOGG::ResetPosition()
{
    m_carryStart = 0;
    m_carryEnd = 0;
    m_formatEnded = false;
}

std::uint32_t SoundFileReaderOGG::TakeCarry(char* destination, std::uint32_t bytes)
{
    // Takes at most what is left of the carried frame; with nothing carried, taken is 0 and
    // nothing is copied.
    const std::uint32_t taken = std::min(bytes, m_carryEnd - m_carryStart);
    std::memcpy(destination, m_carry.data() + m_carryStart, taken);
    m_carryStart += taken;
    return taken;
}

void SoundFileReaderOGG::Close()
{
    ResetPosition();
    if (m_stream)
    {
        ov_clear(m_stream);
        delete m_stream;
        m_stream = nullptr;
    }
}

void SoundFileReaderOGG::Rewind()
{
    if (!m_stream)
    {
        // A closed decoder is opened first; if that fails there is nothing to rewind.
        Open();
        if (!m_stream)
        {
            return;
        }
    }
    ResetPosition();
    ov_pcm_seek(m_stream, 0);
}

void SoundFileReaderOGG::Read(void* destination, std::uint32_t bytes, std::uint32_t& bytesRead,
                              bool& endReached)
{
    // Starting from nothing read and ended makes each early return, a zero request or a failed
    // open, report the end.
    bytesRead = 0;
    endReached = true;
    if (bytes == 0)
    {
        return;
    }
    if (!m_stream)
    {
        Open();
        if (!m_stream)
        {
            return;
        }
    }
    endReached = false;
    auto* out = static_cast<char*>(destination);
    // Bytes held over from the last split frame go out first.
    bytesRead = TakeCarry(out, bytes);
    // The decoder hands out whole sample frames only: the part of a frame a
    // request cannot take is kept for the next read.
    const std::uint32_t frameBytes = m_channels * 2;
    int errors = 0;
    while (bytesRead < bytes)
    {
        if (m_formatEnded)
        {
            endReached = true;
            break;
        }
        const std::uint32_t missing = bytes - bytesRead;
        // Under one frame left: one frame is decoded into m_carry and only what fits is copied.
        // Stereo, frameBytes 4, missing 3: 4 bytes decoded, 3 go out, 1 waits.
        const bool partFrame = missing < frameBytes;
        std::uint32_t wanted = frameBytes;
        if (!partFrame)
        {
            // Clamped to int for ov_read and rounded down to whole frames: 1001 bytes in stereo
            // become 1000.
            wanted = std::min<std::uint32_t>(missing, std::numeric_limits<int>::max());
            wanted -= wanted % frameBytes;
        }
        char* target = partFrame ? m_carry.data() : out + bytesRead;
        int section = 0;
        // Little-endian (0), 16-bit (2), signed (1); section receives the link the samples came
        // from.
        const long result = ov_read(m_stream, target, static_cast<int>(wanted), 0, 2, 1, &section);
        if (result == 0)
        {
            endReached = true;
            break;
        }
        if (result < 0)
        {
            // Errors such as holes are retried; only a run of them ends the read, and any good
            // read resets the count.
            if (++errors >= kMaxErrorsInARow)
            {
                endReached = true;
                break;
            }
            continue;
        }
        if (!HasAnnouncedFormat(section))
        {
            // The next link's samples would be played in the wrong format.
            m_formatEnded = true;
            endReached = true;
            break;
        }
        errors = 0;
        if (partFrame)
        {
            m_carryStart = 0;
            m_carryEnd = static_cast<std::uint32_t>(result);
            // Only the part that fits goes out; the rest of the frame stays in m_carry for the
            // next Read.
            bytesRead += TakeCarry(out + bytesRead, missing);
        }
        else
        {
            bytesRead += static_cast<std::uint32_t>(result);
        }
    }
}

bool SoundFileReaderOGG::SeekTime(float seconds)
{
    if (!m_stream)
    {
        Open();
        if (!m_stream)
        {
            return false;
        }
    }
    // A time at or past the playable links would land in a link of another format or past the end;
    // such a seek fails and the position is kept.
    if (static_cast<double>(seconds) < m_playableSeconds)
    {
        // The carried bytes belong to the old position.
        ResetPosition();
        return ov_time_seek(m_stream, seconds) == 0;
    }
    return false;
}

float SoundFileReaderOGG::TellTime()
{
    return m_stream ? static_cast<float>(ov_time_tell(m_stream)) : 0.0f;
}

std::size_t SoundFileReaderOGG::ReadCallback(void* destination, std::size_t size, std::size_t count,
                                             void* reader) noexcept
{
    try
    {
        // The byte count is formed in 64 bits and capped at 32 bits for FileBinary::Read.
        const std::uint64_t wanted = static_cast<std::uint64_t>(size) * count;
        std::uint32_t bytesRead = 0;
        static_cast<SoundFileReaderOGG*>(reader)->m_file->Read(
            destination,
            static_cast<std::uint32_t>(
                std::min<std::uint64_t>(wanted, std::numeric_limits<std::uint32_t>::max())),
            1, &bytesRead);
        return bytesRead;
    }
    catch (...)
    {
        // No exception may cross into the C library; a failed read looks like the end of data.
        return 0;
    }
}

int SoundFileReaderOGG::SeekCallback(void* reader, std::int64_t offset, int origin) noexcept
{
    // Offsets outside the 32-bit range fail; the lowest 32-bit value is refused too, as negating
    // it for an end seek would overflow.
    if (offset <= std::numeric_limits<std::int32_t>::min() ||
        offset > std::numeric_limits<std::int32_t>::max())
    {
        return -1;
    }
    const auto offset32 = static_cast<std::int32_t>(offset);
    FileBinary* file = static_cast<SoundFileReaderOGG*>(reader)->m_file.get();
    try
    {
        switch (origin)
        {
        case SEEK_SET:
            file->Seek(offset32, SEEK_ORIGIN_BEGIN);
            return 0;
        case SEEK_CUR:
            file->Seek(offset32, SEEK_ORIGIN_CURRENT);
            return 0;
        case SEEK_END:
            // The engine's end origin counts backwards.
            file->Seek(-offset32, SEEK_ORIGIN_END);
            return 0;
        default:
            return -1;
        }
    }
    catch (...)
    {
        return -1;
    }
}

int SoundFileReaderOGG::CloseCallback(void*) noexcept
{
    // Leaves the file open, so ov_clear in Close does not end it and the decoder can be reopened.
    return 0;
}

long SoundFileReaderOGG::TellCallback(void* reader) noexcept
{
    try
    {
        // A failure returns -1, which vorbisfile takes as an unknown position.
        return static_cast<long>(static_cast<SoundFileReaderOGG*>(reader)->m_file->Tell());
    }
    catch (...)
    {
        return -1;
    }
}

} // namespace ZephraEngine
