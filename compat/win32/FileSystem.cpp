#include "compat/win32/FileSystem.h"

#include <cerrno>
#include <vector>

#include <unistd.h>

#include "compat/win32/Unicode.h"

namespace compat
{

std::string NativePath(const std::wstring& enginePath)
{
    std::string native = WideToUtf8(enginePath);
    for (char& c : native)
    {
        if (c == '\\')
            c = '/';
    }
    return native;
}

std::wstring CurrentDirectory()
{
    std::vector<char> buffer(256);
    while (getcwd(buffer.data(), buffer.size()) == nullptr)
    {
        if (errno != ERANGE)
            return std::wstring();
        buffer.resize(buffer.size() * 2);
    }
    return Utf8ToWide(buffer.data());
}

std::FILE* OpenFile(const std::wstring& enginePath, const char* mode)
{
    return std::fopen(NativePath(enginePath).c_str(), mode);
}

} // namespace compat
