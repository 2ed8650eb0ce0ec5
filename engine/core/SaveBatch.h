#pragma once

// One save as one all-or-nothing change. While a batch is open on a thread,
// what that thread writes to a profile's file or below its folder goes into
// the hidden profiles\.<file>.staging\ folder; Commit writes the journal
// profiles\.<file>.journal (the commit point) and then moves every staged
// file over its target. A crash before the journal leaves the old files, one
// after it is finished by Recover, so each file holds one save, never a mix.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ZephraEngine
{

class SaveBatch
{
public:
    static constexpr const char* kJournalMagic = "SBJRN";
    static constexpr std::int32_t kJournalVersion = 1;
    // Longest relative path a journal may hold, in UTF-16 units.
    static constexpr std::uint32_t kMaxPathUnits = 4096;
    static constexpr std::uint32_t kMaxSlot = 0xFFFFFF;

    // Relative to the profiles folder, "\" separated.
    struct Journal
    {
        std::vector<std::wstring> deletedFolders;
        // Staging slot, then target.
        std::vector<std::pair<std::uint32_t, std::wstring>> files;
    };

    // Opens a batch for profilesFolder\fileName on this thread (finishing or
    // removing what a crash left of an earlier one first), or joins the one
    // already open. Throws FileError when the staging cannot begin.
    SaveBatch(const std::wstring& profilesFolder, const std::wstring& fileName);
    // Without Commit, the outermost batch removes its staging (no file
    // changes) and a joined one makes the outermost fail.
    ~SaveBatch();

    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

    // Outermost: lands the batch. Throws FileError naming the file when a
    // write in the batch failed or the journal could not be written; nothing
    // changed then. A failure after the journal is logged and finished by
    // Recover. A joined batch only marks itself done.
    void Commit();

    static bool IsOpen();
    // Finishes every journal in profilesFolder (any number of times gives
    // the same files) and removes staging folders without one.
    static void Recover(const std::wstring& profilesFolder);

    static std::wstring JournalPath(const std::wstring& profilesFolder,
                                    const std::wstring& fileName);
    static std::wstring StagingPath(const std::wstring& profilesFolder,
                                    const std::wstring& fileName);
    // Throws FileError.
    static void WriteJournal(const std::wstring& path, const Journal& journal);
    // False (with an error line) when the journal is damaged or names a path
    // outside fileName's profile.
    static bool ReadJournal(const std::wstring& path, const std::wstring& fileName,
                            Journal& journal);

private:
    static void RecoverFile(const std::wstring& profilesFolder, const std::wstring& fileName);
    static bool Land(const std::wstring& profilesFolder, const std::wstring& fileName,
                     const Journal& journal);
    static void RemoveJournalAndStaging(const std::wstring& profilesFolder,
                                        const std::wstring& fileName);

    std::wstring m_profilesFolder;
    std::wstring m_fileName;
    bool m_outermost = false;
    bool m_done = false;
};

} // namespace ZephraEngine
