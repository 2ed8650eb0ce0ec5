#include "tests/support/SavedGameWriter.h"

namespace TestSupport
{

namespace
{
void AppendUInt32(std::string& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
}

void AppendString(std::string& bytes, const SavedString& text)
{
    const std::size_t natural = text.text.size() + (text.noZero ? 0 : 1);
    bytes += static_cast<char>(text.length.value_or(static_cast<std::uint8_t>(natural)));
    bytes += text.text;
    if (!text.noZero)
        bytes += '\0';
}
} // namespace

std::string MiniGameBaseInfoBytes(std::uint8_t completed, std::uint8_t active, std::uint8_t skipped)
{
    return {static_cast<char>(completed), static_cast<char>(active), static_cast<char>(skipped)};
}

std::string AchievementsBytes(const std::vector<AchievementRecordBytes>& records)
{
    std::string bytes;
    for (const AchievementRecordBytes& record : records)
    {
        AppendString(bytes, record.name);
        bytes += static_cast<char>(record.received);
        AppendUInt32(bytes, static_cast<std::uint32_t>(record.current));
        AppendUInt32(bytes, static_cast<std::uint32_t>(record.target));
        AppendUInt32(bytes,
                     record.keyCount.value_or(static_cast<std::uint32_t>(record.keys.size())));
        for (const SavedString& key : record.keys)
            AppendString(bytes, key);
    }
    return bytes;
}

} // namespace TestSupport
