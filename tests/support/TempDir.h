#pragma once

#include <filesystem>
#include <string>

namespace TestSupport
{

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TempDir
{
public:
    TempDir();
    ~TempDir();

    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The folder as an engine path (wide text).
    std::wstring EnginePath() const;

    // Writes bytes to a file below the folder, creating folders on the way.
    std::filesystem::path WriteFile(const std::string& relative, const std::string& bytes) const;
    std::string ReadFile(const std::string& relative) const;

private:
    std::filesystem::path m_path;
};

// The whole content of a file, or an empty string when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

} // namespace TestSupport
