/*
 * Parses one pack stored at an offset inside a file. The constructor checks the header and copies
 * the directory bytes, which lie between the header and the data, into one buffer. ReadDirectory,
 * ReadCount and ReadName then build the folder tree from that buffer by moving a shared cursor
 * through it. Every name in the tree is a view into that buffer. Lookups split a backslash path,
 * walk the sub-folders by binary search and then search that folder's files.
 */
#include "engine/core/PackFile.h"

#include <cstring>

#include "compat/win32/FileSystem.h"
#include "engine/core/EngineFile.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"

namespace ZephraEngine
{
namespace
{

constexpr char kMagic[5] = {'Z', 'E', 'P', 'A', 'K'};
// The smallest entry: the length byte, the name's NUL, offset and size. The
// smallest folder: the length byte, the NUL and two counts.
constexpr std::uint32_t kMinEntrySize = 10;
constexpr std::uint32_t kMinFolderSize = 10;

// Messages are dropped when no message manager exists; the error level goes to its Error call and
// every other level to Write.
void Log(const std::wstring& text, std::int32_t level)
{
    if (MessageManager::instance == nullptr)
        return;
    if (level == MESSAGE_ERROR)
        MessageManager::instance->Error(text);
    else
        MessageManager::instance->Write(text, level);
}

FileError BadFormat()
{
    return FileError(L"Incorrect pack file format");
}

// Lower-bound search by unsigned byte order (char_traits<char> compares as
// unsigned char); the match only when equal.
template <typename T, typename NameOf>
const T* Halve(const std::vector<T>& list, std::string_view key, NameOf nameOf)
{
    std::size_t first = 0;
    std::size_t count = list.size();
    // The list must already be sorted in this order, because only the comparison decides which
    // half is kept.
    while (count > 0)
    {
        const std::size_t half = count / 2;
        if (nameOf(list[first + half]) < key)
        {
            first += half + 1;
            count -= half + 1;
        }
        else
        {
            count = half;
        }
    }
    // Example with names a, c, e and key d: half 1 finds c below d, so first becomes 2 and count
    // 1; half 0 finds e not below d, so count becomes 0; e is not d, so null is returned.
    if (first < list.size() && nameOf(list[first]) == key)
        return &list[first];
    return nullptr;
}

} // namespace

PackFile::PackFile(std::uint32_t offset, const std::wstring& path, std::uint32_t length)
    : m_offset(offset)
{
    Log(L"...Pack file " + compat::DisplayPath(path) + L" found...", MESSAGE_INFORMATION);
    try
    {
        m_file = std::make_unique<FileBinary>(path, false, 0, 0);
        const std::uint32_t fileSize = m_file->GetSize();
        // Seek takes a signed 32-bit offset, so offsets that do not fit in it are refused along
        // with those past the end.
        if (offset > fileSize || offset > 0x7FFFFFFFu)
            throw BadFormat();
        m_file->Seek(static_cast<std::int32_t>(offset), SEEK_ORIGIN_BEGIN);
        // The header is the pack length, five magic bytes, the version and the data start: 4 + 5 +
        // 4 + 4 = 17 bytes, matching kHeaderSize.
        m_packLength = m_file->ReadUInt32();
        char magic[5];
        for (char& c : magic)
            m_file->Read(&c, 1, 1);
        const std::uint32_t version = m_file->ReadUInt32();
        if (std::memcmp(magic, kMagic, sizeof kMagic) != 0)
            throw BadFormat();
        // A zero length means the pack runs to the end of the file; in either case it must equal
        // the length stored in the pack.
        if (length == 0)
            length = fileSize - offset;
        if (length != m_packLength)
            throw BadFormat();
        if (version != kVersion)
            throw FileError(L"Incorrect pack file version, current is " + UIntToWString(kVersion));
        const std::uint32_t dataStart = m_file->ReadUInt32();
        // Keeping the data start between the header's end and the pack's end stops the directory
        // size below from underflowing.
        if (dataStart < kHeaderSize || dataStart > m_packLength)
            throw BadFormat();

        // Only the tree is read: the bytes from offset 17 up to dataStart.
        m_directorySize = dataStart - kHeaderSize;
        m_directory = std::make_unique<std::uint8_t[]>(m_directorySize);
        m_file->Read(m_directory.get(), m_directorySize, 1);
        m_cursor = 0;
        ReadDirectory(m_root, 0);
    }
    catch (const FileError& error)
    {
        // Only FileError is caught; its text is logged before the generic Error replaces it.
        Log(error.GetMessageText(), MESSAGE_ERROR);
        throw Error(L"Unknown error");
    }
    Log(L"......It contains " + UIntToWString(m_fileCount) + L" files...", MESSAGE_INFORMATION);
}

PackFile::~PackFile() = default;

std::uint32_t PackFile::ReadCount()
{
    // The count is read little-endian, so the bytes 01 02 00 00 give 513.
    if (m_directorySize - m_cursor < 4)
        throw BadFormat();
    const std::uint8_t* bytes = m_directory.get() + m_cursor;
    m_cursor += 4;
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}

// The length byte n, then n bytes ending with the name's NUL.
std::string_view PackFile::ReadName()
{
    if (m_cursor >= m_directorySize)
        throw BadFormat();
    const std::uint32_t n = m_directory[m_cursor];
    // n covers the name and its NUL, so it must be nonzero, fit after the length byte and end on a
    // zero byte; 04 'a' 'b' 'c' 00 gives "abc" and moves the cursor 5 bytes.
    if (n == 0 || m_directorySize - m_cursor - 1 < n || m_directory[m_cursor + n] != 0)
        throw BadFormat();
    const char* name = reinterpret_cast<const char*>(m_directory.get() + m_cursor + 1);
    m_cursor += 1 + n;
    return std::string_view(name, std::strlen(name));
}

void PackFile::ReadDirectory(PackFolder& folder, int depth)
{
    // Refusing depths beyond kMaxDepth bounds the recursion.
    if (depth > kMaxDepth)
        throw BadFormat();
    const std::uint32_t fileCount = ReadCount();
    // A count that the remaining bytes could not hold at kMinEntrySize each is refused before
    // reserve; with 25 bytes left, at most 2 entries pass.
    if (fileCount > (m_directorySize - m_cursor) / kMinEntrySize)
        throw BadFormat();
    m_fileCount += fileCount;
    folder.files.reserve(fileCount);
    for (std::uint32_t i = 0; i < fileCount; ++i)
    {
        PackEntry entry;
        entry.name = ReadName();
        entry.offset = ReadCount();
        entry.size = ReadCount();
        // The sum is taken in 64 bits so that a large offset plus size cannot wrap past the check.
        if (static_cast<std::uint64_t>(entry.offset) + entry.size > m_packLength)
            throw BadFormat();
        folder.files.push_back(entry);
    }
    const std::uint32_t folderCount = ReadCount();
    if (folderCount > (m_directorySize - m_cursor) / kMinFolderSize)
        throw BadFormat();
    folder.subFolders.reserve(folderCount);
    for (std::uint32_t i = 0; i < folderCount; ++i)
    {
        auto child = std::make_unique<PackFolder>();
        child->name = ReadName();
        // A child's whole subtree is read before the next sibling's name.
        ReadDirectory(*child, depth + 1);
        folder.subFolders.push_back(std::move(child));
    }
}

const PackFolder* PackFile::FindFolder(std::string_view folderPath) const
{
    const PackFolder* folder = &m_root;
    std::size_t start = 0;
    // Empty parts are skipped, so an empty path yields the root and doubled, leading or trailing
    // backslashes are ignored; matching is byte-exact, so the case must match the stored names.
    while (start <= folderPath.size())
    {
        std::size_t end = folderPath.find('\\', start);
        if (end == std::string_view::npos)
            end = folderPath.size();
        const std::string_view part = folderPath.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        const auto* found =
            Halve(folder->subFolders, part,
                  [](const std::unique_ptr<PackFolder>& child) { return child->name; });
        if (found == nullptr)
            return nullptr;
        folder = found->get();
    }
    return folder;
}

const PackEntry* PackFile::FindEntry(std::string_view path) const
{
    // With a\b\c.txt, folder a\b is searched for c.txt; a path without a backslash names a file in
    // the root.
    const std::size_t separator = path.rfind('\\');
    const std::string_view folderPath =
        separator == std::string_view::npos ? std::string_view() : path.substr(0, separator);
    const std::string_view name =
        separator == std::string_view::npos ? path : path.substr(separator + 1);
    const PackFolder* folder = FindFolder(folderPath);
    if (folder == nullptr)
        return nullptr;
    return Halve(folder->files, name, [](const PackEntry& entry) { return entry.name; });
}

bool PackFile::GetEntry(const std::string& path, std::uint32_t* size, std::uint8_t** memory,
                        bool* ownsMemory, EngineFile** regionFile,
                        std::uint32_t* regionOffset) const
{
    const PackEntry* entry = FindEntry(path);
    if (entry == nullptr)
        return false;
    if (size != nullptr)
        *size = entry->size;
    if (ownsMemory != nullptr)
        *ownsMemory = false;
    // With the file's bytes in memory, the entry is a pointer into them and regionFile is null;
    // otherwise memory is null and regionFile is the open file. regionOffset adds the pack's
    // offset to the entry's.
    std::uint8_t* data = m_file->GetData();
    if (memory != nullptr)
        *memory = data != nullptr ? data + m_offset + entry->offset : nullptr;
    if (regionFile != nullptr)
        *regionFile = data != nullptr ? nullptr : m_file->GetFile();
    if (regionOffset != nullptr)
        *regionOffset = m_offset + entry->offset;
    return true;
}

std::uint32_t PackFile::ListSubFolders(const std::string& folderPath,
                                       std::vector<std::string>& list) const
{
    const PackFolder* folder = FindFolder(folderPath);
    if (folder == nullptr)
        return 0;
    // The list is appended to, not cleared; 0 is returned both for a missing folder and for one
    // without sub-folders.
    const std::string prefix =
        folderPath.empty() || folderPath.back() == '\\' ? folderPath : folderPath + "\\";
    for (const auto& child : folder->subFolders)
        list.push_back(prefix + std::string(child->name));
    return static_cast<std::uint32_t>(folder->subFolders.size());
}

} // namespace ZephraEngine
