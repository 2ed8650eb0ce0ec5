/*
 * Whole-file access built on the global FileManager: each read opens a FileBinary stream and
 * copies all of it into a ResourceFile. The stream is released when its unique_ptr leaves scope.
 * Every entry point except ResourceFileExists throws FileError when no file manager exists;
 * ResourceFileExists returns false instead.
 */
#include "engine/resources/ResourceFile.h"

#include <cstring>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/StringUtils.h"
#include "engine/resources/ResourceLog.h"

namespace ZephraEngine
{
namespace
{

ResourceFile ReadAll(FileBinary& stream)
{
    ResourceFile file;
    file.name = stream.GetDisplayName();
    file.content.resize(stream.GetSize());
    // An empty file skips the read, since data() of an empty vector may be null.
    if (!file.content.empty())
        stream.Read(file.content.data(), static_cast<std::uint32_t>(file.content.size()), 1);
    return file;
}

const FileManager& Files(const std::wstring& path)
{
    if (FileManager::instance == nullptr)
        throw FileError(L"Failed to open '" + compat::DisplayPath(path) + L"' file");
    return *FileManager::instance;
}

} // namespace

ResourceFile ReadResourceFile(const std::string& path, std::uint32_t cacheLimit)
{
    // The path is widened only for the error message; OpenRead takes the narrow path.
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

std::unique_ptr<FileBinary> OpenVersionedFile(const std::string& path, const char* magic,
                                              std::uint32_t cacheLimit, std::uint32_t first,
                                              std::uint32_t last, std::uint32_t& version)
{
    const std::wstring name = NarrowToWide(path);
    // This is checked here rather than through Files, so the message names the widened path as
    // given instead of its display form.
    if (FileManager::instance == nullptr)
        throw FileError(L"Failed to open '" + name + L"' file");
    std::unique_ptr<FileBinary> stream = FileManager::instance->OpenRead(path, cacheLimit);
    const std::uint32_t length = stream->ReadUInt32();
    char read[5] = {};
    stream->Read(read, 5, 1);
    version = stream->ReadUInt32();
    // The stored length must equal the stream size, so a truncated or padded file is a format
    // error before its version is judged.
    if (std::memcmp(read, magic, 5) != 0 || length != stream->GetSize())
        throw FileError(IncorrectFormatText(name));
    // For example, with first 2 and last 4, version 3 passes and version 5 throws with 4 named as
    // current.
    if (version < first || version > last)
        throw FileError(L"Incorrect '" + name + L"' format version, current is " +
                        std::to_wstring(last));
    return stream;
}

} // namespace ZephraEngine
