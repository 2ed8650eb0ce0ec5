#pragma once

// Every profile of the installation, sorted by name, and the list file
// profiles.pmf ("FLPMF", 101, no sums) naming the current one.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZephraEngine
{
class FileBinary;
class FileFormatHeader;
} // namespace ZephraEngine

namespace GameFramework
{

class ProfileBase;

class ProfileManagerBase
{
public:
    static constexpr std::int32_t kListVersion = 101;

    explicit ProfileManagerBase(const std::wstring& saveFolder);
    virtual ~ProfileManagerBase();

    ProfileManagerBase(const ProfileManagerBase&) = delete;
    ProfileManagerBase& operator=(const ProfileManagerBase&) = delete;

    // Loads every profiles\*.upf (one that fails is set aside as
    // <file>.corrupt), sorts them and reads the list file (one that is there
    // but fails is set aside the same way; both count as corrupted).
    virtual void Load();
    virtual ProfileBase* CreateProfile(std::int32_t mode, const std::wstring& name) = 0;
    virtual void WriteData(ZephraEngine::FileBinary& stream);
    virtual void ReadData(ZephraEngine::FileBinary& stream);

    // The profile of that name (ignoring case), or a new one saved at once;
    // a profile that cannot be made or saved aborts.
    ProfileBase* AddProfile(const std::wstring& name);
    void DeleteProfile(const std::wstring& name);
    ProfileBase* FindProfile(const std::wstring& name) const;
    // False (logged) when the list file could not be written.
    bool SaveList();

    const std::vector<std::unique_ptr<ProfileBase>>& GetProfiles() const { return m_profiles; }
    ProfileBase* GetCurrent() const { return m_current; }
    void SetCurrent(ProfileBase* profile) { m_current = profile; }
    const std::wstring& GetSaveFolder() const { return m_saveFolder; }
    bool IsListUnreadable() const { return m_listUnreadable; }
    bool IsSomeCorrupted() const { return m_someCorrupted; }

    // Lower-cased per character, then by UTF-16 code unit.
    static bool NameLess(const std::wstring& a, const std::wstring& b);

protected:
    void Sort();
    std::wstring ListPath() const;

    std::unique_ptr<ZephraEngine::FileFormatHeader> m_header;
    std::vector<std::unique_ptr<ProfileBase>> m_profiles;
    ProfileBase* m_current = nullptr;
    std::wstring m_saveFolder;
    bool m_listUnreadable = false;
    bool m_someCorrupted = false;
};

} // namespace GameFramework
