/*
 * Assembles the hint-state block little-endian: the solved count and the record count as four-byte
 * words, then each record as a length byte, the body cut to that length, and a flag byte.
 */
#include "tests/support/HintStateWriter.h"

namespace TestSupport
{

namespace
{

void PutUInt32(std::string& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

std::string HintStateBytes(std::int32_t solvedCount, const std::vector<HintStateRecord>& records,
                           std::optional<std::uint32_t> count)
{
    std::string bytes;
    PutUInt32(bytes, static_cast<std::uint32_t>(solvedCount));
    PutUInt32(bytes, count.value_or(static_cast<std::uint32_t>(records.size())));
    for (const HintStateRecord& record : records)
    {
        std::string body = record.name;
        if (!record.noZero)
            body += '\0';
        // For name "ab" the body is "ab\0" and the length is 3. A set length of 1 writes only "a".
        // A longer length writes the whole body, because substr stops at the end.
        const std::uint8_t length = record.length.value_or(static_cast<std::uint8_t>(body.size()));
        bytes += static_cast<char>(length);
        bytes += body.substr(0, length);
        bytes += static_cast<char>(record.flag);
    }
    return bytes;
}

} // namespace TestSupport
