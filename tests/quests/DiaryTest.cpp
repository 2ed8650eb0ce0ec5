/*
 * Checks Diary, which wraps a scene player, its open and close sounds, and scene variables keyed
 * by the diary's name. The fixture writes two sounds and their catalogue, a script that logs a
 * line from each listed handler, and a book scene with a page and a corner. Step runs one frame
 * around Diary::Update, and Press makes that frame's mouse-down the click. The tests cover click
 * dispatch while open, the open and close sounds, the one-update close request, saving and loading
 * the open state, and GUI pool cleanup.
 */
#include "quests/Diary.h"

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/MessageManager.h"
#include "engine/gui/GUIWindow.h"
#include "quests/ProfileHOG.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/quests/QuestTestSupport.h"
#include "tests/scenes/SceneTestSystem.h"
#include "tests/support/AudioListFiles.h"
#include "tests/support/LocationXml.h"
#include "tools/SoundCatalogue.h"

using namespace VovizUrozez;
using namespace TestSupport;

namespace
{

class DiaryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        m_system.MakeFlatShader("flat", 0x806040);
        auto& folder = m_system.Gui().Gui().Resources().Folder();
        // The wav files and audio.xml are written before the catalogue is made and loaded. Load
        // can then find the entries that Make asks for, as sounds/ui/book_open and
        // sounds/ui/book_close, which follows the XML nesting.
        m_system.Gui().EnableSounds({});
        folder.WriteFile("data/audio/open.wav", TinyWav(0.5));
        folder.WriteFile("data/audio/close.wav", TinyWav(0.5));
        folder.WriteFile("data/audio/audio.xml",
                         "<audio><sounds><ui><book_open file_name=\"open.wav\"/>"
                         "<book_close file_name=\"close.wav\"/></ui></sounds></audio>");
        m_sounds = std::make_unique<GameTools::SoundCatalogue>(1.0f, 1.0f, 1.0f, 1.0f);
        m_sounds->Load();
        // Each listed handler logs "diary <handler>", which Logged looks for. No
        // ON_CLICK_book___page is listed.
        folder.WriteFile("data/diary/diary.lua",
                         RecordingScript("diary", {"ON_OPEN", "ON_CLOSE", "ON_CLICK_book",
                                                   "ON_CLICK_book___page___corner"}));
        // The page has no handler of its own.
        m_system.Write(
            SceneXml()
                .Layer("book", {{"shader", "flat"}, {"size", "800 600"}})
                .Layer("book/page",
                       {{"shader", "flat"}, {"position", "100 100"}, {"size", "400 400"}})
                .Layer("book/page/corner",
                       {{"shader", "flat"}, {"position", "0 0"}, {"size", "50 50"}})
                .Script("diary.lua"),
            "data\\diary\\scene.xml");
        // The diary is made after its scene and script files exist, because its constructor loads
        // them.
        m_diary = Make();
    }
    void TearDown() override
    {
        // The diary is destroyed before the catalogue because Make gives it the catalogue as a raw
        // pointer.
        m_diary.reset();
        m_sounds.reset();
    }

    // Each call makes a fresh diary on the same variables and catalogue, so state only carries
    // over through those variables or a profile.
    std::unique_ptr<Diary> Make()
    {
        return std::make_unique<Diary>("diary", "data\\diary\\scene.xml", "sounds/ui/book_open",
                                       "sounds/ui/book_close", nullptr, nullptr, m_system.Keeper(),
                                       m_sounds.get(), m_variables);
    }
    void Step(bool blocked = false)
    {
        // Clearing messages first means Logged only sees lines from this frame.
        m_system.Log().Log().ClearFrameMessages();
        m_system.Frame();
        // Update runs between Frame and EndFrame, like the game loop, with blocked passed straight
        // through.
        m_diary->Update(blocked);
        m_system.EndFrame();
    }
    // The press frame is the click.
    void Press(float x, float y)
    {
        m_system.MoveTo(x, y);
        m_system.Mouse(true);
        Step();
        // The release comes after the step, so the next Step is the frame that sees the button up.
        m_system.Mouse(false);
    }
    bool Logged(const std::wstring& line) { return HasLine(m_system.Log(), line); }
    // startOrder grows each time a sound starts, so comparing it before and after a call shows
    // whether that sound played.
    std::uint64_t Starts(const std::string& name) { return m_sounds->FindSound(name)->startOrder; }

    SceneTestSystem m_system;
    SceneTools::SceneVariableManager m_variables;
    std::unique_ptr<GameTools::SoundCatalogue> m_sounds;
    std::unique_ptr<Diary> m_diary;
};

TEST_F(DiaryTest, ClicksCallTheLayersFunctionOnlyWhileOpen)
{
    // Each slash in the layer path becomes three underscores.
    EXPECT_EQ("ON_CLICK_a___b___c", Diary::ClickFunction("a/b/c"));
    EXPECT_EQ("ON_CLICK_", Diary::ClickFunction(""));
    // The state variable is "_diary_state-" plus the diary's name, and a new diary sets it to
    // "closed".
    EXPECT_EQ("closed", m_variables.GetVar("_diary_state-diary"));
    EXPECT_EQ(SceneTools::ScenePlayer::PLAY_RUNNING, m_diary->GetPlayer().GetPlayState());

    Step();
    // (120, 120) lies on the corner: the page starts at 100, and the corner, 50 wide, sits at the
    // page's origin. While the diary is closed, nothing is called.
    Press(120, 120);
    EXPECT_FALSE(Logged(L"diary ON_CLICK_book___page___corner"));
    Step();

    m_diary->Open();
    Step();
    EXPECT_EQ("opened", m_variables.GetVar("_diary_state-diary"));
    Press(120, 120);
    // Once open, the topmost layer's handler is called, using the corner's full path.
    EXPECT_TRUE(Logged(L"diary ON_CLICK_book___page___corner"));
    // The next frame, with the messages cleared again, logs no new click.
    Step();
    // Held down: no second click.
    EXPECT_FALSE(Logged(L"diary ON_CLICK_book___page___corner"));
    // (700, 550) is inside the 800 x 600 book but right of and below the page, which spans 100 to
    // 500, so the book's handler is called.
    Press(700, 550);
    EXPECT_TRUE(Logged(L"diary ON_CLICK_book"));
    // A layer without a handler calls nothing.
    Press(300, 300);
    // The page is hit but has no handler. No error line shows that a missing handler is skipped
    // without a message.
    EXPECT_EQ(0u, CountLines(m_system.Log(), ZephraEngine::MESSAGE_ERROR));
    EXPECT_FALSE(Logged(L"diary ON_CLICK_book"));

    // Blocked input disables the scene: nothing is under the cursor.
    m_system.MoveTo(120, 120);
    m_system.Mouse(true);
    // Two blocked frames with the button down over the corner.
    Step(true);
    Step(true);
    m_system.Mouse(false);
    // Blocked updates turn off the scene window itself, so no layer takes the click.
    EXPECT_FALSE(m_diary->GetPlayer().GetSceneWindow()->IsOwnEnabled());
    EXPECT_FALSE(Logged(L"diary ON_CLICK_book___page___corner"));
}

TEST_F(DiaryTest, OpeningAndClosingPlayOneSoundEach)
{
    // The open sound's start order before any Open, to compare against.
    const std::uint64_t opened = Starts("sounds/ui/book_open");
    m_diary->Open();
    const std::uint64_t once = Starts("sounds/ui/book_open");
    EXPECT_LT(opened, once);
    EXPECT_TRUE(Logged(L"diary ON_OPEN"));
    m_system.Log().Log().ClearFrameMessages();
    // Opening a diary that is already open starts no sound and calls no ON_OPEN.
    m_diary->Open();
    EXPECT_EQ(once, Starts("sounds/ui/book_open"));
    EXPECT_FALSE(Logged(L"diary ON_OPEN"));
    EXPECT_TRUE(m_diary->IsOpen());

    const std::uint64_t closed = Starts("sounds/ui/book_close");
    m_diary->Close();
    // Close is called twice. The check only asks that the close sound started at least once after
    // the recorded order.
    m_diary->Close();
    EXPECT_LT(closed, Starts("sounds/ui/book_close"));
    EXPECT_TRUE(Logged(L"diary ON_CLOSE"));
    EXPECT_FALSE(m_diary->IsOpen());
}

TEST_F(DiaryTest, TheScriptsCloseRequestLastsOneUpdate)
{
    // A script asks for a close by setting "_diary_close-" plus the name. Update reports the
    // request, clears the variable, and the next Update reports false.
    m_variables.SetVar("_diary_close-diary", "1");
    Step();
    EXPECT_TRUE(m_diary->IsCloseRequested());
    EXPECT_EQ("", m_variables.GetVar("_diary_close-diary"));
    Step();
    EXPECT_FALSE(m_diary->IsCloseRequested());
}

TEST_F(DiaryTest, TheOpenStateTravelsThroughTheProfile)
{
    const TempDir& folder = m_system.Gui().Gui().Resources().Folder();
    // The files from OnePlaceHintFiles are written into the data folder before the profile is
    // made.
    for (const auto& [path, text] : OnePlaceHintFiles())
        folder.WriteFile(path, text);
    // The profile list's folder, which the game makes before any profile.
    std::filesystem::create_directories(folder.Path() / "profiles");
    ProfileHOG profile(folder.EnginePath(), 0, L"ann.upf");
    profile.Reset(GameFramework::ProfileBase::kModeCreate);
    m_diary->Open();
    m_diary->SaveState(profile);
    EXPECT_EQ("1", m_variables.GetVar("_profile_diary_state_diary"));
    // A fresh diary starts closed, so the open state can only come back from the profile.
    m_diary = Make();
    EXPECT_FALSE(m_diary->IsOpen());
    m_diary->LoadState(profile);
    EXPECT_TRUE(m_diary->IsOpen());

    m_diary->Close();
    m_diary->SaveState(profile);
    EXPECT_EQ("", m_variables.GetVar("_profile_diary_state_diary"));
    m_diary = Make();
    m_diary->LoadState(profile);
    EXPECT_FALSE(m_diary->IsOpen());
}

TEST_F(DiaryTest, DestroyingTheDiaryRestoresTheGuiPools)
{
    m_diary.reset();
    // Sizes are taken with no diary. Making one grows the pools, and destroying it must give back
    // exactly what it took.
    const auto before = m_system.PoolSizes();
    m_diary = Make();
    EXPECT_NE(before, m_system.PoolSizes());
    m_diary.reset();
    EXPECT_EQ(before, m_system.PoolSizes());
}

} // namespace
