#pragma once

// A generator run writes into a hidden folder beside the content and moves
// its files into place only once they are complete and checked: a run that
// fails leaves the previous content as it was. The files a run owns are
// those of its manifest; a later run removes the ones it no longer writes and
// leaves files it never wrote (the saver's program in extras) alone.

#include <filesystem>

namespace SampleContent
{

class ContentStage
{
public:
    // Starts an empty stage below folder (a stage left by a killed run goes).
    explicit ContentStage(std::filesystem::path folder);
    // Removes the stage unless committed.
    ~ContentStage();

    ContentStage(const ContentStage&) = delete;
    ContentStage& operator=(const ContentStage&) = delete;

    const std::filesystem::path& Path() const { return m_stage; }

    // Writes the stage's manifest, then moves its files over the folder's
    // and removes the files of the folder's old manifest that it lacks.
    // Throws std::runtime_error or std::filesystem::filesystem_error.
    void Commit();

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_stage;
    bool m_committed = false;
};

} // namespace SampleContent
