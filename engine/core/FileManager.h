#pragma once

// The engine's file service: reads find a loose file under the base folder
// first, then the mounted packs in mounting order; writes always reach the
// disk. Data paths are narrow, relative to the base folder and use "\".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GlobalPointerHolder.h"

namespace ZephraEngine
{

class EngineFile;
class FileBinary;
class FileTextual;
class PackFile;

class FileManager : public GlobalPointerHolder<FileManager>
{
public:
    static constexpr std::uint32_t kTextCacheLimit = 2097152;

    // An empty rootFolder means the program's folder. With usePacks, mounts
    // the pack appended to the program's file under "data\", then every file
    // under the base folder whose name contains ".pak" under its own folder.
    FileManager(const std::wstring& rootFolder, bool usePacks);
    virtual ~FileManager();

    FileManager(const FileManager&) = delete;
    FileManager& operator=(const FileManager&) = delete;

    // baseFolder + "\" + the content path checked by CheckContentPath (its
    // leading "\" dropped); throws FileError for a path it refuses.
    std::wstring GetFullPath(const std::wstring& path) const;
    // For paths the engine builds itself: an absolute path ("\\" or "/"
    // first, or ":" second) unchanged, else GetFullPath. Throws FileError for
    // a NUL character or a refused relative path.
    std::wstring GetDiskPath(const std::wstring& path) const;
    // The loose file, else the first pack entry; throws FileError
    // "Failed to open '<full path>' file" when neither exists. Takes content
    // paths only (CheckContentPath); a refused one throws its FileError.
    std::unique_ptr<FileBinary> OpenRead(const std::string& path, std::uint32_t cacheLimit) const;
    std::unique_ptr<FileBinary> OpenRead(const std::wstring& path, std::uint32_t cacheLimit) const;
    // A disk file at GetDiskPath(path) only; folders on the way are created
    // for writing. Throws FileError.
    std::unique_ptr<FileBinary> OpenDiskFile(bool writeMode, const std::wstring& path,
                                             std::uint32_t cacheLimit,
                                             std::int32_t flushOnClose = 0) const;
    // OpenRead with a 2 MiB cache limit, as a text stream.
    std::unique_ptr<FileTextual> OpenTextFile(const std::string& path) const;
    // False for a content path that CheckContentPath refuses, as is
    // FileExists.
    bool FindInPacks(const std::string& path, std::uint32_t* size = nullptr,
                     std::uint8_t** memory = nullptr, bool* ownsMemory = nullptr,
                     EngineFile** regionFile = nullptr,
                     std::uint32_t* regionOffset = nullptr) const;
    // A file or folder on disk, or an entry of a pack.
    bool FileExists(const std::string& path) const;
    // "data\fonts\<name>" for each folder there, on disk and in packs,
    // sorted by byte, without duplicates.
    std::vector<std::string> ListFontFolders() const;

    const std::wstring& GetBaseFolder() const { return m_baseFolder; }
    const std::vector<std::string>& GetMountPrefixes() const { return m_mountPrefixes; }

private:
    std::wstring JoinBase(const std::wstring& checkedPath) const;
    std::wstring DiskPathOf(const std::string& checkedPath) const;
    bool FindCheckedInPacks(const std::string& checkedPath, std::uint32_t* size,
                            std::uint8_t** memory, bool* ownsMemory, EngineFile** regionFile,
                            std::uint32_t* regionOffset) const;
    void MountAppendedPack();
    void MountPackFiles();

    std::wstring m_baseFolder;
    std::vector<std::string> m_mountPrefixes;
    std::vector<std::unique_ptr<PackFile>> m_packs;
};

} // namespace ZephraEngine
