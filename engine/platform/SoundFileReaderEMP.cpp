/*
 * Stands in with eight bytes of 8-bit mono silence at 22050 Hz; Read hands them out until they run
 * out, then reports the end.
 */
#include "engine/platform/SoundFileReaderEMP.h"

#include <algorithm>
#include <cstring>

namespace ZephraEngine
{

SoundFileReaderEMP::SoundFileReaderEMP(const std::string& fileName) : SoundFileReader(fileName)
{
    m_dataSize = 8;
    m_channels = 1;
    m_bitsPerSample = 8;
    m_sampleRate = 22050;
}

void SoundFileReaderEMP::Read(void* destination, std::uint32_t bytes, std::uint32_t& bytesRead,
                              bool& endReached)
{
    const bool nothingAsked = bytes == 0;
    // Clamped to what is left, so m_position never passes m_dataSize: asking 5 at position 6 gives
    // 2.
    bytes = std::min(bytes, m_dataSize - m_position);
    m_position += bytes;
    if (bytes != 0)
    {
        std::memset(destination, 128, bytes);
    }
    bytesRead = bytes;
    endReached = nothingAsked || m_position == m_dataSize;
}

} // namespace ZephraEngine
