/*
 * Makes one save all-or-nothing on a thread. The first SaveBatch on a thread recovers any leftover
 * of the same file, begins staging and becomes the outermost; later ones only join by raising the
 * thread-local depth. Commit on the outermost ends staging, makes sure the staging folder exists
 * and is synced, writes the journal as the commit point and lands the staged content. Journal and
 * staging are removed only after a full landing. Land can be replayed, so RecoverFile and Recover
 * can finish a journal that a crash left behind, and a joined batch that ends without Commit makes
 * the outermost Commit throw.
 */
#include "engine/core/SaveBatch.h"

#include <memory>

#include "compat/win32/FileSystem.h"
#include "engine/core/ContentPath.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileFormatHeader.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TextCodec.h"

namespace ZephraEngine
{
namespace
{

// Count of SaveBatch objects alive on this thread; only the one that raised it from 0 stages and
// lands.
thread_local int t_depth = 0;
// A joined batch ended without Commit: the outermost must not land.
thread_local bool t_joinedFailed = false;

void LogError(const std::wstring& text)
{
    // Errors are dropped when no message manager exists.
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Error(text);
}

std::wstring StemOf(const std::wstring& fileName)
{
    // Cuts at the last dot: "Hero.sav" gives "Hero", and a name without a dot is returned whole.
    const std::size_t dot = fileName.rfind(L'.');
    return dot == std::wstring::npos ? fileName : fileName.substr(0, dot);
}

std::vector<std::wstring> Components(const std::wstring& path)
{
    // Splits on every backslash and keeps empty pieces, so "Hero\maps\a.dat" gives {"Hero",
    // "maps", "a.dat"}; at least one piece is always pushed, so parts.front() below is valid.
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = path.find(L'\\', start);
        // With end at npos, end - start still reaches the end of the string because substr clamps
        // the count.
        parts.push_back(path.substr(start, end - start));
        if (end == std::wstring::npos)
            return parts;
        start = end + 1;
    }
}

// Every component one safe name, and the path the profile file itself or
// below the profile folder (a folder may be the profile folder).
bool BelongsToProfile(const std::wstring& path, const std::wstring& fileName, bool folder)
{
    const std::vector<std::wstring> parts = Components(path);
    for (const std::wstring& part : parts)
    {
        if (!IsSafeFileName(part))
            return false;
    }
    // With fileName "Hero.sav": a single-component file must be "Hero.sav" itself, while
    // "Hero\a.dat", the folder "Hero\maps" or the folder "Hero" must start with the stem "Hero";
    // case is ignored.
    const std::wstring first = LowerCaseW(parts.front());
    if (!folder && parts.size() == 1)
        return first == LowerCaseW(fileName);
    return first == LowerCaseW(StemOf(fileName));
}

void WritePath(FileBinary& stream, const std::wstring& path)
{
    // Layout is a 32-bit count of UTF-16 units followed by the units as little-endian bytes, so
    // "ab" takes 4 + 4 bytes.
    const std::string units = WideToUtf16LE(path);
    stream.WriteUInt32(static_cast<std::uint32_t>(units.size() / 2));
    stream.Write(units.data(), static_cast<std::uint32_t>(units.size()), 1);
}

std::wstring ReadPath(FileBinary& stream)
{
    const std::uint32_t units = stream.ReadUInt32();
    // A zero or over-long count is rejected before anything is allocated, and CheckRecordCount is
    // given the count at 2 bytes a unit before the string is sized.
    if (units == 0 || units > SaveBatch::kMaxPathUnits)
        throw FileError(L"Bad path length " + std::to_wstring(units) + L" in '" +
                        stream.GetDisplayName() + L"' file");
    CheckRecordCount(stream, units, 2);
    std::string bytes(static_cast<std::size_t>(units) * 2, '\0');
    stream.Read(bytes.data(), units, 2);
    return Utf16LEToWide(bytes.data(), units);
}

bool Exists(const std::wstring& path)
{
    // A symbolic link counts as present even when GetPathKind reports it missing, so a dangling
    // link at the path is still deleted or renamed over.
    return compat::GetPathKind(path) != compat::PathKind::Missing || compat::IsSymbolicLink(path);
}

} // namespace

SaveBatch::SaveBatch(const std::wstring& profilesFolder, const std::wstring& fileName)
    : m_profilesFolder(profilesFolder), m_fileName(fileName)
{
    // Joining: this object stays non-outermost, does no recovery or staging, and only adds to the
    // depth.
    if (t_depth > 0)
    {
        ++t_depth;
        return;
    }
    // Recovery runs before staging begins, because RecoverFile does nothing while this thread is
    // staging.
    RecoverFile(profilesFolder, fileName);
    CreateFolderChain(profilesFolder + L"\\" + fileName);
    if (!compat::BeginStaging(profilesFolder, fileName))
        throw FileError(L"Failed to save '" +
                        compat::DisplayPath(profilesFolder + L"\\" + fileName) + L"' file");
    m_outermost = true;
    // A flag left by an earlier batch on this thread must not fail this one.
    t_joinedFailed = false;
    // The depth rises only after staging has begun, so a throw above leaves the thread with no
    // open batch.
    ++t_depth;
}

SaveBatch::~SaveBatch()
{
    // The depth drops on every path, committed or not, so the next batch on the thread can become
    // the outermost.
    --t_depth;
    if (m_done)
        return;
    if (!m_outermost)
    {
        t_joinedFailed = true;
        return;
    }
    // What the stage reports is discarded and the staged bytes go with the folder, so no target
    // changes.
    compat::EndStaging();
    const std::wstring staging = StagingPath(m_profilesFolder, m_fileName);
    if (Exists(staging))
        DeletePath(staging);
}

void SaveBatch::Commit()
{
    if (m_done)
        return;
    // Done is set before anything can throw, so the destructor will not end staging a second time.
    m_done = true;
    if (!m_outermost)
        return;

    compat::StagedContent content = compat::EndStaging();
    const std::wstring staging = StagingPath(m_profilesFolder, m_fileName);
    const auto abandon = [&staging]()
    {
        if (Exists(staging))
            DeletePath(staging);
    };
    // Either a write in this batch failed or a joined batch ended without Commit. The staged files
    // are dropped, the profile keeps its old files, and the stage's own failed path and error are
    // reported when it has them.
    if (content.failed || t_joinedFailed)
    {
        abandon();
        const std::wstring failed =
            content.failedPath.empty() ? m_profilesFolder + L"\\" + m_fileName : content.failedPath;
        throw FileError(L"Failed to save '" + compat::DisplayPath(failed) + L"' file",
                        content.failedError);
    }
    // Nothing staged and nothing to delete: no journal is written and no file changes.
    if (content.files.empty() && content.deletedFolders.empty())
    {
        abandon();
        return;
    }

    Journal journal;
    journal.deletedFolders = std::move(content.deletedFolders);
    journal.files = std::move(content.files);
    const std::wstring journalPath = JournalPath(m_profilesFolder, m_fileName);
    try
    {
        // The staged bytes are on the disk; their names must be too before
        // the journal points at them.
        if ((!Exists(staging) && !compat::MakeFolder(staging)) || !compat::SyncFolder(staging))
            throw FileError(L"Failed to save '" + compat::DisplayPath(staging) + L"' folder");
        WriteJournal(journalPath, journal);
    }
    catch (const FileError&)
    {
        // A throw before the journal is complete leaves the old files in place.
        abandon();
        throw;
    }
    // A failed landing keeps journal and staging so that RecoverFile finishes it later; Land has
    // already logged why.
    if (Land(m_profilesFolder, m_fileName, journal))
        RemoveJournalAndStaging(m_profilesFolder, m_fileName);
}

bool SaveBatch::IsOpen()
{
    return t_depth > 0;
}

std::wstring SaveBatch::JournalPath(const std::wstring& profilesFolder,
                                    const std::wstring& fileName)
{
    // With fileName "Hero.sav" this gives "<profiles>\.Hero.sav.journal", the form Recover parses
    // back.
    return profilesFolder + L"\\." + fileName + L".journal";
}

std::wstring SaveBatch::StagingPath(const std::wstring& profilesFolder,
                                    const std::wstring& fileName)
{
    return profilesFolder + L"\\." + fileName + L".staging";
}

void SaveBatch::WriteJournal(const std::wstring& path, const Journal& journal)
{
    FileFormatHeader header(kJournalMagic, kJournalVersion, true);
    std::unique_ptr<FileBinary> stream = header.Open(path, true);
    // Body layout: folder count, each folder path, file count, then each slot followed by its
    // target path.
    stream->WriteUInt32(static_cast<std::uint32_t>(journal.deletedFolders.size()));
    for (const std::wstring& folder : journal.deletedFolders)
        WritePath(*stream, folder);
    stream->WriteUInt32(static_cast<std::uint32_t>(journal.files.size()));
    for (const auto& [slot, target] : journal.files)
    {
        stream->WriteUInt32(slot);
        WritePath(*stream, target);
    }
    header.Finish(stream.get());
}

bool SaveBatch::ReadJournal(const std::wstring& path, const std::wstring& fileName,
                            Journal& journal)
{
    // The journal is cleared on entry and again on any error, so a caller sees the whole journal
    // or nothing.
    journal = Journal();
    try
    {
        FileFormatHeader header(kJournalMagic, kJournalVersion, true);
        std::unique_ptr<FileBinary> stream = header.Open(path, false);
        const std::uint32_t folders = stream->ReadUInt32();
        // A path takes at least 6 bytes, a file entry 10.
        CheckRecordCount(*stream, folders, 6);
        for (std::uint32_t i = 0; i < folders; ++i)
        {
            journal.deletedFolders.push_back(ReadPath(*stream));
            // Each path is checked as soon as it is read, and the first bad entry fails the whole
            // journal.
            if (!BelongsToProfile(journal.deletedFolders.back(), fileName, true))
                throw FileError(L"Bad folder in '" + compat::DisplayPath(path) + L"' file");
        }
        const std::uint32_t files = stream->ReadUInt32();
        CheckRecordCount(*stream, files, 10);
        for (std::uint32_t i = 0; i < files; ++i)
        {
            const std::uint32_t slot = stream->ReadUInt32();
            std::wstring target = ReadPath(*stream);
            if (slot > kMaxSlot || !BelongsToProfile(target, fileName, false))
                throw FileError(L"Bad file entry in '" + compat::DisplayPath(path) + L"' file");
            journal.files.emplace_back(slot, std::move(target));
        }
        // Trailing bytes count as damage, just like a short read.
        if (stream->GetRemaining() != 0)
            throw FileError(L"Extra bytes in '" + compat::DisplayPath(path) + L"' file");
        stream->Close();
        return true;
    }
    catch (const FileError& error)
    {
        // A damaged journal is reported by returning false instead of throwing; RecoverFile then
        // removes it together with the staging.
        LogError(L"Damaged save journal: " + error.GetMessageText());
        journal = Journal();
        return false;
    }
}

void SaveBatch::Recover(const std::wstring& profilesFolder)
{
    std::vector<compat::FolderEntry> entries;
    if (!compat::ListFolder(profilesFolder, entries))
        return;
    for (const compat::FolderEntry& entry : entries)
    {
        // ".<file>.journal" or ".<file>.staging": either one names the batch.
        for (const std::wstring suffix : {L".journal", L".staging"})
        {
            const std::wstring& name = entry.name;
            // At least one character must lie between the leading dot and the suffix: ".x.journal"
            // gives "x", and ".journal" is skipped.
            if (name.size() <= suffix.size() + 1 || name[0] != L'.' ||
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            const std::wstring fileName = name.substr(1, name.size() - suffix.size() - 1);
            if (IsSafeFileName(fileName))
                RecoverFile(profilesFolder, fileName);
        }
    }
}

void SaveBatch::RecoverFile(const std::wstring& profilesFolder, const std::wstring& fileName)
{
    // The stage open on this thread is not a crash's leftover.
    if (compat::IsStaging())
        return;
    const std::wstring journalPath = JournalPath(profilesFolder, fileName);
    // Only a regular file counts as a journal; anything else at that path falls through to the
    // staging cleanup.
    if (compat::GetPathKind(journalPath) == compat::PathKind::File)
    {
        Journal journal;
        // A readable journal whose landing fails stays, with its staging, for the next try. A
        // damaged one is removed with the staging, so those staged files never land.
        if (ReadJournal(journalPath, fileName, journal) && !Land(profilesFolder, fileName, journal))
            return;
        RemoveJournalAndStaging(profilesFolder, fileName);
        return;
    }
    // No journal means the crash came before the commit point, so the staging is thrown away and
    // the old files stay.
    const std::wstring staging = StagingPath(profilesFolder, fileName);
    if (Exists(staging))
        DeletePath(staging);
}

// Each step checks what is already done, so a replay after a crash at any
// point ends with the same files.
bool SaveBatch::Land(const std::wstring& profilesFolder, const std::wstring& fileName,
                     const Journal& journal)
{
    const std::wstring staging = StagingPath(profilesFolder, fileName);
    for (std::size_t i = 0; i < journal.deletedFolders.size(); ++i)
    {
        // The marker in the staging folder records that the folder has gone.
        const std::wstring marker = staging + L"\\d" + std::to_wstring(i);
        // An existing marker means folder i was already moved or found gone, so a replay skips it.
        if (Exists(marker))
            continue;
        const std::wstring target = profilesFolder + L"\\" + journal.deletedFolders[i];
        // A folder that is present is moved into the staging as its marker and goes when the
        // staging is deleted. An absent one gets an empty marker, synced so the step stays
        // recorded.
        const bool moved = Exists(target)
                               ? compat::RenameOver(target, marker)
                               : compat::MakeFolder(marker) && compat::SyncFolder(staging);
        if (!moved)
        {
            LogError(L"The save of '" + fileName + L"' could not remove '" +
                     compat::DisplayPath(target) + L"'; it is finished at the next start");
            return false;
        }
    }
    // Each folder is flushed once after its last file: the journal, removed
    // only after this returns, covers a crash before then.
    std::vector<std::pair<std::wstring, std::wstring>> moves;
    moves.reserve(journal.files.size());
    for (const auto& [slot, target] : journal.files)
        moves.emplace_back(std::to_wstring(slot), target);
    std::size_t failed = 0;
    if (!compat::RenameAllOver(staging, profilesFolder, moves, failed))
    {
        // failed indexes the move that did not happen; journal and staging stay for the replay.
        LogError(L"The save of '" + fileName + L"' could not replace '" + moves[failed].second +
                 L"'; it is finished at the next start");
        return false;
    }
    return true;
}

void SaveBatch::RemoveJournalAndStaging(const std::wstring& profilesFolder,
                                        const std::wstring& fileName)
{
    // The journal goes first: staging without a journal is only removed.
    const std::wstring journalPath = JournalPath(profilesFolder, fileName);
    if (Exists(journalPath))
    {
        compat::RemoveFile(journalPath);
        // Syncing the profiles folder makes the journal's removal durable before the staging goes,
        // keeping the journal-first order on disk.
        compat::SyncFolder(profilesFolder);
    }
    const std::wstring staging = StagingPath(profilesFolder, fileName);
    if (Exists(staging))
        DeletePath(staging);
}

} // namespace ZephraEngine
