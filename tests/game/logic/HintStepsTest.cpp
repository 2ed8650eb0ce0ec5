// The frame's hint and skip step in a visit: the difficulty deciding what
// the buttons do, the skip of a running minigame, quest hints ringing layers
// and inventory items, and the search's hints.

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/win32/WindowSystem.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Window.h"
#include "game/logic/CommentBox.h"
#include "game/logic/GameLogic.h"
#include "game/logic/GiveItemPopUpWindow.h"
#include "game/logic/HintArrowsManager.h"
#include "game/logic/HintRune.h"
#include "game/logic/Inventory.h"
#include "game/logic/InventorySlot.h"
#include "game/logic/UI.h"
#include "game/shell/Profile.h"
#include "quests/Diary.h"
#include "quests/GameplayProgress.h"
#include "quests/GroupManager.h"
#include "quests/HintSystem.h"
#include "quests/HoAlternativeMinigame.h"
#include "quests/InventoryState.h"
#include "quests/Item.h"
#include "quests/Map.h"
#include "quests/MiniGameBase.h"
#include "quests/MiniGamesManager.h"
#include "quests/QuestGraph.h"
#include "quests/QuestItem.h"
#include "quests/Subscreen.h"
#include "quests/SubscreenManager.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/logic/GameLogicHarness.h"
#include "tests/support/logic/HintStepFiles.h"
#include "tests/support/logic/ScriptedCardPairs.h"
#include "tests/support/logic/SearchFiles.h"
#include "tests/support/platform/SdlEvents.h"
#include "tools/Sprite2D.h"

using TestSupport::HintLayer;
using TestSupport::ScriptedCardPairs;
using TheGame::GameLogic;
using TheGame::HintArrowsManager;
using TheGame::HintRune;
using ZephraEngine::Vector2;

namespace
{

// The middle of the panel's combined hint and skip button (GUI units).
constexpr int kButtonX = 960;
constexpr int kButtonY = 60;

Vector2 Centre(const HintLayer& layer)
{
    return {layer.x + layer.width / 2.0f, layer.y + layer.height / 2.0f};
}

float HalfLength(float width, float height)
{
    // Half the diagonal: a 128 by 64 picture gives sqrt(20480) / 2, about 71.55.
    return std::sqrt(width * width + height * height) / 2.0f;
}

// The panel draws no ring smaller than this.
float Drawn(float radius)
{
    // Lets an expectation compare a requested radius with the radius the ring actually targets.
    return std::max(radius, TheGame::UI::kSmallestRuneRadius);
}

const HintLayer& PorchLayer(const std::string& name)
{
    // Searches the listed porch layers one by one. An unknown name throws, so the test fails
    // instead of working on a layer that isn't there.
    for (const HintLayer& layer : TestSupport::kPorchLayers)
        if (name == layer.name)
            return layer;
    throw std::invalid_argument(name);
}

class HintStepsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The places are written before the harness starts, so the visits below can load them.
        TestSupport::WriteHintPlaces(m_harness);
        m_harness.Start();
        // Not locked open: the bar stays off the scene.
        m_harness.Profile().GetCurrentGameplay().GetInventoryState().barFlag = false;
        // Every harness frame updates the current logic. Between visits m_logic is empty and the
        // hook does nothing.
        m_harness.RunEachFrame(
            [this]
            {
                if (m_logic != nullptr)
                    m_logic->Update();
            });
    }
    // Some tests install a scripted card game maker, and clearing it keeps that maker out of the
    // next test.
    void TearDown() override { GameLogic::SetCardPairsMaker(nullptr); }

    void Visit(const std::string& place)
    {
        // The old logic is destroyed before the new one is made, so two visits never exist at once
        // and the frame hook sees null in between.
        m_logic.reset();
        m_logic = m_harness.Make(place);
        // A failed ASSERT in this helper returns only from Visit; the calling test still
        // continues.
        ASSERT_LT(0, m_harness.LoadFully(*m_logic));
        // One frame runs so the visit has had its first update before the test acts.
        Frame();
    }
    void Frame(int count = 1) { m_harness.RunFrames(count); }

    std::uint32_t WindowId() const
    {
        return compat::WindowIdOf(ZephraEngine::Window::instance->GetHandle());
    }
    // The mouse rests on the button, then clicks it; the step sees the
    // press in the click's frame.
    void PressButton()
    {
        // The events take y as 767 − kButtonY, the button's GUI y flipped about row 767. The mouse
        // hovers for two frames before it clicks.
        TestSupport::PushMotion(WindowId(), kButtonX, 767 - kButtonY, 0, 0);
        Frame(2);
        // The press and the release are queued together and handled in the single frame that
        // follows.
        TestSupport::PushButton(WindowId(), SDL_BUTTON_LEFT, true, kButtonX, 767 - kButtonY);
        TestSupport::PushButton(WindowId(), SDL_BUTTON_LEFT, false, kButtonX, 767 - kButtonY);
        Frame();
    }

    SceneTools::SceneVariableManager& Vars() const
    {
        return m_harness.Profile().GetCurrentGameplay().GetVariables();
    }
    std::string Var(const std::string& name) const { return Vars().GetVar(name); }
    TheGame::DifficultySettings& Difficulty() const { return m_harness.Profile().GetDifficulty(); }
    VovizUrozez::QuestGraph& Quests() const
    {
        return m_harness.Profile().GetCurrentGameplay().GetHintSystem()->GetQuestGraph();
    }
    // Only that quest of the porch stays open; none with an empty name.
    void OpenOnly(const std::string& name) const
    {
        // The porch's quest list is dereferenced as returned, so the porch must have one.
        for (VovizUrozez::QuestItem* quest : *Quests().GetSceneQuests("porch"))
            quest->SetSolved(quest->GetName() != name);
    }
    const std::vector<std::unique_ptr<HintRune>>& Runes() const
    {
        return m_logic->GetUI()->GetHintRunes();
    }
    std::wstring CommentText() const
    {
        return m_logic->GetUI()->GetCommentBox().GetLabel().GetText();
    }
    static bool Logged(const std::wstring& text)
    {
        // A line counts only if its whole text matches.
        for (const ZephraEngine::LogMessage& line :
             ZephraEngine::MessageManager::instance->GetFrameMessages())
            if (line.text == text)
                return true;
        return false;
    }
    // The variables a hint writes, emptied before the press.
    void ClearHintMarks() const
    {
        // Emptying them lets each expectation of "" show that the press wrote nothing, rather than
        // seeing a value left from earlier.
        for (const char* name :
             {"_hint_used", "_skip_used", "_hint_used_on_quest_scene", "_hint_used_on-attic"})
            Vars().SetVar(name, "");
    }

    // The harness is declared first, so it is built before the logic it loads and destroyed after
    // it.
    TestSupport::GameLogicHarness m_harness;
    std::unique_ptr<GameLogic> m_logic;
};

TEST_F(HintStepsTest, TheDifficultyReachesTheButtonsAndVariablesInTheNextFrame)
{
    struct Case
    {
        std::int32_t mode;
        const char* name;
        bool enabled;
        const char* used;
    };
    // used is the expected _hint_used: a time written with six decimals, 60 for normal and 30 for
    // quick, and nothing when inactive.
    const Case cases[] = {
        {TheGame::DIFFICULTY_INACTIVE, "inactive", false, ""},
        {TheGame::DIFFICULTY_NORMAL, "normal", true, "60.000000"},
        {TheGame::DIFFICULTY_QUICK, "quick", true, "30.000000"},
    };
    Visit("porch");
    const float skipCharge = m_logic->GetUI()->GetSkipChargeTime();
    // All three modes run in the same visit; only the difficulty changes between rows.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Difficulty().hintMode = test.mode;
        Difficulty().skipMode = test.mode;
        // One frame is enough for the new modes to reach the variables and the timings.
        Frame();
        EXPECT_EQ(test.name, Var("_difficulty_level_hint"));
        EXPECT_EQ(test.name, Var("_difficulty_level_skip"));
        EXPECT_EQ(test.enabled, m_logic->GetTimings().hintEnabled);
        EXPECT_EQ(test.enabled, m_logic->GetTimings().skipEnabled);
        ClearHintMarks();
        // The rings are counted before the press, so rings left from earlier rows don't upset the
        // count.
        const std::size_t runes = Runes().size();
        PressButton();
        EXPECT_EQ(test.used, Var("_hint_used"));
        EXPECT_EQ(test.enabled ? "1" : "", Var("_hint_used_on_quest_scene"));
        // An enabled hint adds exactly one ring. An inactive one adds none and puts the
        // unavailable text in the comment box.
        EXPECT_EQ(runes + (test.enabled ? 1 : 0), Runes().size());
        if (!test.enabled)
        {
            EXPECT_EQ(ZephraEngine::NarrowToWide(TestSupport::kHintUnavailable), CommentText());
        }
    }
    // The interface took its skip charge time once, when it was made.
    EXPECT_EQ(skipCharge, m_logic->GetUI()->GetSkipChargeTime());
}

// How a case prepares the crank minigame before the press: none is started, it runs, it is started
// and then set inactive, or it is marked done through its variable.
enum class MiniGame
{
    None,
    Active,
    Inactive,
    Completed,
};

// One row of the skip table. skipOn picks normal or inactive skip difficulty, and pushed says
// whether the button is pressed at all.
struct SkipCase
{
    const char* name;
    MiniGame game;
    bool skipOn;
    bool pushed;
    bool skipped;
    // The hint button was served instead.
    bool hinted;
    // When set, the comment box should show the skip-unavailable text; otherwise it keeps what it
    // showed before.
    bool comment;
};

// A minigame keeps its flags across visits: each case starts a game of its own.
class SkipTableTest : public HintStepsTest, public ::testing::WithParamInterface<SkipCase>
{
};

TEST_P(SkipTableTest, TheSkipButtonCompletesARunningMinigameOnce)
{
    const SkipCase& test = GetParam();
    // The mode is set before the visit, so the new logic starts with it.
    Difficulty().skipMode = test.skipOn ? TheGame::DIFFICULTY_NORMAL : TheGame::DIFFICULTY_INACTIVE;
    Visit("porch");
    VovizUrozez::MiniGameBase* game = nullptr;
    if (test.game != MiniGame::None)
    {
        // Enabling the lever layer starts the crank minigame on the next frame.
        m_logic->GetLocationScene()->GetLayer("lever")->SetEnabled(true);
        Frame();
        game = m_logic->GetMiniGames()->GetMiniGame();
        ASSERT_NE(nullptr, game);
        if (test.game == MiniGame::Inactive)
            game->SetActive(false);
        if (test.game == MiniGame::Completed)
            Vars().SetVar("crank_done", "1");
        // The panel turns its button over.
        Frame(2);
    }
    ClearHintMarks();
    std::string skippedInStep;
    // Reads _mini_game_skipped at each ItemInHand hook until it first reads something. That shows
    // whether the skip was already marked in the step that ran the hook.
    m_logic->SetHookObserver(
        [&](GameLogic::Hook hook)
        {
            if (hook == GameLogic::Hook::ItemInHand && skippedInStep.empty())
                skippedInStep = Var("_mini_game_skipped");
        });
    const std::wstring commentBefore = CommentText();
    // A case that isn't pushed runs four frames instead of the press.
    if (test.pushed)
        PressButton();
    else
        Frame(4);
    // The observer is cleared before the locals its lambda captured go out of scope.
    m_logic->SetHookObserver(nullptr);

    EXPECT_EQ(test.skipped ? "1" : "", skippedInStep);
    EXPECT_EQ(test.skipped ? "1" : "", Var("_skip_used"));
    if (game != nullptr)
    {
        // A game counts as completed if the skip finished it or it was already done, but only a
        // skip sets WasSkipped.
        const bool completed = test.skipped || test.game == MiniGame::Completed;
        EXPECT_EQ(completed, game->IsCompleted());
        EXPECT_EQ(test.skipped, game->WasSkipped());
        EXPECT_EQ(completed ? "1" : "", Var("crank_done"));
    }
    EXPECT_EQ(test.hinted ? "1" : "", Var("_hint_used_on_quest_scene"));
    const std::wstring comment =
        test.comment ? ZephraEngine::NarrowToWide(TestSupport::kSkipUnavailable) : commentBefore;
    EXPECT_EQ(comment, CommentText());
}

// Reading the rows: with no minigame, an inactive one or a completed one, the press serves a hint
// whatever the skip mode. A running game is skipped only with skip on. With skip off, the press
// neither skips nor hints but shows the skip-unavailable comment.
INSTANTIATE_TEST_SUITE_P(
    HintSteps, SkipTableTest,
    ::testing::Values(
        SkipCase{"NoMiniGame", MiniGame::None, true, true, false, true, false},
        SkipCase{"ActiveSkipOn", MiniGame::Active, true, true, true, false, false},
        SkipCase{"ActiveSkipOff", MiniGame::Active, false, true, false, false, true},
        SkipCase{"ActiveNotPushed", MiniGame::Active, true, false, false, false, false},
        SkipCase{"Inactive", MiniGame::Inactive, true, true, false, true, false},
        SkipCase{"InactiveSkipOff", MiniGame::Inactive, false, true, false, true, false},
        SkipCase{"Completed", MiniGame::Completed, true, true, false, true, false}),
    [](const ::testing::TestParamInfo<SkipCase>& info) { return std::string(info.param.name); });

TEST_F(HintStepsTest, AQuestHintRingsTheLayerAsItsCursorSays)
{
    // ARROW_COUNT stands for no arrow.
    const HintArrowsManager::Arrow none = HintArrowsManager::ARROW_COUNT;
    struct Case
    {
        const char* layer;
        Vector2 centre;
        float radius;
        HintArrowsManager::Arrow arrow;
        Vector2 arrowCentre;
    };
    const HintLayer& bench = PorchLayer("bench");
    const HintLayer& gate = PorchLayer("gate");
    const HintLayer& path = PorchLayer("path");
    const HintLayer& well = PorchLayer("well");
    const Vector2 gateCentre = Centre(gate);
    // For bench and well the expected ring is half the layer's diagonal plus 8.
    const Case cases[] = {
        {"bench", Centre(bench), HalfLength(bench.width, bench.height) + 8.0f, none, {}},
        // A way back: a wide ring high above, the arrow just below the middle.
        {"gate",
         {gateCentre.x, gateCentre.y - 400.0f},
         650.0f,
         HintArrowsManager::ARROW_BACK,
         {gateCentre.x, gateCentre.y + 50.0f}},
        // The ring takes the arrow's size.
        {"path", Centre(path), HalfLength(128.0f, 64.0f), HintArrowsManager::ARROW_LEFT,
         Centre(path)},
        // A cursor that names no arrow shows none.
        {"well", Centre(well), HalfLength(well.width, well.height) + 8.0f, none, {}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.layer);
        // Each row gets a fresh visit, so only that row's ring is counted.
        Visit("porch");
        OpenOnly(std::string("hint_") + test.layer);
        ClearHintMarks();
        PressButton();
        ASSERT_EQ(1u, Runes().size());
        const HintRune& rune = *Runes().front();
        EXPECT_FLOAT_EQ(test.centre.x, rune.GetCentre().x);
        EXPECT_FLOAT_EQ(test.centre.y, rune.GetCentre().y);
        // Drawn applies the panel's smallest radius, so the path's 71.55 is compared after any
        // raise.
        EXPECT_FLOAT_EQ(Drawn(test.radius), rune.GetTargetRadius());
        // The ring hangs on the location's topmost layer window.
        EXPECT_EQ(m_logic->GetLocationScene()->GetLayers().GetTopWindow(),
                  rune.GetWindow()->GetParent());
        // A paid hint writes its 30-second time and marks the quest scene.
        EXPECT_EQ("30.000000", Var("_hint_used"));
        EXPECT_EQ("1", Var("_hint_used_on_quest_scene"));
        HintArrowsManager& arrows = *m_logic->GetHintArrows();
        if (test.arrow == none)
        {
            EXPECT_EQ(nullptr, arrows.GetCurrent());
            continue;
        }
        ASSERT_EQ(&arrows.GetArrow(test.arrow), arrows.GetCurrent());
        const GameTools::Sprite2D& arrow = *arrows.GetCurrent();
        // The arrow's position is its corner, so half its size is added to find its middle.
        const Vector2 middle = arrow.GetPosition() + arrow.GetControl()->GetSize() * 0.5f;
        EXPECT_FLOAT_EQ(test.arrowCentre.x, middle.x);
        EXPECT_FLOAT_EQ(test.arrowCentre.y, middle.y);
    }
}

TEST_F(HintStepsTest, AHintedLayerTheSceneLacksIsLoggedAndShowsNothing)
{
    Visit("porch");
    OpenOnly("hint_ghost");
    ClearHintMarks();
    PressButton();
    // The missing layer is named in an error line.
    EXPECT_TRUE(Logged(L"Vudevu: Cannot find layer 'ghost' to highlight!"));
    EXPECT_TRUE(Runes().empty());
    // No time is charged, though the quest scene is still marked.
    EXPECT_EQ("", Var("_hint_used"));
    EXPECT_EQ("1", Var("_hint_used_on_quest_scene"));
}

TEST_F(HintStepsTest, AFreeHintRingsOnlyWhileNoRingRuns)
{
    const Vector2 bench = Centre(PorchLayer("bench"));
    // With no porch quest open the way to the harbour is hinted for free.
    Visit("porch");
    // An empty name leaves every porch quest solved.
    OpenOnly("");
    ClearHintMarks();
    PressButton();
    ASSERT_EQ(1u, Runes().size());
    // The free hint's ring sits on the bench.
    EXPECT_FLOAT_EQ(bench.x, Runes().front()->GetCentre().x);
    // A free hint writes no time.
    EXPECT_EQ("", Var("_hint_used"));
    // A second press while the free ring still runs adds no ring.
    PressButton();
    EXPECT_EQ(1u, Runes().size());
    EXPECT_EQ("", Var("_hint_used"));

    // A paid hint rings beside a running one.
    OpenOnly("hint_bench");
    PressButton();
    EXPECT_EQ(2u, Runes().size());
    EXPECT_EQ("30.000000", Var("_hint_used"));

    // Once the rings are gone the free hint rings again.
    OpenOnly("");
    // Runs frames until the rings are gone, for at most 600 frames.
    for (int frame = 0; frame < 600 && !Runes().empty(); ++frame)
        Frame();
    ASSERT_TRUE(Runes().empty());
    PressButton();
    EXPECT_EQ(1u, Runes().size());
}

TEST_F(HintStepsTest, AHintInAnOpenCloseUpRingsOnItsWindow)
{
    Visit("porch");
    // Setting _open_subscreen opens the nook within two frames.
    Vars().SetVar("_open_subscreen", "nook");
    Frame(2);
    VovizUrozez::Subscreen* nook = m_logic->GetSubscreens()->GetCurrent();
    ASSERT_NE(nullptr, nook);
    ClearHintMarks();
    PressButton();
    ASSERT_EQ(1u, Runes().size());
    const HintRune& rune = *Runes().front();
    // The ring sits on the middle of the nook's box, not on a porch layer.
    const Vector2 box = Centre(TestSupport::kNookBox);
    EXPECT_FLOAT_EQ(box.x, rune.GetCentre().x);
    EXPECT_FLOAT_EQ(box.y, rune.GetCentre().y);
    EXPECT_EQ(nook->GetPlayer().GetLayers().GetTopWindow(), rune.GetWindow()->GetParent());
}

// A window's topmost drawing: the smallest depth in its tree.
float TopDepth(const ZephraEngine::GUIWindow& window)
{
    float top = window.GetDepth();
    for (const ZephraEngine::GUIWindow* child : window.GetChildren())
        top = std::min(top, TopDepth(*child));
    return top;
}

TEST_F(HintStepsTest, TheLocationsRingLiesUnderACloseUpOpenedLaterAndUnderTheInterface)
{
    Visit("porch");
    OpenOnly("hint_bench");
    ClearHintMarks();
    PressButton();
    ASSERT_EQ(1u, Runes().size());
    const HintRune& rune = *Runes().front();
    // The close-up opens only after the ring has been made in the location.
    Vars().SetVar("_open_subscreen", "nook");
    Frame(2);
    VovizUrozez::Subscreen* nook = m_logic->GetSubscreens()->GetCurrent();
    ASSERT_NE(nullptr, nook);
    ASSERT_EQ(1u, Runes().size());
    // Larger depths are drawn first, so further under.
    const float ring = TopDepth(*rune.GetWindow());
    // A greater depth than the nook's scene window and the interface's means the ring is drawn
    // before them, so it lies under both.
    EXPECT_GT(ring, nook->GetPlayer().GetSceneWindow()->GetDepth());
    EXPECT_GT(ring, m_logic->GetUI()->GetScene().GetSceneWindow()->GetDepth());
    // Yet over everything of the porch it points into.
    for (const auto& layer : m_logic->GetLocationScene()->GetLayers().GetLayers())
        EXPECT_LT(rune.GetWindow()->GetDepth(), TopDepth(*layer->GetControl())) << layer->GetName();
}

// The window that draws a layer: its GUI control, or its picture's.
const ZephraEngine::GUIWindow* ControlOf(const SceneTools::SceneLayer& layer)
{
    // A layer without a GUI control is taken to have a picture, and its sprite is dereferenced
    // unchecked.
    return layer.GetControl() != nullptr ? layer.GetControl() : layer.GetSprite()->GetControl();
}

// Every mark a hint leaves lies under each window that may cover what it
// marks (further than the window's own depth, which its drawings all lie
// nearer than), yet over what it marks: the way's arrow into the porch, the
// ring on the bar's slot and the card game's rings.
TEST_F(HintStepsTest, EachHintMarkLiesUnderTheWindowsThatCoverWhatItMarks)
{
    // The record is shared with each scripted game the maker builds, so the test can set hint
    // areas before a visit.
    auto record = std::make_shared<ScriptedCardPairs::Record>();
    GameLogic::SetCardPairsMaker([record](const TheGame::HoAlternativeContext& context)
                                 { return ScriptedCardPairs::Make(context, record); });
    struct Cover
    {
        const char* name;
        const ZephraEngine::GUIWindow* window;
    };
    // Rebuilt for each visit, because each visit makes new logic with new windows.
    const auto commonCovers = [this]
    {
        TheGame::Inventory& inventory = *m_logic->GetInventory();
        return std::vector<Cover>{
            {"diary", m_logic->GetDiary()->GetPlayer().GetSceneWindow()},
            {"map", m_logic->GetMap()->GetPlayer().GetSceneWindow()},
            {"pop-up",
             ControlOf(*inventory.GetScene().GetLayer(TheGame::GiveItemPopUpWindow::kRoot))},
        };
    };
    const auto expectUnder =
        [](const ZephraEngine::GUIWindow& mark, const std::vector<Cover>& covers)
    {
        // A mark's topmost drawing must be further than each cover's own depth.
        for (const Cover& cover : covers)
            EXPECT_GT(TopDepth(mark), cover.window->GetDepth()) << "under the " << cover.name;
    };

    {
        SCOPED_TRACE("the way's arrow");
        Visit("porch");
        OpenOnly("hint_path");
        ClearHintMarks();
        PressButton();
        const GameTools::Sprite2D* arrow = m_logic->GetHintArrows()->GetCurrent();
        ASSERT_NE(nullptr, arrow);
        std::vector<Cover> covers = commonCovers();
        // The nook is looked up without being opened, and its window still counts as a cover.
        covers.push_back(
            {"close-up",
             m_logic->GetSubscreens()->FindSubscreen("nook")->GetPlayer().GetSceneWindow()});
        covers.push_back({"interface", m_logic->GetUI()->GetScene().GetSceneWindow()});
        covers.push_back({"bar", m_logic->GetInventory()->GetPanelWindow()});
        expectUnder(*arrow->GetControl(), covers);
        // Each porch layer's topmost drawing is further than the arrow's window, so the arrow
        // shows over all of them.
        for (const auto& layer : m_logic->GetLocationScene()->GetLayers().GetLayers())
            EXPECT_LT(arrow->GetControl()->GetDepth(), TopDepth(*layer->GetControl()))
                << layer->GetName();
    }

    {
        SCOPED_TRACE("the slot's ring");
        Visit("porch");
        TheGame::Inventory& inventory = *m_logic->GetInventory();
        // Holding the rope in the bar gives the hint a slot to ring as well.
        inventory.AddItem("rope");
        Frame();
        OpenOnly("hint_rope");
        ClearHintMarks();
        PressButton();
        // Two rings: the layer's ring first and the slot's ring last.
        ASSERT_EQ(2u, Runes().size());
        const ZephraEngine::GUIWindow& ring = *Runes().back()->GetWindow();
        expectUnder(ring, commonCovers());
        // The ring is nearer than the slot's window, so it shows over the slot.
        EXPECT_LT(ring.GetDepth(), inventory.GetSlot(0).GetWindow()->GetDepth());
    }

    {
        SCOPED_TRACE("the card game's rings");
        // Gives the scripted game a single hint area.
        record->hintAreas.assign(1, {100.0f, 50.0f, 120.0f, 160.0f});
        Visit("attic");
        // The search variable and the active flag start the card game on the next frame.
        Vars().SetVar("attic_hint", "1");
        Vars().SetVar("_ho_alternative_minigame_active", "1");
        Frame();
        ASSERT_NE(nullptr, m_logic->GetCardPairs());
        ClearHintMarks();
        PressButton();
        ASSERT_EQ(1u, Runes().size());
        const ZephraEngine::GUIWindow& ring = *Runes().front()->GetWindow();
        expectUnder(ring, commonCovers());
        // The ring is nearer than the game's parent window, so it shows over the game.
        EXPECT_LT(ring.GetDepth(), m_logic->GetCardPairs()->GetParentWindow()->GetDepth());
        // A game that ends leaves its rings where it lay, not loose on top.
        dynamic_cast<ScriptedCardPairs&>(*m_logic->GetCardPairs()).Finish();
        Frame();
        ASSERT_EQ(nullptr, m_logic->GetCardPairs());
        ASSERT_EQ(1u, Runes().size());
        // Once the game is gone, its ring moves to the logic's layer window 5 and keeps running.
        EXPECT_EQ(m_logic->GetLayerWindow(5), Runes().front()->GetWindow()->GetParent());
    }
}

TEST_F(HintStepsTest, AHintedItemOpensTheBarAndRingsItsSlotWhenOneHoldsIt)
{
    for (const bool held : {false, true})
    {
        SCOPED_TRACE(held ? "held" : "not held");
        Visit("porch");
        TheGame::Inventory& inventory = *m_logic->GetInventory();
        if (held)
            inventory.AddItem("rope");
        Frame();
        OpenOnly("hint_rope");
        ClearHintMarks();
        PressButton();
        EXPECT_TRUE(inventory.IsOpen());
        // The bar opens and stays open with a close delay of 3.
        EXPECT_FLOAT_EQ(3.0f, inventory.GetCloseDelay());
        // The layer's ring, and the slot's when there is a slot.
        ASSERT_EQ(held ? 2u : 1u, Runes().size());
        EXPECT_FLOAT_EQ(Centre(PorchLayer("bench")).x, Runes().front()->GetCentre().x);
        if (!held)
            continue;
        const HintRune& rune = *Runes().back();
        EXPECT_FLOAT_EQ(inventory.GetItemSlotCentre("rope").x, rune.GetCentre().x);
        // The slot's ring sits at y 45 and targets at least Drawn(30).
        EXPECT_FLOAT_EQ(45.0f, rune.GetCentre().y);
        EXPECT_FLOAT_EQ(Drawn(30.0f), rune.GetTargetRadius());
        // The slot's ring hangs on the bar's scroll window.
        EXPECT_EQ(inventory.ScrollWindow(), rune.GetWindow()->GetParent());
    }
}

TEST_F(HintStepsTest, ASearchHintRingsItsPointsOrTheCardPairsAreas)
{
    auto record = std::make_shared<ScriptedCardPairs::Record>();
    GameLogic::SetCardPairsMaker([record](const TheGame::HoAlternativeContext& context)
                                 { return ScriptedCardPairs::Make(context, record); });
    using Area = VovizUrozez::HoAlternativeMinigame::HintArea;
    enum class Source
    {
        Points,
        NoPoints,
        CardPairs,
        NoAreas,
        Finished,
    };
    struct Case
    {
        const char* name;
        Source source;
        // runes is the number of rings expected after the press.
        std::size_t runes;
        const char* used;
        // lost is the expected _hint_used_on-attic; only the search's points set it.
        const char* lost;
    };
    const Case cases[] = {
        {"points", Source::Points, 2, "30.000000", "1"},
        {"no points", Source::NoPoints, 0, "", ""},
        {"card pairs", Source::CardPairs, 1, "30.000000", ""},
        {"no areas", Source::NoAreas, 0, "", ""},
        // Last: the search stays finished.
        {"finished", Source::Finished, 0, "", ""},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        record->hintAreas.clear();
        if (test.source == Source::CardPairs)
            record->hintAreas.push_back(Area{120.0f, 160.0f, 100.0f, 50.0f});
        Visit("attic");
        // Only NoPoints leaves attic_hint empty; every other source sets it.
        Vars().SetVar("attic_hint", test.source == Source::NoPoints ? "" : "1");
        const bool cardPairs = test.source == Source::CardPairs || test.source == Source::NoAreas;
        Vars().SetVar("_ho_alternative_minigame_active", cardPairs ? "1" : "");
        // A game an earlier case started ends when it is finished.
        if (auto* game = dynamic_cast<ScriptedCardPairs*>(m_logic->GetCardPairs());
            !cardPairs && game != nullptr)
            game->Finish();
        // A game left from an earlier row was finished just above if this row wants none. After
        // this frame a game exists exactly when cardPairs is true.
        Frame();
        ASSERT_EQ(cardPairs, m_logic->GetCardPairs() != nullptr);
        if (test.source == Source::Finished)
        {
            // Finding every listed item ends the search.
            for (const TestSupport::SearchItem& item : TestSupport::kSearchItems)
                m_logic->GetGroups()->FindItem(item.name)->SetFound(true);
            Frame();
            ASSERT_TRUE(m_logic->IsHiddenObjectsDone());
        }
        ClearHintMarks();
        PressButton();
        ASSERT_EQ(test.runes, Runes().size());
        EXPECT_EQ(test.used, Var("_hint_used"));
        EXPECT_EQ(test.lost, Var("_hint_used_on-attic"));
        // A search hint never marks the quest scene.
        EXPECT_EQ("", Var("_hint_used_on_quest_scene"));
        if (test.source == Source::Points)
        {
            for (std::size_t i = 0; i < test.runes; ++i)
            {
                // The rings follow kAtticPoints in order.
                const TestSupport::HintCircle& point = TestSupport::kAtticPoints[i];
                EXPECT_FLOAT_EQ(point.x, Runes()[i]->GetCentre().x);
                EXPECT_FLOAT_EQ(point.y, Runes()[i]->GetCentre().y);
                EXPECT_FLOAT_EQ(point.radius, Runes()[i]->GetTargetRadius());
                // Over every layer of the search, the items it points at too.
                EXPECT_EQ(m_logic->GetLocationScene()->GetLayers().GetTopWindow(),
                          Runes()[i]->GetWindow()->GetParent());
            }
        }
        if (test.source == Source::CardPairs)
        {
            const HintRune& rune = *Runes().front();
            EXPECT_FLOAT_EQ(160.0f, rune.GetCentre().x);
            EXPECT_FLOAT_EQ(130.0f, rune.GetCentre().y);
            // The card game's ring targets a radius of 100 at (160, 130) and hangs on the game's
            // hint window.
            EXPECT_FLOAT_EQ(100.0f, rune.GetTargetRadius());
            EXPECT_EQ(m_logic->GetCardPairs()->GetHintWindow(), rune.GetWindow()->GetParent());
        }
    }
}

// The sample's own hints: the crate, inside it the key, and in the shop
// something still on the shelves.
TEST_F(HintStepsTest, TheSampleHintsTheCrateThenTheKeyInsideAndTheShopsShelves)
{
    Visit("harbour");
    // The buttons wait for the opening dialog.
    Vars().SetVar("_stop_dialog", "1");
    // Runs frames while the dialog lasts, for at most 200 frames.
    for (int frame = 0; frame < 200 && m_logic->IsDialogRunning(); ++frame)
        Frame();
    ClearHintMarks();
    PressButton();
    ASSERT_EQ(1u, Runes().size());
    // The first ring is the crate's.
    EXPECT_FLOAT_EQ(250.0f, Runes().front()->GetCentre().x);
    EXPECT_FLOAT_EQ(195.0f, Runes().front()->GetCentre().y);

    Vars().SetVar("_open_subscreen", "crate");
    Frame(2);
    VovizUrozez::Subscreen* crate = m_logic->GetSubscreens()->GetCurrent();
    ASSERT_NE(nullptr, crate);
    // Pressing inside the crate adds a ring on its window, while the first ring keeps running.
    PressButton();
    ASSERT_EQ(2u, Runes().size());
    EXPECT_FLOAT_EQ(332.0f, Runes().back()->GetCentre().x);
    EXPECT_FLOAT_EQ(332.0f, Runes().back()->GetCentre().y);
    EXPECT_EQ(crate->GetPlayer().GetLayers().GetTopWindow(),
              Runes().back()->GetWindow()->GetParent());

    // The new visit drops the harbour's rings, so exactly one ring is expected.
    Visit("shop");
    ClearHintMarks();
    // ClearHintMarks doesn't cover the shop's variable, so it is emptied here.
    Vars().SetVar("_hint_used_on-shop", "");
    PressButton();
    EXPECT_EQ(1u, Runes().size());
    EXPECT_EQ("1", Var("_hint_used_on-shop"));
}

} // namespace
