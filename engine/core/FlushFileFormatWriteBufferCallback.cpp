/*
 * Sums flushed bytes by their file offset, carried across calls in m_nextOffset; Reset starts a
 * new file.
 */
#include "engine/core/FlushFileFormatWriteBufferCallback.h"

namespace ZephraEngine
{

void FlushFileFormatWriteBufferCallback::OnFlush(const std::uint8_t* data, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // Example: a flush starting at offset 20 skips indices 0 to 4; index 5 is offset 25, which
        // is odd.
        const std::uint64_t offset = static_cast<std::uint64_t>(m_nextOffset) + i;
        if (offset < kFirstSummedOffset)
            continue;
        m_sumAll += data[i];
        if (offset % 2 == 1)
            m_sumOdd += data[i];
        else
            m_sumEven += data[i];
    }
    m_nextOffset += count;
}

void FlushFileFormatWriteBufferCallback::Reset()
{
    m_nextOffset = 0;
    m_sumAll = 0;
    m_sumEven = 0;
    m_sumOdd = 0;
    SetEnabled(true);
}

} // namespace ZephraEngine
