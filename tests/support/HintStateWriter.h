#pragma once

// The hint-system state block written from its byte table, with the damage
// a test needs: any count, any length byte, names without their zero byte,
// any flag byte. Cut the result for a short file.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport
{

struct HintStateRecord
{
    HintStateRecord(std::string name, std::uint8_t flag,
                    std::optional<std::uint8_t> length = std::nullopt, bool noZero = false)
        : name(std::move(name)), flag(flag), length(length), noZero(noZero)
    {
    }

    std::string name;
    std::uint8_t flag = 0;
    // The length byte as written; by default the name's length + 1.
    std::optional<std::uint8_t> length;
    // Leave out the zero byte after the name (the length then counts only
    // the name's bytes unless set).
    bool noZero = false;
};

// int32 solved count, uint32 count (by default the number of records), then
// the records.
std::string HintStateBytes(std::int32_t solvedCount, const std::vector<HintStateRecord>& records,
                           std::optional<std::uint32_t> count = std::nullopt);

} // namespace TestSupport
