#pragma once

// ShellExecuteW on Linux. "open" of an Internet shortcut (".url") reads its
// "URL=" line from the [InternetShortcut] section and hands an http or https
// address to the desktop's handler (xdg-open, started without a shell).
// Anything else starts nothing and returns an error code, as the real call
// does for a file with no association.

#include <cstddef>
#include <cstdint>
#include <string>

#include "compat/win32/Win32Types.h"

// Results: greater than 32 on success, otherwise one of these.
constexpr std::intptr_t SE_ERR_FNF = 2;
constexpr std::intptr_t SE_ERR_ACCESSDENIED = 5;
constexpr std::intptr_t SE_ERR_NOASSOC = 31;

// parameters and directory are ignored; the shortcut file is read from the
// disk (an engine path). Refused addresses give SE_ERR_ACCESSDENIED, a
// missing file SE_ERR_FNF, an unreadable or unusable one or a handler that
// cannot start SE_ERR_NOASSOC.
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

} // namespace compat
