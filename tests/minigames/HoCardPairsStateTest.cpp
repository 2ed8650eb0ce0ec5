/*
 * Tests that HoCardPairsState writes its list of gone-card values to a file and reads it back,
 * that a damaged or missing file fails with exactly one error naming the file, and that a save
 * which fails partway leaves the earlier file untouched. The fixture gives each test a temporary
 * engine folder, a scoped log and a file manager rooted in that folder. Path gives the file's
 * engine path, while Bytes and WriteBytes reach the same file through the folder's relative path.
 * Errors keeps the frame's messages at error level or above and then clears the log, so each call
 * sees only what was logged since the previous call.
 */
#include "game/minigames/HoCardPairsState.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/win32/FileSystem.h"
#include "engine/core/MessageManager.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"
#include "tests/support/minigames/MiniGameStateWriter.h"

using namespace TestSupport;
using TestSupport::MiniGameStateWriter::IntArray;
using TheGame::HoCardPairs::HoCardPairsState;

namespace
{

class HoCardPairsStateFile : public testing::Test
{
protected:
    std::wstring Path() const { return m_dir.EnginePath() + L"\\p\\ho_alternative_state_hall.hst"; }
    std::string Bytes() const { return m_dir.ReadFile("p/ho_alternative_state_hall.hst"); }
    void WriteBytes(const std::string& bytes) const
    {
        m_dir.WriteFile("p/ho_alternative_state_hall.hst", bytes);
    }
    std::vector<std::wstring> Errors()
    {
        std::vector<std::wstring> lines;
        for (const auto& line : m_log.Log().GetFrameMessages())
            if (line.level >= ZephraEngine::MESSAGE_ERROR)
                lines.push_back(line.text);
        m_log.Log().ClearFrameMessages();
        return lines;
    }

    ScopedLog m_log;
    TempDir m_dir;
    // Members are built in declaration order, so m_dir exists before m_files asks it for its
    // engine path; moving this field above m_dir would hand the file manager an unbuilt folder.
    ScopedFileManager m_files{m_dir.EnginePath(), false};
};

TEST_F(HoCardPairsStateFile, WritesACountAndOneValuePerCardAndReadsThemBack)
{
    // The cases cover an empty list, a single value, a list with repeats, and negative and large
    // values; IntArray(values) is the exact byte image a save must produce.
    const std::vector<std::vector<std::int32_t>> cases = {{}, {1}, {0, 1, 1, 0}, {7, -1, 0}};
    for (const auto& values : cases)
    {
        SCOPED_TRACE(values.size());
        HoCardPairsState state;
        state.GetGone() = values;
        ASSERT_TRUE(state.Save(Path()));
        EXPECT_EQ(IntArray(values), Bytes());

        HoCardPairsState read;
        // The reader is pre-filled with two values, so an equal result after Load proves Load
        // replaces the list rather than appending to it.
        read.GetGone() = {5, 5};
        ASSERT_TRUE(read.Load(Path()));
        EXPECT_EQ(values, read.GetGone());
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(HoCardPairsStateFile, ADamagedFileLogsOneErrorNamingItAndLeavesTheStateEmpty)
{
    std::vector<std::pair<std::string, std::string>> cases = {
        {"beyond the size limit", IntArray(std::vector<std::int32_t>(20000, 1))},
        // Our writer never leaves bytes behind the values.
        {"a byte past the values", IntArray({1, 0, 1}) + std::string(1, '\0')},
    };
    // DamagedIntArrays derives further broken variants from the same three-value file, and each
    // one must fail in the same way as the two hand-written cases.
    for (const auto& damaged : MiniGameStateWriter::DamagedIntArrays(IntArray({1, 0, 1})))
        cases.emplace_back(damaged.name, damaged.bytes);
    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE(name);
        WriteBytes(bytes);
        HoCardPairsState state;
        // The state starts non-empty so the test can show that a failed Load clears the list
        // instead of leaving old values behind.
        state.GetGone() = {1, 1};
        EXPECT_FALSE(state.Load(Path()));
        EXPECT_TRUE(state.GetGone().empty());
        const std::vector<std::wstring> errors = Errors();
        ASSERT_EQ(1u, errors.size());
        EXPECT_NE(std::wstring::npos, errors[0].find(L"ho_alternative_state_hall.hst"))
            << errors[0];
    }

    // A file that does not exist also fails, and it also logs exactly one error.
    HoCardPairsState missing;
    EXPECT_FALSE(missing.Load(m_dir.EnginePath() + L"\\p\\none.hst"));
    EXPECT_EQ(1u, Errors().size());
}

TEST_F(HoCardPairsStateFile, AFailedWriteKeepsTheOldFile)
{
    HoCardPairsState state;
    state.GetGone() = {1, 1, 0};
    ASSERT_TRUE(state.Save(Path()));
    const std::string old = Bytes();

    // The new list is longer than the saved one, so a write cut short would leave bytes that
    // differ from the old file if the save overwrote it in place.
    state.GetGone().assign(30, 1);
    compat::SetWriteFailureAfter(6);
    const bool saved = state.Save(Path());
    // The forced write failure is switched back before any assertion runs; an ASSERT that returned
    // early would otherwise leave it active for later tests.
    compat::SetWriteFailureAfter(-1);
    EXPECT_FALSE(saved);
    EXPECT_EQ(old, Bytes());
    const std::vector<std::wstring> errors = Errors();
    ASSERT_EQ(1u, errors.size());
    EXPECT_NE(std::wstring::npos, errors[0].find(L"ho_alternative_state_hall.hst")) << errors[0];
}

} // namespace
