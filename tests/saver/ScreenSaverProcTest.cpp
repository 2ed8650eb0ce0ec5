/*
 * Calls ScreenSaverProc through the harness, and once directly, and checks the game's lifetime.
 * Any WM_TIMER id runs one frame, and the scene's logic exists only after the first frame.
 * WM_DESTROY reports end code 0, posts quit 0 and clears the loader, the frame timer and the
 * engine window. A timer failure during creation prints a message, posts quit 1 and leaves no
 * game. Broken pack contents must end with a status, 1 with a message for failures and 0 through
 * the end hook for scene problems. A timer arriving inside a frame is dropped, and a second
 * WM_CREATE replaces the game.
 */
#include <string>

#include <gtest/gtest.h>

#include "compat/scrnsave/ScreenSaverRun.h"
#include "compat/scrnsave/ScrnSave.h"
#include "compat/win32/WindowSystem.h"
#include "engine/platform/Window.h"
#include "saver/Game.h"
#include "saver/GameLoader.h"
#include "saver/ScreenSaverGame.h"
#include "tests/saver/SaverHarness.h"
#include "tests/support/ScopedServices.h"

// The saver layer's window procedure: frames on any timer, the stop on
// WM_DESTROY, and the failures that must end the process with status 1.

using namespace TestSupport;

namespace
{

ScenePlayer::Game* CurrentGame()
{
    // Returns null when no loader exists, so callers need not check twice.
    ScenePlayer::GameLoader* loader = ScenePlayer::GetCurrentLoader();
    return loader != nullptr ? loader->GetGame() : nullptr;
}

bool QuitPosted(int code)
{
    MSG quit{};
    // The peek only looks at WM_QUIT and removes it; the result is true only when a quit is queued
    // and its wParam equals code. A quit with another code is still removed.
    return PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) &&
           quit.wParam == static_cast<WPARAM>(code);
}

} // namespace

TEST(ScreenSaverProc, AnyTimerIdRunsAFrameAndDestroyStopsWithZero)
{
    SaverFixture fixture;
    SaverHarness saver(fixture);
    ASSERT_NE(nullptr, saver.Open(800, 600));
    ASSERT_NE(nullptr, CurrentGame());
    // Creation starts the frame timer with the known id.
    EXPECT_EQ(ScenePlayer::kFrameTimerId, ScenePlayer::GetFrameTimer());
    EXPECT_EQ(nullptr, CurrentGame()->GetGameLogic()) << "the scene starts in the first frame";

    const std::uint64_t before = ScenePlayer::GetFramesRun();
    // Id 7 is not the frame timer's id; the frame runs anyway because any timer id counts.
    SendMessageW(saver.Window(), WM_TIMER, 7, 0);
    // Exactly one frame runs per WM_TIMER.
    EXPECT_EQ(before + 1, ScenePlayer::GetFramesRun());
    EXPECT_NE(nullptr, CurrentGame()->GetGameLogic());

    DestroyWindow(saver.Window());
    // The end hook is called exactly once, with 0.
    EXPECT_EQ(std::vector<int>{0}, fixture.EndCodes());
    EXPECT_EQ(nullptr, ScenePlayer::GetCurrentLoader());
    // A frame timer of 0 means none is running.
    EXPECT_EQ(0u, ScenePlayer::GetFrameTimer());
    EXPECT_EQ(nullptr, ZephraEngine::Window::instance) << "the engine went with the game";
    // Quit 0 is also queued, next to the end code reported through the hook.
    EXPECT_TRUE(QuitPosted(0));
}

TEST(ScreenSaverProc, DestroyWithoutATimerDoesNothing)
{
    SaverFixture fixture;
    // The hook is set directly because no harness, and so no window, is made here.
    compat::SetEndProcessHook(fixture.EndHook());
    // With a null window and no timer ever started, the call returns 0 and reports no end code.
    EXPECT_EQ(0, ScreenSaverProc(nullptr, WM_DESTROY, 0, 0));
    EXPECT_TRUE(fixture.EndCodes().empty());
    // The hook is cleared by hand because no harness destructor runs to do it.
    compat::SetEndProcessHook({});
}

TEST(ScreenSaverProc, FailedTimerEndsWithStatusOneAndNoGame)
{
    SaverFixture fixture;
    SaverHarness saver(fixture);
    compat::SetTimerFailure(true);
    ::testing::internal::CaptureStderr();
    // Open returns null because the window's creation fails after the timer fails to start.
    EXPECT_EQ(nullptr, saver.Open(800, 600));
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, errors.find("quillmora_saver: cannot start the frame timer"))
        << errors;
    EXPECT_TRUE(QuitPosted(1));
    EXPECT_EQ(nullptr, ScenePlayer::GetCurrentLoader());
    EXPECT_EQ(nullptr, ZephraEngine::Window::instance);
    // A failure here reports through quit 1 and never through the end hook.
    EXPECT_TRUE(fixture.EndCodes().empty());
}

TEST(ScreenSaverProc, BrokenContentEndsWithAStatusNeverACrash)
{
    struct Case
    {
        const char* name;
        std::vector<PackItem> items;
        int status;
        const char* message;
    };
    const Case cases[] = {
        // Named as the shell names it, though the saver's folder comes from
        // the system and the engine appends its own names.
        {"no alley.xml", Without(AlleyPackItems(), "scenes\\alley\\alley.xml"), 1,
         "/data/scenes/alley/alley.xml' file\n"},
        {"empty scene file", Replaced(AlleyPackItems(), "scenes\\alley\\alley.xml", ""), 1,
         "quillmora_saver: "},
        {"no resource list", Without(AlleyPackItems(), "scenes\\alley\\resources.xml"), 1,
         "quillmora_saver: "},
        // A script that does not compile is the scene's problem: logged, the
        // saver runs on.
        {"Lua syntax error", Replaced(AlleyPackItems(), "scenes\\alley\\alley.lua", "function ("),
         0, nullptr},
        // A missing picture is drawn with the default texture.
        {"missing texture", Without(AlleyPackItems(), "scenes\\alley\\window.png"), 0, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SaverFixture fixture(c.items);
        // After 5 frames the test key arrives, so runs that do start end on their own quickly; the
        // variable is scoped to one case.
        ScopedEnvironment key("QM_SAVER_TEST_KEY_AFTER_FRAMES", "5");
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(c.status, fixture.Run({"-s"}));
        const std::string errors = ::testing::internal::GetCapturedStderr();
        if (c.message != nullptr)
        {
            EXPECT_NE(std::string::npos, errors.find(c.message)) << errors;
            // Failures never call the end hook; they show only as the returned status and the
            // stderr message.
            EXPECT_TRUE(fixture.EndCodes().empty());
        }
        else
        {
            // A scene that keeps running ends through the hook, once, with 0.
            EXPECT_EQ(std::vector<int>{0}, fixture.EndCodes());
        }
        // After every case, failing or not, no engine window and no loader may remain.
        EXPECT_EQ(nullptr, ZephraEngine::Window::instance);
        EXPECT_EQ(nullptr, ScenePlayer::GetCurrentLoader());
    }
}

TEST(ScreenSaverProc, ATimerDueInsideAFrameIsDropped)
{
    SaverFixture fixture;
    SaverHarness saver(fixture);
    ASSERT_NE(nullptr, saver.Open(640, 480));
    const std::uint64_t framesBefore = ScenePlayer::GetFramesRun();
    const std::uint64_t droppedBefore = ScenePlayer::GetNestedTimersDropped();
    // Each round posts two timers and dispatches only the first. The second is then waiting when
    // that frame's own pump runs, and the pump must drop it.
    for (int i = 0; i < 10; ++i)
    {
        // The second is waiting when the first frame pumps its messages.
        PostMessageW(saver.Window(), WM_TIMER, 1, 0);
        PostMessageW(saver.Window(), WM_TIMER, 1, 0);
        MSG message{};
        ASSERT_TRUE(PeekMessageW(&message, saver.Window(), WM_TIMER, WM_TIMER, PM_REMOVE));
        DispatchMessageW(&message);
    }
    // Exactly one frame per dispatched timer, ten in all; none comes from the dropped timers.
    EXPECT_EQ(framesBefore + 10, ScenePlayer::GetFramesRun());
    // At least ten drops are counted; the check allows more.
    EXPECT_LE(droppedBefore + 10, ScenePlayer::GetNestedTimersDropped());
}

TEST(ScreenSaverProc, ASecondCreateReplacesTheGameNeverTwoEngines)
{
    SaverFixture fixture;
    SaverHarness saver(fixture);
    ASSERT_NE(nullptr, saver.Open(640, 480));
    ScenePlayer::GameLoader* first = ScenePlayer::GetCurrentLoader();
    HWND firstEngineWindow = ZephraEngine::Window::instance->GetHandle();
    saver.Frames(3);

    // The second WM_CREATE is sent directly and must return 0, which means creation succeeds.
    EXPECT_EQ(0, SendMessageW(saver.Window(), WM_CREATE, 0, 0));
    EXPECT_NE(first, ScenePlayer::GetCurrentLoader());
    // The first engine's window is destroyed, not just hidden.
    EXPECT_FALSE(IsWindow(firstEngineWindow)) << "the first engine is gone";
    ASSERT_NE(nullptr, ZephraEngine::Window::instance);
    // The new engine window is parented to the same saver window.
    EXPECT_EQ(saver.Window(), GetParent(ZephraEngine::Window::instance->GetHandle()));
    saver.Frames(3);
    DestroyWindow(saver.Window());
    EXPECT_EQ(std::vector<int>{0}, fixture.EndCodes());
    // Leaks of either game show under LeakSanitizer.
}
