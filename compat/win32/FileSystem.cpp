/*
 * Maps engine paths, separated by backslashes and matched ignoring case, onto the native file
 * system, and writes files so that their targets are only ever replaced whole. Each path component
 * missing as spelled is matched ignoring ASCII case against its folder's listing, which is cached
 * per folder and re-read when the folder's inode or modification time changes. A file opened for
 * replacing is written to a temporary beside its target, synced, renamed over it on a committed
 * close, and its folder synced; temporaries of writers that are gone are swept once per folder.
 * While a thread stages a profile, writes to that profile or its same-named folder go instead to
 * numbered slots in a hidden staging folder, and EndStaging reports what landed, which folders
 * were deleted and the first failure. Hooks let tests watch each change, fail syncs and cap
 * written bytes.
 */
#include "compat/win32/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "compat/win32/Unicode.h"

namespace compat
{
namespace
{

char AsciiLower(char c)
{
    // Only ASCII letters fold; every other byte, including each byte of a UTF-8 sequence, is
    // compared as it is, so "É" and "é" stay different.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiLowerCase(std::string text)
{
    for (char& c : text)
        c = AsciiLower(c);
    return text;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    // Folding never changes a byte count, so names of different lengths can never match.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

// Listing order: lower-cased bytes, then the exact bytes. Compared in
// place: a folder a save fills is listed again after every new file.
bool ListingLess(const std::string& a, const std::string& b)
{
    // Folded bytes decide first; only names equal ignoring case fall back to the exact bytes. E.g.
    // "a.txt" < "B.txt" < "b.txt": "a" < "b" folded, and "B" sorts before "b" as bytes.
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
    {
        const auto lowerA = static_cast<unsigned char>(AsciiLower(a[i]));
        const auto lowerB = static_cast<unsigned char>(AsciiLower(b[i]));
        if (lowerA != lowerB)
            return lowerA < lowerB;
    }
    // A name that is a folded prefix of another sorts first: "ab" before "ABC".
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

// The names of a folder, sorted, with each one's folder flag when folders
// is given. The flag comes from the listing itself where the file system
// gives the type, so a walk over a tree does not stat every entry.
bool ReadFolderNames(const std::string& native, std::vector<std::string>& names,
                     std::set<std::string>* folders = nullptr)
{
    // An empty path lists the current folder.
    DIR* folder = opendir(native.empty() ? "." : native.c_str());
    if (folder == nullptr)
        return false;
    const std::string prefix = native.empty() || native.back() == '/' ? native : native + "/";
    while (const dirent* entry = readdir(folder))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        names.push_back(name);
        if (folders == nullptr)
            continue;
        // Only some file systems fill d_type; DT_UNKNOWN falls back to lstat, which does not
        // follow links, so a link to a folder is never counted as a folder.
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN)
        {
            struct stat info
            {
            };
            isFolder = lstat((prefix + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        if (isFolder)
            folders->insert(name);
    }
    closedir(folder);
    // readdir gives entries in no set order; sorting here makes FindIgnoringCase pick the first of
    // several names equal ignoring case the same way every time.
    std::sort(names.begin(), names.end(), ListingLess);
    return true;
}

struct CachedListing
{
    timespec modified{};
    ino_t inode = 0;
    std::vector<std::string> names;
};

constexpr std::size_t kMaxCachedFolders = 512;

std::mutex g_cacheMutex;
std::map<std::string, CachedListing> g_listingCache;

// The first name of folder equal to name ignoring case in match ("" when
// none). False when folder is not a folder that can be listed.
bool FindIgnoringCase(const std::string& folder, const std::string& name, std::string& match)
{
    match.clear();
    struct stat info
    {
    };
    // stat follows links, so a link to a folder can be looked into.
    if (stat(folder.empty() ? "." : folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;

    std::lock_guard<std::mutex> lock(g_cacheMutex);
    auto found = g_listingCache.find(folder);
    // The cached names are used only while the folder is the same inode with the same nanosecond
    // modification time; adding, removing or renaming an entry changes that time and forces a new
    // listing.
    if (found == g_listingCache.end() || found->second.inode != info.st_ino ||
        found->second.modified.tv_sec != info.st_mtim.tv_sec ||
        found->second.modified.tv_nsec != info.st_mtim.tv_nsec)
    {
        CachedListing listing;
        listing.modified = info.st_mtim;
        listing.inode = info.st_ino;
        // A listing that cannot be read leaves the cache untouched and reports the folder as not
        // listable.
        if (!ReadFolderNames(folder, listing.names))
            return false;
        // A full cache is emptied at once rather than one entry evicted, which bounds it at 512
        // listings.
        if (g_listingCache.size() >= kMaxCachedFolders)
            g_listingCache.clear();
        found = g_listingCache.insert_or_assign(folder, std::move(listing)).first;
    }
    // E.g. with "Save" and "save" both present, a look-up of "SAVE" finds "Save", the first in
    // listing order.
    for (const std::string& candidate : found->second.names)
    {
        if (EqualIgnoringCase(candidate, name))
        {
            match = candidate;
            break;
        }
    }
    return true;
}

bool Exists(const std::string& native)
{
    struct stat info
    {
    };
    // lstat, so a dangling link still counts as existing.
    return lstat(native.c_str(), &info) == 0;
}

// "\" to "/", doubled separators collapsed.
std::wstring FoldSeparators(const std::wstring& enginePath)
{
    std::wstring native;
    native.reserve(enginePath.size());
    for (wchar_t c : enginePath)
    {
        if (c == L'\\')
            c = L'/';
        // A run of separators keeps only its first, e.g. the engine path a\b\\c gives a/b/c.
        if (c == L'/' && !native.empty() && native.back() == L'/')
            continue;
        native.push_back(c);
    }
    return native;
}

// The same in UTF-8; the separators are single bytes there as well.
std::string ToNativeSeparators(const std::wstring& enginePath)
{
    return WideToUtf8(FoldSeparators(enginePath));
}

// The native path with each existing component in the case it has on the
// disk. kind, when given, is set when the look-up already tells what the
// path names (as GetPathKind, following a final link), so no second stat is
// needed: a start asks this of every file it probes.
std::string Resolve(const std::string& native, std::optional<PathKind>* kind = nullptr)
{
    if (native.empty())
        return native;
    struct stat exact
    {
    };
    // Spelled exactly as on the disk: returned unchanged. A link's kind is left unset, so
    // GetPathKind stats through it.
    if (lstat(native.c_str(), &exact) == 0)
    {
        if (kind != nullptr && !S_ISLNK(exact.st_mode))
            *kind = S_ISDIR(exact.st_mode) ? PathKind::Folder : PathKind::File;
        return native;
    }

    // Most misses are a name in a folder spelled exactly (a probe for one of
    // several extensions): only that name needs the folder's listing, not a
    // look at every folder above it.
    const std::size_t slash = native.rfind('/');
    // slash > 0 sends a name directly under "/" to the full walk, as does a path ending in "/".
    if (slash != std::string::npos && slash > 0 && slash + 1 < native.size())
    {
        const std::string folder = native.substr(0, slash);
        const std::string name = native.substr(slash + 1);
        std::string match;
        // When the folder cannot be listed, FindIgnoringCase answers false and the full walk below
        // takes over.
        if (name != "." && name != ".." && FindIgnoringCase(folder, name, match))
        {
            // Nothing by that name in any case: the exact look-up above missed.
            if (kind != nullptr && match.empty())
                *kind = PathKind::Missing;
            // E.g. "/p/Save.DAT" with only "save.dat" on the disk gives "/p/save.dat"; with no
            // match, the name comes back as spelled.
            return folder + "/" + (match.empty() ? name : match);
        }
    }

    // The full walk resolves component by component; a part missing as spelled is looked up
    // ignoring case in the folder resolved so far. Once a part matches nothing, existing turns
    // false and every later part is appended as given, since a folder that is not there cannot be
    // listed.
    const bool absolute = native[0] == '/';
    std::string resolved = absolute ? "/" : "";
    bool existing = true;
    std::size_t start = absolute ? 1 : 0;
    while (start < native.size())
    {
        std::size_t end = native.find('/', start);
        if (end == std::string::npos)
            end = native.size();
        const std::string part = native.substr(start, end - start);
        std::string folder = resolved;
        if (!resolved.empty() && resolved.back() != '/')
            resolved.push_back('/');
        // "." and ".." are appended as given and never looked up.
        if (existing && part != "." && part != ".." && !Exists(resolved + part))
        {
            // The look-up folder loses its trailing "/", except the root "/" itself.
            if (!folder.empty() && folder.size() > 1 && folder.back() == '/')
                folder.pop_back();
            std::string match;
            FindIgnoringCase(folder, part, match);
            if (match.empty())
                existing = false;
            resolved += match.empty() ? part : match;
        }
        else
        {
            resolved += part;
        }
        start = end + 1;
    }
    // A trailing "/" on the input is kept on the result.
    if (native.back() == '/' && resolved.back() != '/')
        resolved.push_back('/');
    return resolved;
}

std::string FolderOf(const std::string& native)
{
    const std::size_t slash = native.rfind('/');
    // FolderOf keeps the trailing "/": "/a/b.txt" gives "/a/", and a bare "b.txt" gives "".
    if (slash == std::string::npos)
        return std::string();
    return native.substr(0, slash + 1);
}

std::string NameOf(const std::string& native)
{
    const std::size_t slash = native.rfind('/');
    return slash == std::string::npos ? native : native.substr(slash + 1);
}

std::atomic<unsigned> g_tempCounter{0};
// -1 means no cap; SetWriteFailureAfter sets a byte count after which writes stop.
std::atomic<std::int64_t> g_writeBudget{-1};

// One mutex guards both hooks.
std::mutex g_syncHookMutex;
SyncHook g_syncHook;
MutationHook g_mutationHook;

void Mutating(const char* operation, const std::string& native)
{
    // Copied under the lock and called outside it, so a hook may set hooks itself without blocking
    // on this mutex.
    MutationHook hook;
    {
        std::lock_guard<std::mutex> lock(g_syncHookMutex);
        hook = g_mutationHook;
    }
    if (hook)
        hook(operation, native);
}

bool Sync(int descriptor, const std::string& native)
{
    Mutating("sync", native);
    SyncHook hook;
    {
        std::lock_guard<std::mutex> lock(g_syncHookMutex);
        hook = g_syncHook;
    }
    // A hook answering false fails the sync as EIO without calling fsync.
    if (hook && !hook(native))
    {
        errno = EIO;
        return false;
    }
    return fsync(descriptor) == 0;
}

// A rename is only durable once the folder holding it is on the disk.
bool SyncFolderOf(const std::string& native)
{
    // "/a/b" syncs "/a", "/b" syncs "/", and "b" syncs "."; the trailing "/" of FolderOf is
    // dropped except for the root.
    std::string folder = FolderOf(native);
    if (folder.empty())
        folder = ".";
    else if (folder.size() > 1)
        folder.pop_back();
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // Some file systems cannot sync a folder at all; that is not a failure.
    const bool synced = Sync(descriptor, folder) || errno == EINVAL;
    close(descriptor);
    return synced;
}

bool ParseNumber(const std::string& text, std::uint64_t& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars takes no sign or spaces; trailing text, an empty string or overflow all answer
    // false.
    return !text.empty() && error == std::errc() && stop == end;
}

// When a process started, in clock ticks since boot; 0 when unknown.
std::uint64_t ProcessStartTime(const std::string& process)
{
    std::ifstream file("/proc/" + process + "/stat");
    std::string line;
    if (!std::getline(file, line))
        return 0;
    // The command name may hold spaces and ")"; the state (field 3) follows
    // its last ")", and the start time is field 22.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return 0;
    // Reading starts after the last ")", so the first word is field 3; after twenty reads field
    // holds field 22.
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    for (int index = 3; index <= 22; ++index)
    {
        if (!(fields >> field))
            return 0;
    }
    std::uint64_t start = 0;
    return ParseNumber(field, start) ? start : 0;
}

std::uint64_t OwnStartTime()
{
    // Read once; every temporary name of this process carries the same value.
    static const std::uint64_t start = ProcessStartTime("self");
    return start;
}

// Temporary files are named ".<target>.<pid>-<start>-<counter>.tmp": the pid
// and start time of the writer tell whether it still runs.
std::string TemporaryPath(const std::string& native)
{
    // E.g. "/p/save.dat" written by pid 4120 gives "/p/.save.dat.4120-<start>-0.tmp"; the counter
    // keeps two writes by one process apart.
    return FolderOf(native) + "." + NameOf(native) + "." + std::to_string(getpid()) + "-" +
           std::to_string(OwnStartTime()) + "-" + std::to_string(g_tempCounter.fetch_add(1)) +
           ".tmp";
}

struct TemporaryWriter
{
    pid_t pid = 0;
    std::uint64_t start = 0;
};

bool ParseTemporaryName(const std::string& name, TemporaryWriter& writer)
{
    const std::string suffix = ".tmp";
    // Needs the leading ".", the ".tmp" end, and more than those five characters.
    if (name.size() <= suffix.size() + 1 || name[0] != '.' ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string stem = name.substr(0, name.size() - suffix.size());
    const std::size_t dot = stem.rfind('.');
    // A target name must sit between the leading "." and the writer's numbers.
    if (dot == std::string::npos || dot < 2)
        return false;
    const std::string numbers = stem.substr(dot + 1);
    const std::size_t firstDash = numbers.find('-');
    const std::size_t secondDash =
        firstDash == std::string::npos ? std::string::npos : numbers.find('-', firstDash + 1);
    // Two dashes are required; a third dash makes the last part fail to parse.
    if (secondDash == std::string::npos)
        return false;
    std::uint64_t pid = 0;
    std::uint64_t start = 0;
    std::uint64_t counter = 0;
    // A pid of 0 or one beyond pid_t is refused, so kill is never given 0, which would address the
    // caller's process group, or a wrapped value.
    if (!ParseNumber(numbers.substr(0, firstDash), pid) ||
        !ParseNumber(numbers.substr(firstDash + 1, secondDash - firstDash - 1), start) ||
        !ParseNumber(numbers.substr(secondDash + 1), counter) || pid == 0 ||
        pid > static_cast<std::uint64_t>(std::numeric_limits<pid_t>::max()))
        return false;
    writer.pid = static_cast<pid_t>(pid);
    writer.start = start;
    return true;
}

bool WriterIsGone(const TemporaryWriter& writer)
{
    // Signal 0 only checks existence; ESRCH means no such process, while EPERM, a process of
    // another user, counts as still running.
    if (kill(writer.pid, 0) != 0 && errno == ESRCH)
        return true;
    // The pid is taken: by the writer unless it started at another time. An
    // unknown start time keeps the file.
    if (writer.start == 0)
        return false;
    const std::uint64_t current = ProcessStartTime(std::to_string(writer.pid));
    // A different start time means the pid was taken by another process; an unreadable one, as
    // when the process ends between the two checks, keeps the file.
    return current != 0 && current != writer.start;
}

// Removes the temporary files of writers that are gone: regular files of
// this user named as ours, never a link or anything else.
void SweepStaleTemporaryFiles(const std::string& folder)
{
    std::vector<std::string> names;
    if (!ReadFolderNames(folder.empty() ? "." : folder, names))
        return;
    bool removed = false;
    for (const std::string& name : names)
    {
        TemporaryWriter writer;
        if (!ParseTemporaryName(name, writer))
            continue;
        const std::string path = folder + name;
        struct stat info
        {
        };
        // Only regular files owned by the effective user whose writer is gone are removed; lstat
        // keeps a link of that name from being followed.
        if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() ||
            !WriterIsGone(writer))
            continue;
        // unlink is evaluated before removed, so every stale file is removed after an earlier
        // success too.
        removed = unlink(path.c_str()) == 0 || removed;
    }
    if (removed)
        InvalidatePathCache();
}

constexpr std::size_t kMaxSweptFolders = 4096;

std::mutex g_sweptMutex;
std::set<std::string> g_sweptFolders;

// Each folder is swept once per process, before its first write.
void SweepFolderOnce(const std::string& folder)
{
    {
        std::lock_guard<std::mutex> lock(g_sweptMutex);
        // Emptied when full, so a folder can be swept again after 4096 others.
        if (g_sweptFolders.size() >= kMaxSweptFolders)
            g_sweptFolders.clear();
        // Recorded under the lock but swept outside it; a second caller for the same folder
        // returns at once, even while the first is still sweeping.
        if (!g_sweptFolders.insert(folder).second)
            return;
    }
    SweepStaleTemporaryFiles(folder);
}

// One thread's open stage. Paths are native; profiles has no trailing "/".
struct Stage
{
    std::string profiles;
    std::wstring profilesEngine;
    std::string fileName;
    // The file name up to its last dot, e.g. "Hero" for "Hero.sav"; writes below the profiles
    // folder's "Hero/" are staged too.
    std::string stem;
    // The native staging folder, "<profiles>/.<fileName>.staging".
    std::string folder;
    // The staging folder is made only on the first staged write.
    bool made = false;
    // The number of the next new slot; slots are numbered in the order targets are first opened.
    unsigned nextSlot = 0;
    // Lower-cased relative target -> slot and relative target.
    std::map<std::string, std::pair<unsigned, std::string>> files;
    // Relative folder paths, as spelled, that StageFolderDeletion recorded.
    std::vector<std::string> deleted;
    // Only the first failure is kept, with its engine path and errno.
    bool failed = false;
    std::wstring failedPath;
    int failedError = 0;
};

// Per thread, so a stage redirects only the writes of the thread that began it.
thread_local std::unique_ptr<Stage> t_stage;
constexpr std::string_view kPartSuffix = ".part";

// Compared in place: every file a save writes is checked against the stage.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// The target relative to the profiles folder when native is the stage's
// profile file, its folder (when folderToo) or below its folder; else "".
std::string StagedRelative(const Stage& stage, const std::string& native, bool folderToo)
{
    const std::string_view path = native;
    // E.g. profiles "/p", fileName "Hero.sav": "/p/hero.sav" gives "hero.sav",
    // "/p/Hero/maps/1.bin" gives "Hero/maps/1.bin", "/p/Hero" gives "Hero" only when folderToo,
    // and "/p/Heroes.sav" gives "". The result keeps the spelling of native.
    if (!StartsWithIgnoringCase(path, stage.profiles) || path.size() <= stage.profiles.size() ||
        path[stage.profiles.size()] != '/')
        return std::string();
    const std::string_view relative = path.substr(stage.profiles.size() + 1);
    const bool belowFolder = StartsWithIgnoringCase(relative, stage.stem) &&
                             relative.size() > stage.stem.size() &&
                             relative[stage.stem.size()] == '/';
    if (EqualIgnoringCase(relative, stage.fileName) || belowFolder ||
        (folderToo && EqualIgnoringCase(relative, stage.stem)))
        return std::string(relative);
    return std::string();
}

std::wstring EngineRelative(const std::string& relative)
{
    std::wstring wide = Utf8ToWide(relative);
    // Back to engine separators: "Hero/maps" becomes "Hero\maps".
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide;
}

void FailStage(const std::string& relative)
{
    // No stage, or one that already failed: the first failure stays the one reported.
    if (!t_stage || t_stage->failed)
        return;
    // errno is taken first, before any call below can change it.
    const int cause = errno;
    t_stage->failed = true;
    t_stage->failedPath = t_stage->profilesEngine + L"\\" + EngineRelative(relative);
    t_stage->failedError = cause;
}

std::mutex g_executableMutex;
std::wstring g_executableOverride;

std::string HomeFolder()
{
    // A set, non-empty HOME wins; otherwise the password entry of the real user.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return std::string();
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// The value of key in $XDG_CONFIG_HOME/user-dirs.dirs, "$HOME" expanded.
std::string UserDirsEntry(const std::string& key)
{
    std::string configHome = Environment("XDG_CONFIG_HOME");
    if (configHome.empty())
        configHome = HomeFolder() + "/.config";
    std::ifstream file(configHome + "/user-dirs.dirs");
    std::string line;
    while (std::getline(file, line))
    {
        // A prefix test: only lines starting exactly with "KEY=" count, and the first such line
        // wins.
        if (line.rfind(key + "=", 0) != 0)
            continue;
        std::string value = line.substr(key.size() + 1);
        // Surrounding double quotes are stripped; only a leading "$HOME" is expanded, and any
        // other variable stays as written.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0)
            value = HomeFolder() + value.substr(5);
        return value;
    }
    return std::string();
}

bool MakeFolderChain(const std::string& native)
{
    // Each prefix is made in turn, starting after the first character so a leading "/" does not
    // mkdir an empty path; mkdir errors are ignored because the final stat decides success.
    for (std::size_t slash = native.find('/', 1); slash != std::string::npos;
         slash = native.find('/', slash + 1))
        mkdir(native.substr(0, slash).c_str(), 0755);
    mkdir(native.c_str(), 0755);
    InvalidatePathCache();
    struct stat info
    {
    };
    return stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::wstring UserFolder(const char* variable, const char* fallbackName)
{
    // Tried in order: the environment variable, the entry of the same name in user-dirs.dirs, then
    // the home folder plus fallbackName. Empty when there is no home or the folder cannot be made.
    std::string folder = Environment(variable);
    if (folder.empty())
        folder = UserDirsEntry(variable);
    if (folder.empty())
    {
        const std::string home = HomeFolder();
        if (home.empty())
            return std::wstring();
        folder = home + "/" + fallbackName;
    }
    if (!MakeFolderChain(folder))
        return std::wstring();
    return Utf8ToWide(folder);
}

} // namespace

std::string NativePath(const std::wstring& enginePath)
{
    return Resolve(ToNativeSeparators(enginePath));
}

std::wstring DisplayPath(const std::wstring& path)
{
    // A path holding "/" or starting with two backslashes is shown folded; any other path, such as
    // a bare name or a backslash-only relative path, is shown unchanged.
    const bool onDisk = path.find(L'/') != std::wstring::npos || path.rfind(L"\\\\", 0) == 0;
    return onDisk ? FoldSeparators(path) : path;
}

void InvalidatePathCache()
{
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    g_listingCache.clear();
}

std::wstring CurrentDirectory()
{
    std::vector<char> buffer(256);
    // The buffer doubles on each ERANGE, e.g. a 300-byte path fails at 256 and fits in 512.
    while (getcwd(buffer.data(), buffer.size()) == nullptr)
    {
        if (errno != ERANGE)
            return std::wstring();
        buffer.resize(buffer.size() * 2);
    }
    return Utf8ToWide(buffer.data());
}

std::FILE* OpenFile(const std::wstring& enginePath, const char* mode)
{
    std::FILE* file = std::fopen(NativePath(enginePath).c_str(), mode);
    // Any mode not starting with 'r' may create the file, so cached listings are dropped.
    if (file != nullptr && mode[0] != 'r')
        InvalidatePathCache();
    return file;
}

bool OpenFileForReading(const std::wstring& enginePath, NativeFile& file)
{
    file = NativeFile();
    // Opened as spelled first: only a miss needs the case-insensitive look-up.
    file.path = ToNativeSeparators(enginePath);
    int descriptor = file.path.empty() ? -1 : open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
    // Only a missing file or a component that is not a folder retries through case-insensitive
    // resolution; other errors, such as EACCES, fail at once.
    if (descriptor < 0 && (file.path.empty() || errno == ENOENT || errno == ENOTDIR))
    {
        file.path = Resolve(file.path);
        descriptor = open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (descriptor < 0)
        return false;
    struct stat info
    {
    };
    // Checked on the open descriptor, so a folder or device is refused and the check and the later
    // reads concern the same file.
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
    {
        close(descriptor);
        return false;
    }
    file.descriptor = descriptor;
    return true;
}

bool OpenFileForReplacing(const std::wstring& enginePath, NativeFile& file)
{
    return OpenNativeFileForReplacing(NativePath(enginePath), file);
}

bool OpenNativeFileForReplacing(const std::string& nativePath, NativeFile& file)
{
    file = NativeFile();
    file.path = nativePath;
    // A path ending in "/" names no file and cannot be replaced.
    const std::string name = NameOf(file.path);
    if (name.empty())
        return false;
    if (t_stage)
    {
        const std::string relative = StagedRelative(*t_stage, file.path, false);
        if (!relative.empty())
        {
            Stage& stage = *t_stage;
            if (!stage.made)
            {
                Mutating("mkdir", stage.folder);
                // 0700 keeps staged bytes private; a staging folder left from before is reused.
                if (mkdir(stage.folder.c_str(), 0700) != 0 && errno != EEXIST)
                {
                    FailStage(relative);
                    return false;
                }
                stage.made = true;
            }
            const std::string key = AsciiLowerCase(relative);
            const auto known = stage.files.find(key);
            file.staged = true;
            // A target that already landed in this stage reuses its slot and overwrites it; a new
            // one takes the next number, e.g. 0, 1, 2 in order of first write.
            file.stagedSlot = known != stage.files.end() ? known->second.first : stage.nextSlot++;
            file.stagedTarget = relative;
            // The ".part" name never matches the sweep's temporary names.
            file.tempPath =
                stage.folder + "/" + std::to_string(file.stagedSlot) + std::string(kPartSuffix);
            Mutating("create", file.tempPath);
            // O_NOFOLLOW refuses a link at the slot's name, and O_TRUNC empties a leftover
            // ".part".
            file.descriptor = open(file.tempPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (file.descriptor < 0)
            {
                FailStage(relative);
                return false;
            }
            return true;
        }
    }
    SweepFolderOnce(FolderOf(file.path));
    file.tempPath = TemporaryPath(file.path);
    // The new file takes the old one's permissions, and never shows its
    // bytes more widely while it is written.
    struct stat target
    {
    };
    const bool replacing = stat(file.path.c_str(), &target) == 0 && S_ISREG(target.st_mode);
    Mutating("create", file.tempPath);
    const int descriptor =
        open(file.tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
             replacing ? 0600 : 0666);
    if (descriptor < 0)
        return false;
    // & 0777 copies the permission bits only; setuid, setgid and sticky bits are dropped.
    if (replacing && fchmod(descriptor, target.st_mode & 0777) != 0)
    {
        close(descriptor);
        unlink(file.tempPath.c_str());
        return false;
    }
    file.descriptor = descriptor;
    InvalidatePathCache();
    return true;
}

std::int64_t ReadNativeFile(const NativeFile& file, void* buffer, std::uint64_t count)
{
    std::uint64_t done = 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (done < count)
    {
        // At most 1 GiB per read call.
        const std::uint64_t chunk = std::min<std::uint64_t>(count - done, 1u << 30);
        const ssize_t got = read(file.descriptor, bytes + done, chunk);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            // An error after some bytes returns the partial count; -1 only when nothing was read.
            return done > 0 ? static_cast<std::int64_t>(done) : -1;
        }
        // End of file stops early with what was read.
        if (got == 0)
            break;
        done += static_cast<std::uint64_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

std::int64_t WriteNativeFile(const NativeFile& file, const void* data, std::uint64_t count)
{
    std::uint64_t limit = count;
    const std::int64_t budget = g_writeBudget.load();
    // A non-negative budget caps this write and is lowered by what it lets through: budget 100 and
    // a 150-byte write give 100 bytes written, a budget of 0, and ENOSPC; every later write then
    // returns -1.
    if (budget >= 0)
    {
        limit = std::min<std::uint64_t>(count, static_cast<std::uint64_t>(budget));
        g_writeBudget = budget - static_cast<std::int64_t>(limit);
    }
    if (count > 0)
        Mutating("write", file.tempPath.empty() ? file.path : file.tempPath);
    std::uint64_t done = 0;
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (done < limit)
    {
        const std::uint64_t chunk = std::min<std::uint64_t>(limit - done, 1u << 30);
        const ssize_t put = write(file.descriptor, bytes + done, chunk);
        if (put < 0)
        {
            if (errno == EINTR)
                continue;
            break;
        }
        if (put == 0)
            break;
        done += static_cast<std::uint64_t>(put);
    }
    // The test budget stands for a full disk.
    if (done == limit && limit < count)
        errno = ENOSPC;
    // Any short write of a staged file fails the whole stage with the errno at that point.
    if (done < count && file.staged)
        FailStage(file.stagedTarget);
    // -1 only when nothing was written; a partial write returns its count, which the caller must
    // compare with count.
    if (done == 0 && count > 0)
        return -1;
    return static_cast<std::int64_t>(done);
}

void SetWriteFailureAfter(std::int64_t bytes)
{
    g_writeBudget = bytes;
}

void SetSyncHook(SyncHook hook)
{
    std::lock_guard<std::mutex> lock(g_syncHookMutex);
    g_syncHook = std::move(hook);
}

void SetMutationHook(MutationHook hook)
{
    std::lock_guard<std::mutex> lock(g_syncHookMutex);
    g_mutationHook = std::move(hook);
}

bool SeekNativeFile(const NativeFile& file, std::uint64_t offset)
{
    // True only when the file position ends exactly at offset.
    return lseek(file.descriptor, static_cast<off_t>(offset), SEEK_SET) ==
           static_cast<off_t>(offset);
}

bool GetNativeFileSize(const NativeFile& file, std::uint64_t& size)
{
    struct stat info
    {
    };
    if (fstat(file.descriptor, &info) != 0)
        return false;
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

namespace
{
// Once set, every close of a replacement is an abandon: the temporary is removed and the target is
// left as it was.
std::atomic<bool> g_keepSavedFiles{false};

// A staged file lands in its slot; only the stage's landing moves it on. An
// abandoned or failed one fails the whole stage.
bool CloseStagedFile(NativeFile& file, bool commit)
{
    bool ok = file.descriptor >= 0;
    if (ok && commit)
        ok = Sync(file.descriptor, file.tempPath);
    if (file.descriptor >= 0 && close(file.descriptor) != 0)
        ok = false;
    file.descriptor = -1;
    file.staged = false;
    // The slot is its ".part" file's name without the suffix; the file
    // lands only in the stage it was opened in.
    const std::string slot = file.tempPath.substr(0, file.tempPath.size() - kPartSuffix.size());
    bool landed = false;
    // Lands only when the ".part" lies directly in this thread's current stage folder; a file
    // opened in a stage that has since ended is removed and fails nothing, as no stage is open.
    if (commit && ok && t_stage && FolderOf(file.tempPath).size() == t_stage->folder.size() + 1 &&
        file.tempPath.compare(0, t_stage->folder.size(), t_stage->folder) == 0)
    {
        Mutating("rename", slot);
        landed = rename(file.tempPath.c_str(), slot.c_str()) == 0;
    }
    if (landed)
    {
        // Keyed lower-cased, so a later open of the same target in any case finds this slot.
        t_stage->files[AsciiLowerCase(file.stagedTarget)] = {file.stagedSlot, file.stagedTarget};
    }
    else
    {
        // An abandoned file has no cause; a failed sync, close or rename keeps its own.
        const int cause = commit ? errno : 0;
        Mutating("unlink", file.tempPath);
        unlink(file.tempPath.c_str());
        errno = cause;
        FailStage(file.stagedTarget);
    }
    file.tempPath.clear();
    // An abandon answers true even though it fails the stage; a commit answers whether the file
    // landed.
    return landed || !commit;
}
} // namespace

void KeepSavedFiles()
{
    g_keepSavedFiles = true;
}

bool CloseNativeFile(NativeFile& file, bool commit)
{
    // With KeepSavedFiles in force, a staged file's abandon fails the stage with errno 0.
    if (g_keepSavedFiles && !file.tempPath.empty())
        commit = false;
    if (file.staged)
        return CloseStagedFile(file, commit);
    // Without a descriptor, only a commit of a file that has a temporary fails.
    if (file.descriptor < 0)
        return !commit || file.tempPath.empty();
    bool ok = true;
    // Only a replacement is synced; a file opened for reading is just closed.
    if (!file.tempPath.empty() && commit)
        ok = Sync(file.descriptor, file.tempPath);
    if (close(file.descriptor) != 0)
        ok = false;
    file.descriptor = -1;
    if (!file.tempPath.empty())
    {
        bool renamed = false;
        if (commit && ok)
        {
            Mutating("rename", file.path);
            // The temporary sits in the target's folder, so the rename replaces the target in one
            // step.
            renamed = rename(file.tempPath.c_str(), file.path.c_str()) == 0;
        }
        if (!renamed)
        {
            // Kept for the caller, which may name the failure's cause.
            const int cause = errno;
            Mutating("unlink", file.tempPath);
            unlink(file.tempPath.c_str());
            file.tempPath.clear();
            InvalidatePathCache();
            errno = cause;
            return false;
        }
        file.tempPath.clear();
        InvalidatePathCache();
        // The folder is synced so the new name survives a crash; its result is the answer.
        return SyncFolderOf(file.path);
    }
    return ok;
}

bool BeginStaging(const std::wstring& profilesFolder, const std::wstring& fileName)
{
    // One stage per thread: a second BeginStaging fails until EndStaging.
    if (t_stage)
        return false;
    auto stage = std::make_unique<Stage>();
    stage->profiles = NativePath(profilesFolder);
    // Trailing slashes go, so StagedRelative can test for "/" right after profiles; the root "/"
    // stays.
    while (stage->profiles.size() > 1 && stage->profiles.back() == '/')
        stage->profiles.pop_back();
    struct stat info
    {
    };
    // Every failure below leaves the thread without a stage, as the new one is dropped.
    if (stat(stage->profiles.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    stage->profilesEngine = profilesFolder;
    stage->fileName = WideToUtf8(fileName);
    const std::size_t dot = stage->fileName.rfind('.');
    stage->stem = dot == std::string::npos ? stage->fileName : stage->fileName.substr(0, dot);
    // Refused: an empty name, one whose stem is empty such as ".sav", or one holding "/".
    if (stage->fileName.empty() || stage->stem.empty() ||
        stage->fileName.find('/') != std::string::npos)
        return false;
    // E.g. "/p/.Hero.sav.staging" for "Hero.sav" in "/p".
    stage->folder = stage->profiles + "/." + stage->fileName + ".staging";
    t_stage = std::move(stage);
    return true;
}

bool IsStaging()
{
    return t_stage != nullptr;
}

std::wstring StagingFolder()
{
    if (!t_stage)
        return std::wstring();
    return t_stage->profilesEngine + L"\\." + Utf8ToWide(t_stage->fileName) + L".staging";
}

bool StageFolderDeletion(const std::wstring& enginePath)
{
    if (!t_stage)
        return false;
    std::string native = NativePath(enginePath);
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    const std::string relative = StagedRelative(*t_stage, native, true);
    // Only the profile's own folder or a folder below it can be deleted; the profile file itself
    // is refused.
    if (relative.empty() || EqualIgnoringCase(relative, t_stage->fileName))
        return false;
    // What was staged below the folder goes with it.
    const std::string prefix = AsciiLowerCase(relative) + "/";
    // The prefix ends in "/", so deleting "Hero/maps" drops the slot of "hero/maps/a.bin" but
    // keeps that of "hero/mapsx/b.bin". The deletion is only recorded for EndStaging; the folder
    // stays on the disk.
    for (auto it = t_stage->files.begin(); it != t_stage->files.end();)
    {
        if (it->first.compare(0, prefix.size(), prefix) == 0)
        {
            const std::string slot = t_stage->folder + "/" + std::to_string(it->second.first);
            Mutating("unlink", slot);
            unlink(slot.c_str());
            it = t_stage->files.erase(it);
        }
        else
            ++it;
    }
    t_stage->deleted.push_back(relative);
    return true;
}

StagedContent EndStaging()
{
    StagedContent content;
    if (!t_stage)
        return content;
    // Moved out, so the thread can begin another stage at once.
    std::unique_ptr<Stage> stage = std::move(t_stage);
    for (const std::string& folder : stage->deleted)
        content.deletedFolders.push_back(EngineRelative(folder));
    for (const auto& [key, entry] : stage->files)
        content.files.emplace_back(entry.first, EngineRelative(entry.second));
    // Pairs sort by slot number, then by path.
    std::sort(content.files.begin(), content.files.end());
    content.failed = stage->failed;
    content.failedPath = stage->failedPath;
    content.failedError = stage->failedError;
    return content;
}

namespace
{

// Makes target's missing folders, each made durable in its parent; when the
// folder itself is there, so is every one above it.
bool MakeFoldersOf(const std::string& target)
{
    const std::string folder = FolderOf(target);
    struct stat present
    {
    };
    // When the target's folder already exists, the loop starts at npos and makes nothing; the root
    // and a bare name are never tested.
    const bool folderPresent =
        folder.size() > 1 && lstat(folder.substr(0, folder.size() - 1).c_str(), &present) == 0;
    // E.g. "/a/b/c/f" with only "/a" present: "/a" is skipped, then "/a/b" and "/a/b/c" are made,
    // each synced in its parent before the next.
    for (std::size_t slash = folderPresent ? std::string::npos : folder.find('/', 1);
         slash != std::string::npos; slash = folder.find('/', slash + 1))
    {
        const std::string part = folder.substr(0, slash);
        struct stat info
        {
        };
        if (lstat(part.c_str(), &info) == 0)
            continue;
        Mutating("mkdir", part);
        // EEXIST means another writer made it first, which is fine.
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        InvalidatePathCache();
        if (!SyncFolderOf(part))
            return false;
    }
    return true;
}

std::string NativeFolder(const std::wstring& enginePath)
{
    std::string native = NativePath(enginePath);
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    return native;
}

} // namespace

bool RenameOver(const std::wstring& from, const std::wstring& to)
{
    const std::string source = NativePath(from);
    const std::string target = NativePath(to);
    // Both paths resolve ignoring case; the target's missing folders are made before the rename.
    if (!MakeFoldersOf(target))
        return false;
    Mutating("rename", target);
    const bool renamed = rename(source.c_str(), target.c_str()) == 0;
    InvalidatePathCache();
    return renamed && SyncFolderOf(target);
}

bool RenameAllOver(const std::wstring& fromFolder, const std::wstring& toFolder,
                   const std::vector<std::pair<std::wstring, std::wstring>>& moves,
                   std::size_t& failed)
{
    // Each base ends in exactly one "/".
    const std::string fromBase = NativeFolder(fromFolder) + "/";
    const std::string toBase = NativeFolder(toFolder) + "/";
    // Targets are resolved before anything moves, so each folder is listed
    // at most once; a from that is missing leaves its pair empty.
    std::vector<std::pair<std::string, std::string>> native(moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i)
    {
        std::string source = fromBase + ToNativeSeparators(moves[i].first);
        // A missing source is skipped and is never a failure.
        if (!Exists(source))
            continue;
        native[i].first = std::move(source);
        native[i].second = Resolve(toBase + ToNativeSeparators(moves[i].second));
    }

    // Folders that received a file, with the first move into each.
    std::vector<std::pair<std::string, std::size_t>> received;
    // failed equal to moves.size() means nothing failed; the loop stops at the first failing move.
    failed = moves.size();
    for (std::size_t i = 0; i < native.size() && failed == moves.size(); ++i)
    {
        auto& [source, target] = native[i];
        if (source.empty())
            continue;
        // The target's folder, up to and including its last "/".
        const std::string_view targetFolder(target.data(), target.rfind('/') + 1);
        if (std::none_of(received.begin(), received.end(),
                         [targetFolder](const auto& entry) { return entry.first == targetFolder; }))
        {
            std::string folder(targetFolder);
            if (!Exists(folder.substr(0, folder.size() - 1)))
            {
                // An earlier move may have made a folder this name matches.
                target = Resolve(toBase + ToNativeSeparators(moves[i].second));
                folder = FolderOf(target);
                if (!MakeFoldersOf(target))
                {
                    failed = i;
                    break;
                }
            }
            received.emplace_back(folder, i);
        }
        Mutating("rename", target);
        if (rename(source.c_str(), target.c_str()) != 0)
            failed = i;
    }
    InvalidatePathCache();
    // The renames before a failure are flushed too.
    for (const auto& [folder, first] : received)
    {
        // A failed folder sync moves failed back to the first move into that folder when it is
        // earlier: with a rename failing at move 3 and a folder first filled by move 1 failing to
        // sync, failed becomes 1.
        if (!SyncFolderOf(folder) && first < failed)
            failed = first;
    }
    // failed holds the first failing index, or moves.size() when all moves and syncs succeeded.
    return failed == moves.size();
}

bool SyncFolder(const std::wstring& enginePath)
{
    std::string native = NativePath(enginePath);
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    // The added "/" makes SyncFolderOf sync the folder itself: "/p" gives "/p/", whose folder is
    // "/p".
    return SyncFolderOf(native + "/");
}

PathKind GetPathKind(const std::wstring& enginePath)
{
    std::optional<PathKind> known;
    const std::string native = Resolve(ToNativeSeparators(enginePath), &known);
    // Resolution already knew the kind; otherwise stat follows a final link.
    if (known)
        return *known;
    struct stat info
    {
    };
    if (stat(native.c_str(), &info) != 0)
        return PathKind::Missing;
    return S_ISDIR(info.st_mode) ? PathKind::Folder : PathKind::File;
}

bool IsSymbolicLink(const std::wstring& enginePath)
{
    struct stat info
    {
    };
    return lstat(NativePath(enginePath).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool MakeFolder(const std::wstring& enginePath)
{
    const std::string native = NativePath(enginePath);
    Mutating("mkdir", native);
    // One level only; an existing folder answers false.
    const bool made = mkdir(native.c_str(), 0755) == 0;
    InvalidatePathCache();
    return made;
}

bool RemoveFile(const std::wstring& enginePath)
{
    const std::string native = NativePath(enginePath);
    struct stat info
    {
    };
    // A folder is refused; lstat lets a link, even one to a folder, be removed as a file.
    if (lstat(native.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return false;
    Mutating("unlink", native);
    const bool removed = unlink(native.c_str()) == 0;
    InvalidatePathCache();
    return removed;
}

bool RemoveEmptyFolder(const std::wstring& enginePath)
{
    const std::string native = NativePath(enginePath);
    Mutating("rmdir", native);
    const bool removed = rmdir(native.c_str()) == 0;
    InvalidatePathCache();
    return removed;
}

bool CopyFileOver(const std::wstring& source, const std::wstring& target, std::uint32_t permissions)
{
    return CopyFileOverNative(source, NativePath(target), permissions);
}

bool CopyFileOverNative(const std::wstring& source, const std::string& nativeTarget,
                        std::uint32_t permissions)
{
    NativeFile in;
    if (!OpenFileForReading(source, in))
        return false;
    NativeFile out;
    if (!OpenNativeFileForReplacing(nativeTarget, out))
    {
        CloseNativeFile(in, false);
        return false;
    }
    // Set before the rename, so the target never appears without its mode.
    if (permissions != 0 && fchmod(out.descriptor, static_cast<mode_t>(permissions)) != 0)
    {
        CloseNativeFile(in, false);
        CloseNativeFile(out, false);
        return false;
    }
    // Copied in 64 KiB chunks.
    std::vector<unsigned char> buffer(1 << 16);
    bool ok = true;
    for (;;)
    {
        const std::int64_t got = ReadNativeFile(in, buffer.data(), buffer.size());
        if (got < 0)
        {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        // A short write fails the copy.
        if (WriteNativeFile(out, buffer.data(), static_cast<std::uint64_t>(got)) != got)
        {
            ok = false;
            break;
        }
    }
    CloseNativeFile(in, false);
    // The target is replaced only when every read and write succeeded; otherwise the temporary is
    // removed and the target kept.
    return CloseNativeFile(out, ok) && ok;
}

bool ListFolder(const std::wstring& enginePath, std::vector<FolderEntry>& entries)
{
    const std::string native = NativePath(enginePath);
    std::vector<std::string> names;
    std::set<std::string> folders;
    // Entries are appended; the caller's vector is not cleared.
    if (!ReadFolderNames(native, names, &folders))
        return false;
    for (const std::string& name : names)
    {
        FolderEntry entry;
        entry.name = Utf8ToWide(name);
        entry.isFolder = folders.count(name) != 0;
        // Hidden means the name starts with ".".
        entry.isHidden = name[0] == '.';
        entries.push_back(std::move(entry));
    }
    return true;
}

std::wstring ExecutablePath()
{
    {
        std::lock_guard<std::mutex> lock(g_executableMutex);
        // A set override wins over the real link.
        if (!g_executableOverride.empty())
            return g_executableOverride;
    }
    std::vector<char> buffer(4096);
    // readlink does not end the text with a zero, so only length bytes are used.
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0)
        return std::wstring();
    return Utf8ToWide(std::string(buffer.data(), static_cast<std::size_t>(length)));
}

void SetExecutablePathOverride(const std::wstring& path)
{
    std::lock_guard<std::mutex> lock(g_executableMutex);
    g_executableOverride = path;
}

std::wstring AppDataFolder()
{
    return Utf8ToWide(NativeAppDataFolder());
}

std::string NativeAppDataFolder()
{
    // XDG_DATA_HOME, else "~/.local/share", made when missing; empty when neither home nor the
    // folder can be had.
    std::string folder = Environment("XDG_DATA_HOME");
    if (folder.empty())
    {
        const std::string home = HomeFolder();
        if (home.empty())
            return std::string();
        folder = home + "/.local/share";
    }
    if (!MakeFolderChain(folder))
        return std::string();
    return folder;
}

bool MakeNativeFolderChain(const std::string& nativePath)
{
    return MakeFolderChain(nativePath);
}

std::wstring DocumentsFolder()
{
    return UserFolder("XDG_DOCUMENTS_DIR", "Documents");
}

std::wstring DesktopFolder()
{
    return UserFolder("XDG_DESKTOP_DIR", "Desktop");
}

} // namespace compat
