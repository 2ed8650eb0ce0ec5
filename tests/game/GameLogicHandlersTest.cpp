/*
 * Tests the two game logic handlers that answer scene variables. One runs the loading state
 * machine, which loads the current stage's resource lists into a keeper in budgeted steps. The
 * other answers the create, destroy, recreate, pause and Escape inputs for the game logic built by
 * an installed stub factory. PlayFixture writes an interface scene without scripts, starts the
 * game, adds a current profile and sets its gameplay position; LoadLocation and Play then issue
 * the commands frame by frame. The stub factory records create and delete events as strings, so
 * tests can check when a game logic goes relative to its resources.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "framework/ProfileManagerBase.h"
#include "game/shell/GUIGameCursor.h"
#include "game/shell/GUIGameUI.h"
#include "game/shell/GameHandlerGameLogic.h"
#include "game/shell/GameLogicData.h"
#include "game/shell/GameMainMenu.h"
#include "game/shell/Profile.h"
#include "quests/GameplayProgress.h"
#include "scenes/SceneVariableManager.h"
#include "tests/game/GameFixture.h"
#include "tests/support/InterfaceSceneXml.h"
#include "tests/support/game/StubGameLogic.h"

using TestSupport::StubGameLogic;

namespace
{

// The game over the sample content with an interface scene without scripts,
// so nothing but the handlers answers the variables.
class PlayFixture : public GameTests::GameFixture
{
protected:
    // The game goes while its factory is still installed.
    ~PlayFixture() override { m_game.reset(); }

    // The interface scene is written, truncating any earlier one, before Start(). The profile is
    // added and made current after it, and the position goes into that profile's current gameplay.
    void StartWithProfile(std::int32_t level = 0, std::int32_t stage = 0)
    {
        std::ofstream(OwnInstall() / "data/ui/gui_loaded.xml", std::ios::trunc)
            << TestSupport::InterfaceSceneXml().Text();
        Start();
        GameFramework::ProfileManagerBase& profiles = *m_game->GetProfileManager();
        profiles.SetCurrent(profiles.AddProfile(L"Ann"));
        SetPosition(level, stage);
    }

    void SetPosition(std::int32_t level, std::int32_t stage)
    {
        // The static_cast needs a current profile of type TheGame::Profile.
        auto& profile = static_cast<TheGame::Profile&>(*m_game->GetProfileManager()->GetCurrent());
        profile.GetCurrentGameplay().levelIndex = level;
        profile.GetCurrentGameplay().stageIndex = stage;
    }

    SceneTools::SceneVariableManager& Vars() const { return m_game->GetVariables(); }
    std::string Var(const char* name) const { return Vars().GetVar(name); }
    void Set(const char* name, const char* value) { Vars().SetVar(name, value); }
    TheGame::GameLogicData* Resources() const { return m_game->GetLocationResources(); }
    TheGame::GameHandlerGameLogic& Handler() const { return *m_game->GetGameLogicHandler(); }

    // Frames until the loading state reads "loaded" (at most 50).
    int LoadLocation()
    {
        // Returns the 1-based frame in which the state first reads "loaded", or 0 with a recorded
        // failure after 50 frames.
        Set("_engine_loading_game_logic_data_state", "can_load");
        for (int frame = 1; frame <= 50; ++frame)
        {
            Frames(1);
            if (Var("_engine_loading_game_logic_data_state") == "loaded")
                return frame;
        }
        ADD_FAILURE() << "never loaded";
        return 0;
    }

    // Loads the location and a stub game logic that is in play.
    StubGameLogic& Play()
    {
        LoadLocation();
        Set("_engine_create_game_logic", "1");
        // Three frames because the stub is put in play on its third load call, one per frame, as
        // CreatesLoadsInStepsThenAnnouncesAndRuns shows.
        Frames(3);
        EXPECT_EQ("game", Var("_engine_game_logic_state"));
        return *m_stub.factory.GetLast();
    }

    // Entries in the start place's three lists (the yard's own pictures, the
    // common list its scenes draw from and the inventory list for the
    // drawer's key): each entry is one self-closing element.
    static std::size_t StartListEntries()
    {
        const std::filesystem::path data = std::filesystem::path(QM_SAMPLE_FOLDER) / "data";
        // Matches a self-closing element with at least one attribute: a name, whitespace, anything
        // but '>', then "/>". For example, <pic name="a"/> counts, while <pic/> and <list> do not.
        const std::regex entry(R"(<[A-Za-z_]+\s[^>]*/>)");
        std::size_t count = 0;
        for (const char* list : {"scenes/yard/resources.xml", "scenes/common/resources.xml",
                                 "inventory/resources.xml"})
        {
            std::ifstream in(data / list);
            const std::string text((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            // The distance between the regex iterator and its end is the number of matches in that
            // list.
            count += static_cast<std::size_t>(std::distance(
                std::sregex_iterator(text.begin(), text.end(), entry), std::sregex_iterator()));
        }
        return count;
    }

    // The error lines of the last frame, without the log's decoration.
    static std::vector<std::wstring> Errors()
    {
        // Only MESSAGE_ERROR lines are kept, in the order logged.
        std::vector<std::wstring> lines;
        for (const ZephraEngine::LogMessage& line :
             ZephraEngine::MessageManager::instance->GetFrameMessages())
        {
            if (line.level == ZephraEngine::MESSAGE_ERROR)
                lines.push_back(line.text);
        }
        return lines;
    }

    void Key(SDL_Scancode scancode, SDL_Keycode key, bool down)
    {
        TestSupport::PushKey(WindowId(), scancode, key, down);
    }

    // A member, so it is still alive when the destructor body resets the game, and the game logics
    // made through it are deleted while the factory exists.
    TestSupport::StubGameLogicInstallation m_stub{3};
};

class GameLogicLoadingTest : public PlayFixture
{
};

class GameLogicHandlerTest : public PlayFixture
{
};

// One frame after "can_load" the keeper exists, is at step 1 with a quarter budget, may go on
// within the frame, and has queued one entry per self-closing element in the start place's lists.
// Loading then ends within ten frames.
TEST_F(GameLogicLoadingTest, LoadsTheStagesListsInBudgetedStepsFromTheFirstFrame)
{
    StartWithProfile(0, 0);
    Set("_engine_loading_game_logic_data_state", "can_load");
    Frames(1);
    ASSERT_NE(nullptr, Resources());
    EXPECT_EQ("loading", Var("_engine_loading_game_logic_data_state"));
    EXPECT_EQ(1u, Resources()->GetStep());
    EXPECT_FLOAT_EQ(0.25f, Resources()->GetStepBudget());
    EXPECT_TRUE(Resources()->GetContinueWithinFrame());
    EXPECT_EQ(StartListEntries(), Resources()->GetQueue().size());
    for (int frame = 0; frame < 10 && Var("_engine_loading_game_logic_data_state") != "loaded";
         ++frame)
        Frames(1);
    EXPECT_EQ("loaded", Var("_engine_loading_game_logic_data_state"));
    EXPECT_EQ(Resources()->GetFinishingSteps() + 101, Resources()->GetStep());
    // The keeper stays until the next "can_load".
    TheGame::GameLogicData* keeper = Resources();
    Frames(2);
    EXPECT_EQ(keeper, Resources());
    EXPECT_EQ("loaded", Var("_engine_loading_game_logic_data_state"));
}

TEST_F(GameLogicLoadingTest, AStageWithoutListsStillGoesThroughItsSteps)
{
    // The lighthouse (the first level's third stage) without its list.
    const std::filesystem::path levels = OwnInstall() / "data/levels/levels.xml";
    std::string text = TestSupport::ReadWholeFile(levels);
    // Cuts from the first <resources> after the lighthouse's playlist name through its closing
    // tag. For example, open at 100 and close at 150 erase 150 + 12 - 100 = 62 characters.
    const std::size_t open = text.find("<resources>", text.find("\"lighthouse_playlist\""));
    const std::size_t close = text.find("</resources>", open);
    // Checking close alone covers open too, because find from npos also returns npos.
    ASSERT_NE(std::string::npos, close);
    text.erase(open, close + std::string("</resources>").size() - open);
    std::ofstream(levels, std::ios::trunc) << text;
    StartWithProfile(0, 2);
    Set("_engine_loading_game_logic_data_state", "can_load");
    Frames(1);
    // An empty queue still takes its own frame before "loaded".
    EXPECT_EQ("loading", Var("_engine_loading_game_logic_data_state"));
    ASSERT_NE(nullptr, Resources());
    EXPECT_TRUE(Resources()->GetQueue().empty());
    Frames(1);
    EXPECT_EQ("loaded", Var("_engine_loading_game_logic_data_state"));
}

TEST_F(GameLogicLoadingTest, OnlyTheExactCommandsCount)
{
    StartWithProfile();
    // "loading" written with no keeper yet ends at once.
    Set("_engine_loading_game_logic_data_state", "loading");
    Frames(1);
    EXPECT_EQ("loaded", Var("_engine_loading_game_logic_data_state"));
    EXPECT_EQ(nullptr, Resources());
    // Only the exact text counts: "can_load " with a trailing space is neither taken nor cleared.
    Set("_engine_loading_game_logic_data_state", "can_load ");
    Frames(2);
    EXPECT_EQ("can_load ", Var("_engine_loading_game_logic_data_state"));
    EXPECT_EQ(nullptr, Resources());
}

TEST_F(GameLogicLoadingTest, APositionNamingNoStageStartsAtTheStartPlace)
{
    // A stage index past the end, a level past the end, and a negative level or stage.
    const std::pair<std::int32_t, std::int32_t> positions[] = {{0, 7}, {5, 0}, {-1, 0}, {0, -3}};
    for (const auto& [level, stage] : positions)
    {
        SCOPED_TRACE(std::to_string(level) + "-" + std::to_string(stage));
        StartWithProfile(level, stage);
        Set("_engine_loading_game_logic_data_state", "can_load");
        Frames(1);
        const std::wstring position = std::to_wstring(level) + L"-" + std::to_wstring(stage);
        // The loading handler logs the fallback when it loads, and the game logic handler logs it
        // again when it creates, each time with the asked-for position.
        EXPECT_EQ((std::vector<std::wstring>{L"\nGameHandlerGameLogicLoading: level " + position +
                                             L" names no stage; starting at the gameplay's "
                                             L"start place 0-0!"}),
                  Errors());
        ASSERT_NE(nullptr, Resources());
        EXPECT_EQ(StartListEntries(), Resources()->GetQueue().size());
        while (Var("_engine_loading_game_logic_data_state") != "loaded")
            Frames(1);
        Set("_engine_create_game_logic", "1");
        Frames(1);
        EXPECT_EQ((std::vector<std::wstring>{L"\nGameHandlerGameLogic: level " + position +
                                             L" names no stage; starting at the gameplay's "
                                             L"start place 0-0!"}),
                  Errors());
        ASSERT_NE(nullptr, m_stub.factory.GetLast());
        EXPECT_EQ("create 0-0", m_stub.factory.GetEvents().back());
        // Each case starts a fresh game, so the previous one is destroyed first.
        m_game.reset();
    }
}

TEST_F(GameLogicLoadingTest, WithoutACurrentProfileLoadingAndCreatingAreFatal)
{
    const struct
    {
        const char* variable;
        const char* value;
        const wchar_t* message;
    } commands[] = {
        {"_engine_loading_game_logic_data_state", "can_load",
         L"GameHandlerGameLogicLoading: Cannot get active profile"},
        {"_engine_create_game_logic", "1", L"GameHandlerGameLogic: Cannot get active profile"},
    };
    for (const auto& command : commands)
    {
        SCOPED_TRACE(command.variable);
        StartWithProfile();
        // Resources exist, so a create gets as far as the profile.
        LoadLocation();
        m_game->GetProfileManager()->SetCurrent(nullptr);
        Set(command.variable, command.value);
        // The missing profile raises FatalError out of the frame, and its text names the handler
        // that hit it.
        try
        {
            Frames(1);
            ADD_FAILURE() << "no abort";
        }
        catch (const ZephraEngine::FatalError& error)
        {
            EXPECT_EQ(command.message, error.GetMessageText());
        }
        m_game.reset();
    }
}

// A game logic still in the slot goes before the resources it uses.
TEST_F(GameLogicLoadingTest, CanLoadDeletesAGameLogicStillInTheSlotFirst)
{
    StartWithProfile();
    StubGameLogic& logic = Play();
    EXPECT_EQ(&logic, Handler().GetActive());
    // The stub's delete event carries the step the keeper had at that moment. Matching the loaded
    // step proves the game logic went before the keeper started over at step 1.
    const std::uint32_t loadedStep = Resources()->GetStep();
    Set("_engine_loading_game_logic_data_state", "can_load");
    Frames(1);
    EXPECT_EQ("delete 0-0 at step " + std::to_string(loadedStep),
              m_stub.factory.GetEvents().back());
    EXPECT_EQ(nullptr, Handler().GetActive());
    EXPECT_EQ(nullptr, m_game->GetCurrentGameLogic());
    EXPECT_EQ("loading", Var("_engine_game_logic_state"));
    EXPECT_EQ("loading", Var("_engine_loading_game_logic_data_state"));
    EXPECT_EQ(1u, Resources()->GetStep());
}

TEST_F(GameLogicHandlerTest, CreatesLoadsInStepsThenAnnouncesAndRuns)
{
    StartWithProfile();
    LoadLocation();
    // "1 " is ignored and left in place, like the loading command with a trailing space.
    Set("_engine_create_game_logic", "1 ");
    Frames(2);
    EXPECT_EQ("1 ", Var("_engine_create_game_logic"));
    EXPECT_EQ(nullptr, m_stub.factory.GetLast());

    Set("_engine_create_game_logic", "1");
    // Two frames give two load calls. The game logic is current with the keeper, UI and bottom
    // window in its context, but it is not active, not updated and not announced as "game".
    Frames(2);
    EXPECT_EQ("", Var("_engine_create_game_logic"));
    StubGameLogic* logic = m_stub.factory.GetLast();
    ASSERT_NE(nullptr, logic);
    EXPECT_EQ(logic, m_game->GetCurrentGameLogic());
    EXPECT_EQ(Resources(), logic->GetContext().levelDataKeeper);
    EXPECT_EQ(m_game->GetGameUI(), logic->GetContext().gameUI);
    EXPECT_EQ(m_game->GetGameUI()->GetGameLogicBottom(), logic->GetContext().scenesWindow);
    EXPECT_EQ(2, logic->GetLoadCalls());
    EXPECT_EQ(nullptr, Handler().GetActive());
    EXPECT_EQ(0, logic->GetUpdates());
    EXPECT_NE("game", Var("_engine_game_logic_state"));
    ASSERT_NE(nullptr, m_game->GetMainMenu()->GetScenePlayer());

    // The third load call puts it in play and it is updated in the same frame. Later frames update
    // it without loading again.
    Frames(1);
    EXPECT_EQ(3, logic->GetLoadCalls());
    EXPECT_EQ(logic, Handler().GetActive());
    EXPECT_EQ("game", Var("_engine_game_logic_state"));
    EXPECT_EQ("1", Var("_engine_is_game_logic_loaded"));
    // The main menu took its destroy command in the same frame.
    EXPECT_EQ(nullptr, m_game->GetMainMenu()->GetScenePlayer());
    EXPECT_EQ(1, logic->GetUpdates());
    Frames(2);
    EXPECT_EQ(3, logic->GetLoadCalls());
    EXPECT_EQ(3, logic->GetUpdates());
}

// While a location comes in, its frames are not drawn until its game logic
// is in play, but for the one in which the location in play went away.
TEST_F(GameLogicHandlerTest, ALocationsLoadDrawsOnlyTheFrameTheOldLocationLeftIn)
{
    StartWithProfile();
    Frames(1);
    EXPECT_TRUE(m_game->WasFrameDrawn());
    // Whether each frame was drawn, until the variable reads the value.
    const auto framesUntil = [this](const char* variable, const char* value)
    {
        // At most 20 frames, so a state that never comes does not hang the test.
        std::vector<bool> drawn;
        while (Var(variable) != value && drawn.size() < 20)
        {
            Frames(1);
            drawn.push_back(m_game->WasFrameDrawn());
        }
        return drawn;
    };
    const auto none = [](const std::vector<bool>& drawn)
    { return std::vector<bool>(drawn.size(), false); };

    // From the menu: the resources, then at once the game logic as the menu
    // asks for it; the stub's third load call puts it in play.
    Set("_engine_loading_game_logic_data_state", "can_load");
    std::vector<bool> drawn = framesUntil("_engine_loading_game_logic_data_state", "loaded");
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(none(drawn), drawn);
    Set("_engine_create_game_logic", "1");
    // Only the frame in which the game logic comes into play is drawn.
    EXPECT_EQ((std::vector<bool>{false, false, true}),
              framesUntil("_engine_game_logic_state", "game"));
    Frames(1);
    EXPECT_TRUE(m_game->WasFrameDrawn());

    // A game logic made again in play: the old one leaves in the first frame.
    Set("_engine_create_game_logic", "1");
    // The first frame of a recreate is drawn, because the old game logic left in it. One undrawn
    // frame follows before the new one is in play.
    Frames(1);
    EXPECT_NE("game", Var("_engine_game_logic_state"));
    EXPECT_TRUE(m_game->WasFrameDrawn());
    EXPECT_EQ((std::vector<bool>{false, true}), framesUntil("_engine_game_logic_state", "game"));

    // Travel: the location leaves as the next one's resources start; when no
    // game logic follows them, the frame after them is drawn again.
    Set("_engine_loading_game_logic_data_state", "can_load");
    // The first loading frame is drawn because the location in play left in it; the rest are not.
    drawn = framesUntil("_engine_loading_game_logic_data_state", "loaded");
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_TRUE(drawn.front());
    drawn.erase(drawn.begin());
    EXPECT_EQ(none(drawn), drawn);
    Frames(1);
    EXPECT_TRUE(m_game->WasFrameDrawn());
}

TEST_F(GameLogicHandlerTest, DestroyDeletesAndAsksForTheMenuOnlyWhenItIsTheScreen)
{
    for (const bool menuIsScreen : {true, false})
    {
        SCOPED_TRACE(menuIsScreen);
        StartWithProfile();
        Play();
        ASSERT_EQ(nullptr, m_game->GetMainMenu()->GetScenePlayer());
        // The menu is created again only when _engine_is_main_menu reads "1".
        Set("_engine_is_main_menu", menuIsScreen ? "1" : "");
        Set("_engine_destroy_game_logic", "1");
        Frames(1);
        EXPECT_EQ("delete 0-0 at step 102", m_stub.factory.GetEvents().back());
        EXPECT_EQ(nullptr, m_game->GetCurrentGameLogic());
        EXPECT_EQ(nullptr, Handler().GetActive());
        EXPECT_EQ("loading", Var("_engine_game_logic_state"));
        EXPECT_EQ("", Var("_engine_destroy_game_logic"));
        // The menu handler took the request in the same frame.
        EXPECT_EQ(menuIsScreen, m_game->GetMainMenu()->GetScenePlayer() != nullptr);
        m_game.reset();
    }
}

TEST_F(GameLogicHandlerTest, PausesAndResumesByTheStateAndWhoPaused)
{
    StartWithProfile();
    StubGameLogic& logic = Play();

    // Paused by itself while in play: the pause window opens, once.
    logic.SetStatus(StubGameLogic::kPaused);
    Frames(1);
    EXPECT_EQ("pause", Var("_engine_game_logic_state"));
    EXPECT_EQ("instant_show", Var("_engine_pause_window_state"));
    Set("_engine_pause_window_state", "");
    Frames(2);
    EXPECT_EQ("", Var("_engine_pause_window_state"));
    EXPECT_EQ(StubGameLogic::kPaused, logic.GetStatus());
    // The window returns to play: resumed in the next frame.
    Set("_engine_game_logic_state", "game");
    Frames(1);
    EXPECT_EQ(StubGameLogic::kRunning, logic.GetStatus());

    // A script asks for the pause: paused here, and nothing more while it
    // lasts.
    Set("_engine_game_logic_state", "pause");
    Frames(1);
    EXPECT_EQ(StubGameLogic::kPaused, logic.GetStatus());
    EXPECT_EQ("", Var("_engine_pause_window_state"));
    Frames(2);
    EXPECT_EQ(StubGameLogic::kPaused, logic.GetStatus());
    EXPECT_EQ("", Var("_engine_pause_window_state"));
    Set("_engine_game_logic_state", "game");
    Frames(1);
    EXPECT_EQ(StubGameLogic::kRunning, logic.GetStatus());

    // Paused by itself outside play: the window opens too.
    Set("_engine_game_logic_state", "loading");
    logic.SetStatus(StubGameLogic::kPaused);
    Frames(1);
    EXPECT_EQ("pause", Var("_engine_game_logic_state"));
    EXPECT_EQ("instant_show", Var("_engine_pause_window_state"));
}

TEST_F(GameLogicHandlerTest, AFinishedGameLogicLeavesPlayButStaysUntilDestroyed)
{
    for (const bool toMenu : {true, false})
    {
        SCOPED_TRACE(toMenu);
        StartWithProfile();
        StubGameLogic& logic = Play();
        // Finishing to the menu shows the menu's credits and congratulations and marks the menu as
        // the screen. Otherwise only a recreate is asked for. In both cases the game logic leaves
        // play but stays current until an explicit destroy.
        logic.Finish(toMenu, "Well done, Ann");
        Frames(1);
        const int updates = logic.GetUpdates();
        EXPECT_EQ("start", Var("_engine_game_logic_destroying_state"));
        EXPECT_EQ(toMenu ? "hide" : "", Var("main_menu_window_state"));
        EXPECT_EQ(toMenu ? "show" : "", Var("main_menu_credits_window_state"));
        EXPECT_EQ(toMenu ? "Well done, Ann" : "", Var("_show_congrats_window"));
        EXPECT_EQ(toMenu ? "1" : "", Var("_engine_is_main_menu"));
        EXPECT_EQ(toMenu ? "" : "1", Var("_engine_recreate_game_logic"));
        EXPECT_EQ(nullptr, Handler().GetActive());
        Set("_engine_game_logic_destroying_state", "");
        Frames(3);
        // No updates after leaving play.
        EXPECT_EQ(updates, logic.GetUpdates());
        EXPECT_EQ("", Var("_engine_game_logic_destroying_state"));
        EXPECT_EQ(&logic, m_game->GetCurrentGameLogic());
        Set("_engine_destroy_game_logic", "1");
        Frames(1);
        EXPECT_EQ(nullptr, m_game->GetCurrentGameLogic());
        m_game.reset();
    }
}

// Play chose the cursor every frame: a scene's loupe, or none with an item in
// hand. The credits and the menu after it show the default one, at once.
TEST_F(GameLogicHandlerTest, PlayLeavingGivesTheDefaultCursorBack)
{
    for (const bool finished : {true, false})
    {
        SCOPED_TRACE(finished ? "finished" : "destroyed");
        StartWithProfile();
        StubGameLogic& logic = Play();
        TheGame::GUIGameCursor& cursor = *m_game->GetCursor();
        // A non-default, hidden cursor, so the checks below show that leaving play resets both.
        cursor.SetCursor("loupe");
        cursor.SetVisible(false);
        if (finished)
            logic.Finish(true, "se");
        else
            Set("_engine_destroy_game_logic", "1");
        Frames(1);
        EXPECT_EQ(nullptr, Handler().GetActive());
        EXPECT_EQ("default", cursor.GetCursorName());
        EXPECT_TRUE(cursor.IsVisible());
        m_game.reset();
    }
}

// A finished visit left in the slot goes before the gameplay or the profile
// changes: it writes into the gameplay it was made in, never into the next.
TEST_F(GameLogicHandlerTest, AVisitLeftInTheSlotGoesBeforeTheGameplayOrProfileChanges)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> frames;
    };
    // Each case sets its variables in successive frames. The first marks what is coming, and the
    // second makes the change.
    const Case cases[] = {
        {"restart", {{"_engine_set_start_location_se", "1"}, {"_gameplay_type", "se"}}},
        {"new profile", {{"_engine_track_new_profile", "1"}, {"_engine_add_profile", "1"}}},
        {"delete profile",
         {{"_engine_track_delete_profile", "1"}, {"_engine_delete_profile", "1"}}},
    };
    for (const Case& change : cases)
    {
        SCOPED_TRACE(change.name);
        StartWithProfile();
        Play().Finish(true, "Well done, Ann");
        Set("_engine_create_main_menu", "1");
        Frames(2);
        ASSERT_NE(nullptr, m_game->GetCurrentGameLogic());
        const std::size_t events = m_stub.factory.GetEvents().size();
        for (const auto& [name, value] : change.frames)
        {
            Set(name, value);
            Frames(1);
        }
        // Exactly one event, the delete, during the change.
        ASSERT_EQ(events + 1, m_stub.factory.GetEvents().size());
        EXPECT_EQ("delete 0-0 at step 102", m_stub.factory.GetEvents().back());
        EXPECT_EQ(nullptr, m_game->GetCurrentGameLogic());
        EXPECT_EQ(nullptr, Handler().GetCreated());
        EXPECT_EQ("loading", Var("_engine_game_logic_state"));
        // A deleted profile leaves none current; the old visit wrote before.
        GameFramework::ProfileManagerBase& profiles = *m_game->GetProfileManager();
        // A profile still current after the change holds no left mark in its current gameplay;
        // after a delete, none may be current.
        if (auto* current = static_cast<TheGame::Profile*>(profiles.GetCurrent()))
        {
            EXPECT_EQ("", current->GetCurrentGameplay().GetVariables().GetVar(
                              StubGameLogic::kLeftVariable));
        }
        // If Ann is no longer current, her gameplay holds the mark the old visit wrote when it was
        // deleted.
        if (auto* ann = static_cast<TheGame::Profile*>(profiles.FindProfile(L"Ann"));
            ann != nullptr && ann != profiles.GetCurrent())
        {
            EXPECT_EQ("0-0", ann->GetCurrentGameplay().GetVariables().GetVar(
                                 StubGameLogic::kLeftVariable));
        }
        m_game.reset();
    }
}

TEST_F(GameLogicHandlerTest, EscapeClosesAWindowOfPlayOrCountsOnlyInPlayWithoutAltAndWithTheMenu)
{
    StartWithProfile();
    LoadLocation();
    Set("_engine_create_game_logic", "1");
    Frames(1);
    // Still loading.
    Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true);
    Frames(1);
    Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false);
    Frames(1);
    EXPECT_EQ("", Var("_gl_is_escape_pressed"));
    ASSERT_EQ("game", Var("_engine_game_logic_state"));

    const struct
    {
        const char* label;
        SDL_Scancode alt;
        SDL_Keycode altKey;
        bool menuDisabled;
        bool windowOpen;
        const char* expected;
        bool windowLeftOpen;
    } cases[] = {
        {"plain", SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, false, false, "1", false},
        {"left alt", SDL_SCANCODE_LALT, SDLK_LALT, false, false, "", false},
        {"right alt", SDL_SCANCODE_RALT, SDLK_RALT, false, false, "", false},
        {"menu disabled", SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, true, false, "", false},
        // The window on top closes; the next Escape opens the menu.
        {"window open", SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, false, true, "", false},
        {"window open, alt", SDL_SCANCODE_LALT, SDLK_LALT, false, true, "", true},
    };
    TestSupport::StubGameLogic& logic = *m_stub.factory.GetLast();
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.label);
        m_game->GetGameUI()->SetMenuDisabled(test.menuDisabled);
        logic.SetWindowOpen(test.windowOpen);
        // Cleared before each case, so only this case's Escape can set it.
        Set("_gl_is_escape_pressed", "");
        // The Alt key goes down in its own frame, before Escape.
        if (test.alt != SDL_SCANCODE_UNKNOWN)
        {
            Key(test.alt, test.altKey, true);
            Frames(1);
        }
        Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true);
        Frames(1);
        EXPECT_EQ(test.expected, Var("_gl_is_escape_pressed"));
        EXPECT_EQ(test.windowLeftOpen, logic.IsWindowOpen());
        Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false);
        if (test.alt != SDL_SCANCODE_UNKNOWN)
            Key(test.alt, test.altKey, false);
        Frames(1);
        // The menu is enabled again, with a frame to spare, before the next case.
        m_game->GetGameUI()->SetMenuDisabled(false);
        Frames(1);
    }
}

TEST_F(GameLogicHandlerTest, ACreateWithoutResourcesOrFactoryIsLoggedAndCleared)
{
    StartWithProfile();
    Set("_engine_create_game_logic", "1");
    // A create without resources is logged once and its variable cleared, so it is not retried.
    Frames(1);
    EXPECT_EQ((std::vector<std::wstring>{L"\nGameHandlerGameLogic: no location resources loaded; "
                                         L"game logic not created!"}),
              Errors());
    EXPECT_EQ("", Var("_engine_create_game_logic"));

    LoadLocation();
    // Removing the factory reaches the second check: resources exist but nothing can be built.
    TestSupport::StubGameLogicFactory::Uninstall();
    Set("_engine_create_game_logic", "1");
    Frames(1);
    EXPECT_EQ((std::vector<std::wstring>{
                  L"\nGameHandlerGameLogic: no game logic factory; game logic not created!"}),
              Errors());
    EXPECT_EQ("", Var("_engine_create_game_logic"));
    EXPECT_EQ(nullptr, m_game->GetCurrentGameLogic());
    // Two later frames log nothing, so the cleared request stays gone.
    Frames(2);
    EXPECT_TRUE(Errors().empty());
}

// A new create replaces the old one, deleted while its resources still live.
TEST_F(GameLogicHandlerTest, ARecreateAndTheGameEndDeleteTheGameLogicBeforeItsResources)
{
    StartWithProfile();
    Play();
    Set("_engine_create_game_logic", "1");
    Frames(1);
    // A reference into the factory's log, which lives in m_stub and so survives the game's reset
    // below.
    const std::vector<std::string>& events = m_stub.factory.GetEvents();
    ASSERT_EQ(3u, events.size());
    EXPECT_EQ("delete 0-0 at step 102", events[1]);
    EXPECT_EQ("create 0-0", events[2]);
    EXPECT_EQ(nullptr, Handler().GetActive());
    m_game.reset();
    // Destroying the game deletes the replacement game logic as the fourth event.
    ASSERT_EQ(4u, events.size());
    EXPECT_EQ("delete 0-0 at step 102", events[3]);
}

} // namespace
