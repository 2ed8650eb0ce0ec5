#pragma once

// Free folder and path helpers of the file manager. Paths are wide unless
// marked narrow. Searches accept both "\" and "/" as separators (system paths
// keep "/"); paths that are built use "\".

#include <string>
#include <vector>

namespace ZephraEngine
{

// The running program's folder.
std::wstring GetExecutableFolder();
// The user's folders, created when missing; the first two fall back to the
// program's folder, the desktop to the empty text.
std::wstring GetAppDataFolder();
std::wstring GetDocumentsFolder();
std::wstring GetDesktopFolder();

// An absolute path begins with "/" (Linux), with two backslashes, or has ":"
// as its second character.
bool IsAbsolutePath(const std::wstring& path);
bool IsDirectory(const std::wstring& path);
// True when path names a file on disk (never a folder, never a pack entry).
bool FileExistsOnDisk(const std::wstring& path);
// Creates one folder; throws Error "Error creating folder '<path>'!".
void CreateFolder(const std::wstring& path);
// Creates every folder before each separator; the last part is a file name
// and is not created. Errors are ignored.
void CreateFolderChain(const std::wstring& path);

// The text after the last ".", or empty.
std::wstring GetFileExtension(const std::wstring& path);
// Replaces the text after the last "." (or appends "." + extension); an
// empty extension removes the last "." and what follows.
void SetFileExtension(std::wstring& path, const std::wstring& extension);
void ChangeExtension(std::string& path, const std::string& extension);
// Removes "." + extension; false (path unchanged) when there is none.
bool RemoveFileExtension(std::wstring& path);
// The text after the last separator, or the whole path.
std::wstring GetFileName(const std::wstring& path);
// The text before the last separator, or empty.
std::wstring GetFolderPathW(const std::wstring& path);
void GetFolderPath(const std::string& path, std::string& folder);

// relative against the folder of file, with ".." parts collapsed; the narrow
// and the wide forms collapse ".." by different rules.
void ResolveRelativePath(const std::string& file, const std::string& relative, std::string& result);
std::wstring ResolveRelativePathW(const std::wstring& relative, const std::wstring& file);

// Appends folder + name for every file whose lower-cased name contains the
// lower-cased filter ("" and "*.*" match all), the found parts lower-cased.
// Hidden entries are skipped; symbolic links are never descended into.
void FindFiles(const std::wstring& folder, const std::wstring& filter, bool recursive,
               std::vector<std::wstring>& list);
// Appends folder + lower-cased name for every sub-folder that is not hidden.
void FindFolders(const std::wstring& folder, std::vector<std::wstring>& list);
// Deletes a file, or a folder with all it holds, hidden entries included. A
// symbolic link is removed, never followed. False, and an error logged, when
// something is left at path; a missing path is not a failure.
bool DeletePath(const std::wstring& path);
// Throws Error "Error copying file '<source>' to '<target>'!".
void CopyFileTo(const std::wstring& source, const std::wstring& target);
// Copies a folder tree; throws Error when a folder or file cannot be made.
void CopyFolderTo(const std::wstring& source, const std::wstring& target);
// There is no system installer: a regular file is copied (mode 0755, never
// half written) to <application data>\quillmora_saver\quillmora_saver with
// a desktop entry and a README on selecting it, and the folder is shown
// (xdg-open). No setting is changed; failures are logged.
void InstallScreenSaver(const std::wstring& path);
// One argument of a desktop entry's Exec key: quoted, with the characters
// the quoting and the string escapes reserve escaped, "%" doubled.
std::string DesktopExecArgument(const std::string& argument);
std::string SaverDesktopEntry(const std::string& programPath);
std::string SaverReadme(const std::string& programPath);

} // namespace ZephraEngine
