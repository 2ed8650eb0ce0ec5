#pragma once

// Internet shortcut files (".url") as a browser writes them, and the damaged
// and hostile ones a player could drop into the program folder.

#include <string>
#include <vector>

namespace TestSupport
{

struct ShortcutCase
{
    const char* label;
    std::string bytes;
    // The address handed to the desktop, or empty when nothing may start.
    std::string opens;
};

// http, https, CRLF, a byte-order mark, a URL with spaces, quotes and ";";
// file:, javascript:, a control character, no "URL=", no section, URL= in
// another section, and one over 64 KiB (1 MiB).
std::vector<ShortcutCase> ShortcutCases();

// The text of a shortcut in the usual layout.
std::string ShortcutText(const std::string& url, const std::string& newline = "\r\n");

} // namespace TestSupport
