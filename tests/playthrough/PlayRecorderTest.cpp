#include "tests/support/playthrough/PlayRecorder.h"

#include <filesystem>
#include <string>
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
