#pragma once

// The saved game's headerless files written from their byte tables, with the
// damage a test needs. Cut a result for a short file. Each format has its
// own functions below.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ProfileFiles.h"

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

// --- Scene progress: "<scene>.sif" ---

// uint32 n, n group names, uint32 m, m (name, found byte); a count set here
// replaces the true one.
struct SceneInfoFile
{
    SceneInfoFile(std::vector<SavedString> groups,
                  std::vector<std::pair<SavedString, std::uint8_t>> items,
                  std::optional<std::uint32_t> groupCount = std::nullopt,
                  std::optional<std::uint32_t> itemCount = std::nullopt)
        : groups(std::move(groups)), items(std::move(items)), groupCount(groupCount),
          itemCount(itemCount)
    {
    }

    std::vector<SavedString> groups;
    std::vector<std::pair<SavedString, std::uint8_t>> items;
    std::optional<std::uint32_t> groupCount;
    std::optional<std::uint32_t> itemCount;
};
std::string SceneInfoBytes(const SceneInfoFile& file);

// --- Inventory: "_inventory.ffs" ---

struct InventoryFileEntry
{
    InventoryFileEntry(SavedString name, std::vector<SavedString> zones, std::int32_t count,
                       std::optional<std::uint32_t> zoneCount = std::nullopt)
        : name(std::move(name)), zones(std::move(zones)), count(count), zoneCount(zoneCount)
    {
    }

    SavedString name;
    std::vector<SavedString> zones;
    std::int32_t count = 0;
    std::optional<std::uint32_t> zoneCount;
};
struct InventoryFile
{
    std::vector<InventoryFileEntry> entries;
    std::int32_t scroll = 0;
    std::uint8_t bar = 1;
    std::optional<std::uint32_t> entryCount;
};
std::string InventoryBytes(const InventoryFile& file);

// --- Gameplay blocks inside the profile file ---

struct GameplayBlock
{
    std::int32_t level = 0;
    std::int32_t stage = 0;
    float floatValue = 1.0f;
    std::int32_t intValue = 0;
    float playTime = 0.0f;
    std::uint8_t finished = 0;
    std::vector<SavedString> scenes;
    std::optional<std::uint32_t> sceneCount;
    SavedString subscreen = "";
    SavedString subscreenParent = "";
    std::uint8_t dialogRunning = 0;
    std::uint8_t dialogModal = 0;
    SavedString dialogName = "";
    std::int32_t phrase = 0;
};
std::string GameplayBlockBytes(const GameplayBlock& block);
// The quest layer's profile file: main-story block, bonus-chapter block,
// then the base block, under the checksummed profile header.
std::string MakeSavedGameProfileFile(const GameplayBlock& main, const GameplayBlock& bonus,
                                     const ProfileBlock& base,
                                     HeaderDamage damage = HeaderDamage::None);

} // namespace TestSupport
