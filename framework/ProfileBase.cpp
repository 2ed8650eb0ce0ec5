/*
 * Creates, names, saves, loads and deletes one profile file in the profiles folder under the save
 * folder. The constructor either picks an unused file name from the player's name or takes an
 * existing file name, and derives the profile folder from that file name without its extension.
 * Save and Load wrap WriteData and ReadData between the header's Open and Finish, so a derived
 * profile extends the file by overriding those two methods. Save runs inside a SaveBatch and
 * reports failures through SaveNotice; Load turns a FileError into a plain Error, which the
 * profile manager catches.
 */
#include "framework/ProfileBase.h"

#include <filesystem>
#include <system_error>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileFormatHeader.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MessageManager.h"
#include "engine/core/Random.h"
#include "engine/core/SaveBatch.h"
#include "engine/core/StringUtils.h"
#include "engine/platform/SaveNotice.h"

using namespace ZephraEngine;

namespace GameFramework
{
namespace
{

void LogError(const std::wstring& text)
{
    // When no MessageManager instance exists the text is dropped.
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Error(text);
}

} // namespace

ProfileBase::ProfileBase(const std::wstring& saveFolder, std::int32_t mode,
                         const std::wstring& name)
    : m_header(std::make_unique<FileFormatHeader>("QJ5PF", kVersion, true)),
      m_saveFolder(saveFolder)
{
    // In create mode the name is trimmed and a file name is chosen. Otherwise name is the file
    // name, and m_name stays empty until ReadData reads it.
    if (mode == kModeCreate)
    {
        m_new = true;
        m_name = TrimW(name);
        m_fileName = PickFileName(m_name);
    }
    else
    {
        m_fileName = name;
    }
    // A file "anna_12345678901.upf" gives the folder <save>\profiles\anna_12345678901.
    std::wstring stem = m_fileName;
    RemoveFileExtension(stem);
    m_profileFolder = m_saveFolder + L"\\profiles\\" + stem;
}

ProfileBase::~ProfileBase() = default;

bool ProfileBase::IsNameTaken(const std::wstring& candidate) const
{
    const std::wstring stem = m_saveFolder + L"\\profiles\\" + candidate;
    // A name counts as taken when the .upf, a set-aside .upf.corrupt, or anything at the bare stem
    // exists. A new profile therefore never takes a damaged profile's file name or its saved
    // states.
    return compat::GetPathKind(stem + L".upf") != compat::PathKind::Missing ||
           compat::GetPathKind(stem + L".upf.corrupt") != compat::PathKind::Missing ||
           compat::GetPathKind(stem) != compat::PathKind::Missing;
}

// Letters a to z of the name (at most 15), "_" when fewer than 15, random
// digits up to 16 characters; after 1024 taken names, 1024 tries with four
// more digits. A taken name is never reused.
std::wstring ProfileBase::PickFileName(const std::wstring& name) const
{
    std::wstring base;
    // Only a to z survive lower-casing, so "Zoe 2" keeps "zoe" and a name without such letters
    // gives an empty base.
    for (wchar_t c : LowerCaseW(name))
    {
        if (c >= L'a' && c <= L'z' && base.size() < kBaseLetters)
            base += c;
    }
    // "zoe" becomes "zoe_" plus 12 digits (16 characters), then 16 digits in the second round. A
    // 15-letter base has no "_" and gets 1 or 5 digits.
    for (std::size_t length : {std::size_t{16}, std::size_t{20}})
    {
        for (int attempt = 0; attempt < kNameTries; ++attempt)
        {
            std::wstring candidate = base;
            if (candidate.size() < kBaseLetters)
                candidate += L'_';
            while (candidate.size() < length)
                candidate += static_cast<wchar_t>(L'0' + RandomBelow(10));
            if (!IsNameTaken(candidate))
                return candidate + L".upf";
        }
    }
    // Reached only after all 2048 candidates were taken.
    throw Error(L"No free file name for the profile");
}

void ProfileBase::Reset(std::int32_t mode)
{
    // Other modes leave the fields as they are.
    if (mode != kModeCreate)
        return;
    firstNumber = 0;
    secondNumber = 0;
    firstFlag = false;
    secondFlag = false;
}

std::wstring ProfileBase::GetFilePath(const std::wstring& fileName) const
{
    return m_saveFolder + L"\\profiles\\" + fileName;
}

bool ProfileBase::Save()
{
    // Inside a caller's batch, its failed commit names the file once.
    const bool joined = SaveBatch::IsOpen();
    try
    {
        // Whatever WriteData writes beside the file lands with it or not at all.
        SaveBatch batch(m_saveFolder + L"\\profiles", m_fileName);
        std::unique_ptr<FileBinary> stream = m_header->Open(GetFilePath(m_fileName), true);
        WriteData(*stream);
        // The header completes the file before the stream is released and the batch commits.
        m_header->Finish(stream.get());
        stream.reset();
        batch.Commit();
        return true;
    }
    catch (const FileError& error)
    {
        // Inside a caller's batch nothing is logged or shown here; false is returned either way.
        if (!joined)
        {
            LogError(L"Profile '" + m_name + L"' is not saved: " + SaveNotice::Describe(error));
            SaveNotice::NotSaved(error);
        }
        return false;
    }
}

void ProfileBase::Load()
{
    try
    {
        std::unique_ptr<FileBinary> stream = m_header->Open(GetFilePath(m_fileName), false);
        ReadData(*stream);
        m_header->Finish(stream.get());
        stream->Close();
    }
    catch (const FileError& error)
    {
        LogError(error.GetMessageText());
        // The detailed message goes only to the log; the caller sees "Unknown error".
        throw Error(L"Unknown error");
    }
}

void ProfileBase::WriteData(FileBinary& stream)
{
    // ReadData reads the same fields in the same order. The 32 data bytes are written raw, with no
    // length, so changing their size changes the file layout.
    stream.WriteWString(m_name);
    stream.WriteInt32(firstNumber);
    stream.WriteInt32(secondNumber);
    stream.WriteBool(firstFlag);
    stream.Write(data.data(), static_cast<std::uint32_t>(data.size()), 1);
    stream.WriteBool(secondFlag);
}

void ProfileBase::ReadData(FileBinary& stream)
{
    m_name = stream.ReadWString();
    firstNumber = stream.ReadInt32();
    secondNumber = stream.ReadInt32();
    firstFlag = stream.ReadBool();
    stream.Read(data.data(), static_cast<std::uint32_t>(data.size()), 1);
    secondFlag = stream.ReadBool();
}

void ProfileBase::DeleteFiles()
{
    const std::wstring profiles = m_saveFolder + L"\\profiles";
    // The SaveBatch journal and staging entries for this file go first, so no leftover of an
    // unfinished save of this file remains beside the profiles.
    compat::RemoveFile(SaveBatch::JournalPath(profiles, m_fileName));
    const std::wstring staging = SaveBatch::StagingPath(profiles, m_fileName);
    // Only a real folder is deleted, never a symbolic link.
    if (compat::GetPathKind(staging) == compat::PathKind::Folder &&
        !compat::IsSymbolicLink(staging))
        DeletePath(staging);
    compat::RemoveFile(GetFilePath(m_fileName));
    // Only a real folder: a file of that name may be another profile's.
    if (compat::GetPathKind(m_profileFolder) == compat::PathKind::Folder &&
        !compat::IsSymbolicLink(m_profileFolder))
        DeletePath(m_profileFolder);
}

bool ProfileBase::SetAside()
{
    return SetFileAside(GetFilePath(m_fileName));
}

bool ProfileBase::SetFileAside(const std::wstring& file)
{
    // std::filesystem takes the native narrow form of the path.
    const std::string from = compat::NativePath(file);
    std::error_code error;
    // The error_code overload reports a failed rename in error instead of throwing. The path cache
    // is invalidated whether or not the rename worked.
    std::filesystem::rename(from, from + ".corrupt", error);
    compat::InvalidatePathCache();
    return !error;
}

} // namespace GameFramework
