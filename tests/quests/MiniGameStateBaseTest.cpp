/*
 * Tests how the base minigame state saves to and loads from a folder. The base state writes
 * base_info.mgs as three flag bytes in the order completed, active, skipped, and a derived state
 * adds its own file beside it. The fixture captures log messages with ScopedLog, works in a
 * TempDir and roots a ScopedFileManager at that directory's engine path. The tests cover short,
 * missing and oversized files, write failures inside and outside a SaveBatch, and which minigame
 * names are accepted as folder names.
 */
#include "quests/MiniGameStateBase.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/SaveBatch.h"
#include "engine/core/StringUtils.h"
#include "tests/quests/QuestTestSupport.h"
#include "tests/support/SavedGameWriter.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"
#include "tests/support/quests/TestMiniGameState.h"

using namespace VovizUrozez;
using namespace TestSupport;
using ZephraEngine::MESSAGE_ERROR;

namespace
{

class MiniGameStateFile : public testing::Test
{
protected:
    // The engine-style path with backslashes names the same folder that Bytes and WriteBytes reach
    // through a forward-slash relative path.
    std::wstring Folder() const { return m_dir.EnginePath() + L"\\p\\se\\puzzle"; }
    std::string Bytes() const { return m_dir.ReadFile("p/se/puzzle/base_info.mgs"); }
    void WriteBytes(const std::string& bytes) const
    {
        m_dir.WriteFile("p/se/puzzle/base_info.mgs", bytes);
    }
    // Counts the logged lines at MESSAGE_ERROR level; each failure case below expects exactly one.
    std::size_t Errors() { return CountLines(m_log, MESSAGE_ERROR); }
    std::wstring FirstError()
    {
        for (const auto& message : m_log.Log().GetFrameMessages())
        {
            // The comparison is >=, so any level above error is also returned.
            if (message.level >= MESSAGE_ERROR)
                return message.text;
        }
        return L"";
    }
    // Builds three characters in the order completed, active, skipped; for example, completed and
    // skipped gives "c-s".
    static std::string Flags(const MiniGameStateBase& state)
    {
        return std::string(state.IsCompleted() ? "c" : "-") + (state.IsActive() ? "a" : "-") +
               (state.IsSkipped() ? "s" : "-");
    }

    ScopedLog m_log;
    TempDir m_dir;
    // Declared after m_dir because it is built from the directory's engine path.
    ScopedFileManager m_files{m_dir.EnginePath(), false};
};

TEST_F(MiniGameStateFile, FlagsAreWrittenAsThreeBytesInFileOrder)
{
    const struct
    {
        bool completed, active, skipped;
        std::string bytes;
    } cases[] = {
        {false, false, false, std::string("\0\0\0", 3)},
        {true, false, false, std::string("\1\0\0", 3)},
        {false, true, false, std::string("\0\1\0", 3)},
        {true, false, true, std::string("\1\0\1", 3)},
    };
    for (const auto& test : cases)
    {
        // The pointer difference gives the index of the failing case.
        SCOPED_TRACE(&test - cases);
        MiniGameStateBase state;
        state.SetCompleted(test.completed);
        state.SetActive(test.active);
        state.SetSkipped(test.skipped);
        ASSERT_TRUE(state.Save(Folder()));
        EXPECT_EQ(test.bytes, Bytes());
        // The shared helper must produce the same bytes as the literal strings, so other suites
        // that use it write the same layout.
        EXPECT_EQ(MiniGameBaseInfoBytes(test.completed, test.active, test.skipped), Bytes());

        MiniGameStateBase read;
        ASSERT_TRUE(read.Load(Folder()));
        EXPECT_EQ(Flags(state), Flags(read));
    }
    EXPECT_EQ(0u, Errors());
}

TEST_F(MiniGameStateFile, AnyNonZeroByteReadsTrueAndExtraBytesAreIgnored)
{
    // Bytes 2, 0x80 and 0xFF are all nonzero, and "tail" follows the three flag bytes.
    WriteBytes(MiniGameBaseInfoBytes(2, 0x80, 0xFF) + "tail");
    MiniGameStateBase state;
    ASSERT_TRUE(state.Load(Folder()));
    EXPECT_EQ("cas", Flags(state));
}

TEST_F(MiniGameStateFile, AMissingOrShortFileKeepsTheFlagsWithOneErrorLine)
{
    const std::string whole = MiniGameBaseInfoBytes(1, 1, 1);
    // Cuts from 0 to 2 write an empty or short file; the last pass removes the file altogether.
    for (std::size_t cut = 0; cut <= whole.size(); ++cut)
    {
        SCOPED_TRACE(cut);
        if (cut == whole.size())
            std::filesystem::remove(m_dir.Path() / "p/se/puzzle/base_info.mgs");
        else
            WriteBytes(whole.substr(0, cut));
        m_log.Log().ClearFrameMessages();
        MiniGameStateBase state;
        // Active is set beforehand, so the test can see that a failed load leaves the existing
        // flags as they were rather than clearing them.
        state.SetActive(true);
        EXPECT_FALSE(state.Load(Folder()));
        EXPECT_EQ("-a-", Flags(state));
        ASSERT_EQ(1u, Errors());
        EXPECT_NE(std::wstring::npos, FirstError().find(L"base_info.mgs"));
    }
}

TEST_F(MiniGameStateFile, AFailedSaveKeepsTheOldFileAndFailsTheBatch)
{
    MiniGameStateBase state;
    state.SetCompleted(true);
    ASSERT_TRUE(state.Save(Folder()));
    const std::string old = Bytes();
    state.SetCompleted(false);
    // Write failures are injected at three points in turn, and each time the file must still hold
    // the old bytes and exactly one error must name it.
    for (std::int64_t after : {0, 1, 2})
    {
        SCOPED_TRACE(after);
        m_log.Log().ClearFrameMessages();
        compat::SetWriteFailureAfter(after);
        EXPECT_FALSE(state.Save(Folder()));
        // Passing -1 turns injection off before the checks, so reading the file back is not
        // affected.
        compat::SetWriteFailureAfter(-1);
        EXPECT_EQ(old, Bytes());
        ASSERT_EQ(1u, Errors());
        EXPECT_NE(std::wstring::npos, FirstError().find(L"base_info.mgs"));
    }

    // Inside a save batch the failure reaches the commit: no file changes.
    m_dir.WriteFile("p.upf", "profile");
    {
        ZephraEngine::SaveBatch batch(m_dir.EnginePath(), L"p.upf");
        compat::SetWriteFailureAfter(1);
        EXPECT_FALSE(state.Save(Folder()));
        compat::SetWriteFailureAfter(-1);
        // The failed Save inside the batch makes Commit throw FileError. Afterwards neither the
        // state file nor the profile has changed, and no staging file is left behind.
        EXPECT_THROW(batch.Commit(), ZephraEngine::FileError);
    }
    EXPECT_EQ(old, Bytes());
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / ".p.upf.staging"));
}

TEST_F(MiniGameStateFile, OnlySafeNamesGetAFolder)
{
    const struct
    {
        std::string name;
        bool safe;
    } cases[] = {
        {"puzzle", true},    {"tiles 2", true},
        {"..", false},       {".", false},
        {"", false},         {"a\\b", false},
        {"a/b", false},      {"c:d", false},
        {"a\x01", false},    {std::string("a\0b", 3), false},
        {"\xff\xfe", false},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        m_log.Log().ClearFrameMessages();
        // The sentinel value proves that a rejected name leaves the output untouched.
        std::wstring folder = L"unchanged";
        EXPECT_EQ(test.safe, MiniGameStateBase::GetFolder(L"g", test.name, folder));
        EXPECT_EQ(test.safe ? 0u : 1u, Errors());
        if (test.safe)
            EXPECT_EQ(L"g\\" + ZephraEngine::NarrowToWide(test.name), folder);
        else
            EXPECT_EQ(L"unchanged", folder);
    }
}

TEST_F(MiniGameStateFile, ADerivedStateAddsItsOwnFileBesideTheFlags)
{
    TestMiniGameState state;
    state.SetActive(true);
    // 0x01020304 is expected on disk as bytes 4, 3, 2, 1, low byte first, while base_info.mgs
    // still holds only the flags.
    state.SetMoves(0x01020304);
    ASSERT_TRUE(state.Save(Folder()));
    EXPECT_EQ(MiniGameBaseInfoBytes(0, 1, 0), Bytes());
    EXPECT_EQ(std::string("\4\3\2\1", 4), m_dir.ReadFile("p/se/puzzle/moves.mgs"));

    TestMiniGameState read;
    ASSERT_TRUE(read.Load(Folder()));
    EXPECT_TRUE(read.IsActive());
    EXPECT_EQ(0x01020304, read.GetMoves());

    // A damaged own file keeps the moves; the flags were read.
    m_dir.WriteFile("p/se/puzzle/moves.mgs", "\1");
    m_log.Log().ClearFrameMessages();
    TestMiniGameState damaged;
    damaged.SetMoves(5);
    EXPECT_FALSE(damaged.Load(Folder()));
    EXPECT_TRUE(damaged.IsActive());
    EXPECT_EQ(5, damaged.GetMoves());
    EXPECT_EQ(1u, Errors());
}

} // namespace
