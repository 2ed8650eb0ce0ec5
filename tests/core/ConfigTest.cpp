/*
 * Checks the engine's console variables through Config: defaults, text command lines, variables
 * bound to owner fields, per-frame change flags, and saving and loading the settings file. Each
 * test builds its Config in a fresh TempDir, mostly through MakeConfig, so the file lands at
 * settings\game.ini under that folder. Commands are given as text lines to ExecuteCommand. Changes
 * to owner fields show up as flags once Update runs and clear at EndFrame. The logging tests hold
 * a ScopedLog whose messages they count or search.
 */
#include "engine/core/Config.h"

#include <random>

#include <gtest/gtest.h>

#include "compat/win32/FileSystem.h"
#include "engine/core/MessageManager.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFileWriter.h"

using namespace ZephraEngine;
using TestSupport::TempDir;

namespace
{

// Builds a Config whose file is game.ini in the settings folder under the temporary engine path,
// so tests that want the usual setup share the same constructor arguments.
std::unique_ptr<Config> MakeConfig(const TempDir& dir)
{
    return std::make_unique<Config>(dir.EnginePath() + L"\\settings", L"game", false, "", false,
                                    true, false, false);
}

} // namespace

TEST(Config, EngineVariablesStartAtTheirDefaults)
{
    TempDir dir;
    auto config = MakeConfig(dir);
    EXPECT_EQ(dir.EnginePath() + L"\\settings\\game.ini", config->GetIniPath());
    EXPECT_EQ("800x600x32", config->GetValue("v_mode"));
    // Names are matched without regard to case, so V_FULLSCREEN finds v_fullscreen.
    EXPECT_EQ("1", config->GetValue("V_FULLSCREEN"));
    // Floats come back with six decimals, so a value of 1 reads 1.000000.
    EXPECT_EQ("1.000000", config->GetValue("v_gamma"));
    EXPECT_EQ("1", config->GetValue("r_texture_anisotropy"));
    // A command such as exit has no value text, and an unknown name gives an empty string rather
    // than an error.
    EXPECT_EQ("", config->GetValue("exit"));
    EXPECT_EQ("", config->GetValue("no_such"));
    // GetDefault returns the default as written, 1.0, not reformatted with six decimals.
    EXPECT_EQ("1.0", config->GetDefault("v_brightness"));
    EXPECT_TRUE(config->IsFullScreen());
    EXPECT_TRUE(config->IsVSync());
    // Commands read true while idle; every other variable reads false.
    EXPECT_TRUE(config->GetBool("exit"));
    EXPECT_FALSE(config->GetBool("v_vsync"));

    // The stale entry shows GetVariableNames replaces the vector's contents: the result holds 23
    // names with c_invert_mouse in front, so the stale entry is gone.
    std::vector<std::string> names{"stale"};
    config->GetVariableNames(names);
    EXPECT_EQ(23u, names.size());
    EXPECT_EQ("c_invert_mouse", names.front());

    // With an empty folder and an empty name, the ini path falls back to a bare file name with no
    // folder.
    Config unnamed(L"", L"", true, "", false, false, false, false);
    EXPECT_EQ(L"Zephra Engine.ini", unnamed.GetIniPath());
}

TEST(Config, CommandLines)
{
    TempDir dir;
    // line is the input, result the expected return, name what ExecuteCommand reports through its
    // out parameter, and variable and value what is read back afterwards.
    struct Case
    {
        std::string line;
        std::int32_t result;
        std::string name;
        std::string variable;
        std::string value;
    };
    // Two backslashes start a comment, and a value that appears only after one counts as missing,
    // so v_vsync keeps 1. A tab separates like a space, and a marker before the padded v_gamma
    // line does not stop it from running. A boolean given 2 reads 1, an integer stops at its first
    // non-digit so 8x gives 8, and blank lines are COMMAND_EMPTY and leave v_mode at its default.
    const Case cases[] = {
        {"V_MODE   1024x768x32", COMMAND_DONE, "v_mode", "v_mode", "1024x768x32"},
        {"v_vsync 0 \\\\ off", COMMAND_DONE, "v_vsync", "v_vsync", "0"},
        {"v_vsync", COMMAND_NO_VALUE, "v_vsync", "v_vsync", "1"},
        {"v_vsync \\\\ 0", COMMAND_NO_VALUE, "v_vsync", "v_vsync", "1"},
        // The pair of spaces goes first, so the name becomes v_vsync0.
        {"v_vsync  0", COMMAND_UNKNOWN, "v_vsync0", "v_vsync", "1"},
        {"  \\\\v_gamma\t2.5  ", COMMAND_DONE, "v_gamma", "v_gamma", "2.500000"},
        {"v_brightness 1.5", COMMAND_DONE, "v_brightness", "v_brightness", "1.500000"},
        {"v_fullscreen 2", COMMAND_DONE, "v_fullscreen", "v_fullscreen", "1"},
        {"r_texture_anisotropy 8x", COMMAND_DONE, "r_texture_anisotropy", "r_texture_anisotropy",
         "8"},
        // Runs of spaces lose each pair: four vanish, three leave one.
        {"v_mode a    b", COMMAND_DONE, "v_mode", "v_mode", "ab"},
        {"v_mode a   b", COMMAND_DONE, "v_mode", "v_mode", "a b"},
        {"", COMMAND_EMPTY, "", "v_mode", "800x600x32"},
        {" \t ", COMMAND_EMPTY, "", "v_mode", "800x600x32"},
        {"unknown 1", COMMAND_UNKNOWN, "unknown", "unknown", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        // A fresh Config per case keeps one line's value from leaking into the next case's
        // expectation.
        auto config = MakeConfig(dir);
        std::string name;
        // The name is reported even for unknown commands and for the folded v_vsync0, and stays
        // empty for blank lines.
        EXPECT_EQ(c.result, config->ExecuteCommand(c.line, &name));
        EXPECT_EQ(c.name, name);
        EXPECT_EQ(c.value, config->GetValue(c.variable));
    }

    auto config = MakeConfig(dir);
    // Running a command clears its idle flag, so exit reads false until SetCommandFlag raises it
    // again.
    EXPECT_EQ(COMMAND_DONE, config->ExecuteCommand("exit now"));
    EXPECT_FALSE(config->GetBool("exit"));
    config->SetCommandFlag("exit", true);
    EXPECT_TRUE(config->GetBool("exit"));
    // A name with no such command is tolerated; the test only needs this call not to throw.
    config->SetCommandFlag("nothing", false);
}

TEST(Config, OwnersBindAndDetachTheirVariables)
{
    TempDir dir;
    auto config = MakeConfig(dir);
    std::int32_t first = 0;
    std::int32_t second = 0;
    // Registration matches names without case and applies the default at once, so first becomes 3.
    config->AddVariable("G_Level", CONFIG_TYPE_INT, true, &first, "3");
    // A second owner under the same name does not take over: second keeps 0 and the later command
    // writes into first.
    config->AddVariable("g_level", CONFIG_TYPE_INT, true, &second, "9");
    EXPECT_EQ(3, first);
    EXPECT_EQ(0, second);
    config->ExecuteCommand("g_level 5");
    EXPECT_EQ(5, first);

    // StoreValue detaches the owner but keeps its current text, so the value reads 5 while the
    // name no longer runs as a command or appears among the variable names.
    config->StoreValue("g_level");
    EXPECT_EQ("5", config->GetValue("g_level"));
    EXPECT_EQ(COMMAND_UNKNOWN, config->ExecuteCommand("g_level 6"));
    std::vector<std::string> names;
    config->GetVariableNames(names);
    EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), "g_level"));

    std::int32_t again = 0;
    // Re-registering picks up the stored 5 instead of the default 3, and ResetVariable then
    // returns to the default given in this call.
    config->AddVariable("g_level", CONFIG_TYPE_INT, true, &again, "3");
    EXPECT_EQ(5, again);
    config->ResetVariable("g_level");
    EXPECT_EQ(3, again);
}

TEST(Config, ChangesAreTrackedForOneFrame)
{
    TempDir dir;
    auto config = MakeConfig(dir);
    float volume = 0.0f;
    std::string name;
    // The final true asks for change tracking; a newly tracked variable starts flagged until the
    // frame ends.
    config->AddVariable("s_volume", CONFIG_TYPE_FLOAT, true, &volume, "0.5", true);
    config->AddVariable("s_name", CONFIG_TYPE_STRING, true, &name, "x", true);
    EXPECT_TRUE(config->GetVariableFlag("s_volume"));
    config->Update();
    config->EndFrame();
    EXPECT_FALSE(config->GetVariableFlag("s_volume"));

    // A drift of 0.00005 is not reported as a change, while moving to 0.6 and changing the string
    // both are.
    volume = 0.50005f;
    config->Update();
    EXPECT_FALSE(config->GetVariableFlag("s_volume"));
    volume = 0.6f;
    name = "y";
    config->Update();
    EXPECT_TRUE(config->GetVariableFlag("s_volume"));
    EXPECT_TRUE(config->GetVariableFlag("s_name"));
    // v_vsync was not changed this frame, so it has no flag.
    EXPECT_FALSE(config->GetVariableFlag("v_vsync"));
    config->EndFrame();
    EXPECT_FALSE(config->GetVariableFlag("s_name"));

    // reset_config takes effect in Update: v_vsync returns to its default of 1 and the owned
    // volume to its registration default of 0.5, and the command reads true again once it is idle.
    config->ExecuteCommand("v_vsync 0");
    config->ExecuteCommand("reset_config");
    config->Update();
    EXPECT_TRUE(config->IsVSync());
    EXPECT_EQ(0.5f, volume);
    EXPECT_TRUE(config->GetBool("reset_config"));
}

TEST(Config, SettingsRoundTripThroughTheFile)
{
    TempDir dir;
    TestSupport::ScopedFileManager files(dir.EnginePath(), false);
    {
        auto config = MakeConfig(dir);
        std::string key;
        config->AddVariable("ui_console_key", CONFIG_TYPE_STRING, true, &key, "~");
        config->ExecuteCommand("v_mode 1280x720x32");
        config->ExecuteCommand("v_gamma 0.25");
        // exit is run here to show that commands never reach the file.
        config->ExecuteCommand("exit");
        config->StoreValue("ui_console_key");
        config->Save();
    }
    const std::string written = dir.ReadFile("settings/game.ini");
    // The file starts with c_invert_mouse, uses CRLF line ends, includes the detached
    // ui_console_key and writes floats with six decimals.
    EXPECT_EQ(0u, written.find("c_invert_mouse 0\r\n"));
    EXPECT_NE(std::string::npos, written.find("\r\nui_console_key ~\r\n"));
    EXPECT_NE(std::string::npos, written.find("\r\nv_gamma 0.250000\r\n"));
    EXPECT_EQ(std::string::npos, written.find("exit"));
    EXPECT_EQ(std::string::npos, written.find("reset_config"));

    auto config = MakeConfig(dir);
    config->Load();
    EXPECT_EQ("1280x720x32", config->GetVideoMode());
    EXPECT_EQ(0.25f, config->GetGamma());
    // Load keeps lines for names not yet registered, so ui_console_key gets ~ from the file rather
    // than its new default.
    std::string key;
    config->AddVariable("ui_console_key", CONFIG_TYPE_STRING, true, &key, "`");
    EXPECT_EQ("~", key);
}

// A value read from a file, saved and read again comes back as it was read,
// whatever bytes the file held and whether or not it had a mark.
TEST(Config, StringValuesSurviveASaveAndALoad)
{
    // Each value is raw bytes, some not UTF-8, written with and without the mark that
    // MakeSettingsFile can put in front.
    const struct
    {
        const char* value;
        bool mark;
    } cases[] = {{"Zo\xC3\xAB", false}, {"Zo\xC3\xAB", true}, {"caf\xE9 au lait", false},
                 {"caf\xE9", true},     {"\xFF\xFE!", false}, {"plain", false}};
    for (const auto& each : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(std::string(each.value)) +
                     (each.mark ? " with a mark" : " without a mark"));
        TempDir dir;
        TestSupport::ScopedFileManager files(dir.EnginePath(), false);
        dir.WriteFile("settings/game.ini", TestSupport::MakeSettingsFile(
                                               {std::string("g_name ") + each.value}, each.mark));
        // Holds the value as read the first time, which the second load must match.
        std::string first;
        {
            auto config = MakeConfig(dir);
            std::string name;
            config->AddVariable("g_name", CONFIG_TYPE_STRING, true, &name, "");
            config->Load();
            first = name;
            config->StoreValue("g_name");
            config->Save();
        }
        auto config = MakeConfig(dir);
        std::string name;
        config->AddVariable("g_name", CONFIG_TYPE_STRING, true, &name, "");
        config->Load();
        EXPECT_EQ(first, name);
        // No case may read as empty, so a value that failed to load cannot pass by matching an
        // equally empty second read.
        EXPECT_FALSE(first.empty());
    }
    // Text that is UTF-8 keeps every byte.
    TempDir dir;
    TestSupport::ScopedFileManager files(dir.EnginePath(), false);
    dir.WriteFile("settings/game.ini", TestSupport::MakeSettingsFile({"g_name Zo\xC3\xAB"}, false));
    auto config = MakeConfig(dir);
    std::string name;
    config->AddVariable("g_name", CONFIG_TYPE_STRING, true, &name, "");
    config->Load();
    EXPECT_EQ("Zo\xC3\xAB", name);
}

// Hand-edited files: a character cut at the end of a line in a file with a
// mark, and a NUL inside a value without one.
TEST(Config, DamagedValuesKeepTheOtherSettingsAndSurviveASave)
{
    // read is the text the value must come back as on every load.
    const struct
    {
        std::string value;
        bool mark;
        std::string read;
    } cases[] = {{"x\xE2", true, "x\xEF\xBF\xBD"},
                 {"x\xC3", true, "x\xEF\xBF\xBD"},
                 {std::string("a\0b", 3), false, std::string("a\0b", 3)}};
    for (const auto& each : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(each.value));
        TempDir dir;
        TestSupport::ScopedFileManager files(dir.EnginePath(), false);
        dir.WriteFile(
            "settings/game.ini",
            TestSupport::MakeSettingsFile({"g_name " + each.value, "v_fullscreen 0"}, each.mark));
        // The second pass loads the file the first pass saved, so the damaged value must read the
        // same after a save.
        for (int load = 0; load < 2; ++load)
        {
            SCOPED_TRACE(load);
            auto config = MakeConfig(dir);
            std::string name;
            config->AddVariable("g_name", CONFIG_TYPE_STRING, true, &name, "");
            config->Load();
            EXPECT_EQ(each.read, name);
            // The damaged line must not stop the v_fullscreen line after it from applying.
            EXPECT_FALSE(config->IsFullScreen());
            config->Save();
        }
    }
}

// A file that is not text is named in the log once and leaves every default,
// a line for a later variable too; damage inside a value is no such file.
TEST(Config, AFileThatIsNotTextIsLoggedAndLeavesTheDefaults)
{
    // A fixed seed keeps the noise the same on every run.
    std::mt19937 random(7);
    std::string noise(1024, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random() & 0xFF);
    // used says whether the file counts as settings text, in which case both of its lines apply.
    const struct
    {
        const char* name;
        std::string bytes;
        bool used;
    } cases[] = {
        {"random bytes", noise, false},
        {"zeros", std::string(512, '\0'), false},
        {"settings with a line of zeros",
         TestSupport::MakeSettingsFile({"v_fullscreen 0", std::string(6, '\0'), "g_later 7"},
                                       false),
         false},
        {"a NUL inside a value",
         TestSupport::MakeSettingsFile({"v_fullscreen 0", std::string("g_later 7\0", 10)}, false),
         true},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.name);
        TempDir dir;
        TestSupport::ScopedLog log;
        TestSupport::ScopedFileManager files(dir.EnginePath(), false);
        dir.WriteFile("settings/game.ini", each.bytes);
        auto config = MakeConfig(dir);
        config->Load();
        std::int32_t later = 0;
        // g_later is registered after Load, so 7 can only come from a line Load kept for it; a
        // file refused as not text gives nothing, and the default of 1 stays.
        config->AddVariable("g_later", CONFIG_TYPE_INT, true, &later, "1");
        EXPECT_EQ(!each.used, config->IsFullScreen());
        EXPECT_EQ(each.used ? 7 : 1, later);
        EXPECT_EQ("800x600x32", config->GetVideoMode());

        std::size_t errors = 0;
        // Errors are counted among this frame's messages in the scoped log.
        for (const LogMessage& message : log.Log().GetFrameMessages())
            errors += message.level == MESSAGE_ERROR ? 1 : 0;
        // A refused file gives exactly one error, and a NUL inside a value gives none.
        EXPECT_EQ(each.used ? 0u : 1u, errors);
        EXPECT_EQ(!each.used,
                  log.Contains(L"Cannot load the settings from '" +
                               compat::DisplayPath(dir.EnginePath() + L"\\settings\\game.ini") +
                               L"': it is not text"));
    }
}

TEST(Config, LoadAppliesLinesOfLaterVariablesAndForcedDefaults)
{
    TempDir dir;
    TestSupport::ScopedFileManager files(dir.EnginePath(), false);
    // The double space folds v_vsync  0 into v_vsync0, so v_vsync keeps its default, the comment
    // line is skipped, and of the two g_later lines the first, 7, is the one that applies.
    dir.WriteFile("settings/game.ini",
                  TestSupport::MakeSettingsFile({"V_MODE 1024x768x32", "v_fullscreen 0",
                                                 "g_later 7", "g_later 8", "v_vsync  0",
                                                 "\\\\ a comment", "v_widescreen 1"},
                                                false));
    // With these constructor arguments, the mode 640x480x16 wins over the file's V_MODE line, and
    // the file's v_widescreen 1 does not show.
    Config config(dir.EnginePath() + L"\\settings", L"game", true, "640x480x16", false, true, true,
                  false);
    config.Load();
    EXPECT_EQ("640x480x16", config.GetVideoMode());
    EXPECT_FALSE(config.IsFullScreen());
    EXPECT_FALSE(config.IsWideScreen());
    EXPECT_TRUE(config.IsVSync());

    std::int32_t later = 0;
    config.AddVariable("g_later", CONFIG_TYPE_INT, true, &later, "1");
    EXPECT_EQ(7, later);
    std::int32_t typo = 0;
    config.AddVariable("v_vsync0", CONFIG_TYPE_INT, false, &typo, "0");
    EXPECT_EQ(0, typo);
}

TEST(Config, AFailedSaveKeepsTheOldFile)
{
    TempDir dir;
    TestSupport::ScopedLog log;
    TestSupport::ScopedFileManager files(dir.EnginePath(), false);
    const std::string old = TestSupport::MakeSettingsFile({"v_mode 1x1x1"});
    dir.WriteFile("settings/game.ini", old);
    auto config = MakeConfig(dir);

    // Writes are made to fail past 40, and -1 lifts that again, so only this Save fails and the
    // old text must survive it.
    compat::SetWriteFailureAfter(40);
    config->Save();
    compat::SetWriteFailureAfter(-1);
    EXPECT_EQ(old, dir.ReadFile("settings/game.ini"));
    // The log says why, not only that it failed.
    EXPECT_TRUE(log.Contains(L"Failed to write"));
    EXPECT_TRUE(log.Contains(L"game.ini' file: No space left on device"));

    // With failures lifted, the same Config saves normally and replaces the file.
    config->Save();
    EXPECT_NE(old, dir.ReadFile("settings/game.ini"));
}

TEST(Config, VideoModes)
{
    struct Case
    {
        std::string text;
        std::uint32_t width, height, bits;
    };
    // The separator may be an upper-case X. A mode without a bit depth, or an empty one, gives
    // 640x480x16, while three parts that are not numbers give zeros.
    const Case cases[] = {
        {"1024x768x32", 1024, 768, 32},
        {"800X600x16", 800, 600, 16},
        {"1280x1024", 640, 480, 16},
        {"", 640, 480, 16},
        {"ax b x", 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The outputs start at 1, so each case shows that all three are written.
        std::uint32_t width = 1, height = 1, bits = 1;
        ParseVideoMode(c.text, &width, &height, &bits);
        EXPECT_EQ(c.width, width);
        EXPECT_EQ(c.height, height);
        EXPECT_EQ(c.bits, bits);
    }
    // Null outputs are accepted.
    ParseVideoMode("1x2x3", nullptr, nullptr, nullptr);
}
