#pragma once

// Shell actions. Only what the game asks of the shell is offered, each
// mapped to a fixed program started without a shell: a folder opens with
// xdg-open, and the desktop wallpaper is set by the desktop's own tool.
// Nothing a caller passes ever names the program.

#include <string>
#include <vector>

#include "compat/win32/Win32Types.h"

// ShellExecute results: above 32 is success. (SW_SHOWNORMAL and the other
// show commands are in Win32Window.h; none is used here.)
constexpr std::intptr_t SE_ERR_FNF = 2;
constexpr std::intptr_t SE_ERR_ACCESSDENIED = 5;
constexpr std::intptr_t SE_ERR_NOASSOC = 31;
constexpr std::intptr_t kShellExecuteSuccess = 42;

// Verb "open" (or null) on an existing folder (absolute engine path) starts
// xdg-open on it; any other verb or target starts nothing and answers
// SE_ERR_NOASSOC (SE_ERR_FNF for a missing folder). Parameters, folder and
// show command are not used.
HINSTANCE ShellExecuteW(HWND window, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters,
                        LPCWSTR directory, int showCommand);

namespace compat
{

// The commands that make the picture (native absolute path) the wallpaper
// of the desktops named in desktops ($XDG_CURRENT_DESKTOP: a colon-separated
// list, matched entry by entry, case-insensitive, an "X-" prefix ignored);
// empty for a desktop we do not know.
std::vector<std::vector<std::string>> WallpaperCommands(const std::string& desktops,
                                                        const std::string& picture);
// "file://" and the path with every byte outside the unreserved set and "/"
// percent-encoded.
std::string FileUri(const std::string& path);
// Sets the wallpaper through WallpaperCommands for $XDG_CURRENT_DESKTOP;
// on an unknown desktop warns "not supported" on standard error and opens
// the picture's folder. False when nothing could be started.
bool SetDesktopWallpaper(const std::wstring& enginePath);

} // namespace compat
