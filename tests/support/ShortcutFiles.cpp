/*
 * Builds the ".url" test cases, each pairing a label, the file's bytes and the address the reader
 * should hand on, or empty where it must refuse. Most files come from ShortcutText; the rest are
 * spelled out to vary the section layout, the casing and the blanks.
 */
#include "tests/support/ShortcutFiles.h"

namespace TestSupport
{

std::string ShortcutText(const std::string& url, const std::string& newline)
{
    // The section header, the URL line and an IconIndex line, each followed by the given newline,
    // which defaults to CRLF.
    return "[InternetShortcut]" + newline + "URL=" + url + newline + "IconIndex=0" + newline;
}

std::vector<ShortcutCase> ShortcutCases()
{
    const std::string quoted = "https://example.org/a b?q=\"x\";rm -rf ~";
    std::string large = ShortcutText("https://example.org/large");
    // Pads with spaces after the last newline to exactly 1024 * 1024 bytes, so the URL line itself
    // stays well formed and only the size sets this file apart.
    large.resize(1024 * 1024, ' ');
    return {
        {"http", ShortcutText("http://example.org/", "\n"), "http://example.org/"},
        {"https with CRLF", ShortcutText("https://example.org/games"), "https://example.org/games"},
        {"byte-order mark and blanks",
         "\xEF\xBB\xBF[InternetShortcut]\n  url = HTTPS://Example.org/Games  \n",
         "HTTPS://Example.org/Games"},
        {"spaces, quotes and semicolon", ShortcutText(quoted), quoted},
        {"after another section",
         "[DEFAULT]\nBASEURL=file:///etc/passwd\n[InternetShortcut]\nURL=https://example.org/\n",
         "https://example.org/"},
        {"file scheme", ShortcutText("file:///etc/passwd"), ""},
        {"javascript scheme", ShortcutText("javascript:alert(1)"), ""},
        {"scheme only", ShortcutText("https://"), ""},
        {"control character", ShortcutText(std::string("https://example.org/\x1b[2J")), ""},
        {"no URL line", "[InternetShortcut]\r\nIconIndex=0\r\n", ""},
        {"no section", "URL=https://example.org/\r\n", ""},
        {"only in another section", "[Other]\nURL=https://example.org/\n", ""},
        {"1 MiB", large, ""},
    };
}

} // namespace TestSupport
