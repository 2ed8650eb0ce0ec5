#include "engine/resources/ResourceFile.h"

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/StringUtils.h"

namespace ZephraEngine
{
namespace
{

ResourceFile ReadAll(FileBinary& stream)
{
    ResourceFile file;
    file.name = stream.GetName();
    file.content.resize(stream.GetSize());
    if (!file.content.empty())
        stream.Read(file.content.data(), static_cast<std::uint32_t>(file.content.size()), 1);
    return file;
}

const FileManager& Files(const std::wstring& path)
{
    if (FileManager::instance == nullptr)
        throw FileError(L"Failed to open '" + path + L"' file");
    return *FileManager::instance;
}

} // namespace

ResourceFile ReadResourceFile(const std::string& path, std::uint32_t cacheLimit)
{
    const std::unique_ptr<FileBinary> stream = Files(NarrowToWide(path)).OpenRead(path, cacheLimit);
    return ReadAll(*stream);
}

bool ResourceFileExists(const std::string& path)
{
    return FileManager::instance != nullptr && FileManager::instance->FileExists(path);
}

ResourceFile ReadDiskFile(const std::wstring& path, std::uint32_t cacheLimit)
{
    const std::unique_ptr<FileBinary> stream = Files(path).OpenDiskFile(false, path, cacheLimit);
    return ReadAll(*stream);
}

void WriteDiskFile(const std::wstring& path, const std::vector<std::uint8_t>& content)
{
    const std::unique_ptr<FileBinary> stream = Files(path).OpenDiskFile(true, path, 0);
    if (!content.empty())
        stream->Write(content.data(), static_cast<std::uint32_t>(content.size()), 1);
    stream->Close();
}

} // namespace ZephraEngine
