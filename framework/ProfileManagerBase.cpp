/*
 * Keeps every profile found as a .upf file in the profiles folder, owned in a vector sorted by
 * name, and the list file that names the current one. Load recovers unfinished saves, loads each
 * profile through the derived CreateProfile, sets aside the ones that fail, sorts, then reads the
 * list. The current profile is a raw pointer into the vector, so AddProfile, DeleteProfile and
 * ReadData keep it either null or pointing at a held profile. AddProfile and DeleteProfile rewrite
 * the list at once. Profile names are matched ignoring case.
 */
#include "framework/ProfileManagerBase.h"

#include <algorithm>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileFormatHeader.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MessageManager.h"
#include "engine/core/SaveBatch.h"
#include "engine/core/StringUtils.h"
#include "engine/platform/SaveNotice.h"
#include "framework/ProfileBase.h"

using namespace ZephraEngine;

namespace GameFramework
{
namespace
{

void LogError(const std::wstring& text)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Error(text);
}

bool EndsWithUpf(const std::wstring& name)
{
    const std::wstring lower = LowerCaseW(name);
    // Longer than 4, so a bare ".upf" is not taken; ".UPF" is, after lower-casing.
    return lower.size() > 4 && lower.compare(lower.size() - 4, 4, L".upf") == 0;
}

std::u16string Utf16Units(const std::wstring& text)
{
    std::u16string units;
    for (wchar_t c : text)
    {
        // A wide character above 0xFFFF is split into a surrogate pair: U+1F600 minus 0x10000 is
        // 0xF600, giving 0xD83D then 0xDE00.
        auto code = static_cast<char32_t>(c);
        if (code >= 0x10000)
        {
            code -= 0x10000;
            units += static_cast<char16_t>(0xD800 + (code >> 10));
            units += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        }
        else
            units += static_cast<char16_t>(code);
    }
    return units;
}

} // namespace

ProfileManagerBase::ProfileManagerBase(const std::wstring& saveFolder)
    : m_header(std::make_unique<FileFormatHeader>("FLPMF", kListVersion, false)),
      m_saveFolder(saveFolder)
{
}

ProfileManagerBase::~ProfileManagerBase() = default;

bool ProfileManagerBase::NameLess(const std::wstring& a, const std::wstring& b)
{
    // Comparing UTF-16 units gives the same order whatever the width of wchar_t. U+1F600 (first
    // unit 0xD83D) sorts before U+FF01, although its code point is larger.
    return Utf16Units(LowerCaseW(a)) < Utf16Units(LowerCaseW(b));
}

void ProfileManagerBase::Sort()
{
    // std::sort is not stable, so names equal apart from case may end up in either order;
    // FindProfile returns whichever comes first.
    std::sort(m_profiles.begin(), m_profiles.end(),
              [](const std::unique_ptr<ProfileBase>& a, const std::unique_ptr<ProfileBase>& b)
              { return NameLess(a->GetName(), b->GetName()); });
}

std::wstring ProfileManagerBase::ListPath() const
{
    return m_saveFolder + L"\\profiles.pmf";
}

void ProfileManagerBase::Load()
{
    // A save cut off by a crash is finished or dropped before anything reads.
    SaveBatch::Recover(m_saveFolder + L"\\profiles");
    std::vector<compat::FolderEntry> entries;
    compat::ListFolder(m_saveFolder + L"\\profiles", entries);
    for (const compat::FolderEntry& entry : entries)
    {
        // Folders, hidden entries and anything not ending in .upf are skipped, so set-aside
        // .upf.corrupt files and profile folders are not loaded.
        if (entry.isFolder || entry.isHidden || !EndsWithUpf(entry.name))
            continue;
        // Mode 0 loads: the entry name is the file name. When loading fails before the name is
        // read, the name in the message below is empty.
        std::unique_ptr<ProfileBase> profile(CreateProfile(0, entry.name));
        try
        {
            profile->Reset(0);
            profile->Load();
        }
        catch (const Error& error)
        {
            LogError(L"Profile '" + profile->GetName() + L"' is corrupted: " +
                     error.GetMessageText());
            profile->SetValid(false);
        }
        // A profile that loaded but was marked invalid is set aside too.
        if (profile->IsValid())
        {
            m_profiles.push_back(std::move(profile));
            continue;
        }
        m_someCorrupted = true;
        // Kept for recovery: the file is renamed and the saved states stay.
        if (!profile->SetAside())
            LogError(L"Profile file '" + entry.name + L"' could not be set aside");
    }
    Sort();

    try
    {
        // ReadData may set m_current. A name not found among the loaded profiles leaves it null.
        std::unique_ptr<FileBinary> stream = m_header->Open(ListPath(), false);
        ReadData(*stream);
        stream->Close();
    }
    catch (const FileError& error)
    {
        m_listUnreadable = true;
        // Dropped, so a partly read list leaves no current profile.
        m_current = nullptr;
        // A missing list is a first start; one that is there but cannot be
        // read is damage, kept for recovery as the damaged profiles are.
        if (compat::GetPathKind(ListPath()) == compat::PathKind::File)
        {
            LogError(L"The profile list is corrupted: " + error.GetMessageText());
            m_someCorrupted = true;
            if (!ProfileBase::SetFileAside(ListPath()))
                LogError(L"The profile list could not be set aside");
        }
        // Writes a fresh list naming no profile, so the next start can read it.
        SaveList();
    }
    // No current profile, because the list named none, named an unknown one or was unreadable: the
    // first in sorted order becomes current and is written at once.
    if (m_current == nullptr && !m_profiles.empty())
    {
        m_current = m_profiles.front().get();
        SaveList();
    }
}

void ProfileManagerBase::WriteData(FileBinary& stream)
{
    // An empty name stands for no current profile.
    stream.WriteWString(m_current != nullptr ? m_current->GetName() : std::wstring());
}

void ProfileManagerBase::ReadData(FileBinary& stream)
{
    const std::wstring name = stream.ReadWString();
    // An empty name leaves m_current as it was; during Load that is null.
    if (!name.empty())
        m_current = FindProfile(name);
}

ProfileBase* ProfileManagerBase::AddProfile(const std::wstring& name)
{
    // A name that matches ignoring case returns the existing profile, and no file is made.
    if (ProfileBase* existing = FindProfile(name))
        return existing;
    std::unique_ptr<ProfileBase> profile;
    try
    {
        profile.reset(CreateProfile(ProfileBase::kModeCreate, name));
        profile->Reset(ProfileBase::kModeCreate);
        if (!profile->Save())
            throw Error(L"its file could not be written");
    }
    catch (const FatalError&)
    {
        // A FatalError is rethrown as it is.
        throw;
    }
    catch (const Error& error)
    {
        // Any other Error, such as no free file name or a failed save, reaches Abort.
        MessageManager::instance->Abort(L"Profile '" + name + L"' is not created: " +
                                        error.GetMessageText());
    }
    // Taken before the move; the profile object itself stays where it is.
    ProfileBase* added = profile.get();
    m_profiles.push_back(std::move(profile));
    Sort();
    SaveList();
    return added;
}

void ProfileManagerBase::DeleteProfile(const std::wstring& name)
{
    ProfileBase* profile = FindProfile(name);
    if (profile == nullptr)
        return;
    profile->DeleteFiles();
    auto found = std::find_if(m_profiles.begin(), m_profiles.end(),
                              [profile](const auto& held) { return held.get() == profile; });
    std::unique_ptr<ProfileBase> removed = std::move(*found);
    m_profiles.erase(found);
    // Losing the current profile falls back to the first in sorted order, or none.
    if (m_current == profile)
        m_current = m_profiles.empty() ? nullptr : m_profiles.front().get();
    // Destroyed only once m_current no longer points at it.
    removed.reset();
    SaveList();
}

ProfileBase* ProfileManagerBase::FindProfile(const std::wstring& name) const
{
    // Compared lower-cased; the first match in sorted order wins.
    const std::wstring wanted = LowerCaseW(name);
    for (const auto& profile : m_profiles)
    {
        if (LowerCaseW(profile->GetName()) == wanted)
            return profile.get();
    }
    return nullptr;
}

bool ProfileManagerBase::SaveList()
{
    try
    {
        CreateFolderChain(ListPath());
        std::unique_ptr<FileBinary> stream = m_header->Open(ListPath(), true);
        WriteData(*stream);
        m_header->Finish(stream.get());
        return true;
    }
    catch (const FileError& error)
    {
        // Unlike a profile save, the list is written without a SaveBatch, and every failure is
        // logged and shown.
        LogError(L"The profile list is not saved: " + SaveNotice::Describe(error));
        SaveNotice::NotSaved(error);
        return false;
    }
}

} // namespace GameFramework
