#pragma once

// One player's profile file, profiles\<file>.upf in the user folder: the
// engine's checksummed file head ("QJ5PF", 122), then what the most derived
// WriteData writes, with the base block (name, two numbers, a flag, 32 bytes,
// a flag) where the derived profile places it. The folder of the same base
// name beside the file holds the player's saved states.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace ZephraEngine
{
class FileBinary;
class FileFormatHeader;
} // namespace ZephraEngine

namespace GameFramework
{

class ProfileBase
{
public:
    static constexpr std::int32_t kModeCreate = 1;
    static constexpr std::int32_t kVersion = 122;
    // Letters of a new file name kept from the player's name.
    static constexpr std::size_t kBaseLetters = 15;
    static constexpr int kNameTries = 1024;

    // Mode 1 makes a new profile called name, with a free file name (Error
    // when none is found); any other mode prepares loading the file name.
    ProfileBase(const std::wstring& saveFolder, std::int32_t mode, const std::wstring& name);
    virtual ~ProfileBase();

    ProfileBase(const ProfileBase&) = delete;
    ProfileBase& operator=(const ProfileBase&) = delete;

    // Mode 1: both numbers 0, both flags false (the data bytes stay).
    virtual void Reset(std::int32_t mode);
    // Writes the file (replacing the old one only when complete); a failure
    // is logged and returns false.
    virtual bool Save();
    // A FileError is logged and becomes Error "Unknown error".
    virtual void Load();
    virtual void SaveScene() = 0;
    virtual void LoadScene() = 0;
    virtual void WriteData(ZephraEngine::FileBinary& stream);
    virtual void ReadData(ZephraEngine::FileBinary& stream);

    // The file, and the profile folder only when it is a real folder.
    void DeleteFiles();
    // Renames the file to <file>.corrupt, keeping the folder; false when it
    // could not be moved.
    bool SetAside();
    // The same for any file of the profiles (the list too).
    static bool SetFileAside(const std::wstring& file);
    std::wstring GetFilePath(const std::wstring& fileName) const;

    const std::wstring& GetName() const { return m_name; }
    const std::wstring& GetFileName() const { return m_fileName; }
    const std::wstring& GetProfileFolder() const { return m_profileFolder; }
    bool IsValid() const { return m_valid; }
    void SetValid(bool valid) { m_valid = valid; }
    bool IsNew() const { return m_new; }

    std::int32_t firstNumber = 0;
    std::int32_t secondNumber = 0;
    bool firstFlag = false;
    std::array<std::uint8_t, 32> data{};
    bool secondFlag = false;

protected:
    std::unique_ptr<ZephraEngine::FileFormatHeader> m_header;
    std::wstring m_saveFolder;
    std::wstring m_name;
    std::wstring m_fileName;
    std::wstring m_profileFolder;
    bool m_valid = true;
    bool m_new = false;

private:
    bool IsNameTaken(const std::wstring& candidate) const;
    std::wstring PickFileName(const std::wstring& name) const;
};

} // namespace GameFramework
