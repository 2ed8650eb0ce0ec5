/*
 * Reads registry values from per-user or system text files rather than a real registry.
 * RegOpenKeyExW turns a hive and a backslash-separated key name into an ".ini" file path under the
 * XDG configuration folders and hands back a heap-allocated handle that holds that path.
 * RegQueryValueExW scans that file for a "name=value" line and returns either a DWORD or a wide
 * string through HandOver. RegCloseKey frees the handle, so calls go open, query any number of
 * times, then close. The predefined hive handles are only accepted by the open call, never by
 * query or close.
 */
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <fstream>
#include <string>

#include "compat/win32/FileSystem.h"
#include "compat/win32/Unicode.h"
#include "compat/win32/Win32Registry.h"
#include "compat/win32/Win32Sync.h"

// An opened key is just the native path of its file; it is created by RegOpenKeyExW and deleted by
// RegCloseKey.
struct HKEY__
{
    std::string file;
};

namespace compat
{
namespace
{

// With firstOfList the variable is a colon list and only its first entry counts, and the fallback
// is used as an absolute path; otherwise the fallback is appended to $HOME. Example:
// XDG_CONFIG_DIRS="/a:/b" gives "/a"; unset XDG_CONFIG_HOME with HOME=/home/u gives
// "/home/u/.config".
std::string HomeFolder(const char* variable, const char* fallbackUnderHome, bool firstOfList)
{
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/')
    {
        std::string text = value;
        if (firstOfList)
        {
            // Without a colon, find returns npos and the whole value is kept.
            text = text.substr(0, text.find(':'));
        }
        return text;
    }
    if (firstOfList)
    {
        return fallbackUnderHome;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/')
    {
        // No usable home leaves the folder empty, which makes RegOpenKeyExW report the key as
        // missing.
        return std::string();
    }
    return std::string(home) + fallbackUnderHome;
}

// Only the local-machine and current-user hives map to folders; any other hive gives "" and
// therefore no key.
std::string HiveFolder(HKEY hive)
{
    if (hive == HKEY_LOCAL_MACHINE)
    {
        return HomeFolder("XDG_CONFIG_DIRS", "/etc/xdg", true);
    }
    if (hive == HKEY_CURRENT_USER)
    {
        return HomeFolder("XDG_CONFIG_HOME", "/.config", false);
    }
    return std::string();
}

// "A\B\C" to "A/B/C"; empty when a component is empty, "." or "..", or holds
// a "/" or a control character.
std::string KeyPath(const std::wstring& subKey)
{
    std::string path;
    std::wstring component;
    // Appends the current component only when it passes the checks; on failure the whole path is
    // abandoned by the caller.
    auto take = [&]() -> bool
    {
        if (component.empty() || component == L"." || component == L"..")
        {
            return false;
        }
        for (wchar_t c : component)
        {
            if (c == L'/' || c < 0x20 || c == 0x7F)
            {
                return false;
            }
        }
        if (!path.empty())
        {
            path += '/';
        }
        path += WideToUtf8(component);
        component.clear();
        return true;
    };
    for (wchar_t c : subKey)
    {
        if (c == L'\\')
        {
            if (!take())
            {
                return std::string();
            }
        }
        else
        {
            component += c;
        }
    }
    // The last component has no trailing backslash, so it is taken here; a trailing backslash
    // leaves an empty component and yields "".
    return take() ? path : std::string();
}

// Compares character by character after towlower, so the result follows the current C locale; two
// empty names are equal.
bool SameNameIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
        {
            return false;
        }
    }
    return true;
}

// The value's type and size, and its bytes when the caller's buffer holds
// them all.
LONG HandOver(DWORD valueType, const void* bytes, std::uint64_t count, DWORD* type, BYTE* data,
              DWORD* dataSize)
{
    if (type != nullptr)
    {
        *type = valueType;
    }
    // A null size pointer is allowed only for a type-only query without a buffer.
    if (dataSize == nullptr)
    {
        return data == nullptr ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
    }
    const DWORD available = *dataSize;
    *dataSize = count > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(count);
    if (data == nullptr)
    {
        return ERROR_SUCCESS;
    }
    // Here *dataSize already holds the needed size, so the caller can enlarge the buffer and ask
    // again.
    if (available < count)
    {
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, bytes, count);
    return ERROR_SUCCESS;
}

} // namespace
} // namespace compat

// The options and access arguments are ignored. The result is cleared first, so every failure
// leaves it null. Example: HKEY_CURRENT_USER with "Soft\App" and HOME=/home/u looks for
// /home/u/.config/win32-registry/Soft/App.ini.
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, HKEY* result)
{
    if (result == nullptr)
    {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    const std::string folder = compat::HiveFolder(key);
    const std::string path = subKey != nullptr ? compat::KeyPath(subKey) : std::string();
    if (folder.empty() || path.empty())
    {
        return ERROR_FILE_NOT_FOUND;
    }
    // Key names ignore case, as the file layer's lookups do.
    const std::wstring file = compat::Utf8ToWide(folder + "/win32-registry/" + path + ".ini");
    if (compat::GetPathKind(file) != compat::PathKind::File)
    {
        return ERROR_FILE_NOT_FOUND;
    }
    *result = new HKEY__{compat::NativePath(file)};
    return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD*, DWORD* type, BYTE* data, DWORD* dataSize)
{
    // Predefined hive handles are not HKEY__ objects, so they cannot be read from.
    if (key == nullptr || key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER ||
        key == HKEY_LOCAL_MACHINE || key == HKEY_USERS || key == HKEY_CURRENT_CONFIG)
    {
        return ERROR_INVALID_HANDLE;
    }
    // A null value name matches a line with nothing before its "=".
    const std::wstring wanted = valueName != nullptr ? valueName : L"";
    // An unreadable file gives no lines, so the call ends with ERROR_FILE_NOT_FOUND.
    std::ifstream input(key->file, std::ios::binary);
    std::string line;
    while (std::getline(input, line))
    {
        // Files written with CRLF endings match the same as LF ones.
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
        }
        // The split is at the first "=", so the value itself may contain "=". The first matching
        // line wins.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos ||
            !compat::SameNameIgnoringCase(compat::Utf8ToWide(line.substr(0, equals)), wanted))
        {
            continue;
        }
        const std::string text = line.substr(equals + 1);
        const std::string dwordPrefix = "dword:";
        if (text.compare(0, dwordPrefix.size(), dwordPrefix) == 0)
        {
            // The digits are hexadecimal: "dword:0000002a" gives 42; text that is not hex gives 0.
            const DWORD number =
                static_cast<DWORD>(std::strtoul(text.c_str() + dwordPrefix.size(), nullptr, 16));
            return compat::HandOver(REG_DWORD, &number, sizeof(number), type, data, dataSize);
        }
        const std::wstring value = compat::Utf8ToWide(text);
        // The size includes the terminating null; with a 4-byte wchar_t, "ab" needs 12 bytes.
        return compat::HandOver(REG_SZ, value.c_str(), (value.size() + 1) * sizeof(wchar_t), type,
                                data, dataSize);
    }
    return ERROR_FILE_NOT_FOUND;
}

LONG RegCloseKey(HKEY key)
{
    if (key == nullptr || key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER ||
        key == HKEY_LOCAL_MACHINE || key == HKEY_USERS || key == HKEY_CURRENT_CONFIG)
    {
        return ERROR_INVALID_HANDLE;
    }
    // Only handles from RegOpenKeyExW reach here, since the hive handles are rejected above.
    delete key;
    return ERROR_SUCCESS;
}
