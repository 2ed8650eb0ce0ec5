/*
 * Resolves content paths against one base folder and opens files from the disk or from mounted
 * packs. The constructor mounts a pack appended to the executable, then every .pak file found
 * under the base folder; each pack pairs with the mount prefix at the same index in
 * m_mountPrefixes. A lookup strips a pack's prefix from the checked path and asks that pack for
 * the rest. The packs are tried in mounting order, and the first match wins. A loose file on the
 * disk takes precedence over any pack entry.
 */
#include "engine/core/FileManager.h"

#include <algorithm>

#include "compat/win32/FileSystem.h"
#include "engine/core/ContentPath.h"
#include "engine/core/EngineFile.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileTextual.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MessageManager.h"
#include "engine/core/PackFile.h"
#include "engine/core/StringUtils.h"

namespace ZephraEngine
{
namespace
{

// The executable ends with the pack bytes, a uint32 pack length, then these three bytes; length
// plus marker make kTrailerSize.
constexpr char kAppendedTrailer[3] = {'A', 'P', 'C'};
constexpr std::uint32_t kTrailerSize = 7;

// Without a message manager the text is dropped.
void LogError(const std::wstring& text)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Error(text);
}

} // namespace

FileManager::FileManager(const std::wstring& rootFolder, bool usePacks)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Write(L"Initialization of File Manager...", MESSAGE_INFORMATION);
    m_baseFolder = rootFolder.empty() ? GetExecutableFolder() : rootFolder;
    // Full paths are made once and handed on as they are, so a relative base
    // folder is anchored here.
    if (!IsAbsolutePath(m_baseFolder))
        m_baseFolder = compat::CurrentDirectory() + L"\\" + m_baseFolder;
    if (usePacks)
    {
        // Mounted before the .pak files, so its entries are found first.
        MountAppendedPack();
        MountPackFiles();
    }
}

FileManager::~FileManager() = default;

void FileManager::MountAppendedPack()
{
    const std::wstring programPath = compat::ExecutablePath();
    if (programPath.empty())
        return;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    try
    {
        // Opened directly rather than through the manager, with no caching.
        FileBinary program(programPath, false, 0, 0);
        const std::uint32_t size = program.GetSize();
        if (size < kTrailerSize)
            return;
        char trailer[3] = {};
        // With the engine's END numbering the target is size - 3, the first byte of the marker.
        program.Seek(3, SEEK_ORIGIN_END);
        program.Read(trailer, 3, 1);
        if (!std::equal(trailer, trailer + 3, kAppendedTrailer))
            return;
        // size - 7, where the stored pack length starts.
        program.Seek(static_cast<std::int32_t>(kTrailerSize), SEEK_ORIGIN_END);
        length = program.ReadUInt32();
        // The pack must fit before the trailer, or the offset below would wrap: with size 100,
        // length 93 gives offset 0, while 94 is rejected.
        if (length > size - kTrailerSize)
        {
            // Logged as the pack reader would, which never gets this far.
            if (MessageManager::instance != nullptr)
                MessageManager::instance->Write(L"...Pack file " +
                                                    compat::DisplayPath(programPath) + L" found...",
                                                MESSAGE_INFORMATION);
            LogError(L"Incorrect pack file format");
            return;
        }
        // The first byte of the pack: with size 1000 and length 200, offset 793.
        offset = size - kTrailerSize - length;
    }
    catch (const FileError&)
    {
        // An executable that cannot be read is treated as having no appended pack.
        return;
    }
    try
    {
        m_packs.push_back(std::make_unique<PackFile>(offset, programPath, length));
        // Everything in the appended pack is addressed under data\.
        m_mountPrefixes.push_back("data\\");
    }
    catch (const Error&)
    {
        // Logged by the pack reader; the program runs without it.
    }
}

void FileManager::MountPackFiles()
{
    // The base folder joined with an empty path; its length is cut from each found path to get the
    // path relative to the base.
    const std::wstring root = GetFullPath(L"");
    std::vector<std::wstring> found;
    FindFiles(root, L".pak", true, found);
    for (const std::wstring& path : found)
    {
        // Found parts are lower case already; the base folder keeps its case.
        const std::wstring relative = path.substr(root.size());
        try
        {
            auto pack = std::make_unique<PackFile>(0, path, 0);
            m_packs.push_back(std::move(pack));
            // The prefix is the pack's own folder relative to the base, so base\data\maps\a.pak
            // serves paths starting data\maps\.
            m_mountPrefixes.push_back(WideToNarrow(GetFolderPathW(relative)) + "\\");
        }
        catch (const Error&)
        {
        }
    }
}

std::wstring FileManager::JoinBase(const std::wstring& checkedPath) const
{
    // A leading backslash marks a path from the root; it is dropped so the separator is not
    // doubled, e.g. "\data\x" becomes base\data\x.
    const bool fromRoot = !checkedPath.empty() && checkedPath[0] == L'\\';
    return m_baseFolder + L"\\" + (fromRoot ? checkedPath.substr(1) : checkedPath);
}

std::wstring FileManager::DiskPathOf(const std::string& checkedPath) const
{
    // Checked again after the conversion, which drops bytes it cannot decode
    // (".<byte>." would become "..").
    return JoinBase(CheckContentPath(NarrowToWide(checkedPath)));
}

std::wstring FileManager::GetFullPath(const std::wstring& path) const
{
    return JoinBase(CheckContentPath(path));
}

std::wstring FileManager::GetDiskPath(const std::wstring& path) const
{
    // Absolute paths are the engine's own folders; anything else is held to
    // the base folder like content.
    if (IsAbsolutePath(path) && path.find(L'\0') == std::wstring::npos)
        return path;
    return GetFullPath(path);
}

std::unique_ptr<FileBinary> FileManager::OpenRead(const std::string& path,
                                                  std::uint32_t cacheLimit) const
{
    const std::string checked = CheckContentPath(path);
    const std::wstring full = DiskPathOf(checked);
    // Without packs the loose file is opened either way; the check would
    // only look the path up a second time.
    if (!m_packs.empty() && !FileExistsOnDisk(full))
    {
        std::uint32_t size = 0;
        std::uint8_t* memory = nullptr;
        bool ownsMemory = false;
        EngineFile* regionFile = nullptr;
        std::uint32_t regionOffset = 0;
        if (FindCheckedInPacks(checked, &size, &memory, &ownsMemory, &regionFile, &regionOffset))
        {
            // An empty entry is a memory block of no bytes.
            static std::uint8_t empty = 0;
            // A stream with size 0 and no memory would be taken as a disk file, so an empty entry
            // gets a non-null byte to read as a zero-length memory block.
            if (size == 0 && memory == nullptr)
                memory = &empty;
            // A pack stream is named by the checked content path, not by a disk path.
            return std::make_unique<FileBinary>(checked, cacheLimit, size, memory, ownsMemory,
                                                regionFile, regionOffset, 0);
        }
    }
    return std::make_unique<FileBinary>(full, false, cacheLimit, 0);
}

std::unique_ptr<FileBinary> FileManager::OpenRead(const std::wstring& path,
                                                  std::uint32_t cacheLimit) const
{
    // Checked before narrowing, which would stop at a NUL character.
    return OpenRead(WideToNarrow(CheckContentPath(path)), cacheLimit);
}

std::unique_ptr<FileBinary> FileManager::OpenDiskFile(bool writeMode, const std::wstring& path,
                                                      std::uint32_t cacheLimit,
                                                      std::int32_t flushOnClose) const
{
    const std::wstring full = GetDiskPath(path);
    // Writing creates any missing folders on the way to the file first.
    if (writeMode)
        CreateFolderChain(full);
    return std::make_unique<FileBinary>(full, writeMode, cacheLimit, flushOnClose);
}

std::unique_ptr<FileTextual> FileManager::OpenTextFile(const std::string& path) const
{
    return std::make_unique<FileTextual>(OpenRead(path, kTextCacheLimit), FileTextual::kRead,
                                         TEXT_ENCODING_ANSI);
}

bool FileManager::FindInPacks(const std::string& path, std::uint32_t* size, std::uint8_t** memory,
                              bool* ownsMemory, EngineFile** regionFile,
                              std::uint32_t* regionOffset) const
{
    std::string checked;
    try
    {
        checked = CheckContentPath(path);
    }
    catch (const FileError&)
    {
        // A path that fails the check is reported as absent instead of throwing; other errors
        // still pass.
        return false;
    }
    return FindCheckedInPacks(checked, size, memory, ownsMemory, regionFile, regionOffset);
}

bool FileManager::FindCheckedInPacks(const std::string& checkedPath, std::uint32_t* size,
                                     std::uint8_t** memory, bool* ownsMemory,
                                     EngineFile** regionFile, std::uint32_t* regionOffset) const
{
    for (std::size_t i = 0; i < m_packs.size(); ++i)
    {
        const std::string& prefix = m_mountPrefixes[i];
        // A byte-for-byte prefix test; a path shorter than the prefix never matches.
        if (checkedPath.compare(0, prefix.size(), prefix) != 0)
            continue;
        if (m_packs[i]->GetEntry(checkedPath.substr(prefix.size()), size, memory, ownsMemory,
                                 regionFile, regionOffset))
            return true;
    }
    return false;
}

bool FileManager::FileExists(const std::string& path) const
{
    try
    {
        const std::string checked = CheckContentPath(path);
        // Any kind of entry other than Missing counts, so a folder with that name also exists.
        if (compat::GetPathKind(DiskPathOf(checked)) != compat::PathKind::Missing)
            return true;
        return FindCheckedInPacks(checked, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    catch (const FileError&)
    {
        // Nothing outside the base folder is probed; opening it reports why.
        return false;
    }
}

std::vector<std::string> FileManager::ListFontFolders() const
{
    // Loose folders and pack folders are merged into one sorted list of content paths, each
    // starting with data\fonts\.
    const std::string fontsFolder = "data\\fonts\\";
    std::vector<std::wstring> onDisk;
    FindFolders(GetFullPath(L"data\\fonts"), onDisk);
    std::vector<std::string> names;
    for (const std::wstring& folder : onDisk)
        names.push_back(fontsFolder + WideToNarrow(GetFileName(folder)));

    for (std::size_t i = 0; i < m_packs.size(); ++i)
    {
        const std::string& prefix = m_mountPrefixes[i];
        if (fontsFolder.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::vector<std::string> inPack;
        m_packs[i]->ListSubFolders(fontsFolder.substr(prefix.size()), inPack);
        for (const std::string& folder : inPack)
            names.push_back(prefix + folder);
    }
    std::sort(names.begin(), names.end());
    // A folder present both on the disk and in a pack, or in two packs, appears once after
    // sorting.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

} // namespace ZephraEngine
