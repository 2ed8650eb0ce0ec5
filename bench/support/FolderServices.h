#pragma once

// Files in a folder of their own, with a log and a file manager on it that
// are the service instances while the object lives (what was there before
// comes back): what a benchmark reading through the file manager needs for
// one run, so no other benchmark can take its services down.

#include <string>
#include <utility>
#include <vector>

#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

namespace BenchSupport
{

class FolderServices
{
public:
    // Relative path and bytes of each file.
    using Files = std::vector<std::pair<std::string, std::string>>;

    explicit FolderServices(const Files& files) : m_files(Write(m_folder, files), false) {}

    FolderServices(const FolderServices&) = delete;
    FolderServices& operator=(const FolderServices&) = delete;

    const TestSupport::TempDir& Folder() const { return m_folder; }
    ZephraEngine::MessageManager& Log() { return m_log.Log(); }

private:
    static std::wstring Write(const TestSupport::TempDir& folder, const Files& files)
    {
        for (const auto& [path, bytes] : files)
            folder.WriteFile(path, bytes);
        return folder.EnginePath();
    }

    TestSupport::TempDir m_folder;
    TestSupport::ScopedLog m_log;
    TestSupport::ScopedFileManager m_files;
};

} // namespace BenchSupport
