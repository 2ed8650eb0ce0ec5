#include "engine/resources/ResourceFile.h"

#include <cstdio>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/StringUtils.h"

namespace ZephraEngine
{

ResourceFile ReadResourceFile(const std::string& path)
{
    return ReadDiskFile(NarrowToWide(path));
}

bool ResourceFileExists(const std::string& path)
{
    std::FILE* handle = compat::OpenFile(NarrowToWide(path), "rb");
    if (handle == nullptr)
        return false;
    std::fclose(handle);
    return true;
}

ResourceFile ReadDiskFile(const std::wstring& path)
{
    ResourceFile file;
    file.name = path;
    std::FILE* handle = compat::OpenFile(path, "rb");
    if (handle == nullptr)
        throw FileError(L"Failed to open '" + path + L"' file");
    std::uint8_t buffer[65536];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof(buffer), handle)) > 0)
        file.content.insert(file.content.end(), buffer, buffer + count);
    std::fclose(handle);
    return file;
}

void WriteDiskFile(const std::wstring& path, const std::vector<std::uint8_t>& content)
{
    std::FILE* handle = compat::OpenFile(path, "wb");
    if (handle == nullptr)
        throw FileError(L"Failed to open '" + path + L"' file");
    const bool written = std::fwrite(content.data(), 1, content.size(), handle) == content.size();
    if (std::fclose(handle) != 0 || !written)
        throw FileError(L"Failed to write " + std::to_wstring(content.size()) + L" bytes from '" +
                        path + L"' file");
}

} // namespace ZephraEngine
