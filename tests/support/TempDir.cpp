/*
 * Manages a scratch folder for one test: the constructor creates a uniquely named folder, files
 * are written and read by paths relative to it, and the destructor deletes it with everything
 * inside.
 */
#include "tests/support/TempDir.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include <stdlib.h>

namespace TestSupport
{

TempDir::TempDir()
{
    const std::string pattern =
        (std::filesystem::temp_directory_path() / "qm-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    m_path = buffer.data();
}

TempDir::~TempDir()
{
    // Errors are ignored so the destructor cannot throw.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::wstring TempDir::EnginePath() const
{
    return m_path.wstring();
}

std::filesystem::path TempDir::WriteFile(const std::string& relative,
                                         const std::string& bytes) const
{
    const std::filesystem::path path = m_path / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failure to open or to write leaves the stream failed and throws with the path.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    return path;
}

std::string TempDir::ReadFile(const std::string& relative) const
{
    return ReadWholeFile(m_path / relative);
}

std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace TestSupport
