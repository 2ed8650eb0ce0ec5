#pragma once

// The boundary between engine paths ("\" separators, wide text) and native
// Linux paths. Every file the engine opens goes through NativePath, which
// also finds names whose case differs from the request, as Windows would.
//
// Mapping choices:
// - A name is looked up exactly first; when it is missing, the first name of
//   its folder (in listing order) that is equal ignoring ASCII case is used.
//   Folder listings are cached; the cache is dropped on every create, delete
//   and rename made through this layer, and a folder whose modification time
//   changed is listed again.
// - Listings are sorted (lower-cased, then by byte), leave out "." and "..",
//   and flag names beginning with "." as hidden. A symbolic link is never a
//   folder in a listing, so walks never follow one.
// - Files written for the engine are written beside their target under a
//   hidden temporary name, flushed to the disk and renamed over the target
//   when committed, so an interrupted save leaves the old file intact. The
//   new file keeps the old one's permissions, and the folder is flushed after
//   the rename so the rename itself survives a power cut.
// - The temporary name carries the writer's pid and start time. Before the
//   first write into a folder, the process removes the temporary files there
//   whose writer no longer runs (ours only: regular files of this user with
//   our naming; links are never followed).

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace compat
{

// Turns an engine path into a native one: "\" becomes "/", doubled separators
// collapse, text is UTF-8, and each existing component is matched without
// regard to case. Missing components are kept as given.
std::string NativePath(const std::wstring& enginePath);

// A path as messages name it. A path on the disk (absolute, or built on a
// folder the system named with "/") takes the native form, as the shell
// shows it, so one path never shows both separators; a content path
// ("data\ui\menu.xml") stays as the content writes it. Only the text is
// changed: the disk is not looked at.
std::wstring DisplayPath(const std::wstring& path);

// Forgets every cached folder listing.
void InvalidatePathCache();

// The process's current folder as an engine path (no trailing separator).
std::wstring CurrentDirectory();

// fopen over NativePath; nullptr on failure, as fopen.
std::FILE* OpenFile(const std::wstring& enginePath, const char* mode);

// An open file. For a file opened with OpenFileForReplacing, path is the
// target and tempPath the hidden file that receives the bytes.
struct NativeFile
{
    int descriptor = -1;
    std::string path;
    std::string tempPath;
    // Set for a file written into the thread's staging folder: its slot there
    // and its target relative to the profiles folder.
    bool staged = false;
    unsigned stagedSlot = 0;
    std::string stagedTarget;
};

// Opens an existing file for reading. False when it is missing, not a
// regular file, or cannot be opened.
bool OpenFileForReading(const std::wstring& enginePath, NativeFile& file);
// Creates the hidden temporary file that CloseNativeFile renames over the
// target. False when it cannot be created (for example, a missing folder).
bool OpenFileForReplacing(const std::wstring& enginePath, NativeFile& file);
// The same for a path that is native already: it is used as it is, so a "\"
// in a folder the system named stays part of that name.
bool OpenNativeFileForReplacing(const std::string& nativePath, NativeFile& file);
// Reading and writing at the file's pointer: the bytes transferred (short
// only at the end of the file or on an error), or -1 on an error.
std::int64_t ReadNativeFile(const NativeFile& file, void* buffer, std::uint64_t count);
std::int64_t WriteNativeFile(const NativeFile& file, const void* data, std::uint64_t count);
bool SeekNativeFile(const NativeFile& file, std::uint64_t offset);
bool GetNativeFileSize(const NativeFile& file, std::uint64_t& size);
// Closes the file. A replacing file is flushed to the disk and renamed over
// its target when commit is set, else its temporary file is removed. False
// when the bytes could not be committed (the target is then unchanged) or
// when the folder could not be flushed after the rename (the target holds
// the new bytes, but they may not survive a power cut).
bool CloseNativeFile(NativeFile& file, bool commit);
// Failure injection for tests: after bytes more bytes, every write made
// through WriteNativeFile comes up short, as on a full disk. -1 turns it off.
void SetWriteFailureAfter(std::int64_t bytes);
// From this call on, every replacing file is discarded instead of committed
// (closing it reports the failure): after a crash, memory that would be
// saved may be damaged, and the last good files stay.
void KeepSavedFiles();

// Test seam: called with the native path before every flush to the disk the
// write path makes (the temporary file, then its folder without a trailing
// "/"); returning false fails that flush. An empty hook removes it.
using SyncHook = std::function<bool(const std::string& nativePath)>;
void SetSyncHook(SyncHook hook);

// Test seam: called with the operation and native path before every call
// that changes the disk (create, write, flush, rename, remove, make folder).
using MutationHook = std::function<void(const char* operation, const std::string& nativePath)>;
void SetMutationHook(MutationHook hook);

// Staged saving. While a stage is open on a thread, the files that thread
// replaces at profiles\<file> or under profiles\<file's stem>\ are written
// and flushed into the hidden profiles\.<file>.staging\ instead (as slots
// "0", "1", ...); reads still see the files in place. Deleting a folder there
// is only recorded. Landing is the caller's (see ZephraEngine::SaveBatch).
struct StagedContent
{
    // Targets relative to the profiles folder, "\" separated, in the case
    // they had when written.
    std::vector<std::wstring> deletedFolders;
    std::vector<std::pair<unsigned, std::wstring>> files;
    // A write into the stage failed or a staged file was abandoned; failedPath
    // names the first such target (an engine path), failedError the errno
    // the system gave then (0 when none).
    bool failed = false;
    std::wstring failedPath;
    int failedError = 0;
};
// False when a stage is already open on this thread or the profiles folder
// is missing.
bool BeginStaging(const std::wstring& profilesFolder, const std::wstring& fileName);
bool IsStaging();
// The thread's stage folder (engine path), empty when none is open.
std::wstring StagingFolder();
// Records a deletion when path is the profile folder or below it; false
// (nothing recorded) otherwise or without a stage.
bool StageFolderDeletion(const std::wstring& enginePath);
// Closes the thread's stage and hands over what it holds. The stage folder
// stays on the disk for the caller to land or remove.
StagedContent EndStaging();

// Renames from over to (whatever the target is, a link is never followed),
// making to's missing folders first; each new folder and the target's folder
// are flushed to the disk.
bool RenameOver(const std::wstring& from, const std::wstring& to);
// Moves fromFolder\<from> over toFolder\<to> for each pair as RenameOver
// does, but flushes each folder that received a file once, after its last
// move. A from is taken as spelled (not matched ignoring case); one that is
// missing (moved by an earlier, interrupted call) is skipped. Stops at the
// first move that fails: false then, with failed the index of that move or
// of the first move into a folder that could not be flushed.
bool RenameAllOver(const std::wstring& fromFolder, const std::wstring& toFolder,
                   const std::vector<std::pair<std::wstring, std::wstring>>& moves,
                   std::size_t& failed);
// Flushes a folder's entries to the disk.
bool SyncFolder(const std::wstring& enginePath);

enum class PathKind
{
    Missing,
    File,
    Folder,
};

// What the path names, following a final symbolic link (an existence test).
PathKind GetPathKind(const std::wstring& enginePath);
// True when the path itself is a symbolic link (it is not followed).
bool IsSymbolicLink(const std::wstring& enginePath);

// One folder level, mode 0755. False when it cannot be created.
bool MakeFolder(const std::wstring& enginePath);
// Removes a file or a symbolic link itself (never what a link points to).
bool RemoveFile(const std::wstring& enginePath);
// Removes an empty folder.
bool RemoveEmptyFolder(const std::wstring& enginePath);
// Copies the bytes of source over target (replaced whole, as a commit).
// permissions other than 0 are the new file's mode (for example 0755).
bool CopyFileOver(const std::wstring& source, const std::wstring& target,
                  std::uint32_t permissions = 0);
bool CopyFileOverNative(const std::wstring& source, const std::string& nativeTarget,
                        std::uint32_t permissions = 0);

struct FolderEntry
{
    std::wstring name;
    bool isFolder = false;
    bool isHidden = false;
};

// The entries of a folder, sorted. False when the folder cannot be read.
bool ListFolder(const std::wstring& enginePath, std::vector<FolderEntry>& entries);

// The full path of the running program's file, or the override when one is
// set (tests point it at a fake program file). Empty on failure.
std::wstring ExecutablePath();
// An empty path removes the override.
void SetExecutablePathOverride(const std::wstring& path);

// The user's folders, created when missing; empty on failure. Application
// data is $XDG_DATA_HOME (default ~/.local/share); documents and desktop are
// $XDG_DOCUMENTS_DIR / $XDG_DESKTOP_DIR, else the entries of
// $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Documents and ~/Desktop.
std::wstring AppDataFolder();
// The application data folder as the system names it (UTF-8 bytes, "/"
// separators), created when missing; empty on failure.
std::string NativeAppDataFolder();
// Makes a native folder and its missing parents. True when it is a folder.
bool MakeNativeFolderChain(const std::string& nativePath);
std::wstring DocumentsFolder();
std::wstring DesktopFolder();

} // namespace compat
