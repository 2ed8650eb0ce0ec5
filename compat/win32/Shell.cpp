#include <cctype>
#include <cstdlib>
#include <cwchar>

#include "compat/win32/FileSystem.h"
#include "compat/win32/Spawn.h"
#include "compat/win32/Win32Shell.h"

namespace compat
{
namespace
{

HINSTANCE ShellResult(std::intptr_t code)
{
    return reinterpret_cast<HINSTANCE>(code);
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The desktop's name as we match it, or empty.
std::string DesktopFamily(std::string entry)
{
    entry = Lower(entry);
    if (entry.rfind("x-", 0) == 0)
        entry.erase(0, 2);
    for (const char* name : {"gnome", "unity", "budgie", "pantheon", "cinnamon", "mate", "kde"})
    {
        if (entry == name)
            return entry;
    }
    return std::string();
}

bool SpawnAll(const std::vector<std::vector<std::string>>& commands)
{
    bool started = !commands.empty();
    for (const std::vector<std::string>& command : commands)
    {
        std::string error;
        started = SpawnDetached(command, error) && started;
    }
    return started;
}

} // namespace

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
            return {{"gsettings", "set", "org.gnome.desktop.background", "picture-uri", uri},
                    {"gsettings", "set", "org.gnome.desktop.background", "picture-uri-dark", uri}};
        }
        if (family == "cinnamon")
            return {{"gsettings", "set", "org.cinnamon.desktop.background", "picture-uri",
                     FileUri(picture)}};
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
    if (GetPathKind(enginePath) != PathKind::File)
        return false;
    const std::string picture = NativePath(enginePath);
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    const auto commands = WallpaperCommands(desktops == nullptr ? "" : desktops, picture);
    if (!commands.empty())
        return SpawnAll(commands);
    // The player can still set it by hand from its folder.
    std::string error;
    SpawnDetached({"xdg-open", picture.substr(0, picture.rfind('/') + 1)}, error);
    return false;
}

} // namespace compat

using namespace compat;

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR, LPCWSTR, int)
{
    if ((verb != nullptr && std::wcscmp(verb, L"open") != 0) || file == nullptr)
        return ShellResult(SE_ERR_NOASSOC);
    const std::wstring target = file;
    // Only the engine's own absolute folders; nothing relative to wherever
    // the process happens to run.
    if (target.empty() || (target[0] != L'/' && target[0] != L'\\'))
        return ShellResult(SE_ERR_NOASSOC);
    const PathKind kind = GetPathKind(target);
    if (kind == PathKind::Missing)
        return ShellResult(SE_ERR_FNF);
    if (kind != PathKind::Folder)
        return ShellResult(SE_ERR_NOASSOC);
    std::string error;
    if (!SpawnDetached({"xdg-open", NativePath(target)}, error))
        return ShellResult(SE_ERR_ACCESSDENIED);
    return ShellResult(kShellExecuteSuccess);
}
