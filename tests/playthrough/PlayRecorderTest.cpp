#include "tests/support/playthrough/PlayRecorder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/playthrough/PlayScript.h"
#include "tests/support/playthrough/PlaythroughDriver.h"

using TestSupport::PlayScript;
using TestSupport::PlayStep;

// The player's input reaches the recorder as SDL queues it; pushed events
// stand in for a human here.
TEST(PlayRecorder, WritesThePlayAsGatedStepsOfTheSameForm)
{
    TestSupport::PlaythroughDriver driver({});
    driver.Install(std::filesystem::path(QM_SAMPLE_FOLDER));
    driver.Start();
    driver.WaitVar("_engine_track_welcome", "1", 2400);
    TestSupport::PlayRecorder recorder(driver);
    driver.AfterEachFrame([&recorder] { recorder.AfterFrame(); });

    driver.ClickLayer("main_menu_loaded_mn", "window_welcome/controls/edit_box/text");
    driver.Type("Zo\xc3\xab");
    driver.ClickLayer("main_menu_loaded_mn", "window_welcome/controls/button_ok");
    driver.WaitVar("_menu_shown", "1", 120);
    recorder.NoteScreenshot("menu");
    // A drag over the whole screen is no layer's click.
    driver.Move(100, 100);
    driver.Down();
    driver.Move(900, 600);
    driver.Up();
    driver.Key("Escape");
    recorder.Finish();

    const PlayScript script = PlayScript::Parse(recorder.Text(), "recorded.play");
    std::vector<std::string> lines;
    for (const PlayStep& step : script.GetSteps())
        if (step.kind != PlayStep::Kind::WaitVar)
            lines.push_back(PlayScript::Format(step));
    const std::vector<std::string> expected = {
        "ClickLayer main_menu_loaded_mn window_welcome/controls/edit_box/text",
        "Type \"Zo\xc3\xab\"",
        "ClickLayer main_menu_loaded_mn window_welcome/controls/button_ok/text",
        "Screenshot menu",
        "Move 100 100",
        "Down left",
        "Move 900 600",
        "Up left",
        "Key Escape",
    };
    EXPECT_EQ(expected, lines) << recorder.Text();
    // The profile's creation answered the OK button: its gate waits for it.
    for (std::size_t i = 0; i + 1 < script.GetSteps().size(); ++i)
    {
        const PlayStep& step = script.GetSteps()[i];
        if (step.kind == PlayStep::Kind::ClickLayer &&
            step.arguments[1].find("button_ok") != std::string::npos)
        {
            const PlayStep& gate = script.GetSteps()[i + 1];
            EXPECT_EQ(PlayStep::Kind::WaitVar, gate.kind);
            EXPECT_NE("_engine_game_logic_state", gate.arguments[0]) << recorder.Text();
        }
    }
}

// The recorder saves a human's window pixels as the GUI's points, which the
// driver plays back through ToWindow: both ways must agree at any shape of
// full screen, or a recording made letterboxed clicks beside its targets.
struct ScreenShape
{
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
    bool fullScreen;
    bool wideScreen;
};

class PlayRecorderPoints : public ::testing::TestWithParam<ScreenShape>
{
};

TEST_P(PlayRecorderPoints, WindowPixelsAndGuiPointsRoundTrip)
{
    const ScreenShape& shape = GetParam();
    TestSupport::PlaythroughDriver::Options options;
    options.width = shape.width;
    options.height = shape.height;
    options.desktopWidth = shape.width;
    options.desktopHeight = shape.height;
    options.fullScreen = shape.fullScreen;
    options.wideScreen = shape.wideScreen;
    TestSupport::PlaythroughDriver driver(options);
    driver.Install(std::filesystem::path(QM_SAMPLE_FOLDER));
    driver.Start();
    driver.Tick();

    const int w = static_cast<int>(shape.width);
    const int h = static_cast<int>(shape.height);
    const std::vector<std::pair<int, int>> pixels = {
        {0, 0}, {w / 2, h / 2}, {w - 1, h - 1}, {w / 3, h - 5}, {w - 200, 40}};
    for (const auto& [px, py] : pixels)
    {
        float x = 0.0f;
        float y = 0.0f;
        driver.FromWindow(px, py, x, y);
        int backX = -1;
        int backY = -1;
        driver.ToWindow(x, y, backX, backY);
        EXPECT_EQ(px, backX) << "(" << px << ", " << py << ") -> (" << x << ", " << y << ")";
        EXPECT_EQ(py, backY) << "(" << px << ", " << py << ") -> (" << x << ", " << y << ")";
    }
    // A point of the picture's middle stays in the middle whatever the shape.
    float x = 0.0f;
    float y = 0.0f;
    int cx = 0;
    int cy = 0;
    driver.ToWindow(512.0f, 384.0f, cx, cy);
    driver.FromWindow(cx, cy, x, y);
    EXPECT_NEAR(512.0f, x, 2.0f);
    EXPECT_NEAR(384.0f, y, 2.0f);
    driver.Stop();
}

INSTANTIATE_TEST_SUITE_P(PlayRecorder, PlayRecorderPoints,
                         ::testing::Values(ScreenShape{"window", 512, 384, false, false},
                                           ScreenShape{"letterboxed", 1280, 800, true, false},
                                           ScreenShape{"wide", 1280, 800, true, true},
                                           ScreenShape{"narrower", 1280, 1024, true, false}),
                         [](const ::testing::TestParamInfo<ScreenShape>& info)
                         { return std::string(info.param.name); });
