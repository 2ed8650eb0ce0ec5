#pragma once

// The saved form of a variable store: name, value, name, value... Written
// inside a scene-state file, or alone as a variables file ("SVMSF").

#include <cstdint>
#include <string>
#include <vector>

namespace ZephraEngine
{
class FileBinary;
}

namespace SceneTools
{

class SceneVariableManagerState
{
public:
    static constexpr const char* kMagic = "SVMSF";
    static constexpr std::int32_t kVersion = 100;

    SceneVariableManagerState() = default;
    virtual ~SceneVariableManagerState() = default;

    // The variables block at the stream's position.
    void Write(ZephraEngine::FileBinary& stream) const;
    // Replaces the strings only once the whole block has been read; counts
    // are checked against the bytes left before anything is allocated.
    // Throws FileError.
    void Read(ZephraEngine::FileBinary& stream);

    // The file replaces the previous one only when complete. False, with one
    // error line naming the file, when it could not be written.
    bool SaveToFile(const std::wstring& path) const;
    // False when the file is missing (no log line) or refused (one error
    // line); the state is then left as it was.
    bool LoadFromFile(const std::wstring& path);

    std::vector<std::string>& GetStrings() { return m_strings; }
    const std::vector<std::string>& GetStrings() const { return m_strings; }

private:
    std::vector<std::string> m_strings;
};

} // namespace SceneTools
