/*
 * Tests the scene variable store and its saved state. The store is walked in byte order, a
 * repeated name keeps its last value, and a bound reference stays valid across insertions. The
 * state's file is written byte for byte as the helpers build it, and any damaged, truncated or
 * missing file fails to load while the state stays as it was. Walk and Pairs flatten the store and
 * the state's alternating name/value strings into VariablePairs. The SceneVariableFile fixture
 * roots a file manager in a temporary directory and clears the log, so Errors counts only a test's
 * own lines.
 */
#include "scenes/SceneVariableManager.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "scenes/SceneVariableManagerState.h"
#include "tests/support/HeaderWriter.h"
#include "tests/support/SceneVariableFiles.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

using namespace SceneTools;
using namespace TestSupport;

namespace
{

// Copies pairs in the order GetVariables yields them, which the first test pins as byte order.
VariablePairs Walk(const SceneVariableManager& store)
{
    VariablePairs pairs;
    for (const auto& [name, value] : store.GetVariables())
        pairs.emplace_back(name, value);
    return pairs;
}

// The strings alternate name and value; stopping at i + 1 < size drops an odd trailing name, so 5
// strings give 2 pairs.
VariablePairs Pairs(const SceneVariableManagerState& state)
{
    VariablePairs pairs;
    const auto& strings = state.GetStrings();
    for (std::size_t i = 0; i + 1 < strings.size(); i += 2)
        pairs.emplace_back(strings[i], strings[i + 1]);
    return pairs;
}

class SceneVariableFile : public testing::Test
{
protected:
    // m_files reads m_dir's path, and members are built in declaration order, so m_dir must stay
    // declared before m_files.
    SceneVariableFile() : m_files(m_dir.EnginePath(), false) { m_log.Log().ClearFrameMessages(); }

    // Counts the log's frame messages since the last clear.
    std::size_t Errors() { return m_log.Log().GetFrameMessages().size(); }

    TempDir m_dir;
    ScopedLog m_log;
    ScopedFileManager m_files;
};

} // namespace

TEST(SceneVariableManager, WalksInByteOrderAndKeepsTheLastValue)
{
    SceneVariableManager store;
    store.SetVar("a", "1");
    store.SetVar("B", "2");
    store.SetVar("\xC3\xA9", "3"); // "é" sorts after every ASCII name
    store.SetVar("z", "4");
    store.SetVar("", "empty name");
    // Replaces the earlier "a" value instead of adding a second entry.
    store.SetVar("a", "5");
    EXPECT_EQ(
        (VariablePairs{{"", "empty name"}, {"B", "2"}, {"a", "5"}, {"z", "4"}, {"\xC3\xA9", "3"}}),
        Walk(store));

    // GetVar creates nothing; GetOrCreateVar creates what SaveState lists.
    EXPECT_EQ("", store.GetVar("missing"));
    // Still five entries, so the GetVar miss added nothing.
    EXPECT_EQ(5u, store.GetVariables().size());
    EXPECT_EQ("", store.GetOrCreateVar("made"));
    SceneVariableManagerState state;
    store.SaveState(state);
    // SaveState writes the pairs in walk order, including the "made" entry.
    EXPECT_EQ(Walk(store), Pairs(state));
    EXPECT_EQ(6u, Pairs(state).size());

    // Repeated names in a state keep their last value, names out of order
    // take their place; loading clears first.
    state.GetStrings() = {"x", "1", "y", "2", "x", "3", "a", "4", "y", "5"};
    // LoadState empties the store first, so "made" and the earlier names are gone; x and y keep 3
    // and 5.
    store.LoadState(state);
    EXPECT_EQ((VariablePairs{{"a", "4"}, {"x", "3"}, {"y", "5"}}), Walk(store));
}

TEST(SceneVariableManager, ABoundValueFollowsSetVarAndOutlivesInsertions)
{
    SceneVariableManager store;
    // The reference points into the store; it must reflect later SetVar calls and keep its address
    // after 10000 insertions.
    std::string& bound = store.GetOrCreateVar("hud_visible");
    store.SetVar("hud_visible", "1");
    EXPECT_EQ("1", bound);
    for (int i = 0; i < 10000; ++i)
        store.SetVar("var_" + std::to_string(i), std::to_string(i));
    store.SetVar("hud_visible", "");
    EXPECT_EQ("", bound);
    EXPECT_EQ(&bound, &store.GetOrCreateVar("hud_visible"));
}

TEST_F(SceneVariableFile, WritesTheFormatByteForByte)
{
    SceneVariableManagerState state;
    // The relative name resolves under the file manager's root in the temporary directory.
    ASSERT_TRUE(state.SaveToFile(L"empty.ffs"));
    const std::string empty = m_dir.ReadFile("empty.ffs");
    EXPECT_EQ(17u, empty.size());
    EXPECT_EQ(MakeVariablesFile({}), empty);

    state.GetStrings() = {"name", "", "k", "v"};
    ASSERT_TRUE(state.SaveToFile(L"two.ffs"));
    const std::string two = m_dir.ReadFile("two.ffs");
    EXPECT_EQ(MakeVariablesFile({{"name", ""}, {"k", "v"}}), two);
    // The empty value: four zero bytes of length and its terminator.
    EXPECT_EQ(std::string("name\0\0\0\0\0\0", 10), two.substr(17 + 4, 10));
    EXPECT_EQ(0u, Errors());
}

TEST_F(SceneVariableFile, RoundTripsEveryByte)
{
    // All 128 high bytes, used both as a name and as a value, must survive the save and the load
    // unchanged.
    std::string high;
    for (int c = 0x80; c <= 0xFF; ++c)
        high.push_back(static_cast<char>(c));
    SceneVariableManager store;
    store.SetVar(high, "value");
    store.SetVar("plain", high);
    SceneVariableManagerState saved;
    store.SaveState(saved);
    ASSERT_TRUE(saved.SaveToFile(L"vars.ffs"));

    SceneVariableManagerState loaded;
    ASSERT_TRUE(loaded.LoadFromFile(L"vars.ffs"));
    SceneVariableManager copy;
    copy.LoadState(loaded);
    EXPECT_EQ(Walk(store), Walk(copy));
}

TEST_F(SceneVariableFile, ADamagedFileLeavesTheStateAsItWas)
{
    const VariablePairs pairs = {{"alpha", "1"}, {"beta", "two"}};
    const std::string good = MakeVariablesFile(pairs);
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"wrong magic", MakeVariablesFile(pairs, VariablesDamage::None, 100, "SVMSX")},
        {"version 99", MakeVariablesFile(pairs, VariablesDamage::None, 99)},
        {"version 101", MakeVariablesFile(pairs, VariablesDamage::None, 101)},
        {"length one more", MakeHeaderFile("SVMSF", 100, MakeVariablesBlock(pairs), false,
                                           HeaderDamage::LengthOffByOne)},
        {"huge pair count", MakeVariablesFile(pairs, VariablesDamage::HugePairCount)},
        {"huge string", MakeVariablesFile(pairs, VariablesDamage::HugeStringLength)},
        {"length past the end", MakeVariablesFile(pairs, VariablesDamage::LengthPastTheEnd)},
        {"no final zero", MakeVariablesFile(pairs, VariablesDamage::MissingFinalZero)},
        // "alpha" + "!" where its zero belongs: not the text "alpha!".
        {"terminator not zero", MakeVariablesFile(pairs, VariablesDamage::NonZeroTerminator)},
    };
    // Cut anywhere after the header, with the stored length fixed to match.
    for (std::size_t size = 13; size < good.size(); ++size)
    {
        // Each truncation from 13 bytes up to one short of the full size is tested. The first byte
        // holds the stored length and is set to the cut size, so only the missing data can cause
        // the failure.
        std::string cut = good.substr(0, size);
        cut[0] = static_cast<char>(size);
        cases.push_back({"truncated", cut});
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name + std::string(" ") + std::to_string(c.bytes.size()));
        m_dir.WriteFile("vars.ffs", c.bytes);
        SceneVariableManagerState state;
        // The prefilled strings reveal any partial load.
        state.GetStrings() = {"kept", "yes"};
        m_log.Log().ClearFrameMessages();
        EXPECT_FALSE(state.LoadFromFile(L"vars.ffs"));
        EXPECT_EQ((std::vector<std::string>{"kept", "yes"}), state.GetStrings());
        // Each damaged case logs exactly one line.
        EXPECT_EQ(1u, Errors());
    }

    // A missing file is no fault: false and no line.
    m_log.Log().ClearFrameMessages();
    SceneVariableManagerState state;
    EXPECT_FALSE(state.LoadFromFile(L"missing.ffs"));
    EXPECT_EQ(0u, Errors());
}

TEST_F(SceneVariableFile, AFailedSaveKeepsTheOldFile)
{
    SceneVariableManagerState state;
    state.GetStrings() = {"old", "1"};
    ASSERT_TRUE(state.SaveToFile(L"vars.ffs"));
    const std::string old = m_dir.ReadFile("vars.ffs");

    // The 4096-byte value makes the file far larger than the 100 bytes after which writes are made
    // to fail.
    state.GetStrings() = {"new", std::string(4096, 'x')};
    compat::SetWriteFailureAfter(100);
    EXPECT_FALSE(state.SaveToFile(L"vars.ffs"));
    // The failure hook is reset with -1 straight away so later saves write normally.
    compat::SetWriteFailureAfter(-1);
    // The earlier file must be intact, so a failed save does not replace it.
    EXPECT_EQ(old, m_dir.ReadFile("vars.ffs"));
    ASSERT_EQ(1u, Errors());
    // The single log line must name the file.
    EXPECT_NE(std::wstring::npos, m_log.Log().GetFrameMessages()[0].text.find(L"vars.ffs"));
}

TEST(SceneVariableManagerState, ABlockInsideAnotherFileReadsInPlace)
{
    TempDir dir;
    ScopedFileManager files(dir.EnginePath(), false);
    // The trailing "tail" shows Read consumes only the block, leaving 4 bytes in the stream.
    dir.WriteFile("block.bin", MakeVariablesBlock({{"a", "b"}}) + "tail");
    ZephraEngine::FileBinary stream(dir.EnginePath() + L"\\block.bin", false, 1 << 20, 0);
    SceneVariableManagerState state;
    state.Read(stream);
    EXPECT_EQ((VariablePairs{{"a", "b"}}), Pairs(state));
    EXPECT_EQ(4u, stream.GetRemaining());

    // A bare block with a huge count is refused before anything is made.
    dir.WriteFile("huge.bin", MakeVariablesBlock({{"a", "b"}}, VariablesDamage::HugePairCount));
    ZephraEngine::FileBinary huge(dir.EnginePath() + L"\\huge.bin", false, 1 << 20, 0);
    // The huge pair count throws FileError and the state keeps its previous pair.
    EXPECT_THROW(state.Read(huge), ZephraEngine::FileError);
    EXPECT_EQ((VariablePairs{{"a", "b"}}), Pairs(state));
}
