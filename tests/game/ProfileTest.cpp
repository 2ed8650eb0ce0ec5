/*
 * Tests the game's profile: its binary file layout, reading and writing every field, reset, the
 * copy of cross-gameplay variables, and the setting aside of damaged files. A ProfileManager is
 * loaded over a temporary user folder, while a ScopedFileManager serves a temporary data root
 * holding hint-system quests for both gameplays. Expected files are built by the test support
 * writer from a GameProfile value or from named rows of bytes. After each write behind the file
 * system, its path cache is invalidated so the next load sees the file.
 */
#include "game/shell/Profile.h"

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "compat/win32/FileSystem.h"
#include "engine/core/FileBinary.h"
#include "engine/core/MessageManager.h"
#include "game/shell/BonusPlateQueueState.h"
#include "game/shell/DifficultySettings.h"
#include "game/shell/ExtrasPuzzleCollectorState.h"
#include "game/shell/ExtrasPuzzleState.h"
#include "game/shell/ProfileManager.h"
#include "quests/Achievement.h"
#include "quests/AchievementManager.h"
#include "quests/GameplayProgress.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/ProfileWriter.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

using namespace TestSupport;
using TheGame::Profile;
using TheGame::ProfileManager;

namespace
{

// Profiles in a user folder of their own, over a data root with one quest
// per gameplay (every reset makes the hint systems).
class ProfileTest : public ::testing::Test
{
protected:
    // The file manager is built over the data root before the body writes into it, so the cache is
    // invalidated at the end; quests for both "se" and "mn" give each gameplay's hint system
    // something to load on every reset.
    ProfileTest() : m_files(m_data.EnginePath(), false)
    {
        for (const char* gameplay : {"se", "mn"})
        {
            const std::string name = gameplay;
            m_data.WriteFile("data/hint_system/quest_" + name + ".xml",
                             "<quests final_quest=\"a\"><l><a type=\"click\" click_layer=\"a\" "
                             "highlight_layer=\"a\"/><b type=\"click\" click_layer=\"b\" "
                             "highlight_layer=\"b\"/></l></quests>");
            m_data.WriteFile("data/hint_system/navigation_" + name + ".xml",
                             "<navigation><l/></navigation>");
        }
        compat::InvalidatePathCache();
    }

    // Each call builds a new manager that reads the profiles folder afresh.
    std::unique_ptr<ProfileManager> Load()
    {
        auto manager = std::make_unique<ProfileManager>(m_users.EnginePath());
        manager->Load();
        return manager;
    }

    std::string ProfileBytes(const Profile& profile) const
    {
        return ReadWholeFile(m_users.Path() / "profiles" /
                             std::filesystem::path(profile.GetFileName()));
    }

    // Profiles written by tests share this fixed name; the damaged-file test looks for it with
    // .corrupt appended.
    void WriteProfile(const std::string& bytes)
    {
        m_users.WriteFile("profiles/damaged_00000000.upf", bytes);
        compat::InvalidatePathCache();
    }

    void WriteCrossGameplayList(const std::string& names)
    {
        m_data.WriteFile("data/levels/cross_gameplay_vars.xml", "<list>" + names + "</list>");
        compat::InvalidatePathCache();
    }

    ScopedLog m_log;
    TempDir m_data;
    TempDir m_users;
    ScopedFileManager m_files;
};

// Only the base name is set, matching what AddProfile creates under the same name.
GameProfile Ann()
{
    GameProfile profile;
    profile.base.name = u"Ann";
    return profile;
}

TEST_F(ProfileTest, ANewProfileWritesTheGoldenBytes)
{
    auto manager = Load();
    // AddProfile writes the file at once, so its bytes can be compared straight away.
    auto& profile = static_cast<Profile&>(*manager->AddProfile(L"Ann"));
    // Hand-checked: 25 header bytes, two 37-byte progress blocks, the
    // 51-byte base block and the game's 65 bytes.
    const std::string expected = MakeGameProfileFile(Ann());
    // 25 + 2 × 37 + 51 + 65 = 215.
    ASSERT_EQ(215u, expected.size());
    EXPECT_EQ(expected, ProfileBytes(profile));
    EXPECT_EQ(12u, profile.GetAchievements().GetAchievements().size());
    EXPECT_EQ("achievment_07", profile.GetAchievements().GetAchievements()[6]->GetName());
}

TEST_F(ProfileTest, EveryFieldRoundTrips)
{
    GameProfile stored = Ann();
    stored.main.level = 1;
    stored.main.stage = 2;
    stored.main.floatValue = 0.5f;
    stored.main.intValue = 7;
    stored.main.playTime = 3725.5f;
    stored.main.finished = 1;
    stored.bonus.stage = 3;
    stored.bonus.playTime = 59.0f;
    stored.mode = "expert";
    stored.hintMode = 1;
    stored.skipMode = 2;
    stored.penalty = true;
    stored.sparklesScenes = false;
    stored.sparklesHidden = false;
    stored.score = -42;
    stored.plates = {{"icon_a", 50, "plate_a", true}, {"", 0, "plate_b", false}};
    stored.plateIds = {"p1", "p2"};
    stored.bonusIds = {"b1"};
    // Exactly 45 collector values; the damaged-file test treats a count of 46 over these as
    // damage.
    stored.collector = std::vector<std::int32_t>(45, 1);
    stored.puzzleSaved = true;
    stored.pieceOrder = {3, 1, 2};
    stored.slotEntries = {0, 2};
    stored.placed = {1};
    stored.next = 2;
    stored.spareText = "spare";
    // A character outside ASCII checks that the name survives the round trip into a wide string.
    stored.impName = u"Grib\u00e9";
    stored.spareFlag = false;
    stored.gameCompleted = true;
    const std::string file = MakeGameProfileFile(stored);
    WriteProfile(file);

    auto manager = Load();
    ASSERT_EQ(1u, manager->GetProfiles().size());
    auto& profile = static_cast<Profile&>(*manager->GetProfiles()[0]);
    EXPECT_EQ(3725.5f, profile.GetMainGameplay().playTime);
    EXPECT_TRUE(profile.GetMainGameplay().finished);
    EXPECT_EQ(3, profile.GetBonusGameplay().stageIndex);
    EXPECT_EQ("expert", profile.GetDifficulty().mode);
    EXPECT_EQ(2, profile.GetDifficulty().skipMode);
    EXPECT_TRUE(profile.GetDifficulty().hiddenObjectPenalty);
    EXPECT_FALSE(profile.GetDifficulty().sparklesHiddenObjects);
    EXPECT_EQ(-42, profile.score);
    ASSERT_EQ(2u, profile.GetPlates().plates.size());
    EXPECT_EQ("plate_a", profile.GetPlates().plates[0].name);
    EXPECT_EQ(50u, profile.GetPlates().plates[0].points);
    EXPECT_EQ(2u, profile.GetPlates().givenPlateIds.size());
    EXPECT_EQ(45u, profile.GetCollectorState().values.size());
    EXPECT_EQ((std::vector<std::uint32_t>{3, 1, 2}), profile.GetPuzzleState().pieceOrder);
    EXPECT_EQ(2u, profile.GetPuzzleState().next);
    EXPECT_EQ("spare", profile.spareText);
    EXPECT_EQ(L"Grib\u00e9", profile.GetImpName());
    EXPECT_FALSE(profile.spareFlag);
    EXPECT_TRUE(profile.gameCompleted);

    // Written back, the file is the same.
    ASSERT_TRUE(profile.Save());
    EXPECT_EQ(file, ProfileBytes(profile));
}

TEST_F(ProfileTest, ResetKeepsTheGamesOwnFields)
{
    auto manager = Load();
    auto& profile = static_cast<Profile&>(*manager->AddProfile(L"Ann"));
    profile.score = 9;
    profile.spareText = "x";
    profile.gameCompleted = true;
    profile.spareFlag = false;
    ASSERT_TRUE(profile.SetImpName(L"Pip"));
    profile.GetCollectorState().values = {1};
    profile.GetPuzzleState().next = 4;
    profile.GetDifficulty().mode = "easy";
    profile.GetDifficulty().hintMode = 2;
    profile.GetPlates().givenBonusIds.insert("b");

    // Creation mode resets difficulty to mode "-1" and hint mode 0 and clears the bonus ids, but
    // keeps score, the spare fields, the imp name, the collector and the puzzle state.
    profile.Reset(GameFramework::ProfileBase::kModeCreate);
    EXPECT_EQ(9, profile.score);
    EXPECT_EQ("x", profile.spareText);
    EXPECT_TRUE(profile.gameCompleted);
    EXPECT_FALSE(profile.spareFlag);
    EXPECT_EQ(L"Pip", profile.GetImpName());
    EXPECT_EQ(1u, profile.GetCollectorState().values.size());
    EXPECT_EQ(4u, profile.GetPuzzleState().next);
    EXPECT_EQ("-1", profile.GetDifficulty().mode);
    EXPECT_EQ(0, profile.GetDifficulty().hintMode);
    EXPECT_TRUE(profile.GetPlates().givenBonusIds.empty());
}

TEST_F(ProfileTest, CrossGameplayVariablesFlowIntoTheCurrentGameplayFirst)
{
    // The third entry has no name and is expected to be ignored.
    WriteCrossGameplayList("<v name=\"door\"/><v name=\"lamp\"/><v/>");
    auto manager = Load();
    auto& profile = static_cast<Profile&>(*manager->AddProfile(L"Ann"));
    SceneTools::SceneVariableManager& main = profile.GetMainGameplay().GetVariables();
    SceneTools::SceneVariableManager& bonus = profile.GetBonusGameplay().GetVariables();
    // Clearing bonus removes what reset put there, so only the values set here count.
    bonus.Clear();
    main.SetVar("door", "open");
    bonus.SetVar("lamp", "lit");
    profile.SetCurrentGameplayIndex(Profile::kBonusGameplay);

    // The first save finds no marker in the current gameplay, so listed variables flow from the
    // other gameplay into it; after that, as the second half shows, the current gameplay's values
    // flow outward.
    ASSERT_TRUE(profile.Save());
    EXPECT_EQ("open", bonus.GetVar("door"));
    // A variable the source lacks is emptied in the target.
    EXPECT_TRUE(bonus.GetVariables().contains("lamp"));
    EXPECT_EQ("", bonus.GetVar("lamp"));
    EXPECT_EQ("1", bonus.GetVar(Profile::kCrossGameplayMarker));

    bonus.SetVar("door", "closed");
    ASSERT_TRUE(profile.Save());
    EXPECT_EQ("closed", main.GetVar("door"));
}

// Without the list file nothing is copied, but the marker is still set.
TEST_F(ProfileTest, WithoutTheListOnlyTheMarkerIsSet)
{
    auto manager = Load();
    auto& profile = static_cast<Profile&>(*manager->AddProfile(L"Ann"));
    SceneTools::SceneVariableManager& bonus = profile.GetBonusGameplay().GetVariables();
    profile.GetMainGameplay().GetVariables().SetVar("door", "open");
    profile.SetCurrentGameplayIndex(Profile::kBonusGameplay);
    bonus.Clear();
    ASSERT_TRUE(profile.Save());
    EXPECT_EQ("1", bonus.GetVar(Profile::kCrossGameplayMarker));
    EXPECT_FALSE(bonus.GetVariables().contains("door"));
}

TEST_F(ProfileTest, UISceneNamesFollowTheGameplay)
{
    // Index 2, past the two gameplays, gives the first gameplay's scene name.
    EXPECT_EQ("_ui_se.ffs", Profile::UISceneName(0));
    EXPECT_EQ("_ui_mn.ffs", Profile::UISceneName(1));
    EXPECT_EQ("_ui_se.ffs", Profile::UISceneName(2));
}

TEST_F(ProfileTest, DamagedFilesAreSetAsideWhole)
{
    GameProfile full = Ann();
    full.plates = {{"i", 1, "n", true}};
    full.plateIds = {"p"};
    full.bonusIds = {"b"};
    full.collector = std::vector<std::int32_t>(45, 1);
    full.pieceOrder = {1, 2};
    // Rows are named byte chunks in file order; rows 10, 11 and 12 are the plates, collector and
    // puzzle rows changed below.
    const auto rows = GameProfileRows(full);
    const std::string whole = JoinRows(rows);

    std::vector<std::pair<std::string, std::string>> cases;
    // Cut at every row and inside the game's rows.
    std::string prefix;
    // Each prefix ends the file after a whole row; from the third row on, a cut one byte into a
    // longer next row also lands mid-field.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
    {
        prefix += rows[i].second;
        cases.push_back({"cut after " + rows[i].first, prefix});
        if (i >= 2 && rows[i + 1].second.size() > 1)
            cases.push_back({"cut inside " + rows[i + 1].first, prefix + rows[i + 1].second[0]});
    }
    // One byte past the end is also damage, so the reader needs the file to end exactly.
    cases.push_back({"trailing byte", whole + std::string(1, '\0')});
    auto withRow = [&](const std::string& name, const std::string& bytes)
    {
        auto changed = rows;
        for (auto& row : changed)
            if (row.first == name)
                row.second = bytes;
        return JoinRows(changed);
    };
    // A count of 0xFFFFFFFF claims far more entries than bytes remain, and each such count must be
    // rejected.
    const std::string huge = UInt32Bytes(0xFFFFFFFF);
    const std::string plates = rows[10].second;
    cases.push_back({"plate count", withRow("plates", huge + plates.substr(4))});
    // Offset of the plate-id count: the 4-byte plate count, then the one plate's icon "i" in 2
    // bytes, points in 4, name "n" in 2 and its flag in 1, giving 13.
    const std::size_t plateIds = 4 + 2 + 4 + 2 + 1;
    cases.push_back({"plate id count", withRow("plates", plates.substr(0, plateIds) + huge +
                                                             plates.substr(plateIds + 4))});
    // Past the 4-byte plate-id count and the one id "p" in 2 bytes, giving 19.
    const std::size_t bonusIds = plateIds + 4 + 2;
    cases.push_back({"bonus id count", withRow("plates", plates.substr(0, bonusIds) + huge +
                                                             plates.substr(bonusIds + 4))});
    const std::string collector = rows[11].second;
    cases.push_back({"collector count", withRow("collector", huge + collector.substr(4))});
    // 46 entries over 45 values misread every later field.
    GameProfile plain = Ann();
    plain.collector = std::vector<std::int32_t>(45, 1);
    auto plainRows = GameProfileRows(plain);
    plainRows[11].second = UInt32Bytes(46) + plainRows[11].second.substr(4);
    cases.push_back({"collector count one over", JoinRows(plainRows)});
    const std::string puzzle = rows[12].second;
    // The puzzle row starts with one flag byte before the piece-order count, hence substr(0, 1)
    // and substr(5).
    cases.push_back(
        {"piece order count", withRow("puzzle", puzzle.substr(0, 1) + huge + puzzle.substr(5))});

    for (const auto& [name, data] : cases)
    {
        SCOPED_TRACE(name);
        // Emptying the folder loads each case alone, so the .corrupt check sees only this case's
        // file.
        std::filesystem::remove_all(m_users.Path() / "profiles");
        WriteProfile(MakeGameProfileFile(data));
        auto manager = Load();
        EXPECT_TRUE(manager->GetProfiles().empty());
        EXPECT_TRUE(manager->IsSomeCorrupted());
        // A damaged file is renamed aside whole rather than partly loaded.
        EXPECT_TRUE(
            std::filesystem::exists(m_users.Path() / "profiles" / "damaged_00000000.upf.corrupt"));
    }
}

TEST_F(ProfileTest, StringsWithoutTheirZeroAndBoolBytesAboveOneRead)
{
    GameProfile stored = Ann();
    auto rows = GameProfileRows(stored);
    for (auto& row : rows)
    {
        // "\4abcd" is a length byte of 4 and four characters with no closing zero; the bool bytes
        // 2 and 0xff both read as true.
        if (row.first == "spare text")
            row.second = std::string("\4abcd");
        else if (row.first == "spare flag")
            row.second = std::string(1, '\2');
        else if (row.first == "game completed")
            row.second = std::string(1, '\xff');
    }
    WriteProfile(MakeGameProfileFile(JoinRows(rows)));
    auto manager = Load();
    ASSERT_EQ(1u, manager->GetProfiles().size());
    auto& profile = static_cast<Profile&>(*manager->GetProfiles()[0]);
    EXPECT_EQ("abcd", profile.spareText);
    EXPECT_TRUE(profile.spareFlag);
    EXPECT_TRUE(profile.gameCompleted);
}

TEST_F(ProfileTest, ACountOfZeroKeepsWhatTheListsHeld)
{
    // In the order the readers consume them: the flag byte, three zero counts for piece order,
    // slots and placed, next as 5, then a zero collector count.
    const std::string zeros = std::string(1, '\0') + UInt32Bytes(0) + UInt32Bytes(0) +
                              UInt32Bytes(0) + UInt32Bytes(5) + UInt32Bytes(0);
    std::vector<std::uint8_t> memory(zeros.begin(), zeros.end());
    // Both readers share this one stream, the collector reading right after the puzzle state.
    ZephraEngine::FileBinary stream("state", 0, static_cast<std::uint32_t>(memory.size()),
                                    memory.data(), false, nullptr, 0, 0);
    TheGame::ExtrasPuzzleState puzzle;
    puzzle.pieceOrder = {1, 2};
    puzzle.placed = {3};
    puzzle.Read(stream);
    EXPECT_EQ((std::vector<std::uint32_t>{1, 2}), puzzle.pieceOrder);
    EXPECT_EQ((std::vector<std::uint32_t>{3}), puzzle.placed);
    EXPECT_EQ(5u, puzzle.next);
    TheGame::ExtrasPuzzleCollectorState collector;
    collector.values = {7};
    collector.Read(stream);
    EXPECT_EQ((std::vector<std::int32_t>{7}), collector.values);
}

TEST_F(ProfileTest, OverlongTextsAreRefusedAndNamesCutAtACharacter)
{
    TheGame::DifficultySettings settings;
    // Modes of up to 254 characters are accepted; 255 is refused and keeps the old mode.
    EXPECT_TRUE(settings.SetMode(std::string(254, 'm')));
    EXPECT_FALSE(settings.SetMode(std::string(255, 'n')));
    EXPECT_EQ(std::string(254, 'm'), settings.mode);

    auto manager = Load();
    auto& profile = static_cast<Profile&>(*manager->AddProfile(L"Ann"));
    EXPECT_TRUE(profile.SetImpName(std::wstring(253, L'i')));
    // 252 units and one character of two units.
    EXPECT_FALSE(profile.SetImpName(std::wstring(252, L'j') + L"\U0001F600"));
    EXPECT_EQ(std::wstring(253, L'i'), profile.GetImpName());
    EXPECT_TRUE(profile.Save());

    // CutName drops the whole two-unit character rather than splitting it, leaving 252 units.
    EXPECT_EQ(std::wstring(252, L'k'), Profile::CutName(std::wstring(252, L'k') + L"\U0001F600"));
    EXPECT_EQ(std::wstring(253, L'k'), Profile::CutName(std::wstring(300, L'k')));
    EXPECT_EQ(L"Bo\U0001F600", Profile::CutName(L"Bo\U0001F600"));
}

TEST_F(ProfileTest, SetCurrentLevelSavesOnlyAChange)
{
    auto manager = Load();
    auto& profile = static_cast<Profile&>(*manager->AddProfile(L"Ann"));
    profile.SetCurrentGameplayIndex(Profile::kBonusGameplay);
    const std::filesystem::path file =
        m_users.Path() / "profiles" / std::filesystem::path(profile.GetFileName());
    std::filesystem::remove(file);
    compat::InvalidatePathCache();
    // {0, 0} equals the current level, so nothing is saved and the removed file stays absent; {1,
    // 2} differs, saves, and changes only the current bonus gameplay.
    profile.SetCurrentLevel({0, 0});
    EXPECT_FALSE(std::filesystem::exists(file));
    profile.SetCurrentLevel({1, 2});
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(1, profile.GetBonusGameplay().levelIndex);
    EXPECT_EQ(2, profile.GetBonusGameplay().stageIndex);
    EXPECT_EQ(0, profile.GetMainGameplay().stageIndex);
    EXPECT_EQ(&profile.GetBonusGameplay().GetVariables(), &profile.GetCurrentGameplayVariables());
}

TEST(DifficultySettings, ReadsAndPublishesTheMenusVariables)
{
    // Each case writes three menu variables, reads them into fresh settings, then publishes them
    // back.
    struct Case
    {
        const char* hint;
        const char* penalty;
        const char* sparkles;
        std::int32_t hintMode;
        bool penaltyAfter;
        bool sparklesAfter;
    };
    // Starting from penalty off and sparkles on.
    const Case cases[] = {
        {"quick", "on", "0", 0, true, false},
        {"normal", "off", "1", 1, false, true},
        {"inactive", "ON", "2", 2, false, true},
        {"Quick", "", "", 3, false, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.hint);
        SceneTools::SceneVariableManager variables;
        variables.SetVar("_difficulty_level_hint", test.hint);
        variables.SetVar("_difficulty_level_hos_penatly", test.penalty);
        variables.SetVar("_difficulty_level_sparkles_scenes", test.sparkles);
        TheGame::DifficultySettings settings;
        TheGame::DifficultySettings::ReadVariables(variables, settings);
        EXPECT_EQ(test.hintMode, settings.hintMode);
        // The skip variable is unset, which reads as 3 and publishes as empty.
        EXPECT_EQ(3, settings.skipMode); // missing
        EXPECT_EQ(test.penaltyAfter, settings.hiddenObjectPenalty);
        EXPECT_EQ(test.sparklesAfter, settings.sparklesScenes);

        TheGame::DifficultySettings::PublishVariables(settings, variables);
        // Hint mode 3 publishes as empty; the others republish the name that was read.
        EXPECT_EQ(test.hintMode == 3 ? std::string() : std::string(test.hint),
                  variables.GetVar("_difficulty_level_hint"));
        EXPECT_EQ("", variables.GetVar("_difficulty_level_skip"));
        EXPECT_EQ(test.penaltyAfter ? "on" : "off",
                  variables.GetVar("_difficulty_level_hos_penatly"));
        EXPECT_EQ(test.sparklesAfter ? "1" : "0",
                  variables.GetVar("_difficulty_level_sparkles_scenes"));
        // The hidden-object sparkles keep their default and publish as "1".
        EXPECT_EQ("1", variables.GetVar("_difficulty_level_sparkles_hidden_object"));
    }
}

} // namespace
