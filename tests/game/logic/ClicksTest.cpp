// Clicks on scenes in a visit: hidden objects found and missed, items picked
// up, comments, close-ups and travel, the item in hand used on drop zones,
// and what the inventory does with the item afterwards.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/win32/WindowSystem.h"
#include "engine/core/Error.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Window.h"
#include "game/logic/CommentBox.h"
#include "game/logic/GameLogic.h"
#include "game/logic/HoItemFly.h"
#include "game/logic/Inventory.h"
#include "game/logic/UI.h"
#include "game/shell/Game.h"
#include "game/shell/Profile.h"
#include "quests/GameplayProgress.h"
#include "quests/GroupManager.h"
#include "quests/HintSystem.h"
#include "quests/InventoryItemInfo.h"
#include "quests/InventoryItemManager.h"
#include "quests/InventorySlotBase.h"
#include "quests/InventoryState.h"
#include "quests/QuestGraph.h"
#include "quests/QuestItem.h"
#include "quests/RapidClickManager.h"
#include "quests/Subscreen.h"
#include "quests/SubscreenManager.h"
#include "quests/WrongClickCrosses.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/logic/ClickFiles.h"
#include "tests/support/logic/GameLogicHarness.h"
#include "tests/support/logic/HintStepFiles.h"
#include "tests/support/logic/PixelColours.h"
#include "tests/support/platform/SdlEvents.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"

using TestSupport::Spot;
using TheGame::GameLogic;
using VovizUrozez::InventoryItemManager;

namespace
{

// The sounds a click may start.
const std::vector<std::string> kSounds = {
    "sounds/ho_good_click",    "sounds/ho_bad_click", "sounds/inventory/show_give_item_pop_up",
    "sounds/ui/book_close",    "sounds/key_turn",     "sounds/ui/book_open",
    "sounds/ho_puzzle_solved",
};

// A point of the court over no layer but the back.
constexpr int kYardEmptyX = 500;
// Every click that must hit nothing uses this point: the click table, the drop table and the
// item-in-hand cases.
constexpr int kYardEmptyY = 470;

// The fixture drives one GameLogic through a harness. Prepare writes the places, starts the game
// and installs a per-frame callback. Visit builds a logic for a place. Each Frame then runs one
// harness frame, in which the callback updates the logic and copies its click result and
// animated-use flag into the fixture.
class ClicksTest : public ::testing::Test
{
protected:
    void SetUp() override { Prepare(false); }

    // singleGroup is handed on to WriteClickPlaces, and subclasses choose it in SetUp. The
    // callback is installed after Start and does nothing until Visit has made a logic.
    void Prepare(bool singleGroup)
    {
        TestSupport::WriteClickPlaces(m_harness, singleGroup);
        m_harness.Start();
        // Not locked open: the bar stays off the scene.
        m_harness.Profile().GetCurrentGameplay().GetInventoryState().barFlag = false;
        m_harness.RunEachFrame(
            [this]
            {
                // Frames that run before the first Visit, or while Visit swaps logics, skip the
                // update.
                if (m_logic == nullptr)
                    return;
                m_logic->Update();
                m_clickResult = m_logic->GetClickResult();
                m_animatedUse = m_logic->IsItemAnimatedUse();
            });
    }

    void Visit(const std::string& place)
    {
        // The old logic is destroyed before Make builds the new one, so two logics never exist at
        // once.
        m_logic.reset();
        m_logic = m_harness.Make(place);
        // LoadFully must report a positive count; the assertion ends the test if the place did not
        // load.
        ASSERT_LT(0, m_harness.LoadFully(*m_logic));
        // One frame lets the new logic run its first Update before any input arrives.
        Frame();
    }
    void Frame() { m_harness.RunFrames(1); }

    std::uint32_t WindowId() const
    {
        // Pushed events carry this id to reach the engine's window.
        return compat::WindowIdOf(ZephraEngine::Window::instance->GetHandle());
    }
    // Scene y becomes window y as 767 - y, so scene y 0 is window row 767. The same flip is
    // applied to every pushed event.
    void MoveMouse(int x, int y) { TestSupport::PushMotion(WindowId(), x, 767 - y, 0, 0); }
    void PushButton(std::uint8_t button, int x, int y)
    {
        // A press followed by a release, so each PushButton is one whole click.
        TestSupport::PushButton(WindowId(), button, true, x, 767 - y);
        TestSupport::PushButton(WindowId(), button, false, x, 767 - y);
    }
    // The mouse rests there for a frame (the scene notes the layer under
    // it), then clicks in the next.
    void ClickAt(int x, int y)
    {
        MoveMouse(x, y);
        Frame();
        Frame();
        PushButton(SDL_BUTTON_LEFT, x, y);
        Frame();
    }
    // Named points come from Spot, the same lookup the table rows use.
    void Click(const std::string& spot) { ClickAt(Spot(spot).x, Spot(spot).y); }

    // The item taken from a new slot, following the mouse from (x, y).
    InventoryItemManager& Hold(const std::string& item, int x, int y)
    {
        // The mouse is placed first, so the picked item starts at the point the test will later
        // click.
        MoveMouse(x, y);
        Frame();
        TheGame::Inventory& inventory = *m_logic->GetInventory();
        VovizUrozez::InventorySlotBase* slot = inventory.AddItem(item);
        inventory.PickItem(slot);
        // Two frames follow the pick before the caller clicks or checks the item's state.
        Frame();
        Frame();
        return *slot->GetItemManager();
    }

    SceneTools::SceneVariableManager& Vars() const { return m_logic->GetVariables(); }
    std::string Var(const std::string& name) const { return Vars().GetVar(name); }

    // For each name in kSounds, takes the highest startOrder among catalogue entries of that name,
    // or 0 if it never started. The vector is a snapshot that Started compares against.
    std::vector<std::uint64_t> SoundStarts() const
    {
        std::vector<std::uint64_t> starts;
        for (const std::string& name : kSounds)
        {
            std::uint64_t order = 0;
            for (const auto& entry : m_harness.Game().GetSoundCatalogue()->GetEntries())
                if (entry->name == name)
                    order = std::max(order, entry->startOrder);
            starts.push_back(order);
        }
        return starts;
    }
    // The sounds started since before.
    std::vector<std::string> Started(const std::vector<std::uint64_t>& before) const
    {
        const std::vector<std::uint64_t> after = SoundStarts();
        std::vector<std::string> started;
        // A sound counts as started when its latest start order changed, so a sound started twice
        // is still listed once. The result is in kSounds order.
        for (std::size_t i = 0; i < kSounds.size(); ++i)
            if (after[i] != before[i])
                started.push_back(kSounds[i]);
        return started;
    }

    std::size_t Crosses() const
    {
        // With no crosses object the count is zero; Misses treats a missing rapid-click manager
        // the same way.
        return m_logic->GetCrosses() == nullptr ? 0 : m_logic->GetCrosses()->GetCrosses().size();
    }
    std::size_t Misses() const
    {
        return m_logic->GetRapidClicks() == nullptr ? 0
                                                    : m_logic->GetRapidClicks()->GetMisses().size();
    }
    std::vector<std::string> Items() const
    {
        std::vector<std::string> names;
        // Names in slot order, as the pick-up tests compare them.
        for (const auto& slot : m_logic->GetInventory()->GetSlots())
            names.push_back(slot->GetItemManager()->GetInfo().GetName());
        return names;
    }
    TheGame::CommentBox& CommentBox() const { return m_logic->GetUI()->GetCommentBox(); }

    TestSupport::GameLogicHarness m_harness;
    std::unique_ptr<GameLogic> m_logic;
    // As the last frame left them.
    std::int32_t m_clickResult = 0;
    bool m_animatedUse = false;
};

// One row of the click table. A row gives where to click and which variable to set first. It also
// gives the click result, variable value, sound, cross count and miss count that must follow.
struct ClickCase
{
    const char* label;
    const char* place;
    // A spot of the place, or empty for the point.
    const char* spot;
    // Used only when spot is empty.
    int x, y;
    // Set to "1" before the click.
    const char* before;
    int result;
    // An empty name skips the variable check. An empty value checks that the variable still reads
    // as empty after the click.
    const char* variable;
    const char* value;
    // The one sound the click starts, or none.
    const char* sound;
    std::size_t crosses;
    std::size_t misses;
};

class ClickTableTest : public ClicksTest, public ::testing::WithParamInterface<ClickCase>
{
};

TEST_P(ClickTableTest, AClickMeansWhatTheLayerUnderItSays)
{
    const ClickCase& row = GetParam();
    Visit(row.place);
    // Empty strings mean none for before, variable and sound, so only the first character is
    // tested.
    if (*row.before != '\0')
        Vars().SetVar(row.before, "1");
    // The snapshot follows the before-variable, so only sounds started by the click itself are
    // compared.
    const std::vector<std::uint64_t> before = SoundStarts();
    const std::string spot = row.spot;
    // A named spot takes priority over the row's x and y.
    const int x = spot.empty() ? row.x : Spot(spot).x;
    const int y = spot.empty() ? row.y : Spot(spot).y;
    MoveMouse(x, y);
    Frame();
    Frame();
    PushButton(SDL_BUTTON_LEFT, x, y);
    Frame();
    EXPECT_EQ(row.result, m_clickResult);
    if (*row.variable != '\0')
    {
        EXPECT_EQ(row.value, Var(row.variable));
    }
    const std::vector<std::string> started = Started(before);
    if (*row.sound != '\0')
    {
        EXPECT_EQ(std::vector<std::string>{row.sound}, started);
    }
    else
    {
        // The streamed message is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(started.empty()) << started.front();
    }
    EXPECT_EQ(row.crosses, Crosses());
    EXPECT_EQ(row.misses, Misses());
}

// Example: in EmptySpaceIsAMiss, (500, 500) in the stall hits no layer. The miss mark becomes "1",
// the bad-click sound starts, and one cross and one rapid-click miss are recorded.
// BlackStripesAreNoMiss clicks the same point with _show_black_stripes set first, and nothing is
// recorded.
const ClickCase kClickCases[] = {
    {"HiddenObjectFound", "stall", "g0_0", 0, 0, "", 0, "_collected-stall-g0_0", "1",
     "sounds/ho_good_click", 0, 0},
    {"EmptySpaceIsAMiss", "stall", "", 500, 500, "", 0, "_missclicked_on-stall", "1",
     "sounds/ho_bad_click", 1, 1},
    {"OwnCursorIsNoMiss", "stall", "hand", 0, 0, "", 0, "_missclicked_on-stall", "", "", 0, 0},
    {"BlackStripesAreNoMiss", "stall", "", 500, 500, "_show_black_stripes", 0,
     "_missclicked_on-stall", "", "", 0, 0},
    {"NoRapidClickLayerOnlyCrosses", "stall", "shelf", 0, 0, "", 0, "_missclicked_on-stall", "1",
     "", 1, 0},
    {"ListCloseButtonIsNoMiss", "stall", "close_button/selection", 0, 0, "", 0,
     "_missclicked_on-stall", "", "", 0, 0},
    {"FrameIsNoMiss", "stall", "frame/vorlenik", 0, 0, "", 0, "_missclicked_on-stall", "", "", 0,
     0},
    {"PickUpByName", "court", "rope", 0, 0, "", 3, "_collected-court-rope", "1",
     "sounds/inventory/show_give_item_pop_up", 0, 0},
    {"PickUpByAttribute", "court", "sack", 0, 0, "", 3, "_collected-court-sack", "1",
     "sounds/inventory/show_give_item_pop_up", 0, 0},
    {"GateTravelsWithItsSound", "court", "gate", 0, 0, "", 3, "_play_leave_scene_sound",
     "sounds/ui/book_close", "sounds/ui/book_close", 0, 0},
    {"PlainLayerRunsItsScript", "court", "a/b", 0, 0, "", 3, "clicks_a_b", "x", "", 0, 0},
    {"EmptyYardIsNothing", "court", "", kYardEmptyX, kYardEmptyY, "", 3, "_missclicked_on-court",
     "", "", 0, 0},
};

// Each test name is the row's label.
INSTANTIATE_TEST_SUITE_P(Clicks, ClickTableTest, ::testing::ValuesIn(kClickCases),
                         [](const ::testing::TestParamInfo<ClickCase>& info)
                         { return std::string(info.param.label); });

TEST_F(ClicksTest, AHiddenObjectFlysOffOnceAndASecondClickIsNoMiss)
{
    Visit("stall");
    Click("g0_0");
    // Exactly one fly is made for the find.
    ASSERT_EQ(1u, m_logic->GetItemFlies().size());
    EXPECT_TRUE(m_logic->GetGroups()->FindItem("g0_0")->IsFound());
    // The layer still shows while it flies: a second click finds it found.
    const std::vector<std::uint64_t> before = SoundStarts();
    // The second click starts no sound and adds no cross or miss.
    Click("g0_0");
    EXPECT_TRUE(Started(before).empty());
    EXPECT_EQ(0u, Crosses());
    EXPECT_EQ(0u, Misses());
}

class ClicksSingleGroupTest : public ClicksTest
{
protected:
    void SetUp() override { Prepare(true); }
};

// The list shows only the first group: an item of another has no entry to
// fly to and leaves the scene at once.
TEST_F(ClicksSingleGroupTest, AFindWithoutAListEntryVanishesWithoutAFly)
{
    Visit("stall");
    // The layer is fetched before the click so its sprite alpha and window alpha can be read
    // afterwards.
    SceneTools::SceneLayer& layer = *m_logic->GetLocationScene()->GetLayer("g1_0");
    const std::vector<std::uint64_t> before = SoundStarts();
    Click("g1_0");
    EXPECT_TRUE(m_logic->GetItemFlies().empty());
    EXPECT_TRUE(m_logic->GetGroups()->FindItem("g1_0")->IsFound());
    EXPECT_EQ("1", Var("_collected-stall-g1_0"));
    EXPECT_EQ(std::vector<std::string>{"sounds/ho_good_click"}, Started(before));
    // Adding zero is used to read the sprite's alpha without changing it.
    EXPECT_EQ(0.0f, layer.GetSprite()->AddAlpha(0.0f));
    EXPECT_EQ(0.0f, layer.GetControl()->GetOwnAlpha());
    // An item of the listed group still flies.
    Click("g0_0");
    EXPECT_EQ(1u, m_logic->GetItemFlies().size());
}

TEST_F(ClicksTest, RapidClickHistoryIsClearedByAFind)
{
    Visit("stall");
    // Two misses at nearby points build up history; the find of g0_1 then empties it and clears
    // the rapid state.
    ClickAt(500, 500);
    ClickAt(520, 500);
    EXPECT_EQ(2u, Misses());
    Click("g0_1");
    EXPECT_EQ(0u, Misses());
    EXPECT_FALSE(m_logic->GetRapidClicks()->IsRapid());
}

TEST_F(ClicksTest, PickingUpGivesTheItemHidesTheLayerAndThenTravels)
{
    Visit("court");
    SceneTools::SceneLayer& barrel = *m_logic->GetLocationScene()->GetLayer("barrel");
    Click("barrel");
    // The barrel layer gives an item with a different name, a lantern.
    EXPECT_EQ(std::vector<std::string>{"lantern"}, Items());
    EXPECT_TRUE(m_logic->GetInventory()->IsPopUpShowing());
    EXPECT_EQ(0.0f, barrel.GetSprite()->AddAlpha(0.0f));
    EXPECT_FALSE(barrel.GetControl()->IsVisible());
    EXPECT_EQ("1", Var("_collected-court-barrel"));
    // After the pick-up the logic's status is finished, which is the travel in the test's name.
    EXPECT_EQ(GameLogic::kFinished, m_logic->GetStatus());
}

TEST_F(ClicksTest, ACollectedMarkAlreadySetIsKept)
{
    Visit("court");
    // A collected mark set before the pick-up is not overwritten by it.
    Vars().SetVar("_collected-court-rope", "by script");
    Click("rope");
    EXPECT_EQ("by script", Var("_collected-court-rope"));
}

TEST_F(ClicksTest, ACommentShowsAndACloseUpOpensLaterInTheFrame)
{
    Visit("court");
    Click("sign");
    // Clicking the sign shows its comment text.
    EXPECT_EQ(std::wstring(L"An old sign"), CommentBox().GetLabel().GetText());
    Click("shed_door");
    // The close-up named "loft" is current once the shed door's click frame has run.
    VovizUrozez::Subscreen* open = m_logic->GetSubscreens()->GetCurrent();
    ASSERT_NE(nullptr, open);
    EXPECT_EQ("loft", open->GetName());
}

TEST_F(ClicksTest, AnUnknownInventoryItemOnALayerIsFatal)
{
    Visit("court");
    // The ghost layer names an item that does not exist. The click throws FatalError naming both
    // the layer and the item, so reaching ADD_FAILURE means nothing aborted.
    try
    {
        Click("ghost");
        ADD_FAILURE() << "no abort";
    }
    catch (const ZephraEngine::FatalError& error)
    {
        EXPECT_EQ(L"Layer 'ghost': Inventory item 'nothing' does not exist!",
                  error.GetMessageText());
    }
}

// One drop-table row: where the key is dropped, whether the shed is open, and the expected result,
// used zone, sound, animated flag and comment.
struct DropCase
{
    const char* label;
    int x, y;
    bool shedOpen;
    int result;
    // Empty: no "_use-" variable is set.
    const char* used;
    const char* sound;
    bool animated;
    // Empty: no comment; "default": one of the sample's defaults.
    const wchar_t* comment;
};

class DropZoneTableTest : public ClicksTest, public ::testing::WithParamInterface<DropCase>
{
};

TEST_P(DropZoneTableTest, TheKeyTriesTheZonesUnderItFromTheTopDown)
{
    const DropCase& row = GetParam();
    Visit("court");
    // An extra frame after Visit, before the shed variable is set and the key is held.
    Frame();
    if (row.shedOpen)
        Vars().SetVar("shed_open", "1");
    Hold("key", row.x, row.y);
    const std::vector<std::uint64_t> before = SoundStarts();
    PushButton(SDL_BUTTON_LEFT, row.x, row.y);
    Frame();
    EXPECT_EQ(row.result, m_clickResult);
    EXPECT_EQ(row.animated, m_animatedUse);
    // Of the two zones, only the used one has "_use-key-<zone>" set to "check_0"; the other must
    // read empty.
    for (const char* zone : {"lock_b", "shed"})
    {
        EXPECT_EQ(std::string(row.used) == zone ? "check_0" : "",
                  Var(std::string("_use-key-") + zone))
            << zone;
    }
    const std::vector<std::string> started = Started(before);
    if (*row.sound != '\0')
    {
        // The sound need only be among those started; others may start with it.
        EXPECT_NE(started.end(), std::find(started.begin(), started.end(), row.sound));
    }
    // A use on lock_b also sets used_key_yard and used_key_loft to "x"; every other row leaves
    // them empty.
    const bool onLock = std::string(row.used) == "lock_b";
    EXPECT_EQ(onLock ? "x" : "", Var("used_key_yard"));
    EXPECT_EQ(onLock ? "x" : "", Var("used_key_loft"));
    const std::wstring comment = CommentBox().GetLabel().GetText();
    const std::wstring expected = row.comment;
    if (expected == L"default")
    {
        // Either of the two default texts is accepted.
        EXPECT_TRUE(comment == L"That does not work here" || comment == L"Not like this");
    }
    else if (expected.empty())
    {
        // An empty expectation also accepts an earlier comment whose time has run out.
        EXPECT_TRUE(comment.empty() || CommentBox().GetTimeLeft() <= 0.0f);
    }
    else
    {
        EXPECT_EQ(expected, comment);
    }
}

// In these rows result 2 goes with a use of a zone and result 1 with a refusal or no zone.
const DropCase kDropCases[] = {
    // Lock_b over the shed: tried first and used.
    {"UsedOnTheLockInsideTheShed", 100, 280, false, 2, "lock_b", "sounds/key_turn", true, L""},
    // The hay on top refuses without comments; the lock below takes the key.
    {"AUseNeverComments", 140, 340, false, 2, "lock_b", "sounds/key_turn", true, L""},
    // The shed refuses while shut, with its own comment.
    {"ShutShedComments", 300, 440, false, 1, "", "", false, L"The shed is shut tight"},
    // Open, it takes the key with the key's own sound.
    {"OpenShedTakesTheKey", 300, 440, true, 2, "shed", "sounds/ui/book_open", false, L""},
    // The pump, registered after the trough, comments and ends the walk.
    {"LaterZoneCommentsFirst", 800, 340, false, 1, "", "", false, L"Not a pump key"},
    {"TroughAloneComments", 690, 230, false, 1, "", "", false, L"The trough has no lock"},
    // The hay alone has no comments for the key: a default one.
    {"DefaultComment", 500, 350, false, 1, "", "", false, L"default"},
    // Over no zone: the key goes back without a comment.
    {"NoZone", kYardEmptyX, kYardEmptyY, false, 1, "", "", false, L""},
};

INSTANTIATE_TEST_SUITE_P(Clicks, DropZoneTableTest, ::testing::ValuesIn(kDropCases),
                         [](const ::testing::TestParamInfo<DropCase>& info)
                         { return std::string(info.param.label); });

TEST_F(ClicksTest, WithAnItemInHandAnAlwaysAllowLayerOnlyActs)
{
    Visit("court");
    // The key is held over the bell. The click runs the bell's script, setting clicks_bell to "x",
    // yet the key stays in hand.
    InventoryItemManager& key = Hold("key", Spot("bell").x, Spot("bell").y);
    Click("bell");
    EXPECT_EQ("x", Var("clicks_bell"));
    EXPECT_EQ(InventoryItemManager::STATE_IN_HAND, key.GetState());
    EXPECT_NE(nullptr, m_logic->GetInventory()->GetItemInHand());
}

TEST_F(ClicksTest, TheItemInHandFollowsTheClick)
{
    struct Case
    {
        const char* label;
        int x, y;
        // "mouse2", "drop", "after_use" or "".
        const char* command;
        std::int32_t state;
    };
    // Each case gives the point, the command sent instead of or before the click, and the key's
    // state after one frame.
    const Case cases[] = {
        {"right button returns", kYardEmptyX, kYardEmptyY, "mouse2",
         InventoryItemManager::STATE_RETURNING},
        {"no use rejects", kYardEmptyX, kYardEmptyY, "",
         InventoryItemManager::STATE_RETURNING_WITH_FADE},
        {"keep-item layer keeps it", Spot("bench").x, Spot("bench").y, "",
         InventoryItemManager::STATE_IN_HAND},
        {"script drop returns", kYardEmptyX, kYardEmptyY, "drop",
         InventoryItemManager::STATE_RETURNING},
        {"use applies", 100, 280, "after_use", InventoryItemManager::STATE_APPLYING},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.label);
        // Each case visits anew, so the key, the inventory and the variables start fresh.
        Visit("court");
        InventoryItemManager& key = Hold("key", row.x, row.y);
        const std::string command = row.command;
        if (command == "mouse2")
            PushButton(SDL_BUTTON_RIGHT, row.x, row.y);
        else if (command == "drop")
            Vars().SetVar("_drop_item", "1");
        else
        {
            if (command == "after_use")
                Vars().SetVar("_drop_item_after_use", "1");
            PushButton(SDL_BUTTON_LEFT, row.x, row.y);
        }
        Frame();
        // Within one frame the key may already have moved on to applying-then-returning, so both
        // states are accepted.
        if (row.state == InventoryItemManager::STATE_APPLYING)
        {
            EXPECT_TRUE(key.GetState() == InventoryItemManager::STATE_APPLYING ||
                        key.GetState() == InventoryItemManager::STATE_APPLYING_THEN_RETURNING)
                << key.GetState();
        }
        else
        {
            EXPECT_EQ(row.state, key.GetState());
        }
        // Both drop variables read as empty after the frame, including in the cases that set one.
        EXPECT_EQ("", Var("_drop_item"));
        EXPECT_EQ("", Var("_drop_item_after_use"));
    }
}

// What the renderer reads of a layer: its sprite's alpha and its window.
TEST_F(ClicksTest, APickedUpLayerIsGoneNextFrameAndAfterReEntering)
{
    // A layer counts as shown only with sprite alpha above zero and a visible window.
    const auto shown = [this](const std::string& name)
    {
        SceneTools::SceneLayer& layer = *m_logic->GetLocationScene()->GetLayer(name);
        return layer.GetSprite()->AddAlpha(0.0f) > 0.0f && layer.GetControl()->IsVisible();
    };
    Visit("court");
    EXPECT_TRUE(shown("rope"));
    EXPECT_TRUE(shown("sack"));
    Click("rope");
    Frame();
    EXPECT_FALSE(shown("rope"));
    // The pop-up closed and the rope flown in, the scene takes clicks again.
    Vars().SetVar("_is_give_item_popup_window_close", "1");
    // Sixty frames are run without checking any state before the sack is clicked.
    m_harness.RunFrames(60);
    Click("sack");
    Frame();
    EXPECT_FALSE(shown("rope"));
    EXPECT_FALSE(shown("sack"));
    // The sack gives a shell: its mark, not its name, keeps it away.
    Visit("court");
    EXPECT_FALSE(shown("rope"));
    EXPECT_FALSE(shown("sack"));
    EXPECT_TRUE(shown("barrel"));
    // The inventory keeps both items across re-entry.
    EXPECT_EQ((std::vector<std::string>{"rope", "shell"}), Items());
}

// Click quests of the court and of its close-up, each on a layer path.
class ClickQuestTest : public ClicksTest
{
protected:
    // The quests are added before Prepare, which writes the places and starts the harness.
    void SetUp() override
    {
        TestSupport::AddQuests(m_harness,
                               "  <court><ring_ab type=\"click\" click_layer=\"a/b\"/></court>\n"
                               "  <loft><ring_bell type=\"click\" click_layer=\"bell\"/></loft>\n");
        Prepare(false);
    }
};

TEST_F(ClickQuestTest, AClickOnTheQuestsLayerInItsSceneSolvesIt)
{
    Visit("court");
    VovizUrozez::QuestGraph& quests =
        m_harness.Profile().GetCurrentGameplay().GetHintSystem()->GetQuestGraph();
    // The snapshot lets the test check that exactly one quest is added to the solved count.
    const std::uint32_t solved = quests.GetSolvedCounted();
    // The same path in another scene is not the quest's layer.
    Click("bell");
    EXPECT_FALSE(quests.GetQuest("ring_bell")->IsSolved());
    EXPECT_EQ(solved, quests.GetSolvedCounted());
    // Clicking the a/b layer both runs its script and solves ring_ab.
    Click("a/b");
    EXPECT_EQ("x", Var("clicks_a_b"));
    EXPECT_TRUE(quests.GetQuest("ring_ab")->IsSolved());
    EXPECT_EQ(solved + 1, quests.GetSolvedCounted());
}

} // namespace

namespace
{

// The court with nothing over it but the interface, read back from the frame.
class ClicksPixelsTest : public ClicksTest
{
protected:
    void SetUp() override
    {
        // Menus are skipped before Prepare.
        m_harness.SkipMenus();
        Prepare(false);
    }
    // Inside the spot's layer, up and left of the mouse's point.
    std::uint32_t At(const std::string& spot) const
    {
        return m_harness.PixelAt(Spot(spot).x - 20, Spot(spot).y + 20);
    }
};

TEST_F(ClicksPixelsTest, APickedUpLayerIsGoneFromThePictureNextFrameAndAfterReEntering)
{
    Visit("court");
    // Asserted, since the later checks mean nothing if the crates are not drawn.
    ASSERT_EQ(TestSupport::kLocationCrate, At("rope"));
    ASSERT_EQ(TestSupport::kLocationCrate, At("sack"));
    Click("rope");
    Frame();
    // After one frame the rope's point shows the back, while the sack's crate is untouched.
    EXPECT_EQ(TestSupport::kLocationBack, At("rope"));
    EXPECT_EQ(TestSupport::kLocationCrate, At("sack"));
    Vars().SetVar("_is_give_item_popup_window_close", "1");
    m_harness.RunFrames(60);
    Visit("court");
    // After re-entering, the rope's point still shows the back.
    EXPECT_EQ(TestSupport::kLocationBack, At("rope"));
    EXPECT_EQ(TestSupport::kLocationCrate, At("sack"));
}

} // namespace
