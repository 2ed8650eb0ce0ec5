#include "engine/platform/SoundFileReaderOGG.h"

#include <cstdio>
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
    OpenFile();
    try
    {
        m_bitsPerSample = 16;
        Open();
        const vorbis_info* info = m_stream ? ov_info(m_stream, -1) : nullptr;
        const ogg_int64_t samples = m_stream ? ov_pcm_total(m_stream, -1) : OV_EINVAL;
        if (!info || samples < 0)
        {
            throw FileError(L"Failed to load '" + NarrowToWide(m_openName) +
                            L"' sound file - incorrect format");
        }
        m_channels = static_cast<std::uint32_t>(info->channels);
        m_sampleRate = static_cast<std::uint32_t>(info->rate);
        const auto bytes = static_cast<std::uint64_t>(samples) * m_channels * 2;
        m_dataSize = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(bytes, std::numeric_limits<std::uint32_t>::max()));
        Close();
    }
    catch (const FileError&)
    {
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
    if (m_stream)
    {
        Rewind();
        return;
    }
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
    m_stream = stream;
}

void SoundFileReaderOGG::Close()
{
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
        Open();
        if (!m_stream)
        {
            return;
        }
    }
    ov_pcm_seek(m_stream, 0);
}

void SoundFileReaderOGG::Read(void* destination, std::uint32_t bytes, std::uint32_t& bytesRead,
                              bool& endReached)
{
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
    int errors = 0;
    while (bytesRead < bytes)
    {
        const auto wanted = static_cast<int>(
            std::min<std::uint32_t>(bytes - bytesRead, std::numeric_limits<int>::max()));
        int section = 0;
        const long result = ov_read(m_stream, out + bytesRead, wanted, 0, 2, 1, &section);
        if (result == 0)
        {
            endReached = true;
            break;
        }
        if (result < 0)
        {
            if (++errors >= kMaxErrorsInARow)
            {
                endReached = true;
                break;
            }
            continue;
        }
        errors = 0;
        bytesRead += static_cast<std::uint32_t>(result);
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
    if (static_cast<double>(seconds) < ov_time_total(m_stream, -1))
    {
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
        return 0;
    }
}

int SoundFileReaderOGG::SeekCallback(void* reader, std::int64_t offset, int origin) noexcept
{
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
    return 0;
}

long SoundFileReaderOGG::TellCallback(void* reader) noexcept
{
    try
    {
        return static_cast<long>(static_cast<SoundFileReaderOGG*>(reader)->m_file->Tell());
    }
    catch (...)
    {
        return -1;
    }
}

} // namespace ZephraEngine
