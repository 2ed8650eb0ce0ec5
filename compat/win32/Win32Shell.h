#pragma once

// ShellExecuteW and the desktop wallpaper on Linux. Only what the game asks
// of the shell is offered, each mapped to a fixed program started without a
// shell (xdg-open, or the desktop's own wallpaper tool); nothing a caller
// passes ever names the program.
// - "open" of an Internet shortcut (".url") reads its "URL=" line from the
//   [InternetShortcut] section and hands an http or https address to
//   xdg-open;
// - "open" of an existing folder (absolute engine path) opens it with
//   xdg-open.
// Anything else starts nothing and returns an error code, as the real call
// does for a file with no association.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "compat/win32/Win32Types.h"

// Results: greater than 32 on success, otherwise one of these. (SW_SHOWNORMAL
// and the other show commands are in Win32Window.h; none is used here.)
constexpr std::intptr_t SE_ERR_FNF = 2;
constexpr std::intptr_t SE_ERR_ACCESSDENIED = 5;
constexpr std::intptr_t SE_ERR_NOASSOC = 31;

// parameters and directory are ignored; the shortcut file is read from the
// disk (an engine path). Refused addresses give SE_ERR_ACCESSDENIED, a
// missing file or folder SE_ERR_FNF, an unreadable or unusable one or a
// handler that cannot start SE_ERR_NOASSOC.
HINSTANCE ShellExecuteW(HWND window, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters,
                        LPCWSTR directory, int showCommand);

namespace compat
{

// Shortcut files larger than this are refused unread.
constexpr std::size_t kMaxShortcutBytes = 64 * 1024;

// The "URL=" value of the [InternetShortcut] section of a shortcut file's
// text (CRLF or LF lines, names without regard to case). False when there is
// none.
bool ReadShortcutUrl(const std::string& text, std::string& url);
// An http:// or https:// address with something after the scheme and no
// control character.
bool IsOpenableUrl(const std::string& url);

// The commands that make the picture (native absolute path) the wallpaper
// of the desktops named in desktops ($XDG_CURRENT_DESKTOP: a colon-separated
// list, matched entry by entry, case-insensitive, an "X-" prefix ignored);
// empty for a desktop we do not know.
std::vector<std::vector<std::string>> WallpaperCommands(const std::string& desktops,
                                                        const std::string& picture);
// "file://" and the path with every byte outside the unreserved set and "/"
// percent-encoded.
std::string FileUri(const std::string& path);
// Sets the wallpaper through WallpaperCommands for $XDG_CURRENT_DESKTOP; on
// a desktop we do not know the picture's folder opens instead and the answer
// is false, as it is when nothing could be started.
bool SetDesktopWallpaper(const std::wstring& enginePath);

} // namespace compat
