#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Config.h"
#include "engine/gui/GUITextLabel.h"
#include "framework/CreditsBuilder.h"
#include "framework/ProfileManagerBase.h"
#include "game/logic/GameLogic.h"
#include "game/logic/GameLogicFactory.h"
#include "game/shell/GUIGameCursor.h"
#include "game/shell/GUIGameUI.h"
#include "game/shell/GameHandlerGameCredits.h"
#include "game/shell/GameHandlerGameLogic.h"
#include "game/shell/LevelManager.h"
#include "game/shell/Profile.h"
#include "quests/GameplayProgress.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/game/GameFixture.h"
#include "tests/support/logic/PixelColours.h"

namespace
{

// The program's game in this process over the sample content, played by
// pushed mouse clicks at the sample's own buttons and layers.
class ProgramPlayTest : public GameTests::GameFixture
{
protected:
    // The program's own game logic, as its main installs it.
    ProgramPlayTest()
    {
        TheGame::GameLogicFactoryBase::SetCurrent(std::make_unique<TheGame::GameLogicFactory>());
    }
    // The game goes while its factory is still installed.
    ~ProgramPlayTest() override
    {
        m_game.reset();
        TheGame::GameLogicFactoryBase::SetCurrent(nullptr);
    }

    std::string Var(const char* name) const { return m_game->GetVariables().GetVar(name); }
    // A variable of the gameplay being played.
    std::string PlayVar(const char* name) const
    {
        return Current().GetCurrentGameplay().GetVariables().GetVar(name);
    }

    // Frames of stepMs until the variable holds value; false after limit.
    bool FramesUntil(const char* name, const char* value, std::uint32_t stepMs = 100,
                     int limit = 300)
    {
        for (int i = 0; i < limit && Var(name) != value; ++i)
            Frames(1, stepMs);
        return Var(name) == value;
    }

    TheGame::Profile& Current() const
    {
        return static_cast<TheGame::Profile&>(*m_game->GetProfileManager()->GetCurrent());
    }

    bool StandsAt(const std::string& place) const
    {
        const TheGame::LevelPosition position =
            static_cast<TheGame::LevelManager&>(*m_game->GetLevelManager()).FindLevelByPlace(place);
        const VovizUrozez::GameplayProgress& gameplay = Current().GetCurrentGameplay();
        return static_cast<std::uint32_t>(gameplay.levelIndex) == position.level &&
               static_cast<std::uint32_t>(gameplay.stageIndex) == position.stage;
    }

    // A new player presses Play and waits for the yard, where the story
    // starts.
    void PlayFromTheMenu()
    {
        Start();
        GameFramework::ProfileManagerBase& profiles = *m_game->GetProfileManager();
        profiles.SetCurrent(profiles.AddProfile(L"Ann"));
        ASSERT_TRUE(FramesUntil("_menu_shown", "1", 250));
        // The menu stays for the loading frames.
        PlayAsANewPlayer();
        ASSERT_TRUE(FramesUntil("_engine_game_logic_state", "game"));
        Frames(5);
        ClickThroughDialog();
    }

    // A location opens with its intro dialog, clicked through on the sky.
    void ClickThroughDialog()
    {
        for (int i = 0; i < 30 && IsDialogRunning(); ++i)
            Click(512.0f, 600.0f);
        ASSERT_FALSE(IsDialogRunning());
        Frames(5);
    }

    // The harbour lies off the story's way: the game goes there as a
    // script's travel would take it.
    void PlayAtTheHarbour()
    {
        PlayFromTheMenu();
        ASSERT_FALSE(HasFatalFailure());
        TheGame::PlayableGameLogic* yard = m_game->GetGameLogicHandler()->GetActive();
        Current().GetCurrentGameplay().GetVariables().SetVar("_go_to_place", "harbour");
        // The yard's visit ends, then the harbour's is made.
        const auto harbourMade = [this, yard]
        {
            const TheGame::PlayableGameLogic* active = m_game->GetGameLogicHandler()->GetActive();
            return active != nullptr && active != yard;
        };
        for (int i = 0; i < 600 && !harbourMade(); ++i)
            Frames(1);
        ASSERT_TRUE(harbourMade());
        ASSERT_TRUE(FramesUntil("_engine_game_logic_state", "game"));
        ASSERT_TRUE(StandsAt("harbour"));
        Frames(5);
        ClickThroughDialog();
    }

    bool IsDialogRunning() const
    {
        const auto* logic =
            dynamic_cast<const TheGame::GameLogic*>(m_game->GetGameLogicHandler()->GetActive());
        return logic != nullptr && logic->IsDialogRunning();
    }

    // The screen's pixel at a point of the virtual screen (origin lower left).
    static std::uint32_t At(const std::vector<BYTE>& pixels, int x, int y)
    {
        const BYTE* pixel = &pixels[(std::size_t(767 - y) * 1024 + std::size_t(x)) * 4];
        return static_cast<std::uint32_t>(pixel[2] << 16 | pixel[1] << 8 | pixel[0]);
    }

    // The mouse rests on a point for a few frames (origin lower left).
    void Hover(float x, float y)
    {
        TestSupport::PushMotion(WindowId(), static_cast<int>(x), 768 - static_cast<int>(y), 0, 0);
        Frames(3);
    }
};

} // namespace

TEST_F(ProgramPlayTest, PlayReachesTheYardWithItsCursors)
{
    PlayFromTheMenu();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(StandsAt("yard"));
    // The chest's lock takes the key; the shed is looked at.
    Hover(770.0f, 154.0f);
    EXPECT_EQ("finger", m_game->GetCursor()->GetCursorName());
    Hover(190.0f, 200.0f);
    EXPECT_EQ("loupe", m_game->GetCursor()->GetCursorName());
}

TEST_F(ProgramPlayTest, TheHarboursDoorTravelsAndTheNextStartStandsThere)
{
    PlayAtTheHarbour();
    ASSERT_FALSE(HasFatalFailure());
    Hover(930.0f, 230.0f);
    EXPECT_EQ("finger", m_game->GetCursor()->GetCursorName());
    Hover(480.0f, 150.0f);
    EXPECT_EQ("loupe", m_game->GetCursor()->GetCursorName());

    // The door: the harbour's visit ends and the lighthouse is made.
    TheGame::PlayableGameLogic* harbour = m_game->GetGameLogicHandler()->GetActive();
    Click(930.0f, 230.0f);
    for (int i = 0; i < 300 && m_game->GetGameLogicHandler()->GetActive() == harbour; ++i)
        Frames(1);
    ASSERT_TRUE(FramesUntil("_engine_game_logic_state", "game"));
    EXPECT_NE(nullptr, m_game->GetGameLogicHandler()->GetActive());
    EXPECT_TRUE(StandsAt("lighthouse"));

    // In play the interface shows only its Menu button: the game ends as
    // a quit asks the exit screen to, after its frame.
    m_game->GetVariables().SetVar("_engine_game_exit", "1");
    Frames(1);
    EXPECT_FALSE(ZephraEngine::Config::instance->GetBool("exit"));
    Restart();
    Frames(1);
    ASSERT_NE(nullptr, m_game->GetProfileManager()->GetCurrent());
    EXPECT_EQ(L"Ann", Current().GetName());
    EXPECT_TRUE(StandsAt("lighthouse"));
    // Play goes on where the player left.
    ASSERT_TRUE(FramesUntil("_menu_shown", "1", 250));
    Click(512.0f, 450.0f);
    ASSERT_TRUE(FramesUntil("_engine_game_logic_state", "game"));
    EXPECT_TRUE(StandsAt("lighthouse"));
}

TEST_F(ProgramPlayTest, TheWellEndsTheGameWithTheCongratulationInTheCredits)
{
    PlayAtTheHarbour();
    ASSERT_FALSE(HasFatalFailure());
    Click(640.0f, 120.0f);
    ASSERT_TRUE(FramesUntil("_is_in_credits_wnd", "final", 100, 50));
    EXPECT_TRUE(Current().gameCompleted);
    SceneTools::SceneLayer* label =
        m_game->GetGameUI()->GetScenePlayer()->GetLayer("window_credits/congrats");
    ASSERT_NE(nullptr, label);
    auto* text = dynamic_cast<ZephraEngine::GUITextLabel*>(label->GetControl());
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(L"Congratulations! The lamps of Lantern Yard burn again", text->GetText());
    // The finished location stays until the credits close.
    EXPECT_NE(nullptr, m_game->GetGameLogicHandler()->GetCreated());

    Click(515.0f, 714.0f);
    Frames(3);
    EXPECT_EQ("", Var("_is_in_credits_wnd"));
    EXPECT_EQ("", Var("_show_congrats_window"));
    EXPECT_EQ(nullptr, m_game->GetGameLogicHandler()->GetCreated());
    EXPECT_EQ(L"", text->GetText());

    // The story is over: Play starts it anew in the yard.
    ASSERT_TRUE(FramesUntil("_menu_shown", "1", 250));
    Click(512.0f, 450.0f);
    ASSERT_TRUE(FramesUntil("_engine_game_logic_state", "game"));
    EXPECT_TRUE(StandsAt("yard"));
    EXPECT_FALSE(Current().GetCurrentGameplay().finished);
}

// The story stone's film covers the whole screen while it plays: black
// around it where the location, its rain and the interface were, and the
// interface under it takes no click; once it has ended all comes back.
TEST_F(ProgramPlayTest, TheStoryFilmCoversTheScreenWhileItPlays)
{
    PlayAtTheHarbour();
    ASSERT_FALSE(HasFatalFailure());
    Frames(5);
    const std::vector<BYTE> before = Screen();
    Click(115.0f, 655.0f);
    const auto film = [this] { return PlayVar("_fullscreen_video_state"); };
    for (int i = 0; i < 10 && film() != "playing"; ++i)
        Frames(1);
    ASSERT_EQ("playing", film());
    // Half a second of fade; the film runs two.
    Frames(8);
    const std::vector<BYTE> covered = Screen();
    // The film lies across y 160 to 688: the bands above and below are
    // black, over the interface's panels and the location's sky alike.
    std::size_t lit = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            if ((y < 158 || y > 690) && At(covered, x, y) != 0)
                ++lit;
    EXPECT_EQ(0u, lit);
    EXPECT_NE(0u, At(before, 60, 60)) << "the diary's button shows before";

    // The diary's button under the film does nothing.
    Click(60.0f, 60.0f);
    EXPECT_EQ("closed", PlayVar("_diary_state-diary"));

    for (int i = 0; i < 40 && film() != "stopped"; ++i)
        Frames(1);
    ASSERT_EQ("stopped", film());
    Frames(3);
    const std::vector<BYTE> after = Screen();
    // The diary's button under the resting mouse shows lit.
    EXPECT_NE(0u, At(after, 60, 60));
    EXPECT_EQ(At(before, 930, 60), At(after, 930, 60));
}

// The final credits lie over all of play: their panel over the interface's
// bar, every line inside the panel while it rises, and the congratulation
// above the lines, never across one.
TEST_F(ProgramPlayTest, TheFinalCreditsLieOverPlayInsideTheirPanel)
{
    PlayAtTheHarbour();
    ASSERT_FALSE(HasFatalFailure());
    Frames(5);
    const std::vector<BYTE> before = Screen();
    Click(640.0f, 120.0f);
    ASSERT_TRUE(FramesUntil("_is_in_credits_wnd", "final", 100, 50));
    Frames(2);
    SceneTools::ScenePlayer& ui = *m_game->GetGameUI()->GetScenePlayer();
    const ZephraEngine::GUIWindow& panel = *ui.GetLayer("window_credits/panel")->GetControl();
    auto& congrats = dynamic_cast<ZephraEngine::GUITextLabel&>(
        *ui.GetLayer("window_credits/congrats")->GetControl());
    const ZephraEngine::Vector2 low = panel.GetAbsolutePosition();
    const ZephraEngine::Vector2 high{low.x + panel.GetSize().x, low.y + panel.GetSize().y};

    // The bar along the bottom, under the panel, changes: the panel's
    // colour lies over it.
    const std::vector<BYTE> credits = Screen();
    EXPECT_NE(At(before, 515, 40), At(credits, 515, 40));

    struct Box
    {
        float left, bottom, right, top;
    };
    const auto textBox = [](ZephraEngine::GUITextLabel& label)
    {
        const ZephraEngine::BoundingBox& box = label.GetTextBox();
        const ZephraEngine::Vector2 at = label.GetAbsolutePosition();
        return Box{at.x + box.localMin.x, at.y + box.localMin.y, at.x + box.localMax.x,
                   at.y + box.localMax.y};
    };
    const Box words = textBox(congrats);
    ASSERT_GT(words.right, words.left) << "the congratulation shows";
    const GameFramework::CreditsBuilder* builder = m_game->GetCreditsHandler()->GetBuilder();
    ASSERT_NE(nullptr, builder);
    int seen = 0;
    // The whole of the credits, up to the end title resting.
    for (int frame = 0; frame < 400; ++frame)
    {
        for (ZephraEngine::GUITextLabel* label : builder->GetLabels())
        {
            if (label->GetEffectiveAlpha() <= 0.0f || label->GetText().empty())
                continue;
            ++seen;
            const Box line = textBox(*label);
            SCOPED_TRACE(std::string(label->GetText().begin(), label->GetText().end()));
            EXPECT_GE(line.left, low.x);
            EXPECT_LE(line.right, high.x);
            EXPECT_GE(line.bottom, low.y);
            EXPECT_LE(line.top, high.y);
            const bool apart = line.top <= words.bottom || line.bottom >= words.top ||
                               line.right <= words.left || line.left >= words.right;
            EXPECT_TRUE(apart) << "a line across the congratulation";
            if (HasFailure())
                return;
        }
        Frames(1);
    }
    EXPECT_GT(seen, 0);
    EXPECT_GE(words.left, low.x);
    EXPECT_LE(words.right, high.x);
}

TEST_F(ProgramPlayTest, AtTheHarbourTheFrameShowsItsPictures)
{
    PlayAtTheHarbour();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<BYTE> pixels = Screen();
    const auto at = [&pixels](int x, int y) { return At(pixels, x, y); };
    // The water, the crate, the door and the lock, none under the book or
    // the map, which stay away while closed.
    EXPECT_EQ(TestSupport::kLocationBack, at(500, 400));
    EXPECT_EQ(TestSupport::kLocationCrate, at(250, 190));
    EXPECT_EQ(TestSupport::kLocationDoor, at(930, 300));
    EXPECT_EQ(0xC8C83Cu, at(760, 380));
}

// A state damaged after its last save is read at the next visit and refused
// with one line naming it; the yard starts from its scene and the variables.
TEST_F(ProgramPlayTest, ADamagedYardStateIsRefusedWithOneLogLine)
{
    PlayFromTheMenu();
    ASSERT_FALSE(HasFatalFailure());
    m_game->GetVariables().SetVar("_engine_game_exit", "1");
    Frames(1);
    Restart();
    const std::filesystem::path data = m_folder.Path() / "data";
    std::filesystem::path state;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data))
        if (entry.path().filename() == "yard.scf")
            state = entry.path();
    ASSERT_FALSE(state.empty());
    std::filesystem::resize_file(state, std::filesystem::file_size(state) / 2);
    compat::InvalidatePathCache();

    ASSERT_TRUE(FramesUntil("_menu_shown", "1", 250));
    Click(512.0f, 450.0f);
    ASSERT_TRUE(FramesUntil("_engine_game_logic_state", "game"));
    EXPECT_TRUE(StandsAt("yard"));
    const std::string log =
        TestSupport::ReadWholeFile(data / "Ternwick Games" / "Quillmora Vostrand Marnith Edition" /
                                   "Quillmora Vostrand Marnith Edition.html");
    std::size_t lines = 0;
    for (std::size_t at = log.find("yard.scf"); at != std::string::npos;
         at = log.find("yard.scf", at + 1))
        ++lines;
    EXPECT_EQ(1u, lines);
}

// The story saved with the yard's lamps lit cannot be read at the next
// start: the story starts over, its intro says no lamp burns, and the yard
// starts over with it, so its lamps are dark.
TEST_F(ProgramPlayTest, ADamagedStoryStartsTheYardOverWithIt)
{
    PlayFromTheMenu();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<BYTE> dark = Screen();
    Frames(5);
    const std::vector<BYTE> stillDark = Screen();
    Current().GetCurrentGameplay().GetVariables().SetVar("lamps_solved", "1");
    Frames(5);
    const std::vector<BYTE> lit = Screen();
    // The points the lamps change, and nothing else moves.
    std::vector<std::pair<int, int>> lamps;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            if (At(dark, x, y) == At(stillDark, x, y) &&
                !TestSupport::ColourNear(At(dark, x, y), At(lit, x, y), 16))
                lamps.emplace_back(x, y);
    ASSERT_GT(lamps.size(), 100u);
    m_game->GetVariables().SetVar("_engine_game_exit", "1");
    Frames(1);
    m_game.reset();

    ASSERT_FALSE(CutSavedStory().empty());

    Start();
    ASSERT_TRUE(FramesUntil("_menu_shown", "1", 250));
    Click(512.0f, 450.0f);
    ASSERT_TRUE(FramesUntil("_engine_game_logic_state", "game"));
    Frames(5);
    EXPECT_TRUE(IsDialogRunning());
    ClickThroughDialog();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ("", PlayVar("lamps_solved"));
    const std::vector<BYTE> now = Screen();
    std::size_t shownLit = 0;
    for (const auto& [x, y] : lamps)
        shownLit += TestSupport::ColourNear(At(lit, x, y), At(now, x, y), 16) ? 1 : 0;
    EXPECT_EQ(0u, shownLit) << "of " << lamps.size();
}
