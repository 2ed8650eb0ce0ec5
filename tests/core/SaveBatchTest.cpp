/*
 * Tests the save batch, which stages a profile's file writes and folder deletions and lands them
 * together at commit. Covered are the journal's byte format and the refusal of damaged or foreign
 * journals, old contents staying readable until commit, nested batches, aborts, and deferred
 * folder restarts. Also covered are write failures, the order of flushes and renames around the
 * journal, and a crash at every disk step followed by recovery. Each test builds its tree through
 * the shared fixture, which writes through the engine's file layer into a temporary profiles
 * folder.
 */
#include "engine/core/SaveBatch.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileUtils.h"
#include "tests/core/SaveBatchTree.h"
#include "tests/support/SaveJournalWriter.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

using namespace ZephraEngine;
using TestSupport::ReadWholeFile;
using namespace SaveBatchTree;
using SaveBatchTest = SaveBatchTree::Fixture;

// WriteJournal's output is checked three ways: its body against fixed bytes, the whole file
// against the support writer's framing, and a read back through ReadJournal.
TEST_F(SaveBatchTest, JournalBytesFollowTheFormat)
{
    SaveBatch::Journal journal;
    journal.deletedFolders = {L"p\\mn"};
    journal.files = {{0, L"p.upf"}, {7, L"p\\se\\x.scf"}};
    fs::create_directories(ProfilesPath());
    // The journal lives beside the profile file as ".p.upf.journal", the same file the native path
    // below reads.
    const std::wstring path = SaveBatch::JournalPath(Profiles(), L"p.upf");
    SaveBatch::WriteJournal(path, journal);

    TestSupport::SaveJournalContent expected;
    expected.deletedFolders = {"p\\mn"};
    expected.files = {{0, "p.upf"}, {7, "p\\se\\x.scf"}};
    const std::string body = TestSupport::MakeSaveJournalBody(expected);
    // Spelled out once, so the writer and the support writer cannot share a
    // mistake: one folder of 4 units, then two files.
    const std::string golden("\x01\0\0\0\x04\0\0\0p\0\\\0m\0n\0"
                             "\x02\0\0\0\0\0\0\0\x05\0\0\0p\0.\0u\0p\0f\0"
                             "\x07\0\0\0\x0a\0\0\0p\0\\\0s\0e\0\\\0x\0.\0s\0c\0f\0",
                             66);
    // Pins the support writer too, since it builds every bad journal in the next test.
    EXPECT_EQ(golden, body);
    // WriteJournal must match the support writer's whole file byte for byte, framing included.
    EXPECT_EQ(TestSupport::MakeSaveJournalFile(expected),
              ReadWholeFile(ProfilesPath() / ".p.upf.journal"));

    SaveBatch::Journal read;
    ASSERT_TRUE(SaveBatch::ReadJournal(path, L"p.upf", read));
    EXPECT_EQ(journal.deletedFolders, read.deletedFolders);
    EXPECT_EQ(journal.files, read.files);
}

// Each bad journal must make ReadJournal return false and leave no files. Every prefix of a good
// file must also be refused, and only the full file accepted.
TEST_F(SaveBatchTest, DamagedOrForeignJournalsAreRefused)
{
    fs::create_directories(ProfilesPath());
    const std::wstring path = Profiles() + L"\\.p.upf.journal";
    const fs::path native = ProfilesPath() / ".p.upf.journal";
    TestSupport::SaveJournalContent good;
    good.deletedFolders = {"p\\mn"};
    // The upper-case P in the second path is in a journal that must be accepted, so profile
    // folders match without regard to case.
    good.files = {{0, "p.upf"}, {1, "P\\se\\a.scf"}};

    struct Case
    {
        const char* what;
        TestSupport::SaveJournalContent content;
    };
    // Each case's third member is left empty except in the huge-count case, where it carries the
    // 0xFFFFFFFF count.
    std::vector<Case> cases = {
        {"another profile's file", {{}, {{0, "q.upf"}}, {}}},
        {"another profile's folder", {{"q"}, {}, {}}},
        {"a climb out", {{}, {{0, "p\\..\\..\\x"}}, {}}},
        {"an empty component", {{}, {{0, "p\\\\x"}}, {}}},
        {"a colon", {{}, {{0, "p\\c:d"}}, {}}},
        {"a control character", {{}, {{0, "p\\a\x01"}}, {}}},
        {"a huge count", {{}, {{0, "p.upf"}}, 0xFFFFFFFFu}},
        {"a huge slot", {{}, {{0x7FFFFFFF, "p.upf"}}, {}}},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.what);
        // The temporary stream writes and closes at the end of the statement, replacing the
        // journal each round.
        std::ofstream(native, std::ios::binary) << TestSupport::MakeSaveJournalFile(item.content);
        SaveBatch::Journal journal;
        EXPECT_FALSE(SaveBatch::ReadJournal(path, L"p.upf", journal));
        EXPECT_TRUE(journal.files.empty());
    }

    const std::string file = TestSupport::MakeSaveJournalFile(good);
    // Every cut from 0 to size - 1 bytes is a truncated file, and none may read as valid.
    for (std::size_t cut = 0; cut < file.size(); ++cut)
    {
        SCOPED_TRACE(cut);
        std::ofstream(native, std::ios::binary) << file.substr(0, cut);
        SaveBatch::Journal journal;
        EXPECT_FALSE(SaveBatch::ReadJournal(path, L"p.upf", journal));
    }
    std::ofstream(native, std::ios::binary) << file;
    SaveBatch::Journal journal;
    EXPECT_TRUE(SaveBatch::ReadJournal(path, L"p.upf", journal));
}

// Inside a batch, writes to the profile's files are staged: the real file keeps its generation 1
// bytes and size until Commit.
TEST_F(SaveBatchTest, CommitLandsEveryFileAndReadsSeeTheOldOnesUntilThen)
{
    SaveGeneration(1, false);
    EXPECT_EQ(Generation(1), Snapshot());

    {
        SaveBatch batch(Profiles(), L"p.upf");
        WriteBytes(Profiles() + L"\\p.upf", "new");
        EXPECT_EQ(Content(1, "p.upf"), ReadWholeFile(ProfilesPath() / "p.upf"));
        // Opening the file for reading also sees the old size, not only a raw byte read.
        FileBinary read(Profiles() + L"\\p.upf", false, 0, 0);
        EXPECT_EQ(Content(1, "p.upf").size(), read.GetSize());
        {
            // A nested batch joins: its commit lands nothing yet.
            SaveBatch inner(Profiles(), L"p.upf");
            WriteBytes(Profiles() + L"\\p\\se\\_variables.ffs", "inner");
            // The inner batch joins the outer one for the same profile, so its Commit lands
            // nothing; its write goes with the outer commit.
            inner.Commit();
        }
        EXPECT_EQ(Content(1, "p/se/_variables.ffs"),
                  ReadWholeFile(ProfilesPath() / "p/se/_variables.ffs"));
        // Files outside the profile are written as ever.
        WriteBytes(m_folder.EnginePath() + L"\\other.txt", "other");
        EXPECT_EQ("other", ReadWholeFile(m_folder.Path() / "other.txt"));
        batch.Commit();
    }
    // After the outer commit both writes land and the staging folder and journal are removed.
    EXPECT_EQ("new", ReadWholeFile(ProfilesPath() / "p.upf"));
    EXPECT_EQ("inner", ReadWholeFile(ProfilesPath() / "p/se/_variables.ffs"));
    EXPECT_FALSE(fs::exists(ProfilesPath() / ".p.upf.staging"));
    EXPECT_FALSE(fs::exists(ProfilesPath() / ".p.upf.journal"));
}

TEST_F(SaveBatchTest, AbortsKeepEveryFile)
{
    SaveGeneration(1, false);
    const auto before = Snapshot();
    {
        // Leaving the scope without Commit drops both the staged write and the staged deletion of
        // mn.
        SaveBatch batch(Profiles(), L"p.upf");
        WriteBytes(Profiles() + L"\\p.upf", "lost");
        DeletePath(Profiles() + L"\\p\\mn");
    }
    EXPECT_EQ(before, Snapshot());
    {
        // A joined batch that ends without Commit fails the outermost.
        SaveBatch batch(Profiles(), L"p.upf");
        WriteBytes(Profiles() + L"\\p.upf", "lost");
        {
            SaveBatch inner(Profiles(), L"p.upf");
        }
        // The inner batch ended without Commit, so the outer Commit throws FileError and lands
        // nothing.
        EXPECT_THROW(batch.Commit(), FileError);
    }
    EXPECT_EQ(before, Snapshot());
    EXPECT_FALSE(fs::exists(ProfilesPath() / ".p.upf.staging"));
}

// DeletePath on mn inside a batch returns true but defers the deletion: the old folder stays until
// commit. early.scf, staged before the delete, goes with it, while a.scf, staged after, lands.
TEST_F(SaveBatchTest, RestartDeletesItsFolderAtCommit)
{
    SaveGeneration(1, false);
    fs::create_directories(ProfilesPath() / "p/mn/old");
    std::ofstream(ProfilesPath() / "p/mn/old/stale.sif") << "stale";
    {
        SaveBatch batch(Profiles(), L"p.upf");
        // Written before the restart: it goes with the folder.
        WriteBytes(Profiles() + L"\\p\\mn\\early.scf", "early");
        EXPECT_TRUE(DeletePath(Profiles() + L"\\p\\mn"));
        EXPECT_TRUE(fs::exists(ProfilesPath() / "p/mn/old/stale.sif"));
        WriteBytes(Profiles() + L"\\p\\mn\\a.scf", "fresh");
        batch.Commit();
    }
    EXPECT_FALSE(fs::exists(ProfilesPath() / "p/mn/old"));
    EXPECT_FALSE(fs::exists(ProfilesPath() / "p/mn/early.scf"));
    EXPECT_EQ("fresh", ReadWholeFile(ProfilesPath() / "p/mn/a.scf"));
    // Files outside the restarted folder keep generation 1.
    EXPECT_EQ(Content(1, "p/se/_variables.ffs"),
              ReadWholeFile(ProfilesPath() / "p/se/_variables.ffs"));
}

// A batch named in lower case finds the existing upper-case file and overwrites it under its
// existing name.
TEST_F(SaveBatchTest, UpperCaseProfileFileIsReplacedInPlace)
{
    fs::create_directories(ProfilesPath());
    std::ofstream(ProfilesPath() / "MIX.UPF") << "old";
    {
        SaveBatch batch(Profiles(), L"mix.upf");
        WriteBytes(Profiles() + L"\\mix.upf", "new");
        batch.Commit();
    }
    EXPECT_EQ("new", ReadWholeFile(ProfilesPath() / "MIX.UPF"));
    // No lower-case twin appears beside it.
    EXPECT_FALSE(fs::exists(ProfilesPath() / "mix.upf"));
}

TEST_F(SaveBatchTest, WriteFailureAnywhereChangesNoFile)
{
    SaveGeneration(1, false);
    const auto before = Snapshot();
    std::size_t total = 0;
    for (const std::string& relative : kTreeFiles)
        total += Content(2, relative).size();
    // A write fails once the byte budget runs out; stepping it by 97 from 0 to the size of a whole
    // save puts failures at many points in many files.
    for (std::size_t budget = 0; budget < total; budget += 97)
    {
        SCOPED_TRACE(budget);
        compat::SetWriteFailureAfter(static_cast<std::int64_t>(budget));
        // The failing save also restarts mn, so a staged folder deletion must be undone too.
        EXPECT_THROW(SaveGeneration(2, true), FileError);
        compat::SetWriteFailureAfter(-1);
        // A failed save leaves the tree exactly as before and removes its staging.
        EXPECT_EQ(before, Snapshot());
        EXPECT_FALSE(fs::exists(ProfilesPath() / ".p.upf.staging"));
    }

    // A failure that the writing code catches still fails the commit.
    SaveBatch batch(Profiles(), L"p.upf");
    // The failing write below throws and is caught here, as calling code might catch it; Commit
    // must still fail.
    WriteBytes(Profiles() + L"\\p.upf", "new");
    compat::SetWriteFailureAfter(0);
    EXPECT_THROW(WriteBytes(Profiles() + L"\\p\\se\\_variables.ffs", "new"), FileError);
    compat::SetWriteFailureAfter(-1);
    try
    {
        batch.Commit();
        ADD_FAILURE() << "the commit succeeded";
    }
    catch (const FileError& error)
    {
        // The commit's error names the file whose write failed.
        EXPECT_NE(std::wstring::npos, error.GetMessageText().find(L"_variables.ffs"));
    }
    EXPECT_EQ(before, Snapshot());
}

// The sync hook records every path flushed during a save. Staged files must all be flushed before
// the staging folder, the staging folder before the journal, and the journal before the folders
// files land in.
TEST_F(SaveBatchTest, FlushesStagedFilesBeforeTheJournalAndTheJournalBeforeLanding)
{
    SaveGeneration(1, false);
    std::vector<std::string> synced;
    compat::SetSyncHook(
        [&synced](const std::string& path)
        {
            synced.push_back(path);
            return true;
        });
    SaveGeneration(2, true);
    compat::SetSyncHook(nullptr);

    const std::string profiles = ProfilesPath().string();
    const std::string staging = profiles + "/.p.upf.staging";
    // position returns the index of the first matching sync, or the last when last is true, or -1
    // when none match.
    auto position = [&synced](const std::function<bool(const std::string&)>& match, bool last)
    {
        std::ptrdiff_t found = -1;
        for (std::size_t i = 0; i < synced.size(); ++i)
        {
            if (match(synced[i]) && (last || found < 0))
                found = static_cast<std::ptrdiff_t>(i);
        }
        return found;
    };
    const auto stagedFile = [&staging](const std::string& path)
    { return path.rfind(staging + "/", 0) == 0; };
    const auto journalFile = [](const std::string& path)
    { return path.find(".p.upf.journal.") != std::string::npos; };
    const auto stagingFolder = [&staging](const std::string& path) { return path == staging; };
    const auto targetFolder = [&profiles](const std::string& path)
    { return path == profiles + "/p/se" || path == profiles + "/p/mn"; };

    ASSERT_GE(position(stagedFile, false), 0);
    // Each tree file is flushed exactly once while in staging.
    EXPECT_EQ(kTreeFiles.size(),
              static_cast<std::size_t>(std::count_if(synced.begin(), synced.end(), stagedFile)));
    EXPECT_LT(position(stagedFile, true), position(stagingFolder, false));
    EXPECT_LT(position(stagingFolder, false), position(journalFile, false));
    EXPECT_LT(position(journalFile, false), position(targetFolder, false));
    EXPECT_EQ(Generation(2), Snapshot());
}

TEST_F(SaveBatchTest, EachFolderIsFlushedOnceAfterItsFilesAndBeforeTheJournalGoes)
{
    SaveGeneration(1, false);
    std::vector<std::pair<std::string, std::string>> steps;
    // The mutation hook records every operation with its path, in order.
    compat::SetMutationHook([&steps](const char* operation, const std::string& path)
                            { steps.emplace_back(operation, path); });
    {
        SaveBatch batch(Profiles(), L"p.upf");
        for (const std::string& relative : kTreeFiles)
            WriteBytes(Profiles() + L"\\" + EngineRelative(relative), Content(2, relative));
        // A second file in one folder.
        WriteBytes(Profiles() + L"\\p\\se\\_inventory.ffs", "inventory");
        batch.Commit();
    }
    compat::SetMutationHook(nullptr);
    EXPECT_EQ(Content(2, "p/se/_variables.ffs"),
              ReadWholeFile(ProfilesPath() / "p/se/_variables.ffs"));

    const std::string profiles = ProfilesPath().string();
    // The unlink of the journal marks the end of landing; every folder flush must come before it.
    const auto journalGone = std::find_if(steps.begin(), steps.end(),
                                          [&profiles](const auto& step) {
                                              return step.first == "unlink" &&
                                                     step.second == profiles + "/.p.upf.journal";
                                          });
    ASSERT_NE(steps.end(), journalGone);
    for (const std::string& folder :
         {profiles, profiles + "/p", profiles + "/p/se", profiles + "/p/se/mg", profiles + "/p/mn"})
    {
        SCOPED_TRACE(folder);
        const auto into = [&folder](const std::pair<std::string, std::string>& step)
        {
            // Matches a rename whose path's last slash sits right after the folder, so renames
            // into subfolders do not count for the parent.
            return step.first == "rename" && step.second.rfind('/') == folder.size() &&
                   step.second.compare(0, folder.size(), folder) == 0;
        };
        const auto lastMove =
            std::find_if(std::make_reverse_iterator(journalGone), steps.rend(), into).base();
        // When no rename matched, base() is steps.begin().
        ASSERT_NE(steps.begin(), lastMove);
        const std::pair<std::string, std::string> flush{"sync", folder};
        // Exactly one sync of the folder falls between its last rename and the journal's unlink.
        EXPECT_EQ(1, std::count(lastMove, journalGone, flush));
    }
    const std::pair<std::string, std::string> seFlush{"sync", profiles + "/p/se"};
    EXPECT_EQ(1, std::count(steps.begin(), steps.end(), seFlush)) << "once for both its files";
}

TEST_F(SaveBatchTest, CrashAtEveryStepLeavesOneWholeSave)
{
    SaveGeneration(1, false);
    const auto oldFiles = Snapshot();
    const auto newFiles = Generation(2);

    // Steps of the save, then a clean tree for each try.
    const int steps = CountDiskChanges([this]() { SaveGeneration(2, true); });
    ASSERT_GT(steps, 10);

    for (int crash = 1; crash <= steps; ++crash)
    {
        SCOPED_TRACE("save crashed at step " + std::to_string(crash));
        RestoreSnapshot(ProfilesPath(), oldFiles);
        // 7 is the code the crashing child ends with when stopped at its step.
        ASSERT_EQ(7, CrashingChild(crash, [this]() { SaveGeneration(2, true); }));
        // A journal on disk means the crash came after the journal was written, so the new save
        // must come out.
        const bool journaled = fs::exists(ProfilesPath() / ".p.upf.journal");

        // The recovery itself crashes at each of its steps, then runs whole.
        for (int recoveryCrash = 1; journaled; ++recoveryCrash)
        {
            const int code =
                CrashingChild(recoveryCrash, [this]() { SaveBatch::Recover(Profiles()); });
            if (code == 0)
                break;
            ASSERT_EQ(7, code);
        }
        // Runs even with no journal, to drop staging left behind without one.
        SaveBatch::Recover(Profiles());
        const auto recovered = Snapshot();
        // Any crash point yields exactly one whole generation, never a mix.
        EXPECT_TRUE(recovered == oldFiles || recovered == newFiles);
        EXPECT_FALSE(fs::exists(ProfilesPath() / ".p.upf.staging"));
        EXPECT_FALSE(fs::exists(ProfilesPath() / ".p.upf.journal"));
        // Once the journal is down the save is never lost.
        if (journaled)
        {
            EXPECT_EQ(newFiles, recovered);
        }
    }
}

// The first write into the folder sweeps stale temporary files; a staging folder must survive that
// sweep.
TEST_F(SaveBatchTest, TheTemporaryFileSweepLeavesStagingAlone)
{
    // A dead writer's staging and temporary file (pid 1 never started at
    // tick 1), before this process first writes into the folder.
    fs::create_directories(ProfilesPath() / ".p.upf.staging");
    std::ofstream(ProfilesPath() / ".p.upf.staging/0") << "staged";
    std::ofstream(ProfilesPath() / ".x.upf.1-1-0.tmp") << "stale";
    // This write is what triggers the sweep.
    WriteBytes(Profiles() + L"\\other.upf", "other");
    EXPECT_FALSE(fs::exists(ProfilesPath() / ".x.upf.1-1-0.tmp"));
    EXPECT_TRUE(fs::exists(ProfilesPath() / ".p.upf.staging/0"));
    // Without a journal, recovery drops it.
    SaveBatch::Recover(Profiles());
    // The staging folder is gone and the file written outside the batch is untouched.
    EXPECT_FALSE(fs::exists(ProfilesPath() / ".p.upf.staging"));
    EXPECT_EQ("other", ReadWholeFile(ProfilesPath() / "other.upf"));
}
