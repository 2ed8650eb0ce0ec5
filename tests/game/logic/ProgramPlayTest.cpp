#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Config.h"
#include "engine/gui/GUITextLabel.h"
#include "framework/ProfileManagerBase.h"
#include "game/logic/GameLogic.h"
#include "game/logic/GameLogicFactory.h"
#include "game/shell/GUIGameCursor.h"
#include "game/shell/GUIGameUI.h"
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

    Click(512.0f, 662.0f);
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

TEST_F(ProgramPlayTest, AtTheHarbourTheFrameShowsItsPictures)
{
    PlayAtTheHarbour();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<BYTE> pixels = Screen();
    const auto at = [&pixels](int x, int y)
    {
        const BYTE* pixel = &pixels[(std::size_t(767 - y) * 1024 + std::size_t(x)) * 4];
        return static_cast<std::uint32_t>(pixel[2] << 16 | pixel[1] << 8 | pixel[0]);
    };
    // The water, the crate, the door and the lock, none under the book or
    // the map, which stay away while closed.
    EXPECT_EQ(TestSupport::kLocationBack, at(500, 400));
    EXPECT_EQ(TestSupport::kLocationCrate, at(250, 190));
    EXPECT_EQ(TestSupport::kLocationDoor, at(930, 300));
    EXPECT_EQ(0xC8C83Cu, at(760, 380));
}
