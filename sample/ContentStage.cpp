/*
 * Keeps a generator's output in a hidden stage folder until Commit moves it over the real folder.
 * The constructor clears and recreates the stage, and the destructor deletes it unless Commit
 * finished. Commit uses two manifests: the stage's new one lists the files to move, and the
 * folder's old one lists files that may be deleted.
 */
#include "sample/ContentStage.h"

#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "sample/ContentManifest.h"

namespace SampleContent
{
namespace
{

// Removes the folders that removing path left empty, up to top.
void PruneEmptyFolders(std::filesystem::path path, const std::filesystem::path& top)
{
    std::error_code error;
    // Walks up from the removed file's folder and stops at top, or at a path with no relative
    // part, so it does not climb past the root.
    for (path = path.parent_path(); path != top && path.has_relative_path();
         path = path.parent_path())
    {
        // The first folder that still holds something, or cannot be read, ends the walk.
        if (!std::filesystem::is_empty(path, error) || error)
            return;
        std::filesystem::remove(path, error);
    }
}

} // namespace

ContentStage::ContentStage(std::filesystem::path folder)
    : m_folder(std::move(folder)), m_stage(m_folder / ".sample_content.new")
{
    // Clears a stage that a killed run left behind, so its files do not get into the new manifest.
    std::filesystem::remove_all(m_stage);
    std::filesystem::create_directories(m_stage);
}

ContentStage::~ContentStage()
{
    if (m_committed)
        return;
    std::error_code error;
    std::filesystem::remove_all(m_stage, error);
}

void ContentStage::Commit()
{
    // Hashing the stage lists exactly the files this run wrote. The manifest is then written into
    // the stage but is left out of its own list.
    const ContentManifest manifest = ContentManifest::Of(m_stage);
    manifest.Write(m_stage);
    const std::vector<std::string> paths = manifest.Paths();
    const std::set<std::string> written(paths.begin(), paths.end());

    for (const std::string& path : paths)
    {
        const std::filesystem::path target = m_folder / path;
        std::filesystem::create_directories(target.parent_path());
        // A folder standing where a file now goes is removed first, because rename cannot put a
        // file over a directory.
        if (std::filesystem::is_directory(target))
            std::filesystem::remove_all(target);
        std::filesystem::rename(m_stage / path, target);
    }
    for (const std::string& path : ContentManifest::Read(m_folder).Paths())
    {
        // Only names below the folder: the old manifest is just a file.
        if (written.count(path) != 0 || path.empty() || path[0] == '/' ||
            path.find("..") != std::string::npos)
            continue;
        const std::filesystem::path old = m_folder / path;
        std::error_code error;
        // Only a file that was actually removed leads to pruning. A file already gone is passed
        // over without an error.
        if (std::filesystem::remove(old, error))
            PruneEmptyFolders(old, m_folder);
    }
    // The manifest last: until here the old one still lists every file.
    std::filesystem::rename(m_stage / ContentManifest::kFileName,
                            m_folder / ContentManifest::kFileName);
    // Removes the stage folders that the moves left empty.
    std::filesystem::remove_all(m_stage);
    // This is set last, so if Commit throws, the destructor still removes the stage.
    m_committed = true;
}

} // namespace SampleContent
