/*
 * Drives the interface panel and a dialog through ten thousand seeded random frames of cursor
 * moves, clicks, toggles, rune spawns, comments and dialog starts and stops. After each frame it
 * asserts that every fraction the panel and dialog report stays within 0 to 1, and that the
 * dialog's phrase index stays inside its phrase list. A final stretch of quiet frames with the
 * button up then checks that all spawned hint runes have run out. The fixed seed makes a failure
 * repeat at the frame number streamed into the failing assertion.
 */
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "game/logic/CommentBox.h"
#include "game/logic/Dialog.h"
#include "game/logic/HintRune.h"
#include "game/logic/MiniGameDescription.h"
#include "game/logic/UI.h"
#include "scenes/SceneVariableManager.h"
#include "tests/game/logic/HudTestSystem.h"
#include "tools/Sprite2D.h"

using namespace TestSupport;

namespace
{

// Inclusive at both ends, so a value resting exactly at 0 or 1 passes; NaN fails both comparisons
// and so fails the check.
bool InUnit(float value)
{
    return value >= 0.0f && value <= 1.0f;
}

TEST(HudRandomFrames, ValuesStayInRangeAndRunesEnd)
{
    HudTestSystem hud;
    ASSERT_TRUE(hud.Ok());
    auto ui = hud.MakeUI(&hud.Groups());
    TheGame::Dialog dialog(hud.Texts(), hud.Variables(), hud.Keeper(), ui->GetScene());
    // Fixed seed 41: every run draws the same sequence, so the frame reported by a failing
    // assertion can be replayed.
    std::mt19937 random(41);
    // chance(p) is true for p of the 100 equally likely draws 0 to 99, so chance(1) fires about
    // once per hundred frames and chance(100) always.
    const auto chance = [&](int percent)
    { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
    const auto coordinate = [&](float high)
    { return std::uniform_real_distribution<float>(0.0f, high)(random); };

    for (int frame = 0; frame < 10000; ++frame)
    {
        // Drawn once per frame so the same flag both skips the dialog's update and is handed to
        // the panel's Update.
        const bool paused = chance(10);
        hud.MoveTo(coordinate(800.0f), coordinate(600.0f));
        hud.Mouse(chance(15));
        // Frame lengths run from 0 to 60 ms, zero included, so the animations also see frames in
        // which no time passes.
        hud.Frame(static_cast<std::uint32_t>(std::uniform_int_distribution<int>(0, 60)(random)));
        ui->SetButtonsEnabled(chance(80));
        ui->SetPanelShown(chance(70));
        ui->SetButtonMode(chance(50) ? 1 : 0);
        ui->SetItemsListShown(chance(50));
        ui->GetDescription().SetShown(chance(50));
        if (chance(2))
            ui->AddHintRune({coordinate(1024.0f), coordinate(768.0f)}, coordinate(200.0f),
                            ui->GetRuneContainer());
        if (chance(2))
            ui->GetCommentBox().Show(L"A comment of some length", 3.0f, chance(80));
        if (chance(1))
            dialog.Start(chance(50) ? "talk" : "solo", chance(50));
        if (chance(1))
            dialog.Stop();
        // Set at random whether or not a dialog is running.
        if (chance(5))
            hud.Variables().SetVar("_show_next_dialog_phrase", "1");
        if (!paused)
            dialog.Update();
        ui->Update(paused, chance(5), chance(5));
        ui->IsMouseOver();
        ui->IsHintButtonPushed();
        ui->IsDiaryButtonClicked();
        hud.EndFrame();

        ASSERT_TRUE(InUnit(ui->GetSlide())) << frame;
        ASSERT_TRUE(InUnit(ui->GetCommentBox().GetAlpha())) << frame;
        ASSERT_TRUE(InUnit(ui->GetDescription().GetPosition())) << frame;
        ASSERT_TRUE(InUnit(dialog.GetAlpha())) << frame;
        // The index is checked only when there are phrases; with none it is not constrained.
        const auto count = static_cast<std::int32_t>(dialog.GetPhrases().size());
        if (count > 0)
        {
            ASSERT_GE(dialog.GetIndex(), 0) << frame;
            ASSERT_LT(dialog.GetIndex(), count) << frame;
        }
        // Only the first rune of each hint rune is checked, and its colour's alpha must stay a
        // fraction.
        for (const auto& rune : ui->GetHintRunes())
            ASSERT_TRUE(InUnit(rune->GetRunes()[0]->GetColor().a)) << frame;
    }
    // Button released so the closing frames carry no clicks.
    hud.Mouse(false);
    // 260 frames of 20 ms give 5.2 s of clock with no new runes added; every rune spawned above
    // must be gone by the end.
    for (int frame = 0; frame < 260; ++frame)
    {
        hud.Frame(20);
        ui->Update(false, false, false);
        hud.EndFrame();
    }
    EXPECT_TRUE(ui->AreHintRunesEmpty());
}

} // namespace
