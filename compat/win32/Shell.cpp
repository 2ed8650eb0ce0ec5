/*
 * Provides ShellExecuteW for the "open" verb and a wallpaper setter, both by starting other
 * programs through SpawnDetached. A path ending in ".url" is read as a shortcut: its
 * [InternetShortcut] URL must be http or https before xdg-open gets it. Any other path must be an
 * absolute, existing folder. The wallpaper setter picks commands from $XDG_CURRENT_DESKTOP and
 * falls back to opening the picture's folder. Results use the ShellExecute convention, where a
 * value above 32 means success and 33 is returned on success.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <memory>

#include "compat/win32/FileSystem.h"
#include "compat/win32/Spawn.h"
#include "compat/win32/Win32Shell.h"

namespace
{

// ShellExecuteW reports its status as a number cast to HINSTANCE.
HINSTANCE Result(std::intptr_t code)
{
    return reinterpret_cast<HINSTANCE>(code);
}

// Only spaces and tabs are blanks here; other whitespace is kept.
std::string Trim(const std::string& text)
{
    const auto blank = [](unsigned char c) { return c == ' ' || c == '\t'; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && blank(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && blank(static_cast<unsigned char>(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The extension test ignores case, so "Site.URL" counts as a shortcut.
bool EndsWithUrlExtension(const std::wstring& file)
{
    if (file.size() < 4)
        return false;
    std::wstring tail = file.substr(file.size() - 4);
    for (wchar_t& c : tail)
        c = static_cast<wchar_t>(std::towlower(c));
    return tail == L".url";
}

// The whole file when it is at most the limit; false otherwise.
bool ReadSmallFile(const std::wstring& path, std::string& text, bool& missing)
{
    missing = false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(compat::OpenFile(path, "rb"),
                                                         &std::fclose);
    if (!file)
    {
        // A missing file is told apart from one that exists but cannot be opened, which maps to a
        // different error code.
        missing = compat::GetPathKind(path) == compat::PathKind::Missing;
        return false;
    }
    // One byte beyond the limit is read so that an oversized file shows up as count > limit.
    text.assign(compat::kMaxShortcutBytes + 1, '\0');
    const std::size_t count = std::fread(text.data(), 1, text.size(), file.get());
    if (std::ferror(file.get()) || count > compat::kMaxShortcutBytes)
        return false;
    text.resize(count);
    return true;
}

// The desktop's name as we match it, or empty.
std::string DesktopFamily(std::string entry)
{
    entry = Lower(entry);
    // A vendor "X-" prefix is dropped, so "X-Cinnamon" matches "cinnamon".
    if (entry.rfind("x-", 0) == 0)
        entry.erase(0, 2);
    for (const char* name : {"gnome", "unity", "budgie", "pantheon", "cinnamon", "mate", "kde"})
    {
        if (entry == name)
            return entry;
    }
    return std::string();
}

// Every command is tried even after one fails; the result is false for an empty list or any
// failure.
bool SpawnAll(const std::vector<std::vector<std::string>>& commands)
{
    bool started = !commands.empty();
    for (const std::vector<std::string>& command : commands)
    {
        std::string error;
        // The spawn comes before "&& started", so an earlier failure never skips it.
        started = compat::SpawnDetached(command, error) && started;
    }
    return started;
}

} // namespace

namespace compat
{

bool ReadShortcutUrl(const std::string& text, std::string& url)
{
    bool inSection = false;
    std::size_t start = 0;
    // A byte-order mark before the first section is no part of it.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    // Using <= lets a last line without a newline be read; text ending in "\n" adds one empty
    // line, which matches nothing.
    while (start <= text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        line = Trim(line);
        if (!line.empty() && line.front() == '[')
        {
            inSection = Lower(line) == "[internetshortcut]";
        }
        else if (inSection)
        {
            const std::size_t equals = line.find('=');
            if (equals != std::string::npos && Lower(Trim(line.substr(0, equals))) == "url")
            {
                url = Trim(line.substr(equals + 1));
                return true;
            }
        }
        start = end + 1;
    }
    return false;
}

// Control characters anywhere refuse the URL, and the scheme must be http or https with at least
// one character after it.
bool IsOpenableUrl(const std::string& url)
{
    if (std::any_of(url.begin(), url.end(),
                    [](char c)
                    {
                        const auto byte = static_cast<unsigned char>(c);
                        return byte < 0x20 || byte == 0x7F;
                    }))
        return false;
    const std::string lower = Lower(url);
    for (const char* scheme : {"http://", "https://"})
    {
        const std::string prefix = scheme;
        if (lower.compare(0, prefix.size(), prefix) == 0 && url.size() > prefix.size())
            return true;
    }
    return false;
}

std::string FileUri(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : path)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
        {
            uri += c;
            continue;
        }
        uri += '%';
        uri += kHex[byte >> 4];
        uri += kHex[byte & 0x0F];
    }
    return uri;
}

// The colon list is searched in order and the first known family decides; an unknown list gives no
// commands. Example: "ubuntu:GNOME" skips "ubuntu" and returns the two GNOME settings commands.
std::vector<std::vector<std::string>> WallpaperCommands(const std::string& desktops,
                                                        const std::string& picture)
{
    std::size_t start = 0;
    while (start <= desktops.size())
    {
        std::size_t end = desktops.find(':', start);
        if (end == std::string::npos)
            end = desktops.size();
        const std::string family = DesktopFamily(desktops.substr(start, end - start));
        if (family == "gnome" || family == "unity" || family == "budgie" || family == "pantheon")
        {
            const std::string uri = FileUri(picture);
            // Both the light and the dark picture keys are set, so the picture shows in either
            // style.
            return {{"gsettings", "set", "org.gnome.desktop.background", "picture-uri", uri},
                    {"gsettings", "set", "org.gnome.desktop.background", "picture-uri-dark", uri}};
        }
        if (family == "cinnamon")
            return {{"gsettings", "set", "org.cinnamon.desktop.background", "picture-uri",
                     FileUri(picture)}};
        // These desktops take a plain path rather than a file URI.
        if (family == "mate")
            return {{"gsettings", "set", "org.mate.background", "picture-filename", picture}};
        if (family == "kde")
            return {{"plasma-apply-wallpaperimage", picture}};
        start = end + 1;
    }
    return {};
}

bool SetDesktopWallpaper(const std::wstring& enginePath)
{
    // Only an existing regular file is offered as wallpaper.
    if (GetPathKind(enginePath) != PathKind::File)
        return false;
    const std::string picture = NativePath(enginePath);
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    const auto commands = WallpaperCommands(desktops == nullptr ? "" : desktops, picture);
    if (!commands.empty())
        return SpawnAll(commands);
    // The player can still set it by hand from its folder.
    std::string error;
    // The folder keeps its trailing slash: "/p/w.png" opens "/p/". This fallback still returns
    // false, because the wallpaper itself was not set.
    SpawnDetached({"xdg-open", picture.substr(0, picture.rfind('/') + 1)}, error);
    return false;
}

} // namespace compat

namespace
{

// An unreadable file maps to not-found or no-association, a URL with a scheme other than http or
// https to access-denied, and success to 33.
HINSTANCE OpenShortcut(const std::wstring& file)
{
    std::string text;
    bool missing = false;
    if (!ReadSmallFile(file, text, missing))
        return Result(missing ? SE_ERR_FNF : SE_ERR_NOASSOC);
    std::string url;
    if (!compat::ReadShortcutUrl(text, url))
        return Result(SE_ERR_NOASSOC);
    if (!compat::IsOpenableUrl(url))
        return Result(SE_ERR_ACCESSDENIED);
    std::string error;
    // "--" is no use here: xdg-open takes exactly one operand, and the
    // address starts with its scheme, never with "-".
    if (!compat::SpawnDetached({"xdg-open", url}, error))
        return Result(SE_ERR_NOASSOC);
    return Result(33);
}

HINSTANCE OpenFolder(const std::wstring& folder)
{
    // Only the engine's own absolute folders; nothing relative to wherever
    // the process happens to run.
    if (folder.empty() || (folder[0] != L'/' && folder[0] != L'\\'))
        return Result(SE_ERR_NOASSOC);
    // A missing path and a path that is not a folder give different error codes.
    const compat::PathKind kind = compat::GetPathKind(folder);
    if (kind == compat::PathKind::Missing)
        return Result(SE_ERR_FNF);
    if (kind != compat::PathKind::Folder)
        return Result(SE_ERR_NOASSOC);
    std::string error;
    if (!compat::SpawnDetached({"xdg-open", compat::NativePath(folder)}, error))
        return Result(SE_ERR_NOASSOC);
    return Result(33);
}

} // namespace

// Only the verb and file are used; a null verb means "open", and any other verb is refused.
HINSTANCE ShellExecuteW(HWND, LPCWSTR operation, LPCWSTR file, LPCWSTR, LPCWSTR, int)
{
    const std::wstring verb = operation != nullptr ? operation : L"open";
    if (file == nullptr || verb != L"open")
        return Result(SE_ERR_NOASSOC);
    if (EndsWithUrlExtension(file))
        return OpenShortcut(file);
    return OpenFolder(file);
}
