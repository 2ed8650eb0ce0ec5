#pragma once

// Writes files with the engine's file-format header (uint32 length, 5-byte
// magic, int32 version, optionally the three byte sums of the bytes from
// offset 25), from the format, with damage options.

#include <cstdint>
#include <string>

namespace TestSupport
{

enum class HeaderDamage
{
    None,
    LengthOffByOne,  // the stored length one more than the file
    FlippedDataByte, // one data byte changed after the sums were taken
    Unfinished,      // the placeholder header of a writer that never finished
};

struct HeaderSums
{
    std::uint32_t all = 0;
    std::uint32_t odd = 0;
    std::uint32_t even = 0;
};

// The sums of the bytes of file from offset 25 on, odd and even by offset.
HeaderSums ComputeHeaderSums(const std::string& file);

std::string MakeHeaderFile(const std::string& magic, std::int32_t version, const std::string& data,
                           bool withSums, HeaderDamage damage = HeaderDamage::None);

} // namespace TestSupport
