#pragma once

// The saved game's headerless files written from their byte tables, with the
// damage a test needs. Cut a result for a short file. Each format has its
// own functions below.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport
{

// --- Minigame state: "<minigame>\base_info.mgs" ---

// The three flag bytes as given: completed, active, skipped.
std::string MiniGameBaseInfoBytes(std::uint8_t completed, std::uint8_t active,
                                  std::uint8_t skipped);

// --- Achievements: "_achievements.ffs" ---

// A string of the file: uint8 n, then the bytes and a zero.
struct SavedString
{
    SavedString(const char* text) : text(text) {}
    SavedString(std::string text, std::optional<std::uint8_t> length = std::nullopt,
                bool noZero = false)
        : text(std::move(text)), length(length), noZero(noZero)
    {
    }

    std::string text;
    // The length byte as written; by default the text's length + 1 (or its
    // length alone with noZero).
    std::optional<std::uint8_t> length;
    // Leave out the zero byte after the text.
    bool noZero = false;
};

struct AchievementRecordBytes
{
    AchievementRecordBytes(SavedString name, std::uint8_t received, std::int32_t current,
                           std::int32_t target, std::vector<SavedString> keys = {},
                           std::optional<std::uint32_t> keyCount = std::nullopt)
        : name(std::move(name)), received(received), current(current), target(target),
          keys(std::move(keys)), keyCount(keyCount)
    {
    }

    SavedString name;
    std::uint8_t received = 0;
    std::int32_t current = 0;
    std::int32_t target = 0;
    std::vector<SavedString> keys;
    // The key count as written; by default the number of keys.
    std::optional<std::uint32_t> keyCount;
};

std::string AchievementsBytes(const std::vector<AchievementRecordBytes>& records);

} // namespace TestSupport
