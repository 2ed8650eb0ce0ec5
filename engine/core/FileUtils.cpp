/*
 * Path and folder helpers over the compat layer: locating the program, user data, documents and
 * desktop folders; splitting and rewriting extensions, names and folders; resolving ".." in
 * relative paths; listing, copying and deleting trees; installing the program as a screen saver.
 * Engine paths are split on either "\" or "/" and joined with "\", while the screen-saver steps
 * build native paths with "/". Failures either throw Error or are reported through MessageManager,
 * when one exists, with a false result. FindFiles and FindFolders hand back lower-cased names,
 * which CopyFolderTo then uses for its targets.
 */
#include "engine/core/FileUtils.h"

#include "compat/win32/FileSystem.h"
#include "compat/win32/Spawn.h"
#include "compat/win32/Unicode.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"

namespace ZephraEngine
{
namespace
{

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

std::size_t LastSeparator(const std::wstring& path)
{
    return path.find_last_of(L"\\/");
}

// An empty folder becomes "\".
std::wstring WithTrailingSeparator(const std::wstring& folder)
{
    if (!folder.empty() && IsSeparator(folder.back()))
        return folder;
    return folder + L"\\";
}

// Hidden entries go too; a link is removed, never followed. True when
// nothing is left at path.
bool DeleteTree(const std::wstring& path)
{
    // A file or an already empty folder goes in one step.
    if (compat::RemoveFile(path) || compat::RemoveEmptyFolder(path))
        return true;
    // A link that was not removed above is not listed through, so its target's contents are never
    // touched.
    if (compat::IsSymbolicLink(path))
        return false;
    std::vector<compat::FolderEntry> entries;
    // A failed listing still counts as success when nothing is at path any more.
    if (!compat::ListFolder(path, entries))
        return compat::GetPathKind(path) == compat::PathKind::Missing;
    // Exact names: two names differing only in case are both found.
    const std::wstring base = WithTrailingSeparator(path);
    for (const compat::FolderEntry& entry : entries)
    {
        // Child failures go unchecked; the result comes from the final removal of path itself.
        if (entry.isFolder)
            DeleteTree(base + entry.name);
        else
            compat::RemoveFile(base + entry.name);
    }
    return compat::RemoveEmptyFolder(path);
}

// Names the install folder, the copied program and the desktop entry's base name.
constexpr const char* kSaverName = "quillmora_saver";

// Replaced whole, never left half written.
bool WriteWholeFile(const std::string& nativePath, const std::string& bytes)
{
    compat::NativeFile file;
    if (!compat::OpenNativeFileForReplacing(nativePath, file))
        return false;
    // Counts as written only when every byte went out.
    const bool written = compat::WriteNativeFile(file, bytes.data(), bytes.size()) ==
                         static_cast<std::int64_t>(bytes.size());
    // The write's outcome is passed to the close, and both must succeed.
    return compat::CloseNativeFile(file, written) && written;
}

} // namespace

std::wstring GetExecutableFolder()
{
    const std::wstring path = compat::ExecutablePath();
    const std::size_t separator = LastSeparator(path);
    // The folder without its trailing separator; empty when the path holds no separator.
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

std::wstring GetAppDataFolder()
{
    const std::wstring folder = compat::AppDataFolder();
    // Falls back to the program's folder when the platform reports none; GetDesktopFolder has no
    // such fallback and may return empty.
    return folder.empty() ? GetExecutableFolder() : folder;
}

std::wstring GetDocumentsFolder()
{
    const std::wstring folder = compat::DocumentsFolder();
    return folder.empty() ? GetExecutableFolder() : folder;
}

std::wstring GetDesktopFolder()
{
    return compat::DesktopFolder();
}

bool IsAbsolutePath(const std::wstring& path)
{
    if (!path.empty() && path[0] == L'/')
        return true;
    // Examples: "/x", "\\server\share" and "C:x" are absolute, while "\data" (a single backslash)
    // is relative.
    return path.size() > 1 && ((path[0] == L'\\' && path[1] == L'\\') || path[1] == L':');
}

bool IsDirectory(const std::wstring& path)
{
    return compat::GetPathKind(path) == compat::PathKind::Folder;
}

bool FileExistsOnDisk(const std::wstring& path)
{
    return compat::GetPathKind(path) == compat::PathKind::File;
}

void CreateFolder(const std::wstring& path)
{
    if (!compat::MakeFolder(path))
        throw Error(L"Error creating folder '" + compat::DisplayPath(path) + L"'!");
}

void CreateFolderChain(const std::wstring& path)
{
    // Creates every prefix ending at a separator, not the part after the last one, so "a\b\c.txt"
    // makes "a" and "a\b". Position 0 is skipped so a leading separator never yields an empty
    // name, and creation failures are ignored.
    for (std::size_t i = 0; i < path.size(); ++i)
    {
        if (IsSeparator(path[i]) && i > 0 && !IsDirectory(path.substr(0, i)))
            compat::MakeFolder(path.substr(0, i));
    }
}

std::wstring GetFileExtension(const std::wstring& path)
{
    // Text after the last '.', without it; empty when there is no '.' or the path ends with one.
    const std::size_t point = path.rfind(L'.');
    return point == std::wstring::npos ? std::wstring() : path.substr(point + 1);
}

void SetFileExtension(std::wstring& path, const std::wstring& extension)
{
    const std::size_t point = path.rfind(L'.');
    // An empty extension cuts from the last '.' on; otherwise "a.txt" with "bin" gives "a.bin" and
    // "a" gives "a.bin".
    if (extension.empty())
    {
        if (point != std::wstring::npos)
            path.erase(point);
        return;
    }
    if (point == std::wstring::npos)
        path += L"." + extension;
    else
        path = path.substr(0, point + 1) + extension;
}

void ChangeExtension(std::string& path, const std::string& extension)
{
    const std::size_t point = path.rfind('.');
    if (extension.empty())
    {
        if (point != std::string::npos)
            path.erase(point);
        return;
    }
    if (point == std::string::npos)
        path += "." + extension;
    else
        path = path.substr(0, point + 1) + extension;
}

bool RemoveFileExtension(std::wstring& path)
{
    const std::wstring extension = GetFileExtension(path);
    // "a." has an empty extension, so it stays unchanged and the result is false.
    if (extension.empty())
        return false;
    path.erase(path.size() - extension.size() - 1);
    return true;
}

std::wstring GetFileName(const std::wstring& path)
{
    const std::size_t separator = LastSeparator(path);
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

std::wstring GetFolderPathW(const std::wstring& path)
{
    const std::size_t separator = LastSeparator(path);
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

void GetFolderPath(const std::string& path, std::string& folder)
{
    const std::size_t separator = path.find_last_of("\\/");
    folder = separator == std::string::npos ? std::string() : path.substr(0, separator);
}

void ResolveRelativePath(const std::string& file, const std::string& relative, std::string& result)
{
    if (relative.empty())
    {
        result.clear();
        return;
    }
    // A leading "\" means relative to the base folder; anything else is relative to the folder of
    // file.
    if (relative[0] == '\\')
    {
        result = relative.substr(1);
    }
    else
    {
        std::string folder;
        GetFolderPath(file, folder);
        result = folder + "\\" + relative;
    }
    // Example: file "data\maps\a.txt" and "..\tex\b.png" give "data\maps\..\tex\b.png"; ".." is at
    // 10, the search from 7 finds "\" at 4, and erasing 8 characters from 5 leaves
    // "data\tex\b.png".
    for (std::size_t dots = result.find("..", 2); dots != std::string::npos;
         dots = result.find("..", 2))
    {
        if (dots < 3)
            break;
        const std::size_t separator = result.find_last_of('\\', dots - 3);
        if (separator == std::string::npos)
            break;
        // The removal runs through the "\" after "..", or to the end when
        // the text stops at "..".
        result.erase(separator + 1, dots + 3 - (separator + 1));
    }
}

std::wstring ResolveRelativePathW(const std::wstring& relative, const std::wstring& file)
{
    if (relative.empty())
        return std::wstring();
    std::wstring result;
    if (relative[0] == L'\\')
        result = relative.substr(1);
    else
        result = GetFolderPathW(file) + L"\\" + relative;

    // Example: "data\maps\..\tex" has ".." at 10; the "\" at 4 is found, "\maps\.." is erased and
    // "data\tex" remains. With no "\" before, "a\..\b" loses its first five characters and becomes
    // "b".
    for (std::size_t dots = result.find(L"..", 2); dots != std::wstring::npos;
         dots = result.find(L"..", 2))
    {
        const std::size_t separator = result.find_last_of(L'\\', dots - 2);
        if (separator != std::wstring::npos)
            result.erase(separator, dots + 2 - separator);
        else
            result.erase(0, dots + 3);
    }
    return result;
}

void FindFiles(const std::wstring& folder, const std::wstring& filter, bool recursive,
               std::vector<std::wstring>& list)
{
    const std::wstring base = WithTrailingSeparator(folder);
    // The filter is a plain substring of the lower-cased name, not a wildcard pattern; "*.*" alone
    // means every file. Example ".png" matches "a.png" and "b.png.bak".
    std::wstring lowerFilter = LowerCaseW(filter);
    if (lowerFilter == L"*.*")
        lowerFilter.clear();

    std::vector<compat::FolderEntry> entries;
    compat::ListFolder(base, entries);
    for (const compat::FolderEntry& entry : entries)
    {
        // Hidden entries are skipped, so they are neither listed nor searched.
        if (entry.isHidden || entry.name == L"." || entry.name == L"..")
            continue;
        const std::wstring lowerName = LowerCaseW(entry.name);
        if (entry.isFolder)
        {
            if (recursive)
                FindFiles(base + lowerName, lowerFilter, true, list);
        }
        else if (lowerFilter.empty() || lowerName.find(lowerFilter) != std::wstring::npos)
        {
            list.push_back(base + lowerName);
        }
    }
}

void FindFolders(const std::wstring& folder, std::vector<std::wstring>& list)
{
    const std::wstring base = WithTrailingSeparator(folder);
    std::vector<compat::FolderEntry> entries;
    compat::ListFolder(base, entries);
    for (const compat::FolderEntry& entry : entries)
    {
        // One level only; names are lower-cased and hidden folders skipped.
        if (entry.isFolder && !entry.isHidden && entry.name != L"." && entry.name != L"..")
            list.push_back(base + LowerCaseW(entry.name));
    }
}

bool DeletePath(const std::wstring& path)
{
    // An empty path is a no-op success.
    if (path.empty())
        return true;
    // Inside a save batch a profile's folder goes when the batch lands.
    if (compat::StageFolderDeletion(path))
        return true;
    if (DeleteTree(path))
        return true;
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Error(L"Error deleting '" + compat::DisplayPath(path) + L"'!");
    return false;
}

void CopyFileTo(const std::wstring& source, const std::wstring& target)
{
    // Overwrites an existing target; failure throws.
    if (!compat::CopyFileOver(source, target))
        throw Error(L"Error copying file '" + compat::DisplayPath(source) + L"' to '" +
                    compat::DisplayPath(target) + L"'!");
}

void CopyFolderTo(const std::wstring& source, const std::wstring& target)
{
    // Depth-first: subfolders are copied before files. Hidden entries are never listed, so never
    // copied, and a throw leaves whatever was copied so far.
    if (!IsDirectory(target))
        CreateFolder(target);
    std::vector<std::wstring> folders;
    FindFolders(source, folders);
    for (const std::wstring& folder : folders)
        CopyFolderTo(folder, target + L"\\" + GetFileName(folder));
    std::vector<std::wstring> files;
    FindFiles(source, L"*.*", false, files);
    for (const std::wstring& file : files)
    {
        // A link to a folder is listed as a file; copying never follows it.
        if (IsDirectory(file))
            continue;
        CopyFileTo(file, target + L"\\" + GetFileName(file));
    }
}

void InstallScreenSaver(const std::wstring& path)
{
    const auto fail = [&path](const std::wstring& why)
    {
        if (MessageManager::instance != nullptr)
            MessageManager::instance->Error(L"Cannot install the screen saver '" +
                                            compat::DisplayPath(path) + L"': " + why);
    };
    // Only a regular file is copied; a folder or missing path stops here.
    if (compat::GetPathKind(path) != compat::PathKind::File)
    {
        fail(L"not a file");
        return;
    }
    // The user's folder is native and may hold a "\": it never goes through
    // the engine's separators.
    std::string folder = compat::NativeAppDataFolder();
    if (folder.empty())
        folder = compat::NativePath(GetExecutableFolder());
    folder = folder + "/" + kSaverName;
    const std::wstring shownFolder = compat::Utf8ToWide(folder);
    const std::string program = folder + "/" + kSaverName;
    // The result is not checked: a folder that could not be made shows up as the copy's failure.
    compat::MakeNativeFolderChain(folder);
    // Mode 0755 makes the copy executable by everyone and writable only by its owner.
    if (!compat::CopyFileOverNative(path, program, 0755))
    {
        fail(L"cannot copy it to '" + shownFolder + L"'");
        return;
    }
    // Not on PATH, so both name the copy by its full path.
    if (!WriteWholeFile(folder + "/" + kSaverName + ".desktop", SaverDesktopEntry(program)) ||
        !WriteWholeFile(folder + "/README", SaverReadme(program)))
    {
        fail(L"cannot write its notes in '" + shownFolder + L"'");
        return;
    }
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Write(L"Screen saver installed in " + shownFolder +
                                        L"; its README tells how to select it");
    std::string error;
    // Showing the folder is optional: installation has already succeeded, so failure is only a
    // warning.
    if (!compat::SpawnDetached({"xdg-open", folder}, error) && MessageManager::instance != nullptr)
        MessageManager::instance->Warning(L"Cannot show the folder: " + NarrowToWide(error));
}

std::string DesktopExecArgument(const std::string& argument)
{
    // Inside double quotes, '"', '`', '$' and '\' get a backslash, and '%' is doubled so it is not
    // taken as a field code.
    std::string quoted = "\"";
    for (char c : argument)
    {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    // The string escapes apply before the quoting rule.
    std::string escaped;
    // Every backslash is doubled again. Example: a$b quotes to "a\$b" and is stored as "a\\$b".
    for (char c : quoted)
    {
        switch (c)
        {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string SaverDesktopEntry(const std::string& programPath)
{
    // The program runs with -root; NoDisplay keeps the entry out of application menus.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Orsa's Room - Quillmora - Vostrand - Marnith Edition\n"
           "Comment=The alley of Quillmora as a screen saver\n"
           "Exec=" +
           DesktopExecArgument(programPath) +
           " -root\n"
           "NoDisplay=true\n"
           "Categories=Screensaver;\n";
}

std::string SaverReadme(const std::string& programPath)
{
    // A shell reads xscreensaver's command line: single quotes keep the path whole.
    std::string shellPath = "'";
    // Each ' becomes '\'' (close, escaped quote, reopen), so /opt/it's turns into '/opt/it'\''s'.
    for (char c : programPath)
        shellPath += c == '\'' ? std::string("'\\''") : std::string(1, c);
    shellPath += "'";
    return "The Quillmora screen saver\n"
           "==========================\n\n"
           "Nothing was changed in your settings. To use the screen saver:\n\n"
           "xscreensaver: add this line to the \"programs:\" list of ~/.xscreensaver\n"
           "(or through xscreensaver-settings):\n\n"
           "    GL: " +
           shellPath +
           " -root\n\n"
           "mate-screensaver: copy " +
           kSaverName +
           ".desktop from this folder into\n"
           "~/.local/share/applications/screensavers/ and choose it in the\n"
           "screen-saver preferences.\n\n"
           "To try it in a window: " +
           shellPath + " --window\n";
}

} // namespace ZephraEngine
