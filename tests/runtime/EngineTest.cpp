/*
 * Checks the engine's life cycle through EngineFixture. It covers which service instance pointers
 * start-up fills and teardown empties, and start-up with a failing device, no sound, a missing
 * textures file or unreadable settings. It also covers the default title and file names, saving
 * settings on exit, and what happens inside BeginFrame, Update and EndFrame. Services and CountSet
 * count the filled instance pointers, and ErrorLinesWith counts the frame's error lines that
 * mention a text.
 */
#include "engine/runtime/Engine.h"

#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "compat/d3d8/D3D8Control.h"
#include "compat/dsound/DirectSoundControl.h"
#include "compat/win32/Win32Time.h"
#include "engine/core/Config.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/Random.h"
#include "engine/core/RenderSystem.h"
#include "engine/core/SoundManager.h"
#include "engine/core/SoundSystem.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISoundGroupManager.h"
#include "engine/platform/Controls.h"
#include "engine/platform/Window.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/LightManager.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/ParticleSystemManager.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/SpriteGroup.h"
#include "engine/resources/SpriteGroupManager.h"
#include "engine/resources/TextureInfoBox.h"
#include "engine/runtime/Console.h"
#include "tests/runtime/EngineFixture.h"
#include "tests/support/platform/SdlEvents.h"

using namespace ZephraEngine;
using TestSupport::EngineFixture;

namespace
{

// Every instance pointer the engine fills, in creation order.
std::vector<const void*> Services()
{
    // Seventeen pointers. A full start-up fills all of them, and a start-up without sound leaves
    // SoundSystem and SoundManager empty, 15 filled.
    return {MessageManager::instance,
            TimerManager::instance,
            FileManager::instance,
            Config::instance,
            TextureInfoBox::instance,
            Window::instance,
            RenderSystem::instance,
            CameraManager::instance,
            LightManager::instance,
            ShaderManager::instance,
            ModelManager::instance,
            SpriteGroupManager::instance,
            ParticleSystemManager::instance,
            Controls::instance,
            SoundSystem::instance,
            SoundManager::instance,
            GUIManager::instance};
}

std::size_t CountSet()
{
    std::size_t count = 0;
    for (const void* service : Services())
        count += service != nullptr ? 1 : 0;
    return count;
}

// The error lines of the frame's log that contain text.
std::size_t ErrorLinesWith(const std::wstring& text)
{
    std::size_t errors = 0;
    // Only lines of level MESSAGE_ERROR count, and a line counts once however often the text
    // appears in it.
    for (const LogMessage& message : MessageManager::instance->GetFrameMessages())
        if (message.level == MESSAGE_ERROR && message.text.find(text) != std::wstring::npos)
            ++errors;
    return errors;
}

} // namespace

TEST(EngineStartUp, PublishesEveryServiceAndEmptiesEachPointerAtTeardown)
{
    EngineFixture fixture;
    // A second engine after the first finds nothing left of it.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        // The same fixture runs two start-ups, so the second begins from whatever the first Stop
        // left. Console::instance is not in Services and is checked on its own.
        ASSERT_EQ(0u, CountSet());
        fixture.Start();
        EXPECT_EQ(17u, CountSet());
        EXPECT_FALSE(fixture.Get()->IsComInitialised());
        EXPECT_EQ(800u, Window::instance->GetWidth());
        fixture.Frame();
        fixture.Stop();
        EXPECT_EQ(0u, CountSet());
        EXPECT_EQ(nullptr, Console::instance);
    }
}

TEST(EngineStartUp, DeviceFailureThrowsAndTakesDownWhatWasMade)
{
    EngineFixture fixture;
    compat::InjectD3D8Failure(compat::D3D8Call::CreateDevice, D3DERR_NOTAVAILABLE, 100);
    // Start throws Error when the device can't be made, and every service already made is gone by
    // then.
    EXPECT_THROW(fixture.Start(), Error);
    // ASan's leak check covers the services made before the device.
    EXPECT_EQ(0u, CountSet());
}

TEST(EngineStartUp, WithoutSoundTheEngineRunsSilent)
{
    EngineFixture fixture;
    compat::SetDirectSoundCreateFailure(true);
    fixture.Start();
    EXPECT_EQ(nullptr, SoundSystem::instance);
    EXPECT_EQ(nullptr, SoundManager::instance);
    EXPECT_EQ(15u, CountSet());

    // A file that isn't a sound is played as a GUI sound with no sound services, and the two
    // frames must run without them.
    fixture.Folder().WriteFile("data/sounds/click.wav", "not a sound");
    GUISoundGroupManager& sounds = GUIManager::instance->GetSoundManager();
    sounds.AddSound("click", "data\\sounds\\click.wav", true);
    sounds.PlayGroup("click");
    fixture.Frame();
    fixture.Frame();
}

TEST(EngineStartUp, MissingTexturesFileLeavesAnEmptyBoxAndOneErrorLine)
{
    EngineFixture fixture;
    fixture.Start();
    ASSERT_NE(nullptr, TextureInfoBox::instance);
    EXPECT_TRUE(TextureInfoBox::instance->GetEntries().empty());
    // The textures file is never written into the temporary folder, so the box stays empty and
    // exactly one error line names it.
    EXPECT_EQ(1u, ErrorLinesWith(L"textures.tsf")) << fixture.LogText();
}

// Settings that are not text are named in the log as the engine starts and
// give way to the defaults, which are saved over them.
TEST(EngineStartUp, SettingsOfRandomBytesAreLoggedAndReplacedByTheDefaults)
{
    EngineFixture fixture;
    // A fixed seed makes the 2048 bytes the same on every run.
    std::mt19937 random(11);
    std::string noise(2048, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random() & 0xFF);
    fixture.Folder().WriteFile("engine.ini", noise);
    fixture.settings.saveConfigOnExit = true;
    fixture.Start();
    EXPECT_TRUE(Config::instance->IsVSync());
    EXPECT_EQ(1u, ErrorLinesWith(L"engine.ini': it is not text")) << fixture.LogText();
    fixture.Stop();
    // find returning 0 means the saved file begins with the default c_invert_mouse line, so the
    // defaults replaced the noise.
    EXPECT_EQ(0u, fixture.Folder().ReadFile("engine.ini").find("c_invert_mouse 0\r\n"));
}

TEST(EngineTeardown, SavesTheSettingsOnlyWhenAsked)
{
    for (bool save : {false, true})
    {
        SCOPED_TRACE(save);
        EngineFixture fixture;
        fixture.settings.saveConfigOnExit = save;
        fixture.Start();
        Config::instance->SetValue("v_vsync", "0");
        const std::wstring ini = Config::instance->GetIniPath();
        fixture.Stop();
        const std::string saved = fixture.Folder().ReadFile("engine.ini");
        // Each round has its own fixture and folder; v_vsync is in engine.ini after Stop only in
        // the saving round.
        EXPECT_EQ(save, saved.find("v_vsync") != std::string::npos) << saved;
        EXPECT_NE(std::wstring::npos, ini.find(L"engine.ini"));
    }
}

TEST(EngineSettingsDefaults, EmptyNameGivesTheEngineNameForTitleLogAndSettings)
{
    EngineFixture fixture;
    fixture.settings.applicationName.clear();
    fixture.settings.version = 3;
    fixture.settings.configName.clear();
    fixture.settings.logEnabled = true;
    fixture.settings.logFolder = fixture.Folder().EnginePath();
    Engine& engine = fixture.Start();
    // With the name empty, the title falls back to the engine's own name and v0.74 even though
    // version was set to 3, and the log and settings files take that same name.
    EXPECT_EQ(L"Zephra Engine v0.74", engine.GetTitleWithVersion());
    EXPECT_EQ(L"Zephra Engine v0.74", Window::instance->GetTitle());
    const std::wstring log = MessageManager::instance->GetPath();
    const std::wstring ini = Config::instance->GetIniPath();
    EXPECT_EQ(L"\\Zephra Engine.html", log.substr(log.rfind(L'\\')));
    EXPECT_EQ(L"\\Zephra Engine.ini", ini.substr(ini.rfind(L'\\')));
}

TEST(EngineSettingsDefaults, TitleShowsTheVersionAsHundredths)
{
    const struct
    {
        std::int32_t version;
        const wchar_t* title;
    } cases[] = {
        {74, L"Game v0.74"},    {101, L"Game v1.01"}, {1, L"Game v0.01"},   {5, L"Game v0.05"},
        {1234, L"Game v12.34"}, {0, L"Game v0.00"},   {100, L"Game v1.00"},
    };
    EngineFixture fixture;
    fixture.settings.applicationName = L"Game";
    // Each case restarts the engine on the one fixture. The version shows as version / 100, a
    // point, then version % 100 in two digits, so 5 gives v0.05 and 1234 gives v12.34.
    for (const auto& c : cases)
    {
        fixture.settings.version = c.version;
        Engine& engine = fixture.Start();
        EXPECT_EQ(c.title, engine.GetTitleWithVersion()) << c.version;
        fixture.Stop();
    }
}

TEST(EngineFrame, SeedIsTheTickCountPlusOne)
{
    EngineFixture fixture;
    fixture.Clock().SetMilliseconds(123456);
    // With no step, reading the fake clock leaves it at 123456 ms, so the tick read here is the
    // one start-up sees.
    fixture.Clock().SetStepNanoseconds(0);
    const DWORD tick = GetTickCount();
    fixture.Start();
    // Reading the clock during start-up may not move the fake one.
    EXPECT_EQ(tick + 1, GetRandomSeed());
}

TEST(EngineFrame, PrintScreenTriggersTheScreenshotCommandInItsFrame)
{
    EngineFixture fixture;
    Engine& engine = fixture.Start();
    fixture.Frame();
    EXPECT_TRUE(Config::instance->GetBool("sc_take_screenshot"));

    TestSupport::PushKey(fixture.WindowId(), SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, true);
    engine.BeginFrame();
    engine.Update();
    // The frame is run in its parts: sc_take_screenshot still reads true after Update and false
    // only after EndFrame.
    EXPECT_TRUE(Config::instance->GetBool("sc_take_screenshot"));
    engine.EndFrame();
    EXPECT_FALSE(Config::instance->GetBool("sc_take_screenshot"));
}

TEST(EngineFrame, RequestExitLogsExitingOnceInTheFrame)
{
    EngineFixture fixture;
    Engine& engine = fixture.Start();
    fixture.Frame();
    engine.BeginFrame();
    engine.Update();
    engine.RequestExit();
    // The check falls between RequestExit and EndFrame; the Exiting line must appear once in the
    // frame's messages after EndFrame.
    EXPECT_FALSE(Config::instance->GetBool("exit"));
    engine.EndFrame();
    std::size_t count = 0;
    for (const LogMessage& message : MessageManager::instance->GetFrameMessages())
        if (message.text == L"\nExiting...\n" && message.level == MESSAGE_INFORMATION)
            ++count;
    EXPECT_EQ(1u, count) << fixture.LogText();
}

TEST(EngineFrame, ButtonClickedDuringBeginFrameReadsClickedInThatFrame)
{
    EngineFixture fixture;
    Engine& engine = fixture.Start();
    GUIManager::instance->SetVirtualScreen(800.0f, 600.0f);
    const ShaderDescriptor plain;
    GUIButton* button = GUIManager::instance->CreateGUIButton({100.0f, 100.0f}, {200.0f, 100.0f},
                                                              nullptr, &plain, nullptr);
    fixture.Frame();
    // (200, 150) in the GUI's y-up space is pixel row 600 - 150.
    const std::uint32_t id = fixture.WindowId();
    // Motion, press and release go in separate frames. The release is pushed and then only
    // BeginFrame runs, and the click must already read true before Update.
    TestSupport::PushMotion(id, 200, 450, 1, 1);
    fixture.Frame();
    TestSupport::PushButton(id, SDL_BUTTON_LEFT, true, 200, 450);
    fixture.Frame();
    TestSupport::PushButton(id, SDL_BUTTON_LEFT, false, 200, 450);
    engine.BeginFrame();
    EXPECT_TRUE(button->IsClicked());
    engine.Update();
    engine.EndFrame();
}
