#pragma once

#include <cstdint>

#include "engine/core/FileBinary.h"

namespace ZephraEngine
{

// Gathers the three sums of a file's bytes from offset 25 on, as the stream
// hands them to the file: all bytes, those at odd and those at even offsets.
class FlushFileFormatWriteBufferCallback : public FlushWriteBufferCallbackBase
{
public:
    static constexpr std::uint32_t kFirstSummedOffset = 25;

    void OnFlush(const std::uint8_t* data, std::uint32_t count) override;
    // Offset 0, sums 0, enabled.
    void Reset();

    std::uint32_t GetSumAll() const { return m_sumAll; }
    std::uint32_t GetSumOdd() const { return m_sumOdd; }
    std::uint32_t GetSumEven() const { return m_sumEven; }

private:
    std::uint32_t m_nextOffset = 0;
    std::uint32_t m_sumAll = 0;
    std::uint32_t m_sumEven = 0;
    std::uint32_t m_sumOdd = 0;
};

} // namespace ZephraEngine
