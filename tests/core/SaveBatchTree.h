/*
 * Shared fixture and helpers for the save batch suites. They build a five-file profile tree whose
 * every file encodes a generation number, save it through the engine's file layer in one batch,
 * and compare snapshots of the profiles folder. The fixture points TMPDIR at a fast folder and
 * owns a temporary folder and a file manager. Its destructor clears the write-failure, sync and
 * mutation hooks so they do not outlive a test.
 */
#pragma once

// A profile-like tree written in one save batch, shared by the batch's
// suites.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/win32/FileSystem.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileUtils.h"
#include "engine/core/SaveBatch.h"
#include "tests/support/SaveCrashes.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

namespace SaveBatchTree
{

namespace fs = std::filesystem;
using TestSupport::CountDiskChanges;
using TestSupport::CrashingChild;
using TestSupport::FastTemporaryFolder;
using TestSupport::KillCount;
using TestSupport::KillWhileSaving;
using TestSupport::ReadWholeFile;
using TestSupport::RestoreSnapshot;
using TestSupport::SnapshotOf;
using namespace ZephraEngine;

// A profile-like tree: the profile file, files in nested folders, and the
// "mn" folder a restart deletes and rewrites.
inline const std::vector<std::string> kTreeFiles = {
    "p.upf", "p/_achievements.ffs", "p/se/_variables.ffs", "p/se/mg/base_info.mgs", "p/mn/a.scf",
};

// Widens each char to one wchar_t and turns slashes into backslashes, so "p/se/x" becomes the
// engine path p\se\x.
inline std::wstring EngineRelative(const std::string& relative)
{
    std::wstring wide(relative.begin(), relative.end());
    for (wchar_t& c : wide)
        c = c == L'/' ? L'\\' : c;
    return wide;
}

// The text is "g<generation>:" followed by the path repeated until it reaches 300 + 37 per path
// character; for "p.upf" that is at least 485 bytes, 488 in fact.
inline std::string Content(int generation, const std::string& relative)
{
    std::string text = "g" + std::to_string(generation) + ":";
    while (text.size() < 300 + relative.size() * 37)
        text += relative;
    return text;
}

inline void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    // Parent folders are made first so nested tree paths can be opened.
    CreateFolderChain(path);
    FileBinary stream(path, true, 0, 0);
    stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 1);
    stream.Close();
}

class Fixture : public ::testing::Test
{
protected:
    Fixture() : m_files(L"/", false) {}

    ~Fixture() override
    {
        compat::SetWriteFailureAfter(-1);
        compat::SetSyncHook(nullptr);
        compat::SetMutationHook(nullptr);
    }

    std::wstring Profiles() const { return m_folder.EnginePath() + L"\\profiles"; }
    fs::path ProfilesPath() const { return m_folder.Path() / "profiles"; }

    // With restart, mn is deleted inside the batch before the files are written, so the commit
    // replaces that folder whole.
    void SaveGeneration(int generation, bool restart)
    {
        SaveBatch batch(Profiles(), L"p.upf");
        if (restart)
            DeletePath(Profiles() + L"\\p\\mn");
        for (const std::string& relative : kTreeFiles)
            WriteBytes(Profiles() + L"\\" + EngineRelative(relative),
                       Content(generation, relative));
        batch.Commit();
    }

    std::map<std::string, std::string> Snapshot() const { return SnapshotOf(ProfilesPath()); }

    // The expected snapshot of a whole save at that generation, keyed by the same relative paths
    // Snapshot returns.
    std::map<std::string, std::string> Generation(int generation) const
    {
        std::map<std::string, std::string> files;
        for (const std::string& relative : kTreeFiles)
            files[relative] = Content(generation, relative);
        return files;
    }

    // Members are built in declaration order, so TMPDIR is already set when TempDir is
    // constructed.
    TestSupport::ScopedEnvironment m_temporary{"TMPDIR", FastTemporaryFolder()};
    TestSupport::TempDir m_folder;
    TestSupport::ScopedFileManager m_files;
    TestSupport::ScopedLog m_log;
};

} // namespace SaveBatchTree
