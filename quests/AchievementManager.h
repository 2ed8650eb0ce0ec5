#pragma once

// A profile's achievements in registration order, which every listing, the
// state text and the file follow. "_achievements.ffs" holds one record per
// achievement, no header and no count: name (uint8 n = length + 1, the bytes
// and a zero), received (uint8), current (int32), target (int32), k
// (uint32), then k keys as strings. Records are matched back by name.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ZephraEngine
{
class FileBinary;
}

namespace VovizUrozez
{

class Achievement;

class AchievementManager
{
public:
    static constexpr const wchar_t* kFileName = L"_achievements.ffs";
    // A name or key the file's one-byte length can hold.
    static constexpr std::size_t kMaxNameLength = 254;

    AchievementManager();
    virtual ~AchievementManager();

    AchievementManager(const AchievementManager&) = delete;
    AchievementManager& operator=(const AchievementManager&) = delete;

    // A repeated name logs an error and returns the achievement already
    // registered, unchanged. A name over kMaxNameLength bytes is fatal.
    Achievement& AddAchievement(const std::string& name, std::int32_t target);
    // An unknown name logs an error; a key over kMaxNameLength bytes is
    // logged and not counted.
    void SetProgress(const std::string& name, const std::string& key);
    // The states in order joined by "|"; empty without achievements.
    std::string GetStatesString() const;
    // Grows whenever an achievement is added or changes state: the states
    // string is the same while it stays.
    std::uint64_t GetRevision() const { return m_revision; }
    Achievement* FindAchievement(const std::string& name) const;

    // Every record in order. Throws FileError (a long text or a failed write).
    void Save(ZephraEngine::FileBinary& stream) const;
    // Reads every record to the end of the stream first; a short or damaged
    // stream, or one with fewer records than registered, throws FileError and
    // changes nothing. Records then go to the achievements of their names;
    // an unknown name is skipped with an information line.
    void Load(ZephraEngine::FileBinary& stream);

    // The file through the crash-safe replace path; false with one error
    // line naming it when it cannot be written (an open save batch fails).
    bool SaveFile(const std::wstring& path) const;
    // False with one error line naming the file when it is missing or
    // damaged; nothing is applied then.
    bool LoadFile(const std::wstring& path);

    const std::vector<std::unique_ptr<Achievement>>& GetAchievements() const
    {
        return m_achievements;
    }

private:
    std::map<std::string, Achievement*, std::less<>> m_byName;
    std::vector<std::unique_ptr<Achievement>> m_achievements;
    std::uint64_t m_revision = 0;
};

} // namespace VovizUrozez
