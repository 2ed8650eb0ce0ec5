/*
 * Tests the files one profile saves, ann.upf and the ann/se and ann/mn gameplay folders, byte for
 * byte against the TestSupport writers. It also tests how loading and saving handle cut or
 * oversized files, unusable scene names, restarts, damaged stories, injected write failures and
 * crashes inside a batched save. Each test gets a fresh SavedGameSystem through the SavedGameFiles
 * fixture, which reads, writes and snapshots files under the profiles folder directly. Errors()
 * returns the error lines logged since its last call and clears them, so tests call it once to
 * discard earlier lines before the step whose lines they count.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/win32/FileSystem.h"
#include "compat/win32/Unicode.h"
#include "engine/core/SaveBatch.h"
#include "engine/platform/SaveNotice.h"
#include "quests/AchievementManager.h"
#include "quests/GameplayProgress.h"
#include "quests/HintSystem.h"
#include "quests/QuestGraph.h"
#include "quests/QuestItem.h"
#include "scenes/ScenePlayer.h"
#include "tests/quests/QuestTestSupport.h"
#include "tests/quests/SavedGameSystem.h"
#include "tests/support/HintStateWriter.h"
#include "tests/support/SaveCrashes.h"
#include "tests/support/SavedGameWriter.h"
#include "tests/support/SceneVariableFiles.h"
#include "tests/support/quests/TestCardPairsGame.h"

using namespace VovizUrozez;
using namespace TestSupport;
using namespace SavedGame;
namespace fs = std::filesystem;
using ZephraEngine::MESSAGE_ERROR;

namespace
{

class SavedGameFiles : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_system.Ok()); }
    // Resets the write-failure injection even when an ASSERT stops a test between setting and
    // resetting it, since the setting stays global until reset to -1.
    void TearDown() override { compat::SetWriteFailureAfter(-1); }

    fs::path Profiles() { return m_system.ProfilesPath(); }
    std::string Read(const std::string& relative) { return ReadWholeFile(Profiles() / relative); }
    void Write(const std::string& relative, const std::string& bytes)
    {
        fs::create_directories((Profiles() / relative).parent_path());
        std::ofstream(Profiles() / relative, std::ios::binary) << bytes;
        // Called after each direct write, before the engine reads the changed file.
        compat::InvalidatePathCache();
    }
    std::map<std::string, std::string> Snapshot() { return TestSupport::SnapshotOf(Profiles()); }
    // The error lines since the last call, joined by "|".
    std::wstring Errors()
    {
        std::wstring errors;
        for (const auto& message : m_system.Log().Log().GetFrameMessages())
            errors += message.level == MESSAGE_ERROR ? message.text + L"|" : L"";
        m_system.Log().Log().ClearFrameMessages();
        return errors;
    }
    // The names first, so a difference reads without the contents.
    void ExpectFiles(const std::map<std::string, std::string>& expected)
    {
        const std::map<std::string, std::string> found = Snapshot();
        const auto names = [](const std::map<std::string, std::string>& files)
        {
            std::vector<std::string> list;
            for (const auto& entry : files)
                list.push_back(entry.first);
            return list;
        };
        EXPECT_EQ(names(expected), names(found));
        // EXPECT_TRUE rather than EXPECT_EQ, so a content difference does not print every file's
        // bytes.
        EXPECT_TRUE(expected == found);
    }
    static std::size_t Lines(const std::wstring& errors)
    {
        return static_cast<std::size_t>(std::count(errors.begin(), errors.end(), L'|'));
    }

    SavedGameSystem m_system;
};

// Quest names in the state file's (map) order.
std::string HintStateOfNothingSolved()
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < kQuests; ++i)
        names.push_back("q" + std::to_string(i));
    // String order puts q10..q15 between q1 and q2: q0, q1, q10, ..., q15, q2, ..., q9.
    std::sort(names.begin(), names.end());
    std::vector<HintStateRecord> records;
    for (const std::string& name : names)
        records.emplace_back(name, 0);
    return HintStateBytes(0, records);
}

} // namespace

TEST_F(SavedGameFiles, ANewProfileWritesEmptyBlocksAndEveryGameplayFile)
{
    // A profile saved right after reset: both gameplay folders get their default files and ann.upf
    // holds empty blocks, while the achievements file is only checked to exist.
    std::unique_ptr<ProfileHOG> profile = m_system.NewProfile();
    ASSERT_TRUE(profile->Save());
    EXPECT_EQ(MakeSavedGameProfileFile({}, {}, {}), Read("ann.upf"));
    for (const std::string gameplay : {"se", "mn"})
    {
        SCOPED_TRACE(gameplay);
        EXPECT_EQ(InventoryBytes({}), Read("ann/" + gameplay + "/_inventory.ffs"));
        EXPECT_EQ(HintStateOfNothingSolved(), Read("ann/" + gameplay + "/_hint_system_state.ffs"));
        EXPECT_EQ(MakeVariablesFile({}), Read("ann/" + gameplay + "/_variables.ffs"));
    }
    EXPECT_TRUE(fs::is_regular_file(Profiles() / "ann" / "_achievements.ffs"));
    EXPECT_EQ(L"", Errors());
}

TEST_F(SavedGameFiles, EachFormatIsWrittenByteForByte)
{
    std::unique_ptr<ProfileHOG> profile = m_system.NewProfile();
    GameplayProgress& main = profile->GetMainGameplay();
    // Each field set here has its counterpart in the GameplayBlock below, which is what ann.upf
    // must hold.
    main.levelIndex = 3;
    main.stageIndex = 4;
    main.floatValue = 1.5f;
    main.intValue = 7;
    main.playTime = 12.25f;
    main.finished = true;
    SceneProgress& room = main.GetSceneInfo("room");
    room.groupOrder = {"shelf", "desk"};
    room.foundFlags = {{"key", true}, {"cup", false}};
    // Only created, with no data; block.scenes below still lists hall after room, in creation
    // order.
    main.GetSceneInfo("hall");
    main.GetSubscreenState().currentName = "box";
    main.GetSubscreenState().parentName = "chest";
    main.GetDialogState() = {true, true, "intro", 2};
    InventoryState& inventory = main.GetInventoryState();
    // Entries carry name, pending drop zones and count, in the same order as the InventoryFile
    // entries below.
    inventory.entries = {{"rope", {"well", "tree"}, 2}, {"coin", {}, 5}};
    inventory.scrollPosition = 3;
    inventory.barFlag = false;
    ASSERT_TRUE(profile->Save());
    ASSERT_TRUE(main.WriteSceneInfo(room));

    GameplayBlock block;
    block.level = 3;
    block.stage = 4;
    block.floatValue = 1.5f;
    block.intValue = 7;
    block.playTime = 12.25f;
    block.finished = 1;
    block.scenes = {"room", "hall"};
    block.subscreen = "box";
    block.subscreenParent = "chest";
    block.dialogRunning = 1;
    block.dialogModal = 1;
    block.dialogName = "intro";
    block.phrase = 2;
    EXPECT_EQ(MakeSavedGameProfileFile(block, {}, {}), Read("ann.upf"));
    EXPECT_EQ(SceneInfoBytes({{"shelf", "desk"}, {{"key", 1}, {"cup", 0}}}),
              Read("ann/se/room.sif"));
    InventoryFile expected;
    expected.entries = {{"rope", {"well", "tree"}, 2}, {"coin", {}, 5}};
    expected.scroll = 3;
    // barFlag false is written as bar 0.
    expected.bar = 0;
    EXPECT_EQ(InventoryBytes(expected), Read("ann/se/_inventory.ffs"));
}

TEST_F(SavedGameFiles, LoadingReadsTheRecordsTheBlockNamesAndOverlaysThem)
{
    GameplayBlock main;
    main.level = 5;
    // The block names only room, so room.sif is read; mn's inventory file is the only other file
    // on disk.
    main.scenes = {"room"};
    main.dialogName = "intro";
    main.phrase = 9;
    Write("ann.upf", MakeSavedGameProfileFile(main, {}, {}));
    Write("ann/se/room.sif", SceneInfoBytes({{"desk"}, {{"key", 1}}}));
    InventoryFile inventory;
    inventory.entries = {{"rope", {"well"}, 2}};
    inventory.scroll = 4;
    inventory.bar = 7;
    Write("ann/mn/_inventory.ffs", InventoryBytes(inventory));

    std::unique_ptr<ProfileHOG> profile = m_system.LoadProfile();
    GameplayProgress& se = profile->GetMainGameplay();
    EXPECT_EQ(5, se.levelIndex);
    EXPECT_EQ("intro", se.GetDialogState().dialogName);
    EXPECT_EQ(9, se.GetDialogState().phraseIndex);
    ASSERT_NE(nullptr, se.FindSceneInfo("room"));
    EXPECT_EQ(std::vector<std::string>{"desk"}, se.FindSceneInfo("room")->groupOrder);
    // A missing inventory file gives a new, empty inventory.
    EXPECT_TRUE(se.GetInventoryState().entries.empty());
    EXPECT_EQ(0, se.GetInventoryState().scrollPosition);
    EXPECT_TRUE(se.GetInventoryState().barFlag);
    const InventoryState& mn = profile->GetBonusGameplay().GetInventoryState();
    ASSERT_EQ(1u, mn.entries.size());
    EXPECT_EQ("rope", mn.entries[0].itemName);
    EXPECT_EQ(std::vector<std::string>{"well"}, mn.entries[0].pendingDropZones);
    EXPECT_EQ(2, mn.entries[0].count);
    EXPECT_EQ(4, mn.scrollPosition);
    // A stored bar of 7 also loads as true.
    EXPECT_TRUE(mn.barFlag);

    // Read again: found flags are appended; n = 0 keeps the group order.
    Write("ann/se/room.sif", SceneInfoBytes({{}, {{"cup", 0}}}));
    SceneProgress& room = *se.FindSceneInfo("room");
    EXPECT_TRUE(se.ReadSceneInfo(room));
    EXPECT_EQ(std::vector<std::string>{"desk"}, room.groupOrder);
    const std::vector<std::pair<std::string, bool>> flags = {{"key", true}, {"cup", false}};
    EXPECT_EQ(flags, room.foundFlags);
    EXPECT_EQ(L"", Errors());
}

TEST_F(SavedGameFiles, DamagedSideFilesTakeTheirFallbackWithOneErrorLine)
{
    InventoryFile inventory;
    inventory.entries = {{"rope", {"well", "tree"}, 2}};
    const std::string sif = SceneInfoBytes({{"desk"}, {{"key", 1}}});
    const std::string inv = InventoryBytes(inventory);
    const std::string hints = HintStateBytes(1, {{"q1", 1}});
    struct Case
    {
        std::string file;
        std::string bytes;
    };
    std::vector<Case> cases;
    for (const auto& [file, whole] : std::vector<std::pair<std::string, std::string>>{
             {"room.sif", sif}, {"_inventory.ffs", inv}, {"_hint_system_state.ffs", hints}})
    {
        // Every prefix from the empty file up to one byte short of whole, for each of the three
        // formats.
        for (std::size_t cut = 0; cut < whole.size(); ++cut)
            cases.push_back({file, whole.substr(0, cut)});
    }
    const std::uint32_t huge = 0xFFFFFFFF;
    // The huge cases put 0xFFFFFFFF in a count field, far more entries than the file's bytes can
    // hold.
    cases.push_back({"room.sif", SceneInfoBytes({{"desk"}, {}, huge})});
    cases.push_back({"room.sif", SceneInfoBytes({{}, {{"key", 1}}, std::nullopt, huge})});
    InventoryFile hugeEntries;
    hugeEntries.entryCount = huge;
    cases.push_back({"_inventory.ffs", InventoryBytes(hugeEntries)});
    InventoryFile hugeZones;
    hugeZones.entries = {{"rope", {}, 2, huge}};
    cases.push_back({"_inventory.ffs", InventoryBytes(hugeZones)});
    cases.push_back({"_hint_system_state.ffs", HintStateBytes(1, {}, huge)});
    // A string whose length byte runs past the end.
    cases.push_back({"room.sif", SceneInfoBytes({{SavedString("desk", 200)}, {}})});

    for (const Case& damaged : cases)
    {
        SCOPED_TRACE(damaged.file + " of " + std::to_string(damaged.bytes.size()) + " bytes");
        std::unique_ptr<ProfileHOG> profile = m_system.NewProfile();
        GameplayProgress& se = profile->GetMainGameplay();
        SceneProgress& room = se.GetSceneInfo("room");
        // Old values sit in every target, so the checks below show whether a failed read cleared
        // them or kept them.
        room.groupOrder = {"old"};
        room.foundFlags = {{"old", true}};
        se.GetInventoryState().entries = {{"old", {}, 1}};
        se.GetHintSystem()->GetQuestGraph().GetQuest("q2")->SetSolved(true);
        Write("ann/se/" + damaged.file, damaged.bytes);
        // Drops the lines from building the profile, so only the read's own errors are counted.
        Errors();

        // A damaged scene record or inventory is emptied, while a damaged hint state leaves the
        // current flags: q2 stays solved and the file's q1 is not applied.
        if (damaged.file == "room.sif")
        {
            EXPECT_FALSE(se.ReadSceneInfo(room));
            EXPECT_TRUE(room.groupOrder.empty());
            EXPECT_TRUE(room.foundFlags.empty());
        }
        else if (damaged.file == "_inventory.ffs")
        {
            EXPECT_FALSE(se.LoadInventory());
            EXPECT_TRUE(se.GetInventoryState().entries.empty());
        }
        else
        {
            EXPECT_FALSE(se.LoadHintSystemState());
            EXPECT_TRUE(se.GetHintSystem()->GetQuestGraph().GetQuest("q2")->IsSolved());
            EXPECT_FALSE(se.GetHintSystem()->GetQuestGraph().GetQuest("q1")->IsSolved());
        }
        const std::wstring errors = Errors();
        // Exactly one error line per damaged read, naming the file.
        EXPECT_EQ(1u, Lines(errors)) << compat::WideToUtf8(errors);
        EXPECT_NE(std::wstring::npos, errors.find(compat::Utf8ToWide(damaged.file)))
            << compat::WideToUtf8(errors);
    }
}

TEST_F(SavedGameFiles, ASceneRecordIsSavedOnlyWhenItsFileReadsBackTheSame)
{
    std::unique_ptr<ProfileHOG> profile = m_system.NewProfile();
    GameplayProgress& se = profile->GetMainGameplay();
    SceneProgress& room = se.GetSceneInfo("room");
    room.groupOrder = {"shelf", "desk"};
    room.foundFlags = {{"key", true}};
    EXPECT_FALSE(se.IsSceneInfoSaved(room)); // no file yet
    ASSERT_TRUE(se.WriteSceneInfo(room));
    EXPECT_TRUE(se.IsSceneInfoSaved(room));

    // Each variant differs from the written record in one way, and each must read as not saved.
    const std::string whole = SceneInfoBytes({{"shelf", "desk"}, {{"key", 1}}});
    const std::pair<const char*, std::string> files[] = {
        {"another order", SceneInfoBytes({{"desk", "shelf"}, {{"key", 1}}})},
        {"another flag", SceneInfoBytes({{"shelf", "desk"}, {{"key", 0}}})},
        {"no groups", SceneInfoBytes({{}, {{"key", 1}}})},
        {"cut", whole.substr(0, whole.size() - 1)},
        {"empty", ""},
    };
    for (const auto& [what, bytes] : files)
    {
        SCOPED_TRACE(what);
        Write("ann/se/room.sif", bytes);
        EXPECT_FALSE(se.IsSceneInfoSaved(room));
    }
    // A damaged file is only a difference here: the next write mends it.
    EXPECT_EQ(L"", Errors());
    SceneProgress unsafe;
    unsafe.sceneName = "../room";
    // A record named ../room reads as not saved even though room.sif exists.
    EXPECT_FALSE(se.IsSceneInfoSaved(unsafe));
}

TEST_F(SavedGameFiles, StringsWithoutTheirZeroOrEmptyAreReadAsWritten)
{
    std::unique_ptr<ProfileHOG> profile = m_system.NewProfile();
    GameplayProgress& se = profile->GetMainGameplay();
    // n = 0 is an empty string; a missing zero leaves the text whole.
    Write("ann/se/room.sif",
          SceneInfoBytes({{SavedString("", 0, true), SavedString("desk", 4, true)},
                          {{SavedString("key", 3, true), 1}}}));
    SceneProgress& room = se.GetSceneInfo("room");
    EXPECT_TRUE(se.ReadSceneInfo(room));
    // The empty name stays an entry, so the group order keeps two names.
    EXPECT_EQ((std::vector<std::string>{"", "desk"}), room.groupOrder);
    ASSERT_EQ(1u, room.foundFlags.size());
    EXPECT_EQ("key", room.foundFlags[0].first);
    EXPECT_EQ(L"", Errors());
}

TEST_F(SavedGameFiles, UnsafeNamesNeverBecomeFiles)
{
    // One name each with dot-dot, backslash, colon, nothing, a control byte and a slash.
    const std::vector<std::string> hostile = {"..", "a\\b", "c:d", "", "x\x01y", "e/f"};
    GameplayBlock main;
    for (const std::string& name : hostile)
        main.scenes.push_back(SavedString(name));
    main.scenes.push_back(SavedString("room"));
    Write("ann.upf", MakeSavedGameProfileFile(main, {}, {}));
    Write("ann/se/room.sif", SceneInfoBytes({{"desk"}, {}}));
    std::unique_ptr<ProfileHOG> profile = m_system.LoadProfile();
    GameplayProgress& se = profile->GetMainGameplay();
    // Loading logs one error line per rejected name, six here, and only room gets a record.
    EXPECT_EQ(hostile.size(), Lines(Errors()));
    ASSERT_EQ(1u, se.GetSceneInfos().size());
    EXPECT_EQ(std::vector<std::string>{"desk"}, se.GetSceneInfos()[0]->groupOrder);

    const auto before = Snapshot();
    TestCardPairsGame cards;
    for (const std::string& name : hostile)
    {
        SCOPED_TRACE(name);
        SceneProgress record;
        record.sceneName = name;
        EXPECT_FALSE(se.WriteSceneInfo(record));
        EXPECT_FALSE(se.ReadSceneInfo(record));
        EXPECT_FALSE(se.SaveHoAlternativeState(cards, name));
        EXPECT_FALSE(se.LoadHoAlternativeState(cards, name));
        EXPECT_FALSE(profile->SaveScene(m_system.Scene(), name));
        // Each of the five calls fails and logs its own line.
        EXPECT_EQ(5u, Lines(Errors()));
    }
    // No file was created or changed by any of the rejected calls.
    EXPECT_EQ(before, Snapshot());
}

TEST_F(SavedGameFiles, AMiniGameStateLivesInAFolderNamedLikeTheMiniGame)
{
    std::unique_ptr<ProfileHOG> profile = m_system.NewProfile();
    GameplayProgress& se = profile->GetMainGameplay();
    std::unique_ptr<TestMiniGame> game = m_system.MakeMiniGame();
    // No kept state and no folder: the minigame keeps its values.
    game->SetMoves(3);
    se.LoadMiniGameState(*game);
    EXPECT_EQ(3, game->GetMoves());
    game->Complete(true);
    se.SaveMiniGameState(*game);
    // The minigame's files appear under ann/se/puzzle once the profile is saved.
    ASSERT_TRUE(profile->Save());
    EXPECT_EQ(std::string("\1\0\1", 3), Read("ann/se/puzzle/base_info.mgs"));
    EXPECT_EQ(std::string("\3\0\0\0", 4), Read("ann/se/puzzle/moves.mgs"));

    std::unique_ptr<ProfileHOG> loaded = m_system.LoadProfile();
    // A loaded profile keeps no minigame state until one is asked for; loading puzzle then adds
    // one entry.
    EXPECT_TRUE(loaded->GetMainGameplay().GetMiniGameStates().empty());
    std::unique_ptr<TestMiniGame> again = m_system.MakeMiniGame();
    loaded->GetMainGameplay().LoadMiniGameState(*again);
    EXPECT_EQ(3, again->GetMoves());
    EXPECT_TRUE(again->IsCompleted());
    // Complete(true) comes back as completed and skipped.
    EXPECT_TRUE(again->WasSkipped());
    EXPECT_EQ(1u, loaded->GetMainGameplay().GetMiniGameStates().size());
}

TEST_F(SavedGameFiles, AFailedRestartChangesNoFileAndSaysSoOnce)
{
    // A full generation 4 is on disk, so a restart has files of both gameplays to touch.
    ASSERT_TRUE(m_system.SaveGeneration(*m_system.NewProfile(), 4));
    const auto before = Snapshot();
    std::unique_ptr<ProfileHOG> profile = m_system.LoadProfile();
    Errors();
    // With 0 the first write fails, and the restart must then leave every file as it was.
    compat::SetWriteFailureAfter(0);
    EXPECT_FALSE(profile->RestartBonusGameplay());
    compat::SetWriteFailureAfter(-1);
    EXPECT_EQ(before, Snapshot());
    const std::wstring errors = Errors();
    EXPECT_EQ(1u, Lines(errors)) << compat::WideToUtf8(errors);
    // The one error line names the profile file.
    EXPECT_NE(std::wstring::npos, errors.find(L"ann.upf")) << compat::WideToUtf8(errors);
}

TEST_F(SavedGameFiles, RestartingTheBonusChapterLeavesTheMainStory)
{
    ASSERT_TRUE(m_system.SaveGeneration(*m_system.NewProfile(), 4));
    std::unique_ptr<ProfileHOG> profile = m_system.LoadProfile();
    // Set in memory only; the restart leaves it in place, as checked below.
    profile->GetBonusGameplay().GetDialogState().dialogName = "kept";
    const std::string mainFiles = Read("ann/se/_variables.ffs");

    ASSERT_TRUE(profile->RestartBonusGameplay());
    // Restarting removes the bonus gameplay's scene record and minigame folder but leaves se's
    // files byte for byte.
    EXPECT_FALSE(fs::exists(Profiles() / "ann" / "mn" / "room.sif"));
    EXPECT_FALSE(fs::exists(Profiles() / "ann" / "mn" / "puzzle"));
    EXPECT_EQ(mainFiles, Read("ann/se/_variables.ffs"));
    EXPECT_EQ("kept", profile->GetBonusGameplay().GetDialogState().dialogName);
    // Generations loads its own profile from disk, so these values show what the restart saved.
    const std::map<std::string, int> found = m_system.Generations();
    EXPECT_EQ(4, found.at("se/block"));
    EXPECT_EQ(4, found.at("se/room.sif"));
    // The bonus block reads 0 and its removed files read -1, while the main story stays at 4.
    EXPECT_EQ(0, found.at("mn/block"));
    EXPECT_EQ(-1, found.at("mn/room.sif"));
    EXPECT_EQ(-1, found.at("mn/puzzle"));
}

TEST_F(SavedGameFiles, DamagedVariablesAndScenesLeaveWhatIsThere)
{
    std::unique_ptr<ProfileHOG> profile = m_system.NewProfile();
    GameplayProgress& se = profile->GetMainGameplay();
    se.GetVariables().SetVar("story", "far");
    Write("ann/se/_variables.ffs", MakeVariablesFile({{"a", "1"}}, VariablesDamage::HugePairCount));
    Errors();
    // A huge pair count fails the whole load: story keeps its value and a from the file is not
    // merged.
    EXPECT_FALSE(se.LoadVariables());
    EXPECT_EQ("far", se.GetVariables().GetVar("story"));
    EXPECT_EQ("", se.GetVariables().GetVar("a"));
    EXPECT_EQ(1u, Lines(Errors()));

    // A scene never saved stays as built; a saved one comes back.
    m_system.Scene().SetVar("lamp", "on");
    profile->LoadScene(m_system.Scene(), "never");
    EXPECT_EQ("on", m_system.Scene().GetVariables().GetVar("lamp"));
    ASSERT_TRUE(profile->SaveScene(m_system.Scene(), "room"));
    m_system.Scene().SetVar("lamp", "off");
    profile->LoadScene(m_system.Scene(), "room");
    // The saved room scene restores lamp over the later off.
    EXPECT_EQ("on", m_system.Scene().GetVariables().GetVar("lamp"));
    EXPECT_EQ(L"", Errors());
}

// A story that cannot be read starts over at the load, whole, as a restart
// starts it: every file of the gameplay's folder (the minigames' folders
// too) is set aside as <file>.corrupt and named in one line, and the
// profile is saved with the gameplay's block at its start. The other
// gameplay, the achievements and what an earlier damage set aside stay.
TEST_F(SavedGameFiles, ADamagedStoryStartsOverWithItsPlaces)
{
    std::unique_ptr<ProfileHOG> saved = m_system.NewProfile();
    // Generation 4 goes on disk, then an inventory entry, a completed minigame and a second scene,
    // yard, so every kind of se file exists.
    ASSERT_TRUE(m_system.SaveGeneration(*saved, 4));
    GameplayProgress& story = saved->GetMainGameplay();
    story.GetInventoryState().entries.push_back({"key", {"door"}, 1});
    std::unique_ptr<TestMiniGame> solved = m_system.MakeMiniGame();
    solved->SetMoves(4);
    solved->Complete(false);
    story.SaveMiniGameState(*solved);
    // Saved again so the inventory entry and the minigame reach disk.
    ASSERT_TRUE(saved->Save());
    m_system.Scene().SetVar("lamp", "lit");
    ASSERT_TRUE(saved->SaveScene(m_system.Scene(), "yard"));
    // An earlier .corrupt file, which the load must leave under its name.
    Write("ann/se/older.scf.corrupt", "set aside before");
    const std::string variables = Read("ann/se/_variables.ffs");
    // Cutting _variables.ffs in half is what makes the story unreadable.
    Write("ann/se/_variables.ffs", variables.substr(0, variables.size() / 2));
    const std::map<std::string, std::string> before = Snapshot();
    std::map<std::string, std::string> expected = before;
    std::vector<std::string> setAside;
    for (const auto& [file, bytes] : before)
    {
        const std::string folder = (fs::path("ann") / "se").string() + "/";
        // Files of ann/se that are not already .corrupt are expected to move to <name>.corrupt
        // with the same bytes.
        if (file.compare(0, folder.size(), folder) != 0 || fs::path(file).extension() == ".corrupt")
            continue;
        setAside.push_back(file.substr(folder.size()));
        expected[file + ".corrupt"] = bytes;
        expected.erase(file);
    }
    const std::vector<std::string> wholeStory = {"_hint_system_state.ffs",
                                                 "_inventory.ffs",
                                                 "_variables.ffs",
                                                 "ho_alternative_state_room.hst",
                                                 "puzzle/base_info.mgs",
                                                 "puzzle/moves.mgs",
                                                 "room.scf",
                                                 "room.sif",
                                                 "yard.scf"};
    // std::map order keeps this list sorted; it covers the minigame folder and both .scf files.
    ASSERT_EQ(wholeStory, setAside);
    // The story saved anew, as a new player's.
    expected["ann/se/_variables.ffs"] = MakeVariablesFile({});
    expected["ann/se/_inventory.ffs"] = InventoryBytes({});
    expected["ann/se/_hint_system_state.ffs"] = HintStateOfNothingSolved();
    Errors();
    // SaveNotice flags are cleared so the ones checked below come from this load alone.
    ZephraEngine::SaveNotice::Reset();

    std::unique_ptr<ProfileHOG> profile = m_system.LoadProfile();
    GameplayProgress& fresh = profile->GetMainGameplay();
    EXPECT_EQ("", fresh.GetVariables().GetVar("g"));
    EXPECT_TRUE(fresh.GetInventoryState().entries.empty());
    EXPECT_EQ(0, fresh.levelIndex);
    // No room record, because the room.sif that was set aside is not read back.
    EXPECT_EQ(nullptr, fresh.FindSceneInfo(kScene));
    std::unique_ptr<TestMiniGame> game = m_system.MakeMiniGame();
    fresh.LoadMiniGameState(*game);
    EXPECT_FALSE(game->IsCompleted());
    m_system.Scene().SetVar("lamp", "");
    // yard.scf was set aside, so lamp stays empty.
    profile->LoadScene(m_system.Scene(), "yard");
    EXPECT_EQ("", m_system.Scene().GetVariables().GetVar("lamp"));
    // The bonus gameplay still loads generation 4.
    EXPECT_EQ(4, profile->GetBonusGameplay().levelIndex);
    const std::string savedProfile = Read("ann.upf");
    // ann.upf changes because the main block is reset, and its new bytes become the expected ones.
    EXPECT_NE(before.at("ann.upf"), savedProfile);
    expected["ann.upf"] = savedProfile;
    // Besides the .corrupt copies and the new se files, nothing on disk differs from before.
    ExpectFiles(expected);
    EXPECT_TRUE(ZephraEngine::SaveNotice::WasDamaged());
    EXPECT_FALSE(ZephraEngine::SaveNotice::WasNotSaved());
    ZephraEngine::SaveNotice::Reset();
    // The file's own line, then the one naming what was set aside, in the
    // folder's order.
    const std::wstring errors = Errors();
    EXPECT_EQ(2u, Lines(errors)) << compat::WideToUtf8(errors);
    // Everything after the first line, which is the damaged file's own error.
    const std::wstring aside = errors.substr(errors.find(L"|") + 1);
    std::wstring names;
    for (const std::string& name : wholeStory)
        names += (names.empty() ? L"" : L", ") + compat::Utf8ToWide(name);
    // The folder is quoted as ann/se, and the names follow in wholeStory's order, comma separated.
    EXPECT_NE(std::wstring::npos, aside.find(L"ann/se'")) << compat::WideToUtf8(aside);
    EXPECT_NE(std::wstring::npos, aside.find(L"; set aside as .corrupt: " + names + L"|"))
        << compat::WideToUtf8(aside);

    // Loaded again, nothing more is set aside: the saved story is the new
    // one, from its start, and the bonus gameplay is as it was.
    const std::map<std::string, int> found = m_system.Generations();
    for (const auto& [file, generation] : found)
    {
        const bool anew = file.compare(0, 3, "se/") == 0;
        // In se only the block, inventory and hint state are written anew, so they read 0 (level
        // 0, scroll 0, no quest solved) and the rest read -1; every other key, achievements and
        // mn/ included, reads 4.
        const int start =
            file == "se/block" || file == "se/_inventory.ffs" || file == "se/_hint_system_state.ffs"
                ? 0
                : -1;
        EXPECT_EQ(anew ? start : 4, generation) << file;
    }
    // A second load sets nothing more aside and writes no further change.
    ExpectFiles(expected);
    EXPECT_EQ(L"", Errors());
}

TEST_F(SavedGameFiles, LongTextsFailTheWholeSave)
{
    ASSERT_TRUE(m_system.SaveGeneration(*m_system.NewProfile(), 1));
    const auto before = Snapshot();
    // A 255-character text, which each spoiler places in a different file of the save.
    const std::string longText(255, 'x');
    const std::vector<std::function<void(ProfileHOG&)>> spoilers = {
        [&](ProfileHOG& profile)
        { profile.GetMainGameplay().GetDialogState().dialogName = longText; },
        [&](ProfileHOG& profile) {
            profile.GetBonusGameplay().GetInventoryState().entries = {{longText, {}, 1}};
        },
        [&](ProfileHOG& profile) {
            profile.GetMainGameplay().GetSceneInfo("room").foundFlags = {{longText, true}};
        },
    };
    for (std::size_t i = 0; i < spoilers.size(); ++i)
    {
        SCOPED_TRACE(i);
        std::unique_ptr<ProfileHOG> profile = m_system.LoadProfile();
        Errors();
        m_system.SetGeneration(*profile, 2);
        spoilers[i](*profile);
        std::unique_ptr<ZephraEngine::SaveBatch> batch = profile->OpenSaveBatch();
        GameplayProgress& main = profile->GetMainGameplay();
        // The return values of these writes are not checked; the commit's result is the one that
        // must be false.
        main.WriteSceneInfo(main.GetSceneInfo("room"));
        profile->Save();
        EXPECT_FALSE(profile->CommitSaveBatch(std::move(batch)));
        // Nothing changed on disk: the generation-1 files stay.
        EXPECT_EQ(before, Snapshot());
        // No staging copy of ann.upf is left behind.
        EXPECT_FALSE(fs::exists(Profiles() / ".ann.upf.staging"));
        EXPECT_NE(L"", Errors());
    }
}

TEST_F(SavedGameFiles, AWriteFailureAnywhereInAFullSaveChangesNoFile)
{
    ASSERT_TRUE(m_system.SaveGeneration(*m_system.NewProfile(), 1));
    const auto before = Snapshot();
    std::size_t total = 0;
    for (const auto& [relative, bytes] : before)
        total += bytes.size();
    // The step spreads about 37 budgets over the saved size; with a total of 740 the step is 21
    // and the budgets run 0, 21, ..., 735, which makes 36 runs.
    for (std::size_t budget = 0; budget < total; budget += total / 37 + 1)
    {
        SCOPED_TRACE(budget);
        std::unique_ptr<ProfileHOG> profile = m_system.LoadProfile();
        Errors();
        // The failure point moves through the save as the budget grows.
        compat::SetWriteFailureAfter(static_cast<std::int64_t>(budget));
        EXPECT_FALSE(m_system.SaveGeneration(*profile, 2));
        compat::SetWriteFailureAfter(-1);
        EXPECT_EQ(before, Snapshot());
        EXPECT_FALSE(fs::exists(Profiles() / ".ann.upf.staging"));
        // The commit names the file that failed, in one line.
        const std::wstring errors = Errors();
        EXPECT_NE(std::wstring::npos, errors.find(L"Failed to save '"))
            << compat::WideToUtf8(errors);
        // Only one line, wherever in the save's files the failure lands.
        EXPECT_EQ(1u, Lines(errors)) << compat::WideToUtf8(errors);
    }
    std::unique_ptr<ProfileHOG> profile = m_system.LoadProfile();
    // With injection off, the same profile object saves generation 2 in every file.
    ASSERT_TRUE(m_system.SaveGeneration(*profile, 2));
    for (const auto& [file, generation] : m_system.Generations())
        EXPECT_EQ(2, generation) << file;
}

TEST_F(SavedGameFiles, ACrashAtAnyStepOfASaveLeavesOneWholeSave)
{
    ASSERT_TRUE(m_system.SaveGeneration(*m_system.NewProfile(), 1));
    const auto oldFiles = Snapshot();
    // Each child saves from its own copy of the loaded profile.
    std::unique_ptr<ProfileHOG> profile = m_system.LoadProfile();
    const auto save = [this, &profile]() { m_system.SaveGeneration(*profile, 2); };
    // Runs the save once while counting its disk changes, so newFiles below is the finished
    // generation 2.
    const int steps = TestSupport::CountDiskChanges(save);
    // A full save takes more than 50 disk changes, so the loop crosses many crash points.
    ASSERT_GT(steps, 50);
    std::map<std::string, std::string> newFiles = Snapshot();

    const std::wstring profiles = m_system.SaveFolder() + L"\\profiles";
    // QM_SAVE_CRASH_STRIDE=1 crashes at every step (outside CI: minutes).
    const char* strideValue = std::getenv("QM_SAVE_CRASH_STRIDE");
    // The default of 6 tests steps 1, 7, 13 and so on; a value that atoi reads as 0 or below
    // becomes 1.
    const int stride = strideValue == nullptr ? 6 : std::max(1, std::atoi(strideValue));
    for (int crash = 1; crash <= steps; crash += stride)
    {
        SCOPED_TRACE("save crashed at step " + std::to_string(crash));
        // Each crash starts from the generation-1 files.
        TestSupport::RestoreSnapshot(Profiles(), oldFiles);
        ASSERT_EQ(7, TestSupport::CrashingChild(crash, save));
        const bool journaled = fs::exists(Profiles() / ".ann.upf.journal");
        // Recovery crashes once part of the way, then runs whole.
        if (journaled)
        {
            // The recovery crash point cycles through steps 1 to 5 as crash grows.
            const int code = TestSupport::CrashingChild(
                1 + crash % 5, [&profiles]() { ZephraEngine::SaveBatch::Recover(profiles); });
            ASSERT_TRUE(code == 7 || code == 0) << code;
        }
        // A full Recover after the partial one must bring the folder to one of the two snapshots.
        ZephraEngine::SaveBatch::Recover(profiles);
        const auto recovered = Snapshot();
        // Any crash leaves either every old file or every new one.
        EXPECT_TRUE(recovered == oldFiles || recovered == newFiles);
        // Once a journal exists, recovery must finish the new save rather than keep the old one.
        if (journaled)
        {
            EXPECT_EQ(newFiles, recovered);
        }
    }
    // The loader sees one generation in every file.
    const std::map<std::string, int> found = m_system.Generations();
    ASSERT_FALSE(found.empty());
    // begin() is the achievements entry, the first key in map order.
    for (const auto& [file, generation] : found)
        EXPECT_EQ(found.begin()->second, generation) << file;
}
