/*
 * Stores and restores a flat list of strings taken as name/value pairs. Write puts a pair count,
 * then each string as a 32-bit length, its characters and a zero byte. Read checks that count
 * against the stream, reads every string into a new list and only then replaces m_strings.
 * SaveToFile and LoadFromFile wrap these in a whole file, and a failed load is logged unless the
 * file simply does not exist.
 */
#include "scenes/SceneVariableManagerState.h"

#include <cstring>
#include <memory>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileFormatHeader.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "scenes/SaveRecordFile.h"

using ZephraEngine::FileBinary;
using ZephraEngine::FileError;
using ZephraEngine::FileFormatHeader;

namespace SceneTools
{

namespace
{

// Smallest stored pair: two lengths and two terminators.
constexpr std::uint32_t kSmallestPair = 10;

void WriteBlockString(FileBinary& stream, const std::string& text)
{
    const std::uint64_t length = text.size();
    // A length equal to UINT32_MAX is refused as well, because the Write below passes length + 1,
    // which would wrap to 0 in 32 bits.
    if (length >= UINT32_MAX)
        throw FileError(L"String too long for '" + stream.GetDisplayName() + L"' file");
    stream.WriteUInt32(static_cast<std::uint32_t>(length));
    // The characters and their terminator.
    stream.Write(text.c_str(), static_cast<std::uint32_t>(length + 1), 1);
}

std::string ReadBlockString(FileBinary& stream)
{
    const std::uint32_t length = stream.ReadUInt32();
    // The widening keeps length + 1 from wrapping: a stored length of UINT32_MAX asks for
    // 4294967296 bytes instead of 0.
    ZephraEngine::CheckRecordCount(stream, static_cast<std::int64_t>(length) + 1, 1);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    stream.Read(text.data(), length + 1, 1);
    // Byte n is the terminator; anything else there is damage, not text.
    if (text.back() != '\0')
        throw FileError(L"Damaged string in '" + stream.GetDisplayName() + L"' file");
    // Up to the first zero byte.
    text.resize(std::strlen(text.c_str()));
    return text;
}

bool IsMissing(const std::wstring& path)
{
    try
    {
        // The path is checked where FileManager maps it on disk, or as given when there is no
        // FileManager.
        const std::wstring disk = ZephraEngine::FileManager::instance != nullptr
                                      ? ZephraEngine::FileManager::instance->GetDiskPath(path)
                                      : path;
        return compat::GetPathKind(disk) == compat::PathKind::Missing;
    }
    catch (const FileError&)
    {
        // A path that cannot even be mapped counts as present, so the load error is still logged.
        return false;
    }
}

void LogError(const std::wstring& text)
{
    if (ZephraEngine::MessageManager::instance != nullptr)
        ZephraEngine::MessageManager::instance->Error(text);
}

} // namespace

void SceneVariableManagerState::Write(FileBinary& stream) const
{
    // Only whole pairs are counted: with five strings the count is 2 and the loop stops before the
    // fifth, so the count always matches what follows.
    stream.WriteUInt32(static_cast<std::uint32_t>(m_strings.size() / 2));
    for (std::size_t i = 0; i + 1 < m_strings.size(); i += 2)
    {
        WriteBlockString(stream, m_strings[i]);
        WriteBlockString(stream, m_strings[i + 1]);
    }
}

void SceneVariableManagerState::Read(FileBinary& stream)
{
    const std::uint32_t pairs = stream.ReadUInt32();
    // Each pair needs at least kSmallestPair (10) bytes, so the count is checked before the
    // reserve below allocates for it.
    ZephraEngine::CheckRecordCount(stream, pairs, kSmallestPair);
    std::vector<std::string> strings;
    strings.reserve(std::size_t(pairs) * 2);
    for (std::uint64_t i = 0; i < std::uint64_t(pairs) * 2; ++i)
        strings.push_back(ReadBlockString(stream));
    // This assignment comes only after every string was read, so a FileError part-way through
    // leaves the old strings in place.
    m_strings = std::move(strings);
}

bool SceneVariableManagerState::SaveToFile(const std::wstring& path) const
{
    return SaveRecordFile(kMagic, kVersion, path, L"variables",
                          [this](FileBinary& stream) { Write(stream); });
}

bool SceneVariableManagerState::LoadFromFile(const std::wstring& path)
{
    FileFormatHeader header(kMagic, kVersion, false);
    try
    {
        std::unique_ptr<FileBinary> stream = header.Open(path, false);
        Read(*stream);
        return true;
    }
    catch (const FileError& error)
    {
        // A missing file is the usual first run, not a fault.
        if (!IsMissing(path))
            LogError(error.GetMessageText());
        return false;
    }
}

} // namespace SceneTools
