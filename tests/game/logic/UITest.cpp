/*
 * Tests of the game's UI object, driven through a HUD test system that writes the scene, feeds
 * mouse input and counts windows. Each test builds a UI with Make, then runs frames in a fixed
 * order: the system's frame begins, the UI's Update runs with the pause, diary and map flags, and
 * the frame ends. The click helpers leave their last frame open so that push and click queries
 * read the frame the button came in. Release must then close that frame before the next Step.
 * Tests check scene variables, windows, button pushes, slide positions, popups and drawn pixels.
 */
#include "game/logic/UI.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/StringUtils.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/AnimationControl.h"
#include "game/logic/CommentBox.h"
#include "game/logic/GroupsDisplayList.h"
#include "game/logic/HintRune.h"
#include "game/logic/MiniGameDescription.h"
#include "game/logic/PopupItemsManager.h"
#include "game/logic/RapidClickPenaltyVideo.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/game/logic/HudTestSystem.h"
#include "tests/support/logic/PixelColours.h"
#include "tools/Sprite2D.h"
#include "tools/VideoPlayer.h"

using namespace TestSupport;
using TheGame::HintRune;
using TheGame::UI;
using ZephraEngine::Vector2;

namespace
{

constexpr const char* kHintButton =
    "right_part_parent/hint_skip_button_parent/hint_button_parent/hint_button";

// Fixture owning the HUD system and the UI under test; TearDown drops the UI before the system it
// was built on.
class UITest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_hud.Ok()); }
    void TearDown() override { m_ui.reset(); }

    // Replaces any earlier UI. Only with withList does the UI get the system's groups list, and
    // without it GetItemsList stays null.
    UI& Make(bool withList = false)
    {
        m_ui = m_hud.MakeUI(withList ? &m_hud.Groups() : nullptr);
        return *m_ui;
    }
    // One whole frame: Update runs between the frame's start and its end, so it sees that frame's
    // mouse state and time step.
    void Step(bool paused = false, bool diaryOpen = false, bool mapOpen = false,
              std::uint32_t milliseconds = 20)
    {
        m_hud.Frame(milliseconds);
        m_ui->Update(paused, diaryOpen, mapOpen);
        m_hud.EndFrame();
    }
    std::string Var(const std::string& name) { return m_hud.Variables().GetVar(name); }
    // Looks in the variable map itself, so a variable made with an empty value counts while one
    // never made does not.
    bool HasVar(const std::string& name)
    {
        return m_hud.Variables().GetVariables().count(name) != 0;
    }
    // A click on the point in the next frame; the button is up again after.
    void ClickAndStep(float x, float y, bool paused = false)
    {
        m_hud.MoveTo(x, y);
        Step(paused);
        m_hud.Mouse(true);
        m_hud.Frame();
        m_ui->Update(paused, false, false);
    }
    // A button's click comes with the release: pressed in one frame,
    // released in the next, which is left open for the queries.
    void PushAndStep(float x, float y, bool paused = false)
    {
        // Three frames: hover, press, then the release frame, where the push is reported.
        m_hud.MoveTo(x, y);
        Step(paused);
        m_hud.Mouse(true);
        Step(paused);
        m_hud.Mouse(false);
        m_hud.Frame();
        m_ui->Update(paused, false, false);
    }
    // Ends the frame the helpers left open, then lifts the mouse for whatever frame comes next.
    void Release()
    {
        m_hud.EndFrame();
        m_hud.Mouse(false);
    }

    HudTestSystem m_hud;
    std::unique_ptr<UI> m_ui;
};

TEST_F(UITest, AMissingRequiredLayerIsFatalAndLeavesNoWindowBehind)
{
    // The first pool size serves as the count of live windows.
    const std::size_t windowsBefore = m_hud.System().PoolSizes()[0];
    for (const char* path :
         {"left_part_parent", "right_part_parent",
          "left_part_parent/diary_ui_parent/book_selection", "bonus_container/bonus_0/points",
          "bonus_container/bonus_2/points", "bonus_container/bonus_4/points"})
    {
        // Writes a scene with only this path left out, so each case tests one missing layer.
        m_hud.WriteScene({path});
        EXPECT_EQ(L"UI ctor. can't find layer: " + ZephraEngine::NarrowToWide(path),
                  SceneTestSystem::AbortMessage([&] { Make(); }))
            << path;
        // The same count after each abort shows the windows made before the failure were all
        // released.
        EXPECT_EQ(windowsBefore, m_hud.System().PoolSizes()[0]) << path;
    }
}

TEST_F(UITest, ConstructionStartsTheSceneAndMakesItsVariablesAndWindows)
{
    // Set before construction to show the UI overwrites it with an empty value.
    m_hud.Variables().SetVar("_ui_is_item_list_showed", "1");
    UI& ui = Make();
    EXPECT_EQ(SceneTools::ScenePlayer::PLAY_RUNNING, ui.GetScene().GetPlayState());
    EXPECT_TRUE(ui.GetScene().IsInitPending());
    for (const char* name : {"_diary_record_count", "_click_on_map", "_ui_is_item_list_showed"})
    {
        EXPECT_TRUE(HasVar(name)) << name;
        EXPECT_EQ("", Var(name)) << name;
    }
    for (ZephraEngine::GUIWindow* window :
         {ui.GetListContainer(), ui.GetRuneContainer(), ui.GetCommentContainer()})
        EXPECT_EQ(10, window->GetLayer());
    // The blockers are children of the parts, so they follow them when the parts slide.
    EXPECT_EQ(ui.GetLeftPart(), ui.GetLeftBlocker()->GetParent());
    EXPECT_EQ(ui.GetRightPart(), ui.GetRightBlocker()->GetParent());
    EXPECT_FLOAT_EQ(155.0f, ui.GetLeftBlocker()->GetSize().x);
    EXPECT_FLOAT_EQ(165.0f, ui.GetLeftBlocker()->GetSize().y);
    EXPECT_FLOAT_EQ(67.0f, ui.GetRightBlocker()->GetPosition().x);
    EXPECT_FLOAT_EQ(210.0f, ui.GetRightBlocker()->GetSize().y);
    EXPECT_EQ(nullptr, ui.GetItemsList());
    EXPECT_EQ(UI::kPopupLayers, ui.GetPopupItems().GetItems().size());
    EXPECT_EQ("bonus_container/bonus_3/points", ui.GetPopupItems().GetItems()[3].layer->GetPath());
    EXPECT_EQ("default", ui.GetCursorName());
    EXPECT_TRUE(ui.AreButtonsEnabled());
    EXPECT_TRUE(ui.AreHintRunesEmpty());

    // Everything goes with it.
    const std::size_t windows = m_hud.System().PoolSizes()[0];
    m_ui.reset();
    // Fewer windows after the reset shows the UI's windows went with it.
    EXPECT_GT(windows, m_hud.System().PoolSizes()[0]);
}

TEST_F(UITest, TheMapClickLastsUntilTheNextUpdate)
{
    Make();
    // A value written outside the scene does not outlast the next update.
    m_hud.Variables().SetVar("_click_on_map", "from the game");
    Step();
    EXPECT_EQ("", m_ui->GetClickOnMap());
    // The script's own request is read between two updates.
    m_hud.Variables().SetVar("probe_map", "1");
    Step();
    EXPECT_EQ("map", m_ui->GetClickOnMap());
    // Once the probe is cleared the next update reports nothing again, so a map click lasts only
    // until the update after it.
    m_hud.Variables().SetVar("probe_map", "");
    Step();
    EXPECT_EQ("", m_ui->GetClickOnMap());
}

TEST_F(UITest, APauseFreezesTheSceneTakesItsInputAndHidesAndFreezesRunes)
{
    Make();
    Step();
    HintRune& rune = m_ui->AddHintRune({300.0f, 300.0f}, 100.0f, m_ui->GetRuneContainer());
    Step();
    const float sceneTime = m_ui->GetScene().GetSceneTime();
    const float radius = rune.GetRadius();
    const std::string updates = Var("probe_updates");

    // The hint button lies at (700, 50); pushed while paused, it reports nothing.
    PushAndStep(700.0f, 50.0f, true);
    EXPECT_FALSE(m_ui->IsHintButtonPushed());
    Release();
    EXPECT_FALSE(m_ui->GetScene().GetLayers().IsInputEnabled());
    EXPECT_FALSE(m_ui->GetScene().GetSceneWindow()->IsOwnEnabled());
    // Neither the scene time nor the script's update counter moved, so the paused scene did not
    // run.
    EXPECT_FLOAT_EQ(sceneTime, m_ui->GetScene().GetSceneTime());
    EXPECT_EQ(updates, Var("probe_updates"));
    EXPECT_FALSE(rune.GetWindow()->IsOwnVisible());
    EXPECT_FLOAT_EQ(radius, rune.GetRadius());

    // The diary or the map hide the runes too, but the scene runs.
    Step(false, true, false);
    EXPECT_FALSE(rune.GetWindow()->IsOwnVisible());
    EXPECT_FLOAT_EQ(radius, rune.GetRadius());
    EXPECT_TRUE(m_ui->GetScene().GetLayers().IsInputEnabled());
    Step();
    EXPECT_TRUE(rune.GetWindow()->IsOwnVisible());
    // Shown again with nothing open, the rune resumes and its radius shrinks.
    EXPECT_LT(rune.GetRadius(), radius);
}

TEST_F(UITest, ButtonsReportPushesOnlyWhileEnabled)
{
    Make();
    PushAndStep(700.0f, 50.0f);
    EXPECT_TRUE(m_ui->IsHintButtonPushed());
    EXPECT_FALSE(m_ui->IsSkipButtonPushed());
    Release();
    m_ui->SetButtonsEnabled(false);
    PushAndStep(700.0f, 50.0f);
    EXPECT_FALSE(m_ui->IsHintButtonPushed());
    Release();
    m_ui->SetButtonsEnabled(true);
    // The skip button lies at (700, 150), below the hint button.
    PushAndStep(700.0f, 150.0f);
    EXPECT_TRUE(m_ui->IsSkipButtonPushed());
    Release();
}

TEST_F(UITest, AHintButtonThatIsNoButtonAbortsOnlyWhileInputIsOn)
{
    // Builds the hint layer as something other than a button.
    m_hud.WriteScene({.leaveOut = {}, .hintNotButton = true});
    Make();
    // While paused the query returns false without checking the layer's type.
    Step(true);
    EXPECT_FALSE(m_ui->IsHintButtonPushed());
    Step();
    EXPECT_EQ(L"Scene '" + ZephraEngine::NarrowToWide(m_ui->GetScene().GetName()) +
                  L"'. FunctionIsButtonPushed(): Layer 'hint_button' is not a button!",
              SceneTestSystem::AbortMessage([&] { m_ui->IsHintButtonPushed(); }));
}

TEST_F(UITest, ButtonModeWritesItsVariablesOnlyOnAChange)
{
    Make();
    m_ui->SetSkipChargeTime(12.5f);
    // Mode 1 writes "skip" and the stored charge time, printed with six decimals.
    m_ui->SetButtonMode(1);
    EXPECT_EQ("skip", Var("_change_hint_button_mode"));
    EXPECT_EQ("12.500000", Var("_SKIP_CHARGE_TIME"));
    // Clearing the variable and setting the same mode again leaves it cleared: nothing is written
    // without a change of mode.
    m_hud.Variables().SetVar("_SKIP_CHARGE_TIME", "");
    m_ui->SetButtonMode(1);
    EXPECT_EQ("", Var("_SKIP_CHARGE_TIME"));
    // Mode 0 writes "hint" but leaves the charge time untouched.
    m_ui->SetButtonMode(0);
    EXPECT_EQ("hint", Var("_change_hint_button_mode"));
    EXPECT_EQ("", Var("_SKIP_CHARGE_TIME"));
    m_ui->SetButtonMode(1);
    EXPECT_EQ("12.500000", Var("_SKIP_CHARGE_TIME"));
    // Other modes are only stored.
    m_ui->SetButtonMode(7);
    EXPECT_EQ(7, m_ui->GetButtonMode());
    EXPECT_EQ("skip", Var("_change_hint_button_mode"));

    m_ui->SetHintUsed(0.5f);
    EXPECT_EQ("0.500000", Var("_hint_used"));
    m_ui->SetSkipUsed();
    EXPECT_EQ("1", Var("_skip_used"));
}

TEST_F(UITest, TheListFlagRisesOnceAndStays)
{
    Make();
    // Without an items list the flag is never written.
    m_ui->SetItemsListShown(true);
    EXPECT_EQ("", Var("_ui_is_item_list_showed"));

    Make(true);
    m_ui->SetItemsListShown(false);
    EXPECT_EQ("", Var("_ui_is_item_list_showed"));
    m_ui->SetItemsListShown(true);
    EXPECT_EQ("1", Var("_ui_is_item_list_showed"));
    // After the flag is cleared by hand, hiding and showing again does not rewrite it, though the
    // UI still counts the list as shown.
    m_hud.Variables().SetVar("_ui_is_item_list_showed", "");
    m_ui->SetItemsListShown(false);
    m_ui->SetItemsListShown(true);
    EXPECT_EQ("", Var("_ui_is_item_list_showed"));
    EXPECT_TRUE(m_ui->IsItemsListShowed());
}

TEST_F(UITest, TheMouseIsOverALayerOrTheListsHitWindow)
{
    Make(true);
    // Two steps after each move before the hover queries are read.
    m_hud.MoveTo(50.0f, 50.0f);
    Step();
    Step();
    EXPECT_TRUE(m_ui->IsMouseOver());
    EXPECT_FALSE(m_ui->IsMouseOverItemsList());

    m_hud.MoveTo(500.0f, 300.0f);
    Step();
    Step();
    EXPECT_FALSE(m_ui->IsMouseOver());

    // The strip's hit window lies below the screen's edge here: its own
    // flag stands for the cursor.
    m_ui->GetItemsList()->GetHitArea()->SetHover(true);
    EXPECT_TRUE(m_ui->IsMouseOverItemsList());
    EXPECT_TRUE(m_ui->IsMouseOver());
}

TEST_F(UITest, ThePartsSlideOutInTwoThirdsOfASecondAndBackFromWhereTheyAre)
{
    Make();
    const Vector2 left = m_ui->GetLeftPart()->GetPosition();
    const Vector2 right = m_ui->GetRightPart()->GetPosition();
    m_ui->SetPanelShown(false);
    // Ten 20 ms frames are 0.2 s; the slide falls from 1 to 0.7, and 0.3 of the parts' 200-unit
    // travel is 60 units.
    for (int i = 0; i < 10; ++i)
        Step(false, false, false, 20);
    EXPECT_NEAR(0.7f, m_ui->GetSlide(), 1e-4f);
    // The left part moves up and left, the right part up and right.
    EXPECT_NEAR(left.x - 60.0f, m_ui->GetLeftPart()->GetPosition().x, 1e-3f);
    EXPECT_NEAR(left.y - 60.0f, m_ui->GetLeftPart()->GetPosition().y, 1e-3f);
    EXPECT_NEAR(right.x + 60.0f, m_ui->GetRightPart()->GetPosition().x, 1e-3f);
    EXPECT_NEAR(right.y - 60.0f, m_ui->GetRightPart()->GetPosition().y, 1e-3f);

    // Reversed mid-way: back over the same 0.2 s.
    m_ui->SetPanelShown(true);
    // Reversed at 0.7, ten more frames take the slide back to exactly 1, so it returns from where
    // it stood.
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_NEAR(1.0f, m_ui->GetSlide(), 1e-4f);
    EXPECT_NEAR(left.x, m_ui->GetLeftPart()->GetPosition().x, 1e-3f);

    m_ui->SetPanelShown(false);
    // 33 frames are 0.66 s, just under two thirds of a second, so the slide is still above zero;
    // the 34th frame brings it to zero.
    for (int i = 0; i < 33; ++i)
        Step();
    EXPECT_GT(m_ui->GetSlide(), 0.0f);
    Step();
    EXPECT_FLOAT_EQ(0.0f, m_ui->GetSlide());
    EXPECT_NEAR(left.x - 200.0f, m_ui->GetLeftPart()->GetPosition().x, 1e-3f);
    EXPECT_NEAR(right.y - 200.0f, m_ui->GetRightPart()->GetPosition().y, 1e-3f);
}

TEST_F(UITest, TheDiaryButtonIsClickedAndSwitched)
{
    Make();
    // The click is read in its own press frame.
    ClickAndStep(60.0f, 60.0f);
    EXPECT_TRUE(m_ui->IsDiaryButtonClicked());
    Release();
    // After the release and one more frame the click is gone.
    Step();
    EXPECT_FALSE(m_ui->IsDiaryButtonClicked());

    m_ui->SetDiaryButtonEnabled(false);
    const SceneTools::SceneLayer& book =
        *m_ui->GetScene().GetLayer("left_part_parent/diary_ui_parent/book_selection");
    // The control sits on the layer itself or, failing that, on its sprite.
    const ZephraEngine::GUIWindow* control =
        book.GetControl() != nullptr ? book.GetControl() : book.GetSprite()->GetControl();
    EXPECT_FALSE(control->IsOwnEnabled());
    m_ui->SetDiaryButtonEnabled(true);
    EXPECT_TRUE(control->IsOwnEnabled());
}

TEST_F(UITest, ThePenaltyVideoHidesWhenItStops)
{
    Make();
    TheGame::RapidClickPenaltyVideo& video = m_ui->GetPenaltyVideo();
    video.Play();
    EXPECT_TRUE(m_ui->IsPenaltyVideoPlaying());
    Step();
    EXPECT_TRUE(video.GetWindow()->IsOwnVisible());
    // At most 200 frames of 50 ms, ten seconds, for the video to stop.
    for (int i = 0; i < 200 && m_ui->IsPenaltyVideoPlaying(); ++i)
        Step(false, false, false, 50);
    EXPECT_FALSE(m_ui->IsPenaltyVideoPlaying());
    EXPECT_FALSE(video.GetWindow()->IsOwnVisible());
    EXPECT_FALSE(video.GetPlayer().IsShown());
}

TEST_F(UITest, PopUpsTakeAFreeLayerOrTheMostFadedAndAreFreedOnceFaded)
{
    Make();
    TheGame::PopupItemsManager& popups = m_ui->GetPopupItems();
    for (int i = 0; i < 5; ++i)
    {
        popups.ShowPopupLayer(m_ui->GetScene(), {100.0f, 100.0f}, 10);
        Step();
    }
    // Five popups fill every popup layer.
    for (const auto& item : popups.GetItems())
        EXPECT_TRUE(item.inUse);
    const auto& first = popups.GetItems().front();
    EXPECT_EQ(L"+10 points",
              dynamic_cast<ZephraEngine::GUITextLabel*>(first.layer->GetSprite()->GetControl())
                  ->GetText());
    EXPECT_FLOAT_EQ(100.0f, first.layer->GetSprite()->GetControl()->GetParent()->GetPosition().x);
    // The sixth reuses the first, the most faded.
    const float firstAlpha = first.layer->GetSprite()->GetColor().a;
    popups.ShowPopupLayer(m_ui->GetScene(), {300.0f, 200.0f}, 25);
    EXPECT_EQ(L"+25 points",
              dynamic_cast<ZephraEngine::GUITextLabel*>(first.layer->GetSprite()->GetControl())
                  ->GetText());
    // Alpha read before the reuse: the first was fainter than the second.
    EXPECT_LT(firstAlpha, popups.GetItems()[1].layer->GetSprite()->GetColor().a);

    // 80 frames, 1.6 s, fade every popup out and free it.
    for (int i = 0; i < 80; ++i)
        Step();
    for (const auto& item : popups.GetItems())
        EXPECT_FALSE(item.inUse);

    popups.ShowPopupLayer(m_ui->GetScene(), {0.0f, 0.0f}, 5);
    Step();
    // HideAll frees the layer at once and sets its alpha to zero.
    popups.HideAll();
    EXPECT_FALSE(first.inUse);
    EXPECT_FLOAT_EQ(0.0f, first.layer->GetSprite()->GetColor().a);
}

} // namespace

namespace
{

// Each channel within two steps.
bool NearColour(std::uint32_t expected, std::uint32_t actual)
{
    // True when each channel of the two colours differs by at most 2.
    return ColourNear(expected, actual, 2);
}

TEST_F(UITest, PixelsShowThePartsACommentTheBannerAndARuneRingThenThePartsSlidOut)
{
    constexpr std::uint32_t kLayer = 0x808080;
    constexpr std::uint32_t kBlack = 0x000000;
    Make();
    // The game's 1024 x 768 on the 800 x 600 back buffer.
    ZephraEngine::GUIManager::instance->SetVirtualScreen(1024.0f, 768.0f);
    auto at = [this](float x, float y)
    { return m_hud.System().At(x * 800.0f / 1024.0f, y * 600.0f / 768.0f); };
    m_ui->GetCommentBox().Show(L"The door is locked", 5.0f, true);
    m_ui->GetDescription().SetText(L"Turn the rings");
    m_ui->GetDescription().SetShown(true);
    // Wide enough that no rune's centre lies under its neighbour.
    const Vector2 centre{400.0f, 260.0f};
    HintRune& ring = m_ui->AddHintRune(centre, 130.0f, m_ui->GetRuneContainer());
    // 175 frames of 20 ms, 3.5 s, bring the ring to holding and the comment box to full alpha.
    for (int i = 0; i < 175; ++i)
        Step();
    ASSERT_EQ(HintRune::PHASE_HOLDING, ring.GetPhase());
    ASSERT_FLOAT_EQ(1.0f, m_ui->GetCommentBox().GetAlpha());
    m_hud.System().Draw();

    // The parts clear of their buttons and of the banner.
    EXPECT_EQ(kLayer, at(20.0f, 140.0f));
    EXPECT_EQ(kLayer, at(630.0f, 190.0f));
    // The comment strip left of its text, the banner right of its labels.
    EXPECT_PRED2(NearColour, kCommentColour, at(10.0f, 710.0f));
    EXPECT_PRED2(NearColour, kBannerColour, at(900.0f, 60.0f));
    EXPECT_PRED2(NearColour, kBlack, at(900.0f, 160.0f));
    // Each rune's centre shows its own frame.
    for (std::size_t i = 0; i < HintRune::kRunes; ++i)
    {
        // Rune i sits at the ring's angle plus i twentieths of a full turn, 130 units from the
        // centre.
        const double angle =
            static_cast<double>(ring.GetAngle()) + 2.0 * std::numbers::pi / 20.0 * i;
        const float x = centre.x + static_cast<float>(130.0 * std::cos(angle));
        const float y = centre.y + static_cast<float>(130.0 * std::sin(angle));
        const std::uint32_t frame = ring.GetRunes()[i]->GetAnimation()->currentFrame;
        // Frame n shows grey 0x202020 times n + 1, so frame 0 gives 0x202020 and frame 3 gives
        // 0x808080.
        EXPECT_PRED2(NearColour, 0x202020u * (frame + 1), at(x, y)) << i;
    }
    // Nothing is drawn at the ring's centre.
    EXPECT_EQ(kBlack, at(centre.x, centre.y));

    m_ui->SetPanelShown(false);
    // 40 frames, 0.8 s, are past the two-thirds of a second a full slide takes.
    for (int i = 0; i < 40; ++i)
        Step();
    ASSERT_FLOAT_EQ(0.0f, m_ui->GetSlide());
    m_hud.System().Draw();
    // The parts have left these points, which now show black.
    EXPECT_EQ(kBlack, at(20.0f, 140.0f));
    EXPECT_EQ(kBlack, at(630.0f, 190.0f));
    // The comment strip and the banner stay, as they do not slide with the parts.
    EXPECT_PRED2(NearColour, kCommentColour, at(10.0f, 710.0f));
    EXPECT_PRED2(NearColour, kBannerColour, at(900.0f, 60.0f));
}

} // namespace
