/*
 * Exercises the player-profile screens end to end. Each test starts the game through the fixture
 * and drives it as menu scripts and the player would: setting scene variables, typing, pressing
 * keys and clicking at screen points. It then reads back scene variables, GUI controls and the
 * profile manager. Commands act only when frames run, so every Set is followed by at least one
 * frame before its result is checked. Restart shows what a fresh start reads back from the saved
 * profiles.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUITextLabel.h"
#include "framework/ProfileManagerBase.h"
#include "game/shell/GameHandlerLogos.h"
#include "game/shell/GameHandlerProfiles.h"
#include "game/shell/GameMainMenu.h"
#include "game/shell/Profile.h"
#include "quests/GameplayProgress.h"
#include "scenes/SceneVariableManager.h"
#include "tests/game/GameFixture.h"
#include "tests/support/ProfileWriter.h"
#include "tools/Sprite2D.h"

using namespace ZephraEngine;

namespace
{

// Layer paths of the text controls in the two name boxes: the welcome window's box and the
// create-profile window's box.
constexpr const char* kWelcomeBox = "window_welcome/controls/edit_box/text";
constexpr const char* kCreateBox = "window_create_profile/controls/edit_box/text";

// Shorthand accessors over the fixture's running game; each dereferences the game's handlers, so
// they can be used only after Start.
class ProfilesScreenTest : public GameTests::GameFixture
{
protected:
    SceneTools::SceneVariableManager& Variables() const { return m_game->GetVariables(); }
    std::string Var(const char* name) const { return Variables().GetVar(name); }
    void Set(const char* name, const char* value) { Variables().SetVar(name, value); }
    GameFramework::ProfileManagerBase& Profiles() const { return *m_game->GetProfileManager(); }
    TheGame::GameHandlerProfiles& Screen() const { return *m_game->GetProfilesHandler(); }

    template <typename Control>
    Control& Find(const std::string& path) const
    {
        // A dynamic_cast to a reference throws std::bad_cast when the control at the path is of
        // another type, so a wrong path or type fails the test at once.
        return dynamic_cast<Control&>(*m_game->GetMainMenu()->GetLayerSprite(path).GetControl());
    }

    // Opens a window as its script does and lets the screen prepare it.
    void Open(const char* command)
    {
        // The screen answers the command during the frame, replacing the "1" with "track" once the
        // window is prepared, as the tests check.
        Set(command, "1");
        Frames(1);
    }

    void AddProfiles(const std::vector<std::wstring>& names)
    {
        // Each added profile is made current in turn, so the last name ends as the current player:
        // {Ann, Bo} leaves Bo current.
        for (const std::wstring& name : names)
            Profiles().SetCurrent(Profiles().AddProfile(name));
    }

    std::wstring Titles() const
    {
        // Every title is followed by a bar, so empty entries still count: three names over five
        // entries read "C|A|B|||".
        std::wstring shown;
        for (const GUITextLabel* title : Screen().GetEntryTitles())
            shown += title->GetText() + L"|";
        return shown;
    }
};

TEST_F(ProfilesScreenTest, ATypedNameBecomesThePlayerShownInTheMenu)
{
    Start();
    // The logos are done: the menu and, with no player, the welcome window.
    Set("_activate_main_menu", "1");
    Frames(3);
    EXPECT_EQ("0", Var("_engine_is_any_profile"));
    EXPECT_EQ("track", Var("_engine_track_welcome"));
    GUIEditBox& box = Find<GUIEditBox>(kWelcomeBox);
    EXPECT_EQ(L"Player", box.GetEditText());
    EXPECT_TRUE(box.IsRefusingSymbols());

    // The first letter replaces the default name.
    Type("A");
    // The letter needs one frame to reach the box before its text is read.
    Frames(1);
    EXPECT_EQ(L"A", box.GetEditText());
    // The box refuses symbols, but its font lets a name keep its space.
    Type("da Lovelace");
    EXPECT_EQ(L"Ada Lovelace", box.GetEditText());
    // Return confirms the name; the checks wait two frames.
    PressKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Frames(2);
    ASSERT_EQ(1u, Profiles().GetProfiles().size());
    EXPECT_EQ(L"Ada Lovelace", Profiles().GetCurrent()->GetName());
    EXPECT_EQ("", Var("_engine_track_welcome"));
    EXPECT_EQ("1", Var("_engine_is_any_profile"));
    // A player made through the welcome window publishes difficulty mode "1" and level "-1" to the
    // scene variables.
    EXPECT_EQ("1", Var("_difficulty_level_mode"));
    EXPECT_EQ("-1", Var("_engine_difficulty_level"));
    EXPECT_EQ(
        L"Player: Ada Lovelace",
        Find<GUITextLabel>("window_main_menu/controls/button_profile/profile_name_text").GetText());

    // The next start opens on the menu with that player.
    Restart();
    Frames(1);
    ASSERT_NE(nullptr, Profiles().GetCurrent());
    EXPECT_EQ(L"Ada Lovelace", Profiles().GetCurrent()->GetName());
    EXPECT_EQ("1", Var("_engine_is_any_profile"));
    EXPECT_EQ(
        L"Player: Ada Lovelace",
        Find<GUITextLabel>("window_main_menu/controls/button_profile/profile_name_text").GetText());
}

TEST_F(ProfilesScreenTest, AnOpenWindowIsNotTrackedWhileTheMenuIsGone)
{
    Start();
    Set("_activate_main_menu", "1");
    AddProfiles({L"Ann"});
    Frames(3);
    Open("_engine_track_profiles");
    ASSERT_EQ("track", Var("_engine_track_profiles"));
    // A location took the menu down with the window still open: its controls
    // are gone (ASan names a use after free here).
    Set("_engine_destroy_main_menu", "1");
    Frames(3);
    ASSERT_EQ(nullptr, m_game->GetMainMenu()->GetScenePlayer());
    // With the menu's scene player gone, the window's state stays "track" and its destroyed
    // controls are not touched.
    EXPECT_EQ("track", Var("_engine_track_profiles"));
}

TEST_F(ProfilesScreenTest, BackspaceOnTheDefaultNameEmptiesTheBox)
{
    Start();
    Set("_activate_main_menu", "1");
    Frames(3);
    PressKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    Frames(1);
    EXPECT_EQ(L"", Find<GUIEditBox>(kWelcomeBox).GetEditText());
    // Emptying the box raises the empty-name flag.
    EXPECT_EQ("1", Var("_engine_is_profile_name_empty"));
}

TEST_F(ProfilesScreenTest, ABlankNameMakesTheDefaultPlayer)
{
    Start();
    Open("_engine_track_welcome");
    // Three spaces trim to nothing, so the default name "Player" is used instead.
    Find<GUIEditBox>(kWelcomeBox).SetText(L"   ");
    Frames(1);
    Set("_engine_add_profile", "1");
    Frames(1);
    ASSERT_EQ(1u, Profiles().GetProfiles().size());
    EXPECT_EQ(L"Player", Profiles().GetCurrent()->GetName());
    // The add command is cleared once it is handled.
    EXPECT_EQ("", Var("_engine_add_profile"));
}

TEST_F(ProfilesScreenTest, CreateWindowRulesAndANameConflict)
{
    Start();
    Frames(1);
    // With no player the confirming button is always on.
    Open("_engine_track_new_profile");
    Frames(1);
    auto& confirm = Find<GUIButton>("window_create_profile/controls/button_0");
    auto& cancel = Find<GUIButton>("window_create_profile/controls/button_1");
    // With no player yet, only the confirming button is on.
    EXPECT_TRUE(confirm.IsOwnEnabled());
    EXPECT_FALSE(cancel.IsOwnEnabled());
    // The box starts with a name, so the empty flag reads "0".
    EXPECT_EQ("0", Var("_engine_is_profile_name_empty"));

    AddProfiles({L"Ann"});
    // Clears the tracked state so the same command opens the window afresh.
    Set("_engine_track_new_profile", "");
    Open("_engine_track_new_profile");
    // Cancel is on right after Open's frame, but confirm goes off only one frame later, once the
    // box is seen empty.
    EXPECT_TRUE(cancel.IsOwnEnabled());
    Frames(1);
    EXPECT_FALSE(confirm.IsOwnEnabled());
    EXPECT_EQ("1", Var("_engine_is_profile_name_empty"));
    // " ANN " trims to "ANN", which matches "Ann" regardless of case: the conflict flag is raised
    // and no profile is added.
    Find<GUIEditBox>(kCreateBox).SetText(L" ANN ");
    Frames(1);
    EXPECT_TRUE(confirm.IsOwnEnabled());
    Set("_engine_add_profile", "1");
    Frames(1);
    EXPECT_EQ("1", Var("_engine_is_profile_name_conflict"));
    EXPECT_EQ(1u, Profiles().GetProfiles().size());

    // The conflict flag is cleared by hand; a successful add leaves it clear, as checked below.
    Set("_engine_is_profile_name_conflict", "");
    Find<GUIEditBox>(kCreateBox).SetText(L"Bo");
    Set("_engine_add_profile", "1");
    Frames(1);
    EXPECT_EQ(2u, Profiles().GetProfiles().size());
    EXPECT_EQ(L"Bo", Profiles().GetCurrent()->GetName());
    EXPECT_EQ("", Var("_engine_is_profile_name_conflict"));
}

TEST_F(ProfilesScreenTest, ALongTypedNameIsCutToWhatTheProfileFileHolds)
{
    Start();
    Frames(1);
    Open("_engine_track_new_profile");
    // 300 letters are cut to 253, both in memory and after Restart reads the profile file back.
    Find<GUIEditBox>(kCreateBox).SetText(std::wstring(300, L'n'));
    Set("_engine_add_profile", "1");
    Frames(1);
    ASSERT_EQ(1u, Profiles().GetProfiles().size());
    EXPECT_EQ(std::wstring(253, L'n'), Profiles().GetCurrent()->GetName());
    Restart();
    ASSERT_EQ(1u, Profiles().GetProfiles().size());
    EXPECT_EQ(std::wstring(253, L'n'), Profiles().GetProfiles()[0]->GetName());
}

// The name boxes take a name only as wide as every place that shows it can
// hold: the box itself with its caret, the menu's Player line, the player's
// line in the list and the question before deleting the player. Played
// through the menu's windows: the welcome box while there is no player, the
// new player's box beside another one.
TEST_F(ProfilesScreenTest, TheWidestNameABoxTakesFitsWhereverTheNameIsShown)
{
    // Each case has a trace label, the ASCII text typed and whether the box must accept it
    // unchanged.
    const struct
    {
        const char* what;
        std::string typed;
        // A common full name is taken whole.
        bool whole;
    } names[] = {
        {"the widest letter", std::string(60, 'W'), false},
        {"a narrow letter", std::string(150, 'i'), false},
        {"short words",
         []
         {
             // "Wim " repeated twenty times gives 80 characters of short words with a trailing
             // space.
             std::string words;
             for (int i = 0; i < 20; ++i)
                 words += "Wim ";
             return words;
         }(),
         false},
        {"a full name", "Maximilian Hohenberg", true},
    };
    // The text as laid out, shrunk where the label fits it; its place in the
    // label is the alignment's.
    const auto expectInside = [](GUITextLabel& label, const char* place)
    {
        SCOPED_TRACE(place);
        // Compares the label's size with the width and height the laid-out text spans.
        const BoundingBox& text = label.GetTextBox();
        EXPECT_GE(label.GetSize().x, text.localMax.x - text.localMin.x);
        EXPECT_GE(label.GetSize().y, text.localMax.y - text.localMin.y);
    };
    // Types the name into a box, checks what it took and confirms it: the
    // player's name.
    const auto enter = [&](const char* path, const std::string& typed, bool whole)
    {
        GUIEditBox& box = Find<GUIEditBox>(path);
        // A text event holds at most 31 bytes.
        for (std::size_t at = 0; at < typed.size(); at += 16)
            Type(typed.substr(at, 16).c_str());
        // A whole name must come back unchanged; otherwise the box refused the rest, so what it
        // accepted is shorter.
        const std::wstring wide = NarrowToWide(typed);
        const std::wstring accepted = box.GetEditText();
        if (whole)
            EXPECT_EQ(wide, accepted);
        else
            EXPECT_GT(wide.size(), accepted.size());
        // Shown whole, not scrolled.
        EXPECT_EQ(0, box.GetFirstVisible());
        expectInside(box, "the box");
        PressKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
        Frames(2);
        // Trimmed because the stored name is trimmed: "Wim " text ends in a space, and the caller
        // compares the result with the current profile's name.
        return TrimW(accepted);
    };
    // From the list with the player current: its line, the menu's Player
    // line and the question; the player is deleted.
    const auto showAndDelete = [&](const std::wstring& player)
    {
        GUITextLabel& line =
            Find<GUITextLabel>("window_main_menu/controls/button_profile/profile_name_text");
        EXPECT_EQ(L"Player: " + player, line.GetText());
        expectInside(line, "the Player line");
        // The current player is always listed first, so entry 0 is the one just entered.
        GUITextLabel& entry = *Screen().GetEntryTitles()[0];
        EXPECT_EQ(player, entry.GetText());
        expectInside(entry, "the list");
        // Opens the delete window from the list; the click at 392, 290 then confirms, closing the
        // window and removing the player.
        Click(742.0f, 355.0f);
        ASSERT_NO_FATAL_FAILURE(WaitFor("_engine_track_delete_profile", "track"));
        GUITextLabel& question = Find<GUITextLabel>("window_delete_profile/controls/text");
        EXPECT_EQ(L"Delete the player " + player + L"?", question.GetText());
        expectInside(question, "the question");
        Click(392.0f, 290.0f);
        ASSERT_NO_FATAL_FAILURE(WaitFor("_engine_track_delete_profile", ""));
    };

    Start();
    Set("_activate_main_menu", "1");
    Frames(3);
    // Each case goes through the welcome window; once its player is deleted no player remains, so
    // the welcome window comes back for the next case.
    for (const auto& name : names)
    {
        SCOPED_TRACE(std::string("welcome: ") + name.what);
        ASSERT_NO_FATAL_FAILURE(WaitFor("_engine_track_welcome", "track"));
        // Empty, not with the default name or the last player's.
        Find<GUIEditBox>(kWelcomeBox).SetText(L"");
        Frames(1);
        const std::wstring player = enter(kWelcomeBox, name.typed, name.whole);
        ASSERT_NE(nullptr, Profiles().GetCurrent());
        ASSERT_EQ(player, Profiles().GetCurrent()->GetName());
        // The menu's Player button opens the list.
        Click(512.0f, 370.0f);
        ASSERT_NO_FATAL_FAILURE(WaitFor("_engine_track_profiles", "track"));
        ASSERT_NO_FATAL_FAILURE(showAndDelete(player));
        EXPECT_TRUE(Profiles().GetProfiles().empty());
    }

    // Ann stays as a second player, so each new player's deletion returns to a list that is not
    // empty.
    ASSERT_NO_FATAL_FAILURE(WaitFor("_engine_track_welcome", "track"));
    Find<GUIEditBox>(kWelcomeBox).SetText(L"");
    Frames(1);
    Type("Ann");
    PressKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Frames(2);
    Click(512.0f, 370.0f);
    for (const auto& name : names)
    {
        SCOPED_TRACE(std::string("new player: ") + name.what);
        ASSERT_NO_FATAL_FAILURE(WaitFor("_engine_track_profiles", "track"));
        // Opens the new player's window from the list.
        Click(742.0f, 425.0f);
        ASSERT_NO_FATAL_FAILURE(WaitFor("_engine_track_new_profile", "track"));
        const std::wstring player = enter(kCreateBox, name.typed, name.whole);
        ASSERT_NO_FATAL_FAILURE(WaitFor("_engine_track_profiles", "track"));
        ASSERT_NE(nullptr, Profiles().GetCurrent());
        ASSERT_EQ(player, Profiles().GetCurrent()->GetName());
        ASSERT_NO_FATAL_FAILURE(showAndDelete(player));
        // Deleting the current new player leaves Ann current again.
        EXPECT_EQ(L"Ann", Profiles().GetCurrent()->GetName());
    }
}

TEST_F(ProfilesScreenTest, DeletingTheCurrentPlayer)
{
    Start();
    // Bo, added last, is current and is the one named in the question.
    AddProfiles({L"Ann", L"Bo"});
    Frames(1);
    Open("_engine_track_delete_profile");
    // Two players remain, so this is not the last profile.
    EXPECT_EQ("0", Var("_engine_is_last_profile"));
    EXPECT_EQ(L"Delete the player Bo?",
              Find<GUITextLabel>("window_delete_profile/controls/text").GetText());
    Set("_engine_delete_profile", "1");
    Frames(1);
    ASSERT_EQ(1u, Profiles().GetProfiles().size());
    EXPECT_EQ(L"Ann", Profiles().GetCurrent()->GetName());
    EXPECT_EQ("", Var("_engine_delete_profile"));
    Set("_engine_track_delete_profile", "");
    Open("_engine_track_delete_profile");
    EXPECT_EQ("1", Var("_engine_is_last_profile"));
    EXPECT_EQ("1", Var("_engine_is_any_profile"));

    // The last one gone, the menu must know: its Play would need a player.
    Set("_engine_delete_profile", "1");
    Frames(1);
    EXPECT_TRUE(Profiles().GetProfiles().empty());
    // The any-profile flag drops to "0" with the last player.
    EXPECT_EQ("0", Var("_engine_is_any_profile"));
}

TEST_F(ProfilesScreenTest, FifteenPlayersAreTooMany)
{
    Start();
    std::vector<std::wstring> names;
    // Thirteen names, "Pa" through "Pm".
    for (wchar_t letter = L'a'; letter < L'a' + 13; ++letter)
        names.push_back(std::wstring(L"P") + letter);
    AddProfiles(names);
    Frames(1);
    for (const wchar_t* name : {L"Fourteen", L"Fifteen"})
    {
        Set("_engine_track_new_profile", "");
        Open("_engine_track_new_profile");
        Find<GUIEditBox>(kCreateBox).SetText(name);
        Set("_engine_add_profile", "1");
        Frames(1);
        // The fourteenth add raises no flag; the fifteenth is still added but raises the too-many
        // flag, and the count ends at 15.
        EXPECT_EQ(name == std::wstring(L"Fourteen") ? "" : "1", Var("_too_many_profiles"));
    }
    EXPECT_EQ(15u, Profiles().GetProfiles().size());
}

TEST_F(ProfilesScreenTest, SevenPlayersScrollThroughFiveEntries)
{
    Start();
    AddProfiles({L"A", L"B", L"C", L"D", L"E", L"F", L"G"});
    // D is made current after all seven are added.
    Profiles().SetCurrent(Profiles().FindProfile(L"D"));
    Set("_activate_main_menu", "1");
    Frames(2);
    // The menu's player button opens the list.
    Click(512.0f, 370.0f);
    Frames(1);
    ASSERT_EQ("track", Var("_engine_track_profiles"));
    // Seven players show through five entries; the slider has three ticks, one for each starting
    // position 0 to 2.
    ASSERT_EQ(5u, Screen().GetEntryButtons().size());
    GUISlider& slider = *Screen().GetSlider();
    EXPECT_TRUE(slider.IsOwnEnabled());
    EXPECT_EQ(3u, slider.GetTickCount());
    EXPECT_TRUE(slider.IsInverted());
    // The current player D comes first, then the others in their order.
    EXPECT_EQ(L"D|A|B|C|E|", Titles());
    // The current player's entry takes no click, while the others do.
    EXPECT_FALSE(Screen().GetEntryButtons()[0]->IsOwnEnabled());
    EXPECT_TRUE(Screen().GetEntryButtons()[1]->IsOwnEnabled());
    Frames(1);
    // After one more frame the current title and the others are coloured differently.
    EXPECT_FLOAT_EQ(0.79f, Screen().GetEntryTitles()[0]->GetBaseStyle()->color.g);
    EXPECT_FLOAT_EQ(0.6f, Screen().GetEntryTitles()[1]->GetBaseStyle()->color.a);

    // Two steps down the list with its lower arrow.
    Click(638.0f, 230.0f);
    Click(638.0f, 230.0f);
    EXPECT_EQ(2u, slider.GetTick());
    EXPECT_EQ(L"B|C|E|F|G|", Titles());
    for (GUIButton* button : Screen().GetEntryButtons())
        EXPECT_TRUE(button->IsOwnEnabled());

    // The third entry (E), under the mouse while the click lands.
    Click(402.0f, 452.0f);
    EXPECT_EQ(L"E", Profiles().GetCurrent()->GetName());
    EXPECT_FALSE(Screen().GetEntryButtons()[2]->IsOwnEnabled());
    EXPECT_FLOAT_EQ(0.79f, Screen().GetEntryTitles()[2]->GetBaseStyle()->color.g);
}

TEST_F(ProfilesScreenTest, EntriesPastTheNamesShowNothingAndTakeNoClick)
{
    Start();
    AddProfiles({L"A", L"B", L"C"});
    Frames(1);
    Open("_engine_track_profiles");
    // Three names fill fewer than five entries, so the slider is disabled, yet it reports two
    // ticks.
    EXPECT_FALSE(Screen().GetSlider()->IsOwnEnabled());
    EXPECT_EQ(2u, Screen().GetSlider()->GetTickCount());
    EXPECT_EQ(L"C|A|B|||", Titles());
    // A tick the slider should not reach shifts every name off the end.
    Screen().GetSlider()->SetTick(1);
    Frames(1);
    EXPECT_EQ(L"A|B||||", Titles());
    Frames(1);
    // Scrolling does not change the current player.
    EXPECT_EQ(L"C", Profiles().GetCurrent()->GetName());
    // An entry past the names keeps the colour it had.
    EXPECT_FLOAT_EQ(1.0f, Screen().GetEntryTitles()[2]->GetBaseStyle()->color.g);
}

TEST_F(ProfilesScreenTest, OneTrackedWindowAFrameAndSeveralStartsInOne)
{
    Start();
    AddProfiles({L"Ann"});
    Frames(1);
    Set("_engine_track_delete_profile", "1");
    Set("_engine_track_profiles", "1");
    // Both commands set before one frame are started in that frame.
    Frames(1);
    EXPECT_EQ("track", Var("_engine_track_delete_profile"));
    EXPECT_EQ("track", Var("_engine_track_profiles"));
    // Only the first tracked window is served; the new command waits.
    Set("_engine_track_welcome", "1");
    Set("_engine_delete_profile", "1");
    Frames(1);
    EXPECT_EQ("1", Var("_engine_track_welcome"));
    // The delete command is served by the tracked delete window and cleared.
    EXPECT_EQ("", Var("_engine_delete_profile"));
}

TEST_F(ProfilesScreenTest, StartingAGameplay)
{
    Start();
    Frames(1);
    Set("_gameplay_type", "se");
    // Starting a gameplay with no player raises a FatalError from the profiles handler; the try
    // makes sure the frame throws.
    try
    {
        Frames(1);
        FAIL() << "no abort";
    }
    catch (const FatalError& error)
    {
        EXPECT_EQ(L"GameHandlerProfiles: Cannot get active profile", error.GetMessageText());
    }
    // Cleared so the command does not fire again once a player exists.
    Set("_gameplay_type", "");

    AddProfiles({L"Ann"});
    auto& profile = static_cast<TheGame::Profile&>(*Profiles().GetCurrent());
    // "mn" with the start-location flag selects the bonus gameplay, and both variables are cleared
    // once handled.
    Set("_engine_set_start_location_mn", "1");
    Set("_gameplay_type", "mn");
    Frames(1);
    EXPECT_EQ(TheGame::Profile::kBonusGameplay, profile.GetCurrentGameplayIndex());
    // The bonus chapter starts at the sample's garden: level 1, stage 0.
    EXPECT_EQ(1, profile.GetBonusGameplay().levelIndex);
    EXPECT_EQ(0, profile.GetBonusGameplay().stageIndex);
    EXPECT_EQ("", Var("_gameplay_type"));
    EXPECT_EQ("", Var("_engine_set_start_location_mn"));

    // "se" switches the same profile back to the main gameplay.
    Set("_gameplay_type", "se");
    Frames(1);
    EXPECT_EQ(TheGame::Profile::kMainGameplay, profile.GetCurrentGameplayIndex());
}

TEST_F(ProfilesScreenTest, SkipMenusStartsAtTheMenuWithAPlayer)
{
    const std::filesystem::path install = OwnInstall();
    // Writes a skip_menus file into the test's own install before Start reads it.
    std::ofstream(install / "data/ui/skip_menus.txt") << "x";
    Start();
    EXPECT_EQ("1", Var("_engine_skip_menus"));
    // The logos are done at once and a default "Player" profile exists, with an empty difficulty
    // mode.
    EXPECT_EQ(TheGame::GameHandlerLogos::State::Done, m_game->GetLogos()->GetState());
    EXPECT_EQ("1", Var("_activate_main_menu"));
    ASSERT_EQ(1u, Profiles().GetProfiles().size());
    auto& profile = static_cast<TheGame::Profile&>(*Profiles().GetCurrent());
    EXPECT_EQ(L"Player", profile.GetName());
    EXPECT_EQ("", profile.GetDifficulty().mode);
    EXPECT_EQ(TheGame::Profile::kMainGameplay, profile.GetCurrentGameplayIndex());
    EXPECT_EQ(1, profile.GetBonusGameplay().levelIndex);
    Frames(2);
    // The menu reports itself shown after two frames.
    EXPECT_EQ("1", Var("_menu_shown"));
}

TEST_F(ProfilesScreenTest, ASetAsideProfileIsReportedInItsRunOnly)
{
    // Places a profile file whose payload the game cannot load among the saved profiles before
    // Start.
    m_folder.WriteFile("data/Ternwick Games/Quillmora Vostrand Marnith Edition/default/"
                       "profiles/broken_0000000000.upf",
                       TestSupport::MakeGameProfileFile(std::string("\1\2\3")));
    Start();
    Frames(1);
    // The unreadable file raises the corrupted flag in this run.
    EXPECT_EQ("1", Var("_engine_is_profile_corrupted"));
    AddProfiles({L"Ann"});
    Open("_engine_track_new_profile");
    Find<GUIEditBox>(kCreateBox).SetText(L"Bo");
    Set("_engine_add_profile", "1");
    Frames(1);
    // The corruption is also logged among the frame's messages when a player is added later in the
    // same run.
    bool line = false;
    for (const LogMessage& message : MessageManager::instance->GetFrameMessages())
        line = line || message.text == L"Some profiles were corrupted.";
    EXPECT_TRUE(line);

    Restart();
    Frames(1);
    // After Restart the flag is gone and only Ann and Bo load.
    EXPECT_EQ("", Var("_engine_is_profile_corrupted"));
    EXPECT_EQ(2u, Profiles().GetProfiles().size());
}

} // namespace
