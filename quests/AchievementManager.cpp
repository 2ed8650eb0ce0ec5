/*
 * Keeps achievements in registration order, each owned by a unique pointer, with a name map
 * pointing into them for lookup. AddAchievement registers one and hands it the shared revision
 * counter, and SetProgress routes progress keys to an achievement by name. Save writes one record
 * per achievement in order. Load reads the whole stream into temporary records before restoring
 * any achievement by name. SaveFile and LoadFile run these inside the side-file helpers under the
 * label "achievements".
 */
#include "quests/AchievementManager.h"

#include <utility>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "quests/Achievement.h"
#include "quests/QuestLog.h"
#include "quests/SideFile.h"

using ZephraEngine::FileBinary;
using ZephraEngine::FileError;

namespace VovizUrozez
{

namespace
{
// One achievement's fields as read from the stream, held until every record has been read.
struct SavedRecord
{
    std::string name;
    bool received = false;
    std::int32_t current = 0;
    std::int32_t target = 0;
    std::vector<std::string> keys;
};

// Name length byte, received, current, target and key count.
constexpr std::uint32_t kSmallestRecord = 14;
} // namespace

AchievementManager::AchievementManager() = default;

AchievementManager::~AchievementManager() = default;

Achievement& AchievementManager::AddAchievement(const std::string& name, std::int32_t target)
{
    // The length is checked before the duplicate test, so an overlong name aborts even when it
    // repeats an existing one.
    if (name.size() > kMaxNameLength)
        QuestAbort(L"Achievement name '" + Wide(name) + L"' is longer than " +
                   std::to_wstring(kMaxNameLength) + L" bytes");
    // A duplicate keeps the first registration as it is, and the target passed now is ignored.
    if (Achievement* existing = FindAchievement(name))
    {
        QuestError(L"Achievement '" + Wide(name) + L"' is already received!");
        return *existing;
    }
    // The unique_ptr keeps each Achievement at a fixed address while the vector grows, so the raw
    // pointers stored in m_byName stay valid.
    m_achievements.push_back(std::make_unique<Achievement>(name, target));
    Achievement& achievement = *m_achievements.back();
    // The achievement is given the revision counter to count its own changes in, and the increment
    // below counts the addition itself.
    achievement.CountChangesIn(&m_revision);
    ++m_revision;
    // FindAchievement has already ruled out this name, so the emplace always inserts.
    m_byName.emplace(name, &achievement);
    return achievement;
}

void AchievementManager::SetProgress(const std::string& name, const std::string& key)
{
    Achievement* achievement = FindAchievement(name);
    if (achievement == nullptr)
    {
        QuestError(L"Can't find achievement '" + Wide(name) + L"' to set progress!");
        return;
    }
    // The file could not hold it: the next save would fail.
    if (key.size() > kMaxNameLength)
    {
        QuestError(L"Progress key of " + std::to_wstring(key.size()) + L" bytes for achievement '" +
                   Wide(name) + L"' is not counted: keys hold at most " +
                   std::to_wstring(kMaxNameLength) + L" bytes");
        return;
    }
    achievement->AddProgress(key);
}

std::string AchievementManager::GetStatesString() const
{
    std::string text;
    // Two achievements with states x and y give "x|y", and no separator leads or trails.
    for (const auto& achievement : m_achievements)
    {
        // A state is never empty.
        if (!text.empty())
            text += '|';
        text += achievement->GetStateText();
    }
    return text;
}

Achievement* AchievementManager::FindAchievement(const std::string& name) const
{
    const auto found = m_byName.find(name);
    return found == m_byName.end() ? nullptr : found->second;
}

void AchievementManager::Save(FileBinary& stream) const
{
    // No header or count is written, so a manager with no achievements writes nothing at all.
    for (const auto& achievement : m_achievements)
    {
        stream.WriteString(achievement->GetName());
        stream.WriteBool(achievement->IsReceived());
        stream.WriteInt32(achievement->GetCurrent());
        stream.WriteInt32(achievement->GetTarget());
        // The count is written as 32 bits to match the ReadUInt32 in Load.
        stream.WriteUInt32(static_cast<std::uint32_t>(achievement->GetKeys().size()));
        for (const std::string& key : achievement->GetKeys())
            stream.WriteString(key);
    }
}

void AchievementManager::Load(FileBinary& stream)
{
    // Everything is read before anything is applied, so a cut or damaged
    // file changes no achievement.
    std::vector<SavedRecord> records;
    // The format carries no record count, so records are read until the stream is exhausted.
    while (stream.GetRemaining() > 0)
    {
        // Before any field is read, this checks that one record of at least kSmallestRecord
        // (1+1+4+4+4 = 14) bytes still fits in what remains.
        ZephraEngine::CheckRecordCount(stream, 1, kSmallestRecord);
        SavedRecord record;
        record.name = stream.ReadString();
        // Any nonzero byte counts as received.
        record.received = stream.ReadUInt8() != 0;
        record.current = stream.ReadInt32();
        record.target = stream.ReadInt32();
        // The count is checked against the remaining bytes before the loop, so a huge count from a
        // damaged file fails before any key is read.
        const std::uint32_t keyCount = stream.ReadUInt32();
        // A key is at least its length byte.
        ZephraEngine::CheckRecordCount(stream, keyCount, 1);
        for (std::uint32_t i = 0; i < keyCount; ++i)
            record.keys.push_back(stream.ReadString());
        records.push_back(std::move(record));
    }
    // Without a count, a file cut between two records shows only here.
    if (records.size() < m_achievements.size())
        throw FileError(L"'" + stream.GetDisplayName() + L"' holds " +
                        std::to_wstring(records.size()) + L" achievement records, " +
                        std::to_wstring(m_achievements.size()) + L" expected");

    // More records than registered achievements are accepted, and their names are matched here one
    // by one.
    for (SavedRecord& record : records)
    {
        Achievement* achievement = FindAchievement(record.name);
        if (achievement == nullptr)
        {
            QuestInfo(L"Saved achievement '" + Wide(record.name) + L"' is not registered; skipped");
            continue;
        }
        // The keys are moved out of the temporary record, which is not used again.
        achievement->Restore(record.received, record.current, record.target,
                             std::move(record.keys));
    }
}

bool AchievementManager::SaveFile(const std::wstring& path) const
{
    // SaveFile returns SaveSideFile's result, so a FileError thrown by Save ends up as the false
    // result with its error line.
    return SaveSideFile(path, L"achievements", [this](FileBinary& stream) { Save(stream); });
}

bool AchievementManager::LoadFile(const std::wstring& path)
{
    return ReadSideFile(path, L"achievements", [this](FileBinary& stream) { Load(stream); });
}

} // namespace VovizUrozez
