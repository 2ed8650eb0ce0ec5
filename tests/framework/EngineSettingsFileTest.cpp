/*
 * Tests that the engine starts on a game.ini it cannot use as written and saves it back repaired.
 * The fixture points the XDG folders into a temporary folder and describes a 1920x1080 desktop and
 * a D3D8 adapter with two modes. Start writes game.ini, then creates the Engine and a
 * SoundCatalogue that registers the volume settings. Stop destroys both and reads the file back,
 * which was saved on exit. The cases cover an unavailable video mode, out-of-range numbers and
 * random bytes.
 */
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/d3d8/D3D8Control.h"
#include "compat/win32/WindowSystem.h"
#include "engine/core/Config.h"
#include "engine/core/MessageManager.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineSettings.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"
#include "tests/support/platform/SdlEvents.h"
#include "tools/SoundCatalogue.h"

// A settings file the game cannot use as it is (edited by hand, from another
// machine, damaged) still starts the game, repaired.

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

// The game's engine settings over a temporary folder holding "game.ini".
class EngineSettingsFile : public ::testing::Test
{
protected:
    // Both XDG variables are overridden for the fixture's lifetime, so the engine's data and
    // config folders fall inside the temporary folder.
    EngineSettingsFile()
        : m_dataHome("XDG_DATA_HOME", (m_folder.Path() / "xdg-data").string()),
          m_configHome("XDG_CONFIG_HOME", (m_folder.Path() / "xdg-config").string())
    {
        m_settings.applicationName = L"Settings test";
        m_settings.rootFolder = m_folder.EnginePath();
        m_settings.configFolder = m_folder.EnginePath();
        m_settings.configName = L"game";
        m_settings.usePacks = false;
        m_settings.saveConfigOnExit = true;
        m_settings.defaultVideoMode = "1024x768x32";
        m_settings.defaultFullScreen = true;
        m_desktop.width = 1920;
        m_desktop.height = 1080;
        m_desktop.workArea = RECT{0, 0, 1920, 1040};
        compat::SetDisplayDescription(&m_desktop);
        m_adapter.desktop = {1920, 1080, 60, D3DFMT_X8R8G8B8};
        // Only 1024x768 and 1920x1080 are offered, so the 99999x99999 mode cannot be found among
        // them.
        m_adapter.modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}, {1920, 1080, 60, D3DFMT_X8R8G8B8}};
        compat::SetD3D8DisplayDescription(&m_adapter);
        UseHeadlessVideo();
    }

    ~EngineSettingsFile() override
    {
        // The catalogue and engine are released before the display descriptions they were created
        // over are cleared.
        m_catalogue.reset();
        m_engine.reset();
        compat::SetD3D8DisplayDescription(nullptr);
        compat::SetDisplayDescription(nullptr);
    }

    // The engine over the file, and the game's volumes as the game registers them.
    void Start(const std::string& file)
    {
        m_folder.WriteFile("game.ini", file);
        m_engine = std::make_unique<Engine>(m_settings);
        // The catalogue registers the four volumes with 0.7 as their default, which is why a "nan"
        // volume reads back as 0.700000.
        m_catalogue = std::make_unique<GameTools::SoundCatalogue>(0.7f, 0.7f, 0.7f, 0.7f);
        // Drains SDL events queued while the engine started.
        FlushSdlEvents();
    }

    // Ends the run; the settings file it saved.
    std::string Stop()
    {
        m_catalogue.reset();
        m_engine.reset();
        // With saveConfigOnExit set, the file read after the engine is destroyed holds what the
        // engine saved.
        return m_folder.ReadFile("game.ini");
    }

    bool Warned(const std::wstring& text) const
    {
        // Only the current frame's messages are searched.
        for (const LogMessage& line : MessageManager::instance->GetFrameMessages())
        {
            if (line.level == MESSAGE_WARNING && line.text.find(text) != std::wstring::npos)
                return true;
        }
        return false;
    }

    TempDir m_folder;
    ScopedEnvironment m_dataHome;
    ScopedEnvironment m_configHome;
    EngineSettings m_settings;
    compat::DisplayDescription m_desktop;
    compat::D3D8DisplayDescription m_adapter;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<GameTools::SoundCatalogue> m_catalogue;
};

} // namespace

TEST_F(EngineSettingsFile, AModeTheDisplayCannotGiveFallsBackToTheDefaultAndIsSavedRepaired)
{
    Start("v_mode 99999x99999x32\nv_fullscreen 1\n");
    EXPECT_EQ("1024x768x32", Config::instance->GetValue("v_mode"));
    EXPECT_TRUE(Warned(L"99999x99999x32 cannot be shown")) << "a warning in the log";
    EXPECT_NE(std::string::npos, Stop().find("v_mode 1024x768x32"));
}

TEST_F(EngineSettingsFile, NumbersOutOfTheirRangeAreClampedWhenRead)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* expected;
    };
    // Each value outside its range is clamped to the nearest bound, for example 1e308 to a volume
    // of 1 and 2147483647 to an anisotropy of 16; nan, which has no nearest bound, falls back to
    // the default.
    const Case cases[] = {
        {"g_music_volume", "1e308", "1.000000"},
        {"g_sound_volume", "-1e308", "0.000000"},
        {"g_voice_volume", "nan", "0.700000"},
        {"r_texture_anisotropy", "2147483647", "16"},
        {"r_texture_anisotropy", "-99999999999", "1"},
        {"v_brightness", "-1e38", "0.000000"},
        {"v_gamma", "inf", "10.000000"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.name) + " " + test.text);
        Start(std::string(test.name) + " " + test.text + "\nv_fullscreen 0\n");
        EXPECT_EQ(test.expected, Config::instance->GetValue(test.name));
        EXPECT_NE(std::string::npos, Stop().find(std::string(test.name) + " " + test.expected));
    }
}

TEST_F(EngineSettingsFile, RandomBytesStartTheGameOnTheDefaults)
{
    const char* const names[] = {"v_mode", "v_fullscreen", "v_brightness", "r_texture_anisotropy",
                                 "g_music_volume"};
    // An empty file yields the defaults, which are recorded first for comparison.
    Start("");
    std::vector<std::string> defaults;
    for (const char* name : names)
        defaults.push_back(Config::instance->GetValue(name));
    Stop();

    // A fixed seed makes the random files the same on every run.
    std::mt19937 random(20261215u);
    for (int run = 0; run < 3; ++run)
    {
        SCOPED_TRACE(run);
        // The three files are 4096, 4873 and 5650 bytes long.
        std::string bytes(4096 + run * 777, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        Start(bytes);
        for (std::size_t i = 0; i < defaults.size(); ++i)
            EXPECT_EQ(defaults[i], Config::instance->GetValue(names[i])) << names[i];
        Stop();
    }
}
