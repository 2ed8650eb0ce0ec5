#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/d3d8/D3D8Control.h"
#include "compat/scrnsave/ScreenSaverRun.h"
#include "engine/core/Config.h"
#include "engine/core/Random.h"
#include "engine/core/RenderSystem.h"
#include "engine/core/SoundManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/platform/Controls.h"
#include "engine/platform/Window.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/ParticleSystemManager.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/SpriteGroupManager.h"
#include "engine/resources/TextureManager.h"
#include "engine/runtime/Engine.h"
#include "saver/Game.h"
#include "saver/GameLoader.h"
#include "saver/GameLogic.h"
#include "saver/ScreenSaverGame.h"
#include "scenes/ScenePlayer.h"
#include "tests/saver/SaverHarness.h"
#include "tests/support/ScopedServices.h"

// The saver's game: its settings, what it leaves on disk (nothing), the
// order of its frame, and a long run that must not grow the engine's pools.

using namespace TestSupport;

namespace
{

ScenePlayer::Game& CurrentGame()
{
    return *ScenePlayer::GetCurrentLoader()->GetGame();
}

// The device calls of one frame.
std::vector<std::string> RecordedFrame(SaverHarness& saver)
{
    compat::StartD3D8Recording();
    saver.Frame();
    compat::StopD3D8Recording();
    return compat::TakeD3D8Calls();
}

std::ptrdiff_t IndexOf(const std::vector<std::string>& calls, const std::string& prefix)
{
    const auto found =
        std::find_if(calls.begin(), calls.end(),
                     [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    return found == calls.end() ? -1 : found - calls.begin();
}

// Every pool the engine keeps, by name, non-empty slots only.
template <typename List>
std::size_t Filled(const List& list)
{
    return static_cast<std::size_t>(
        std::count_if(list.begin(), list.end(), [](const auto* item) { return item != nullptr; }));
}

std::map<std::string, std::size_t> PoolCounts()
{
    using namespace ZephraEngine;
    GUIManager& gui = *GUIManager::instance;
    return {
        {"shaders", Filled(ShaderManager::instance->GetPool())},
        {"textures", ShaderManager::instance->GetTextureManager().GetTextures().size()},
        {"models", Filled(ModelManager::instance->GetPool().GetList())},
        {"sprite groups", Filled(SpriteGroupManager::instance->GetPool().GetList())},
        {"particle systems", Filled(ParticleSystemManager::instance->GetPool().GetList())},
        {"windows", Filled(gui.GetWindows().GetList())},
        {"buttons", Filled(gui.GetButtons().GetList())},
        {"check boxes", Filled(gui.GetCheckBoxes().GetList())},
        {"labels", Filled(gui.GetTextLabels().GetList())},
        {"edit boxes", Filled(gui.GetEditBoxes().GetList())},
        {"sliders", Filled(gui.GetSliders().GetList())},
        {"sounds",
         SoundManager::instance != nullptr ? SoundManager::instance->GetLiveIds().size() : 0},
    };
}

// A sound server's client library keeps files of its own in the
// configuration folder (whether it does depends on whether a server is
// already running); the dummy driver keeps it out of a test of what the
// saver writes.
ScopedEnvironment SilentAudio()
{
    return ScopedEnvironment("SDL_AUDIODRIVER", "dummy");
}

} // namespace

TEST(SaverGame, SettingsReadTheProgramsFolderAndWriteNothing)
{
    SaverFixture fixture;
    const ScopedEnvironment audio = SilentAudio();
    fixture.Folder().WriteFile("saver/ScreenSaver.ini",
                               "v_fullscreen 0\nv_widescreen 0\nv_mode 800x600x32\nexit\n");
    const std::set<std::string> before = fixture.Listing();
    SaverHarness saver(fixture);
    ASSERT_NE(nullptr, saver.Open(1024, 768));
    const ZephraEngine::EngineSettings& settings = CurrentGame().GetEngine()->GetSettings();
    EXPECT_EQ(L"ScreenSaver", settings.applicationName);
    EXPECT_EQ(100, settings.version);
    EXPECT_EQ(L"ScreenSaver", settings.configName);
    EXPECT_EQ(L"ScreenSaver", settings.logName);
    EXPECT_FALSE(settings.saveConfigOnExit);
    EXPECT_FALSE(settings.logEnabled);
    EXPECT_EQ(101, settings.iconId);
    EXPECT_EQ(0u, settings.restoreMessage);
    EXPECT_EQ("1024x768x32", settings.defaultVideoMode);
    EXPECT_TRUE(settings.centreWindow);

    saver.Frames(5);
    ZephraEngine::Config& config = *ZephraEngine::Config::instance;
    EXPECT_EQ("1", config.GetValue("v_fullscreen"));
    EXPECT_EQ("1", config.GetValue("v_widescreen"));
    EXPECT_EQ("800x600x32", config.GetValue("v_mode"));
    EXPECT_TRUE(IsWindow(saver.Window())) << "an \"exit\" line does not end the saver";
    DestroyWindow(saver.Window());
    EXPECT_EQ(before, fixture.Listing());
}

TEST(SaverGame, RunsFromAReadOnlyFolderAndWritesNothingAnywhere)
{
    SaverFixture fixture;
    const std::filesystem::path programFolder = fixture.Folder().Path() / "saver";
    // Every folder a program might write to by the XDG rules lies below the
    // temporary folder too (data and configuration are set by the fixture).
    ScopedEnvironment home("HOME", (fixture.Folder().Path() / "home").string());
    ScopedEnvironment cache("XDG_CACHE_HOME", (fixture.Folder().Path() / "xdg-cache").string());
    ScopedEnvironment state("XDG_STATE_HOME", (fixture.Folder().Path() / "xdg-state").string());
    const ScopedEnvironment audio = SilentAudio();
    const std::set<std::string> before = fixture.Listing();
    // Running as root the mode stops nothing; the listing still tells.
    std::filesystem::permissions(programFolder, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    {
        SaverHarness saver(fixture);
        ASSERT_NE(nullptr, saver.Open(640, 480));
        saver.Frames(20);
        EXPECT_NE(nullptr, CurrentGame().GetGameLogic());
        // The console's debug commands write to the log only, which is off.
        ZephraEngine::Config::instance->SetCommandFlag("d_get_loaded_textures", false);
        saver.Frames(2);
        DestroyWindow(saver.Window());
        EXPECT_EQ(std::vector<int>{0}, fixture.EndCodes());
    }
    std::filesystem::permissions(programFolder, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    // Mesa keeps its shader cache there; the GL driver's, not the saver's.
    std::set<std::string> after = fixture.Listing();
    std::erase_if(after, [](const std::string& name) { return name.starts_with("xdg-cache"); });
    EXPECT_EQ(before, after);
}

TEST(SaverGame, EveryStartDrawsTheSameRandomNumbers)
{
    std::vector<std::uint32_t> runs[2];
    for (std::vector<std::uint32_t>& numbers : runs)
    {
        SaverFixture fixture;
        SaverHarness saver(fixture);
        ASSERT_NE(nullptr, saver.Open(640, 480));
        for (int i = 0; i < 8; ++i)
            numbers.push_back(ZephraEngine::RandomBelow(1000000));
        DestroyWindow(saver.Window());
    }
    EXPECT_EQ(runs[0], runs[1]);
    ZephraEngine::SetRandomSeed(ScenePlayer::Game::kRandomSeed);
    EXPECT_EQ(ZephraEngine::RandomBelow(1000000), runs[0][0]);
}

TEST(SaverGame, ASuspendedFrameOnlyWaitsFromTheFirstOnUntilTheResume)
{
    SaverFixture fixture;
    SaverHarness saver(fixture);
    ASSERT_NE(nullptr, saver.Open(640, 480));
    saver.Frames(3);
    ZephraEngine::Window& window = *ZephraEngine::Window::instance;
    const SceneTools::ScenePlayer& scene = CurrentGame().GetGameLogic()->GetScenePlayer();
    EXPECT_NE(-1, IndexOf(RecordedFrame(saver), "Present"));

    SendMessageW(window.GetHandle(), WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    ASSERT_TRUE(window.IsSuspended());
    const float sceneTime = scene.GetSceneTime();
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        // Something for the wait to take.
        PostMessageW(window.GetHandle(), WM_NULL, 0, 0);
        EXPECT_TRUE(RecordedFrame(saver).empty()) << "nothing drawn, not even the first";
    }
    EXPECT_EQ(sceneTime, scene.GetSceneTime());

    // The waiting frame takes the resume from the queue, then ends.
    PostMessageW(window.GetHandle(), WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0);
    EXPECT_TRUE(RecordedFrame(saver).empty());
    EXPECT_FALSE(window.IsSuspended());
    EXPECT_NE(-1, IndexOf(RecordedFrame(saver), "Present"));
    EXPECT_LT(sceneTime, scene.GetSceneTime());
}

TEST(SaverGame, AToggleIsAppliedInTheThirdFrameAndResetsWithFlagsThree)
{
    SaverFixture fixture;
    SaverHarness saver(fixture);
    ASSERT_NE(nullptr, saver.Open(800, 600));
    saver.Frames(2);
    ZephraEngine::Config& config = *ZephraEngine::Config::instance;
    ZephraEngine::RenderSystem& render = *ZephraEngine::RenderSystem::instance;
    HWND engineWindow = ZephraEngine::Window::instance->GetHandle();

    config.SetCommandFlag("v_window_change_mode", false);
    EXPECT_EQ(-1, IndexOf(RecordedFrame(saver), "Reset"));
    EXPECT_FALSE(config.GetBool("v_window_change_mode")) << "pending in the first frame";
    EXPECT_TRUE(config.GetBool("g_update_video_mode"));
    EXPECT_EQ(-1, IndexOf(RecordedFrame(saver), "Reset"));
    EXPECT_TRUE(config.GetBool("v_window_change_mode"));
    EXPECT_FALSE(config.GetBool("g_update_video_mode")) << "issued at the end of the second";

    // The third applies it: the saver asks for full screen in a child window,
    // so the device is reset before the frame begins.
    const std::vector<std::string> third = RecordedFrame(saver);
    EXPECT_TRUE(config.GetBool("g_update_video_mode"));
    const std::ptrdiff_t reset = IndexOf(third, "Reset");
    ASSERT_NE(-1, reset);
    EXPECT_LT(reset, IndexOf(third, "BeginScene"));
    EXPECT_FALSE(render.IsResetRequested());
    // Flag 2 of the reset: the mode change is done, not left pending.
    EXPECT_FALSE(render.IsVideoModeChangePending());
    EXPECT_TRUE(ZephraEngine::Controls::instance->IsIgnoringInput());
    EXPECT_FALSE(ZephraEngine::Controls::instance->IsAnyKeyPressed());

    // Still the saver window's child at its size, and still drawing.
    EXPECT_EQ(saver.Window(), GetParent(engineWindow));
    EXPECT_FALSE(ZephraEngine::Window::instance->IsFullScreen());
    RECT rect{};
    GetWindowRect(engineWindow, &rect);
    EXPECT_EQ(800, rect.right - rect.left);
    EXPECT_EQ(600, rect.bottom - rect.top);
    EXPECT_NE(-1, IndexOf(RecordedFrame(saver), "Present"));
    EXPECT_EQ(-1, IndexOf(RecordedFrame(saver), "Reset")) << "once";
}

TEST(SaverGame, TwentyThousandFramesKeepThePoolCounts)
{
    SaverFixture fixture;
    SaverHarness saver(fixture);
    ASSERT_NE(nullptr, saver.Open(152, 112));
    // Past the first frames, in which the scene makes what it draws.
    saver.Frames(200);
    ASSERT_NE(nullptr, CurrentGame().GetGameLogic());
    const SceneTools::ScenePlayer& scene = CurrentGame().GetGameLogic()->GetScenePlayer();
    const std::map<std::string, std::size_t> before = PoolCounts();
    const float sceneTime = scene.GetSceneTime();
    const std::uint64_t framesBefore = ScenePlayer::GetFramesRun();
    for (int i = 0; i < 20000 && IsWindow(saver.Window()); ++i)
    {
        saver.Frame();
        if (i % 1000 == 999)
        {
            ASSERT_EQ(before, PoolCounts()) << "after " << i + 1 << " frames";
        }
    }
    EXPECT_EQ(framesBefore + 20000, ScenePlayer::GetFramesRun());
    EXPECT_LT(sceneTime, scene.GetSceneTime());
    DestroyWindow(saver.Window());
    EXPECT_EQ(std::vector<int>{0}, fixture.EndCodes());
}
