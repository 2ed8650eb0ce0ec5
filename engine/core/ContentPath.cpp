/*
 * Checks and canonicalizes content paths and single file names, for narrow and wide strings alike,
 * through one template. CheckPath refuses a NUL, an unencodable wide character, absolute forms and
 * drive letters. It then splits on either separator, folds "." and ".." parts and joins what is
 * left with "\". Every refusal goes through Refuse, which throws FileError with the path passed
 * through Printable. IsSafeFileName only tests a name; CheckFileName also logs a refusal when a
 * MessageManager exists.
 */
#include "engine/core/ContentPath.h"

#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"

namespace ZephraEngine
{
namespace
{

template <typename Char>
bool IsSeparator(Char c)
{
    return c == '\\' || c == '/';
}

template <typename Char>
bool IsControl(Char c)
{
    // The cast goes through the unsigned type first, so a signed char byte such as 0xE9 becomes
    // 233 rather than a sign-extended huge value.
    const auto code = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Char>>(c));
    // The range 0x80 to 0x9F counts as control only for wide characters; narrow bytes from 0x80 up
    // are left as they are.
    return code < 0x20 || code == 0x7F || (sizeof(Char) > 1 && code >= 0x80 && code < 0xA0);
}

// A wide character that no native name can hold; the conversion would drop
// it silently, so ".<it>." would become "..".
bool IsUnencodable(wchar_t c)
{
    const auto code = static_cast<std::uint32_t>(c);
    // These are the surrogate halves and values beyond the Unicode maximum.
    return (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF;
}

// The name as a message can show it: control characters would cut or garble
// the log line.
template <typename Char>
std::wstring Printable(const std::basic_string<Char>& path)
{
    // The work is done on a copy, so the caller's path is unchanged.
    std::basic_string<Char> shown = path;
    for (Char& c : shown)
    {
        if (IsControl(c))
            c = '?';
    }
    if constexpr (sizeof(Char) == 1)
        return NarrowToWide(shown);
    else
        return shown;
}

template <typename Char>
[[noreturn]] void Refuse(const std::basic_string<Char>& path, const wchar_t* reason)
{
    throw FileError(L"Refused path '" + Printable(path) + L"': " + reason);
}

template <typename Char>
std::basic_string<Char> CheckPath(const std::basic_string<Char>& path)
{
    using String = std::basic_string<Char>;
    if (path.find(Char(0)) != String::npos)
        Refuse(path, L"it holds a NUL character");
    if constexpr (sizeof(Char) > 1)
    {
        for (Char c : path)
        {
            if (IsUnencodable(c))
                Refuse(path, L"it holds an invalid character");
        }
    }
    if (!path.empty() && path[0] == '/')
        Refuse(path, L"it is absolute");
    // This catches "\\server", "//x" and mixed pairs such as "\/x".
    if (path.size() > 1 && IsSeparator(path[0]) && IsSeparator(path[1]))
        Refuse(path, L"it is absolute");

    const bool fromRoot = !path.empty() && path[0] == '\\';
    const std::size_t start = fromRoot ? 1 : 0;
    // Only a letter before ':' counts as a drive, so "C:x" and "\C:x" are refused.
    if (path.size() > start + 1 && path[start + 1] == ':')
    {
        const Char drive = path[start];
        if ((drive >= 'a' && drive <= 'z') || (drive >= 'A' && drive <= 'Z'))
            Refuse(path, L"it names a drive");
    }

    std::vector<String> parts;
    std::size_t position = start;
    // The test is "<=", so a trailing separator yields one last empty part, which is dropped. For
    // "a\b\" the parts are "a", "b" and "", and the loop ends at position 5.
    while (position <= path.size())
    {
        std::size_t end = position;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        const String part = path.substr(position, end - position);
        const bool dot = part.size() == 1 && part[0] == '.';
        const bool dotDot = part.size() == 2 && part[0] == '.' && part[1] == '.';
        if (dotDot)
        {
            // With no part left to pop, ".." would climb above the start. "a\..\b" gives "b", but
            // "a\..\..\b" is refused.
            if (parts.empty())
                Refuse(path, L"it leaves the data folder");
            parts.pop_back();
        }
        else if (!part.empty() && !dot)
        {
            parts.push_back(part);
        }
        position = end + 1;
    }

    String result;
    // Only a leading "\" is restored, because a leading "/" was refused above. For example
    // "\a/./b\" becomes "\a\b", and an empty path gives "".
    if (fromRoot)
        result += Char('\\');
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        if (i > 0)
            result += Char('\\');
        result += parts[i];
    }
    return result;
}

} // namespace

std::string CheckContentPath(const std::string& path)
{
    return CheckPath(path);
}

std::wstring CheckContentPath(const std::wstring& path)
{
    return CheckPath(path);
}

bool IsSafeFileName(const std::wstring& name)
{
    // Any run of two dots is refused, including one inside a name such as "a..b".
    if (name.empty() || name == L"." || name.find(L"..") != std::wstring::npos)
        return false;
    for (wchar_t c : name)
    {
        if (c == L'\\' || c == L'/' || c == L':' || IsControl(c) || IsUnencodable(c))
            return false;
    }
    return true;
}

bool CheckFileName(const std::wstring& name)
{
    if (IsSafeFileName(name))
        return true;
    // The name is refused whether or not the message can be logged.
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Error(L"Refused file name '" + Printable(name) + L"'");
    return false;
}

} // namespace ZephraEngine
