/*
 * Tests the inventory bar through a fixture that builds one bar per test on the offscreen bar
 * system and drives it frame by frame. Each Step advances the engine, updates the bar and ends the
 * frame, so cursor and button changes are picked up by the next Step. The tests cover fatal scene
 * faults, paging eight slots per page, opening and closing by cursor distance, hiding, the arrows,
 * picking, returning, applying and giving items, slot flashes and name papers, saved state and its
 * repair, a seeded random run that checks the bar's invariants, and drawn pixels.
 */
#include "game/logic/Inventory.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/AnimationControl.h"
#include "game/logic/GiveItemPopUpWindow.h"
#include "game/logic/InventorySlot.h"
#include "quests/InventoryItem.h"
#include "quests/InventoryItemController.h"
#include "quests/InventoryItemInfo.h"
#include "quests/InventoryItemManager.h"
#include "quests/InventoryState.h"
#include "quests/Map.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/game/logic/InventoryBarSystem.h"
#include "tests/support/HiddenObjectXml.h"
#include "tools/GUITextTool.h"
#include "tools/Sprite2D.h"

using namespace TestSupport;
using TheGame::Inventory;
using VovizUrozez::InventoryItemManager;

namespace
{

// Screen x where the slot strip begins; slots are 67 units apart, so column c starts at 100 + 67c.
constexpr float kStripX = 100.0f;

class InventoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs against a bar that
        // was never built.
        ASSERT_TRUE(m_bar.Ok());
        m_inventory = m_bar.MakeInventory();
    }
    // Drops the bar before the fixture's destructor, while the system it was built on is still
    // whole.
    void TearDown() override { m_inventory.reset(); }

    // One frame: the engine goes first so the bar's Update sees this frame's clock and cursor,
    // then the frame ends. paused reaches Update only; the clock still moves.
    void Step(bool paused = false, std::uint32_t milliseconds = 20)
    {
        m_bar.Frame(milliseconds);
        m_inventory->Update(paused);
        m_bar.EndFrame();
    }
    void Steps(int count, bool paused = false)
    {
        for (int i = 0; i < count; ++i)
            Step(paused);
    }
    // The cursor at the bar's edge until the bar stands open.
    void Open()
    {
        // y = 10 lies at the bar's edge; 25 frames of 20 ms (0.5 s) bring openness exactly to 1.
        m_bar.MoveTo(400.0f, 10.0f);
        Steps(25);
        ASSERT_EQ(1.0f, m_inventory->GetOpenness());
    }
    // Over slot column i of the page (the bar open).
    void Hover(int column) { m_bar.MoveTo(kStripX + 67.0f * column + 30.0f, 30.0f); }
    // Press in one frame and release in the next, so the bar sees a full down and up.
    void Click()
    {
        m_bar.Mouse(true);
        Step();
        m_bar.Mouse(false);
        Step();
    }
    void AddItems(int count)
    {
        for (int i = 0; i < count; ++i)
            m_inventory->AddItem("item" + std::to_string(i));
    }
    // at() throws on an index past the slots, which fails the test instead of reading beyond the
    // list.
    InventoryItemManager& Item(std::size_t index)
    {
        return *m_inventory->GetSlots().at(index)->GetItemManager();
    }
    std::string Var(const std::string& name) { return m_bar.Variables().GetVar(name); }

    InventoryBarSystem m_bar;
    std::unique_ptr<Inventory> m_inventory;
};

TEST_F(InventoryTest, MissingOrWrongContentIsFatal)
{
    // The fixture's bar is dropped so that, while scenes are rewritten, only the bars built in the
    // loop exist.
    m_inventory.reset();
    // Judging by the messages, a path in the first field removes that layer and a name in the
    // second gives that layer the wrong kind, each aborting with its own text.
    const struct
    {
        InventorySceneFault fault;
        const wchar_t* message;
    } rows[] = {
        {{"inventory/slots_parent/slots_slide_parent", ""},
         L"Inventory: Cannot find layer 'slots_slide_parent'"},
        {{"inventory/slots_parent/slots_slide_parent/slots_scroll_parent", ""},
         L"Inventory: Cannot find layer 'slots_scroll_parent'"},
        {{"inventory/lock", ""}, L"Inventory: Cannot find 'lock' layer "},
        {{"inventory/scroll_left_button", ""},
         L"Inventory: Cannot find layer 'scroll_left_button'"},
        {{"inventory/scroll_right_button", ""},
         L"Inventory: Cannot find layer 'scroll_right_button'"},
        {{"give_item_pop_up", ""}, L"Inventory: Cannot find layer 'give_item_pop_up'"},
        {{"give_item_pop_up/window/background/item_place", ""},
         L"Inventory: Cannot find layer 'item_place'"},
        {{"give_item_pop_up/window/background/you_got_label", ""},
         L"Inventory: Cannot find layer 'you_got_label'"},
        {{"", "lock"}, L"Inventory: layer 'lock' is not a check box!"},
        {{"", "scroll_left_button"}, L"Inventory: layer 'scroll_left_button' is not a button!"},
        {{"", "scroll_right_button"}, L"Inventory: layer 'scroll_right_button' is not a button!"},
        {{"", "you_got_label"}, L"Inventory: layer 'you_got_label' is not a text label!"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::PrintToString(row.message));
        m_bar.WriteScene(row.fault);
        // AbortMessage returns the fatal error's text raised while building, or "(no abort)"; the
        // bar built is discarded.
        EXPECT_EQ(row.message, SceneTestSystem::AbortMessage([&] { m_bar.MakeInventory(); }));
    }
    // With the scene restored the build must not abort, showing that the earlier aborts came from
    // the faults.
    m_bar.WriteScene({});
    EXPECT_EQ(L"(no abort)", SceneTestSystem::AbortMessage([&] { m_bar.MakeInventory(); }));
}

TEST_F(InventoryTest, ConstructionSetsUpTheBar)
{
    // Panel on layer 50, drag window on 1000, so a dragged item is drawn above the panel.
    EXPECT_EQ(50, m_inventory->GetPanelWindow()->GetLayer());
    EXPECT_EQ(1000, m_inventory->GetDragWindow()->GetLayer());
    EXPECT_EQ(SceneTools::ScenePlayer::PLAY_RUNNING, m_inventory->GetScene().GetPlayState());
    EXPECT_EQ("", Var(Inventory::kShowVariable));
    EXPECT_EQ(0.0f, m_inventory->GetOpenness());
    EXPECT_TRUE(m_inventory->IsAutoOpen());
    EXPECT_EQ(0, m_inventory->GetPage());
    EXPECT_EQ(0, m_inventory->GetLastPage());
    // "amulet_b" names a part and is accepted; an unknown name aborts with a message naming it.
    EXPECT_EQ(L"(no abort)",
              SceneTestSystem::AbortMessage([&] { m_inventory->AddItem("amulet_b"); }));
    EXPECT_EQ(L"Inventory: AddItem(): Cannot find item or part with name 'ring' in inventory.xml!",
              SceneTestSystem::AbortMessage([&] { m_inventory->AddItem("ring"); }));
}

TEST_F(InventoryTest, PagesFollowTheLastSlot)
{
    // Eight slots fill page 0 exactly, at x = 0, 67, ..., 469 within the strip.
    AddItems(8);
    EXPECT_EQ(0, m_inventory->GetLastPage());
    EXPECT_EQ(0, m_inventory->GetPage());
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(67.0f * static_cast<float>(i),
                  m_inventory->GetSlots()[i]->GetWindow()->GetPosition().x);

    // The ninth slot opens page 1 and the bar jumps to it: the strip moves left by one page, 8 ×
    // 67 = 536.
    m_inventory->AddItem("item8");
    EXPECT_EQ(1, m_inventory->GetLastPage());
    EXPECT_EQ(1, m_inventory->GetPage());
    EXPECT_EQ(-536.0f, m_inventory->GetScrollX());
    EXPECT_EQ(-536.0f, m_inventory->GetScrollPart().GetSprite()->GetPosition().x);

    // The same item again counts up in its own slot.
    m_inventory->AddItem("amulet_a");
    // Both parts land in one slot: ten slots, the last counting 2.
    m_inventory->AddItem("amulet_b");
    EXPECT_EQ(10u, m_inventory->GetSlots().size());
    EXPECT_EQ(2, m_inventory->GetSlots().back()->GetItemManager()->GetCount());

    // ShowItemPage turns to the page of the named item's slot: item2 is slot 2 on page 0, amulet
    // slot 9 on page 1.
    m_inventory->ShowItemPage("item2");
    EXPECT_EQ(0, m_inventory->GetPage());
    m_inventory->ShowItemPage("amulet");
    EXPECT_EQ(1, m_inventory->GetPage());

    // The last page's items go: the strip steps back.
    m_inventory->RemoveItem("amulet");
    // With amulet gone, item8 still holds page 1; once it goes too, eight slots remain, the last
    // page is 0 and the strip is back at 0.
    EXPECT_EQ(1, m_inventory->GetPage());
    m_inventory->RemoveItem("item8");
    EXPECT_EQ(0, m_inventory->GetLastPage());
    EXPECT_EQ(0, m_inventory->GetPage());
    EXPECT_EQ(0.0f, m_inventory->GetScrollX());
    EXPECT_EQ(8u, m_inventory->GetItems().size());
}

TEST_F(InventoryTest, SlotCentreIsHalfTheSlotFromItsCorner)
{
    AddItems(2);
    const ZephraEngine::Vector2 corner =
        m_inventory->GetSlots()[1]->GetWindow()->GetAbsolutePosition();
    const ZephraEngine::Vector2 centre = m_inventory->GetItemSlotCentre("item1");
    // The centre is 32.5 across and 32 down from the slot's absolute corner, half of a 65 by 64
    // slot.
    EXPECT_EQ(corner.x + 32.5f, centre.x);
    EXPECT_EQ(corner.y + 32.0f, centre.y);
    // key is not in the bar, so its centre comes back as zero.
    EXPECT_EQ(0.0f, m_inventory->GetItemSlotCentre("key").x);
}

TEST_F(InventoryTest, BarOpensNearItsEdgeAndClosesLater)
{
    // y = 24 does not open the bar within three frames, unlike y = 10 in Open().
    m_bar.MoveTo(400.0f, 24.0f);
    Steps(3);
    EXPECT_FALSE(m_inventory->IsOpen());
    Open();
    EXPECT_TRUE(m_inventory->IsOpen());

    // 1.5 s beyond 100 units; a visit within 100 starts the count over.
    m_bar.MoveTo(400.0f, 101.0f);
    // 70 frames of 20 ms are 1.4 s, short of 1.5 s, so the bar stays open.
    Steps(70);
    EXPECT_TRUE(m_inventory->IsOpen());
    // y = 100 is within the 100-unit band, so this one frame restarts the count.
    m_bar.MoveTo(400.0f, 100.0f);
    Step();
    m_bar.MoveTo(400.0f, 300.0f);
    // From the restart, 75 frames (1.5 s) still leave the bar open and it closes within the next
    // two.
    Steps(75);
    EXPECT_TRUE(m_inventory->IsOpen());
    Steps(2);
    EXPECT_FALSE(m_inventory->IsOpen());
    // 20 frames (0.4 s) bring openness back to 0.
    Steps(20);
    EXPECT_EQ(0.0f, m_inventory->GetOpenness());
    // Closed, the slide part stands at the curve's first frame.
    EXPECT_EQ(-100.0f, m_inventory->GetSlidePart().GetSprite()->GetPosition().y);

    // Locked, it opens at once and stays.
    m_inventory->GetLock().SetChecked(true);
    // Locking lifts openness straight to 1 in one frame, and 200 frames (4 s) with the cursor away
    // do not close it.
    Step();
    EXPECT_TRUE(m_inventory->IsOpen());
    EXPECT_EQ(1.0f, m_inventory->GetOpenness());
    Steps(200);
    EXPECT_TRUE(m_inventory->IsOpen());
    EXPECT_EQ(0.0f, m_inventory->GetSlidePart().GetSprite()->GetPosition().y);

    // Without auto opening the cursor does nothing.
    m_inventory->GetLock().SetChecked(false);
    // Unlocked but with auto open off, the bar keeps the open state it had.
    m_inventory->SetAutoOpen(false);
    Steps(200);
    EXPECT_TRUE(m_inventory->IsOpen());
}

TEST_F(InventoryTest, HiddenBarDropsBelowTheScreen)
{
    m_inventory->SetShown(false);
    Steps(10);
    // After 10 frames (0.2 s) showing is 0.6, so it falls by 2 per second, and the panel sits at
    // -120 × 0.4² = -19.2: the drop grows with the square of the hidden fraction.
    EXPECT_NEAR(0.6f, m_inventory->GetShowing(), 1e-5f);
    EXPECT_NEAR(-120.0f * 0.4f * 0.4f, m_inventory->GetPanelWindow()->GetPosition().y, 1e-3f);
    Steps(20);
    // 30 frames (0.6 s) pass the 0.5 s to hide fully, so the panel rests at -120.
    EXPECT_EQ(-120.0f, m_inventory->GetPanelWindow()->GetPosition().y);
    // Hiding only moves the panel; SetVisible is what turns its window off.
    m_inventory->SetVisible(false);
    Step();
    EXPECT_FALSE(m_inventory->GetPanelWindow()->IsOwnVisible());
}

TEST_F(InventoryTest, ArrowsServeOnlyWhereTheyCan)
{
    // With no items there is nothing to scroll to, so both arrows are off.
    Step();
    EXPECT_FALSE(m_inventory->GetScrollLeftButton().IsOwnEnabled());
    EXPECT_FALSE(m_inventory->GetScrollRightButton().IsOwnEnabled());
    AddItems(9);
    m_inventory->SetPage(0);
    Step();
    EXPECT_FALSE(m_inventory->GetScrollLeftButton().IsOwnEnabled());
    EXPECT_TRUE(m_inventory->GetScrollRightButton().IsOwnEnabled());
    m_inventory->SetPage(1);
    Step();
    EXPECT_TRUE(m_inventory->GetScrollLeftButton().IsOwnEnabled());
    EXPECT_FALSE(m_inventory->GetScrollRightButton().IsOwnEnabled());
    // Without input the arrows are off even where another page exists.
    m_inventory->SetAcceptsInput(false);
    Step();
    EXPECT_FALSE(m_inventory->GetScrollLeftButton().IsOwnEnabled());
    m_inventory->SetAcceptsInput(true);
    // Holding an item also keeps the left arrow off.
    m_inventory->PickItem(m_inventory->GetSlots()[8].get());
    Step();
    EXPECT_FALSE(m_inventory->GetScrollLeftButton().IsOwnEnabled());
}

TEST_F(InventoryTest, ArrowTurnsThePageAlongItsCurve)
{
    AddItems(9);
    m_inventory->SetPage(0);
    Open();
    // The click at x = 715 turns the page at once; the strip then slides after it.
    m_bar.MoveTo(715.0f, 30.0f);
    Click();
    EXPECT_EQ(1, m_inventory->GetPage());
    Step();
    // Five frames at 20 per second: 0.2 s of sliding, the strip disabled.
    EXPECT_GT(m_inventory->GetScrollX(), -536.0f);
    // Five frames at 20 per second make 0.2 s of sliding, and the strip is disabled meanwhile.
    EXPECT_LT(m_inventory->GetScrollX(), 0.0f);
    EXPECT_FALSE(m_inventory->GetScrollPart().GetControl()->IsOwnEnabled());
    // Twelve more frames (0.24 s) pass the 0.2 s slide, so the strip rests at -536 and is enabled
    // again.
    Steps(12);
    EXPECT_EQ(-536.0f, m_inventory->GetScrollX());
    EXPECT_TRUE(m_inventory->GetScrollPart().GetControl()->IsOwnEnabled());
    // Slots of the other page are disabled and clipped.
    EXPECT_FALSE(m_inventory->GetSlots()[0]->GetWindow()->IsOwnEnabled());
    // Slot 0 is on page 0 and slot 8 on page 1, the page now shown.
    EXPECT_FALSE(m_inventory->GetSlots()[0]->GetWindow()->IsOwnVisible());
    EXPECT_TRUE(m_inventory->GetSlots()[8]->GetWindow()->IsOwnEnabled());
    EXPECT_TRUE(m_inventory->GetSlots()[8]->GetWindow()->IsOwnVisible());
}

TEST_F(InventoryTest, ClicksPickWholeItemsAndCommentOnParts)
{
    m_inventory->AddItem("item0");
    m_inventory->AddItem("amulet_a");
    m_inventory->AddItem("item1");
    Open();

    // A part: one comment per click, the item stays.
    Hover(1);
    // A part cannot be picked, so each click queues the comment; clearing it in between shows the
    // second click queues it again.
    Click();
    EXPECT_EQ(L"Not whole yet", m_inventory->PendingComment());
    m_inventory->PendingComment().clear();
    Click();
    EXPECT_EQ(L"Not whole yet", m_inventory->PendingComment());
    EXPECT_EQ(nullptr, m_inventory->GetItemInHand());

    // Whole: picked; another slot does nothing; its own slot puts it back.
    Hover(0);
    Click();
    ASSERT_EQ(m_inventory->GetSlots()[0].get(), m_inventory->GetItemInHand());
    EXPECT_EQ(InventoryItemManager::STATE_IN_HAND, Item(0).GetState());
    // While an item is held the cursor is hidden; putting it back restores the "finger" cursor.
    EXPECT_FALSE(m_inventory->IsCursorShown());
    Hover(2);
    Click();
    EXPECT_EQ(m_inventory->GetSlots()[0].get(), m_inventory->GetItemInHand());
    Hover(0);
    Click();
    EXPECT_EQ(nullptr, m_inventory->GetItemInHand());
    EXPECT_EQ(InventoryItemManager::STATE_IN_SLOT, Item(0).GetState());
    EXPECT_EQ("finger", m_inventory->GetCursorName());

    // Paused, or without input, clicks are not honoured.
    m_bar.Mouse(true);
    // Paused frames still run but the press and release are ignored.
    Step(true);
    m_bar.Mouse(false);
    Step(true);
    EXPECT_EQ(nullptr, m_inventory->GetItemInHand());
    // Without input a full click picks nothing either.
    m_inventory->SetAcceptsInput(false);
    Click();
    EXPECT_EQ(nullptr, m_inventory->GetItemInHand());
}

TEST_F(InventoryTest, ReturningItemOpensTheBarAndRests)
{
    m_inventory->AddItem("item0");
    Open();
    Hover(0);
    Click();
    ASSERT_NE(nullptr, m_inventory->GetItemInHand());
    // 100 frames (2 s) far from the bar let it close with the item still in hand.
    m_bar.MoveTo(500.0f, 500.0f);
    Steps(100);
    ASSERT_FALSE(m_inventory->IsOpen());
    m_bar.MoveTo(500.0f, 250.0f);
    Step();
    // Returning starts the item back and reopens the bar on the next frame; 50 frames (1 s) later
    // it rests in its slot.
    m_inventory->ReturnItemInHand();
    EXPECT_EQ(InventoryItemManager::STATE_RETURNING, Item(0).GetState());
    Step();
    EXPECT_TRUE(m_inventory->IsOpen());
    Steps(50);
    EXPECT_EQ(InventoryItemManager::STATE_IN_SLOT, Item(0).GetState());

    Hover(0);
    Click();
    // Rejecting returns it with a fade, its path ending at the slot's absolute corner.
    m_inventory->RejectItemInHand();
    EXPECT_EQ(InventoryItemManager::STATE_RETURNING_WITH_FADE, Item(0).GetState());
    EXPECT_EQ(m_inventory->GetSlots()[0]->GetWindow()->GetAbsolutePosition().x,
              Item(0).GetPathEnd().x);
}

TEST_F(InventoryTest, ApplyingAWholeItemUsesItUp)
{
    m_inventory->AddItem("key");
    m_inventory->AddItem("item0");
    Open();
    bool animated = false;
    // key's drop zones are "lock" and "chest"; with both marked used, applying it uses it up.
    Item(0).GetInfo().MarkZoneUsed("lock", animated);
    Item(0).GetInfo().MarkZoneUsed("chest", animated);
    Hover(0);
    Click();
    // Set to 1 beforehand, so the check below shows that applying cleared it.
    m_bar.Base().Variables().SetVar(VovizUrozez::InventoryBase::kCompletionVariable, "1");
    m_inventory->ApplyItemInHand(false, false);
    EXPECT_EQ("", Var(VovizUrozez::InventoryBase::kCompletionVariable));
    EXPECT_EQ(InventoryItemManager::STATE_CONSUMED, Item(0).GetState());
    // Steps until the consumed slot leaves, at most 100 frames (2 s).
    for (int i = 0; i < 100 && m_inventory->GetSlots().size() == 2; ++i)
        Step();
    // Slot and entry leave together.
    ASSERT_EQ(1u, m_inventory->GetSlots().size());
    EXPECT_EQ(1u, m_inventory->GetItems().size());
    EXPECT_EQ("item0", Item(0).GetInfo().GetName());
    EXPECT_EQ(nullptr, m_inventory->GetItemInHand());

    // Not whole: applied in place or at the slot.
    Hover(0);
    // item0 is not used up: applying puts it in STATE_APPLYING, and the next frame reports the bar
    // as applying.
    Click();
    m_inventory->ApplyItemInHand(false, false);
    EXPECT_EQ(InventoryItemManager::STATE_APPLYING, Item(0).GetState());
    Step();
    EXPECT_TRUE(m_inventory->IsApplying());
}

TEST_F(InventoryTest, RemovingTheItemInHandEmptiesTheHand)
{
    AddItems(2);
    Open();
    Hover(1);
    Click();
    ASSERT_NE(nullptr, m_inventory->GetItemInHand());
    // Removing the held item empties the hand and the hovered slot, and the frame after runs with
    // neither.
    m_inventory->RemoveItem("item1");
    EXPECT_EQ(nullptr, m_inventory->GetItemInHand());
    EXPECT_EQ(nullptr, m_inventory->GetHoveredSlot());
    EXPECT_EQ(1u, m_inventory->GetItems().size());
    Step();
}

TEST_F(InventoryTest, GivenItemFliesFromThePopUpIntoItsFlashingSlot)
{
    AddItems(8);
    m_inventory->SetPage(0);
    // Giving an item not in the bar adds it, turns to its page and starts it flying; the pop-up
    // label fills %item_NAME% with the item's text.
    m_inventory->GiveItem("item8");
    EXPECT_EQ(1, m_inventory->GetPage());
    EXPECT_EQ(-536.0f, m_inventory->GetScrollX());
    EXPECT_TRUE(m_inventory->ArePartsFlying());
    EXPECT_EQ(L"You got Item 8 now", m_inventory->GetPopUp().GetLabel().GetText());

    // Showing the pop-up suspends auto open, sets the show variable and runs the script's open
    // hook, seen as probe_open set to "x", and starts its sound.
    m_inventory->ShowGiveItemPopUp();
    EXPECT_FALSE(m_inventory->IsAutoOpen());
    EXPECT_EQ("1", Var(Inventory::kShowVariable));
    EXPECT_EQ("x", Var("probe_open"));
    EXPECT_NE(0u, m_bar.LastStart("sounds/inventory/show_give_item_pop_up"));
    // Ten frames in, the item is still arriving.
    Steps(10);
    EXPECT_EQ(InventoryItemManager::STATE_ARRIVING, Item(8).GetState());
    EXPECT_TRUE(m_inventory->ArePartsFlying());

    // The close variable is read on the next Update: it closes the pop-up, clears the variable and
    // the show flag, restores auto open and starts the fly sound.
    m_bar.Variables().SetVar(TheGame::GiveItemPopUpWindow::kCloseVariable, "1");
    Step();
    EXPECT_EQ("x", Var("probe_close"));
    EXPECT_EQ("", Var(Inventory::kShowVariable));
    EXPECT_EQ("", Var(TheGame::GiveItemPopUpWindow::kCloseVariable));
    EXPECT_TRUE(m_inventory->IsAutoOpen());
    EXPECT_NE(0u, m_bar.LastStart("sounds/inventory/give_item_pop_up_item_fly"));

    const ZephraEngine::AnimationControl& flash =
        *m_inventory->GetSlot(8).GetFlash().GetAnimation();
    int frames = 0;
    // Waits at most 200 frames for the landing flash to start.
    while (!flash.playing && frames++ < 200)
        Step();
    ASSERT_TRUE(flash.playing);
    EXPECT_TRUE(m_inventory->GetSlot(8).GetFlash().GetControl()->IsOwnVisible());
    EXPECT_FALSE(m_inventory->GetSlot(7).GetFlash().GetAnimation()->playing);
    // Four frames at 15 per second.
    Steps(9);
    // Four frames at 15 per second last about 0.27 s: still playing after 9 more steps, over
    // within 3 further.
    EXPECT_TRUE(flash.playing);
    Steps(3);
    EXPECT_FALSE(flash.playing);
    // The flash's control hides one step after the animation stops.
    Step();
    EXPECT_FALSE(m_inventory->GetSlot(8).GetFlash().GetControl()->IsOwnVisible());
}

TEST_F(InventoryTest, TwoLandingsInOneFrameFlashTwoSlots)
{
    AddItems(2);
    // Both landings are notified before a single frame, and that frame must flash both slots.
    m_inventory->GetNotifier()->Notify(Item(0));
    m_inventory->GetNotifier()->Notify(Item(1));
    Step();
    EXPECT_TRUE(m_inventory->GetSlot(0).GetFlash().GetControl()->IsOwnVisible());
    EXPECT_TRUE(m_inventory->GetSlot(1).GetFlash().GetControl()->IsOwnVisible());
}

TEST_F(InventoryTest, SavedStateRoundTrips)
{
    AddItems(9);
    m_inventory->AddItem("amulet_a");
    m_inventory->AddItem("amulet_b");
    m_inventory->AddItem("key");
    bool animated = false;
    // Slot 10 is key; marking "lock" leaves "chest" pending, which the save records.
    m_inventory->GetSlots()[10]->GetItemManager()->GetInfo().MarkZoneUsed("lock", animated);
    m_inventory->SetPage(1);
    m_inventory->GetLock().SetChecked(true);

    VovizUrozez::InventoryState saved;
    m_inventory->SaveState(saved);
    // Eleven entries: nine items, amulet counting 2 from its two parts, and key.
    ASSERT_EQ(11u, saved.entries.size());
    EXPECT_EQ(2, saved.entries[9].count);
    EXPECT_EQ(std::vector<std::string>{"chest"}, saved.entries[10].pendingDropZones);
    EXPECT_EQ(1, saved.scrollPosition);
    // Page 1 is saved as the scroll position and the checked lock as barFlag.
    EXPECT_TRUE(saved.barFlag);

    // Items with every zone used are done with and left out.
    VovizUrozez::InventoryState again;
    // With both zones used the key is left out: 10 entries.
    m_inventory->GetSlots()[10]->GetItemManager()->GetInfo().MarkZoneUsed("chest", animated);
    m_inventory->SaveState(again);
    EXPECT_EQ(10u, again.entries.size());

    // A fresh bar loaded from the first save must save the same names, counts, pending zones, page
    // and flag.
    m_inventory = m_bar.MakeInventory();
    m_inventory->LoadState(saved);
    VovizUrozez::InventoryState reloaded;
    m_inventory->SaveState(reloaded);
    ASSERT_EQ(saved.entries.size(), reloaded.entries.size());
    for (std::size_t i = 0; i < saved.entries.size(); ++i)
    {
        EXPECT_EQ(saved.entries[i].itemName, reloaded.entries[i].itemName);
        EXPECT_EQ(saved.entries[i].count, reloaded.entries[i].count);
        EXPECT_EQ(saved.entries[i].pendingDropZones, reloaded.entries[i].pendingDropZones);
    }
    EXPECT_EQ(1, reloaded.scrollPosition);
    EXPECT_TRUE(reloaded.barFlag);
    // Loaded items sit in their slots rather than flying in.
    EXPECT_EQ(InventoryItemManager::STATE_IN_SLOT, Item(0).GetState());
}

TEST_F(InventoryTest, DamagedSavedRecordsAreMended)
{
    // Builds a saved record from a name and a count, other fields left at their defaults.
    const auto entry = [](const std::string& name, std::int32_t count)
    {
        VovizUrozez::InventoryState::Entry record;
        record.itemName = name;
        record.count = count;
        return record;
    };
    // Each row holds the entries and page to load, then the slot names, counts and page expected
    // afterwards and the count of logged errors. An unknown name is dropped with one error; counts
    // 0 and -1 become 1; 99 is cut to 3 for amulet and 1 for item0; a repeated name leaves one
    // slot counting 2; pages -1, 1000 and one past the last all load as page 0.
    const struct
    {
        const char* what;
        std::vector<VovizUrozez::InventoryState::Entry> entries;
        std::int32_t page;
        std::vector<std::string> names;
        std::vector<std::int32_t> counts;
        std::int32_t loadedPage;
        std::size_t errors;
    } rows[] = {
        {"unknown name", {entry("ring", 1), entry("item0", 1)}, 0, {"item0"}, {1}, 0, 1},
        {"count 0", {entry("amulet", 0)}, 0, {"amulet"}, {1}, 0, 0},
        {"count -1", {entry("amulet", -1)}, 0, {"amulet"}, {1}, 0, 0},
        {"count 99",
         {entry("amulet", 99), entry("item0", 99)},
         0,
         {"amulet", "item0"},
         {3, 1},
         0,
         0},
        {"page -1", {entry("item0", 1)}, -1, {"item0"}, {1}, 0, 0},
        {"page 1000", {entry("item0", 1)}, 1000, {"item0"}, {1}, 0, 0},
        {"page one past", {entry("item0", 1)}, 1, {"item0"}, {1}, 0, 0},
        {"repeated name", {entry("amulet", 1), entry("amulet", 2)}, 0, {"amulet"}, {2}, 0, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        VovizUrozez::InventoryState state;
        state.entries = row.entries;
        state.scrollPosition = row.page;
        // A new bar per row, with the log cleared after building, so only LoadState's messages are
        // counted.
        m_inventory = m_bar.MakeInventory();
        m_bar.Base().Log().Log().ClearFrameMessages();
        EXPECT_EQ(L"(no abort)",
                  SceneTestSystem::AbortMessage([&] { m_inventory->LoadState(state); }));
        std::vector<std::string> names;
        std::vector<std::int32_t> counts;
        for (const auto& slot : m_inventory->GetSlots())
        {
            names.push_back(slot->GetItemManager()->GetInfo().GetName());
            counts.push_back(slot->GetItemManager()->GetCount());
        }
        EXPECT_EQ(row.names, names);
        EXPECT_EQ(row.counts, counts);
        EXPECT_EQ(row.loadedPage, m_inventory->GetPage());
        const auto& messages = m_bar.Base().Log().Log().GetFrameMessages();
        // ASSERT ends the row before messages[0] is read when the count differs.
        ASSERT_EQ(row.errors, messages.size());
        if (row.errors != 0)
        {
            EXPECT_NE(std::wstring::npos,
                      messages[0].text.find(L"Inventory: LoadState(): Cannot find item 'ring'"));
        }
        // Runs one frame on the mended bar before the next row replaces it.
        Step();
    }
}

// The strip is disabled while the bar is closed and enabled again by paging
// at rest, so it ends each frame enabled; a hovered slot's name still hides.
TEST_F(InventoryTest, ClosedBarHidesTheNameThoughTheStripEndsTheFrameEnabled)
{
    m_inventory->AddItem("item0");
    TheGame::InventorySlot& slot = m_inventory->GetSlot(0);
    Open();
    Hover(0);
    Step();
    ASSERT_TRUE(slot.IsNameShown());
    // Closing hides the hovered name at the next frame, even though the strip's mouse control ends
    // that frame enabled.
    m_inventory->Close();
    Step();
    EXPECT_FALSE(slot.IsNameShown());
    EXPECT_TRUE(m_inventory->GetScrollPart().GetMouseControl()->IsOwnEnabled());
    // Three frames after reopening, the name shows again.
    m_inventory->Open();
    Steps(3);
    EXPECT_TRUE(slot.IsNameShown());
}

TEST_F(InventoryTest, SlotShowsItsNameOnlyWhileResting)
{
    m_inventory->AddItem("item0");
    m_inventory->AddItem("item9");
    TheGame::InventorySlot& slot = m_inventory->GetSlot(0);
    Open();
    // Before any hover no name shows.
    EXPECT_FALSE(slot.IsNameShown());
    Hover(0);
    Step();
    EXPECT_TRUE(slot.IsNameShown());
    EXPECT_TRUE(slot.GetNameLabel()->IsOwnVisible());
    EXPECT_EQ(L"Item 0", m_inventory->GetHoveredName());
    // A paused frame hides the name and the next unpaused one brings it back.
    Step(true);
    EXPECT_FALSE(slot.IsNameShown());
    Step();
    EXPECT_TRUE(slot.IsNameShown());
    // Picking hides the name; after putting back, one more frame shows it again.
    Click();
    EXPECT_FALSE(slot.IsNameShown());
    Click();
    Step();
    EXPECT_TRUE(slot.IsNameShown());

    // The paper unrolls as far as the name needs: a short one at least five
    // frames, a long one to the last.
    const auto frame = [](TheGame::InventorySlot& shown)
    { return shown.GetScroll().GetAnimation()->currentFrame; };
    // Map::ScrollFrame of 30 frames and the label's width give the paper's frame: "Item 0" lands
    // from 5 to 28, item9's 400-letter name at the last, 29.
    EXPECT_GE(frame(slot), 5u);
    EXPECT_LT(frame(slot), kScrollFrames - 1);
    EXPECT_EQ(VovizUrozez::Map::ScrollFrame(kScrollFrames, slot.GetNameLabel()->GetSize().x),
              frame(slot));
    EXPECT_EQ(kScrollFrames - 1, frame(m_inventory->GetSlot(1)));
    // The name's centre stands 110 units above the slot's corner.
    const ZephraEngine::GUITextLabel& label = *slot.GetNameLabel();
    // The label's centre is its corner plus half its size; 32.5 across is half the 65-unit slot.
    EXPECT_NEAR(110.0f, label.GetPosition().y + label.GetSize().y / 2.0f, 1e-3f);
    EXPECT_NEAR(32.5f, label.GetPosition().x + label.GetSize().x / 2.0f, 1e-3f);
}

TEST_F(InventoryTest, PopUpNamesItsItemInAnyCase)
{
    // The placeholder must be found whatever the case of its letters.
    for (const char* text :
         {"You got %ITEM_NAME%!", "You got %item_name%!", "You got %Item_Name%!"})
    {
        SCOPED_TRACE(text);
        m_bar.Write("data/texts/texts.xml",
                    TextsXml({{"gameplay/ui/give_item_window/you_got_a", text},
                              {"gameplay/inventory_items/key", "Key"}}));
        // A separate text tool over the rewritten texts; the fixture's tool is left as it was.
        GUITools::GUITextTool texts;
        TheGame::GiveItemPopUpWindow popUp(m_inventory->GetScene(), &texts);
        VovizUrozez::InventoryItemInfo info(&texts, m_bar.Base().Node("key"));
        popUp.SetItem(&info);
        EXPECT_EQ(L"You got Key!", popUp.GetLabel().GetText());
    }
}

TEST_F(InventoryTest, PopUpHoldsTheIconAtItsItemPlace)
{
    TheGame::GiveItemPopUpWindow& popUp = m_inventory->GetPopUp();
    // The pop-up's root starts fully transparent.
    EXPECT_EQ(0.0f, m_inventory->GetScene()
                        .GetLayer(TheGame::GiveItemPopUpWindow::kRoot)
                        ->GetControl()
                        ->GetOwnAlpha());
    EXPECT_EQ(200.0f, popUp.GetPosition().x);
    // Item place relative to the pop-up, as the flights add them.
    EXPECT_EQ(40.0f, popUp.GetItemPlacePosition().x);
    EXPECT_EQ(30.0f, popUp.GetItemPlacePosition().y);
    VovizUrozez::InventoryItemInfo info(&m_bar.Texts(), m_bar.Base().Node("key"));
    VovizUrozez::InventoryItem item("", m_bar.Keeper(), info);
    // Attaching reparents the icon to the item place window, puts it on layer 10 and places it at
    // 32, 32 inside it.
    popUp.AttachItemIcon(item);
    EXPECT_EQ(popUp.GetItemPlaceWindow(), item.GetControl()->GetParent());
    EXPECT_EQ(10, item.GetControl()->GetLayer());
    EXPECT_EQ(32.0f, item.GetPosition().x);
    EXPECT_EQ(32.0f, item.GetPosition().y);
    popUp.SetVisible(false);
    EXPECT_FALSE(popUp.IsVisible());
    popUp.SetVisible(true);
    EXPECT_TRUE(popUp.IsVisible());
}

TEST_F(InventoryTest, RandomOperationsKeepTheBarConsistent)
{
    // Fixed engine seed, so the run and any failing step repeat.
    ZephraEngine::SetRandomSeed(40);
    const std::vector<std::string> names = {"item0", "item1", "item2", "item3", "item4",    "item5",
                                            "item6", "item7", "item8", "item9", "amulet_a", "key"};
    // The window count before the run; once everything is removed it must return to this, so slots
    // leave no windows behind.
    const std::size_t windows = ZephraEngine::GUIManager::instance->GetWindows().GetList().size();
    Open();
    for (int step = 0; step < 5000; ++step)
    {
        // A name and an action are drawn each step; actions 8 and 9 do nothing, so about one step
        // in five is idle.
        const std::string& name = names[ZephraEngine::RandomBelow(names.size())];
        switch (ZephraEngine::RandomBelow(10))
        {
        case 0:
            m_inventory->AddItem(name);
            break;
        case 1:
            m_inventory->RemoveItem(name);
            break;
        case 2:
            // GiveItem fires on one in twenty of these steps, about once per 200.
            if (ZephraEngine::RandomBelow(20) == 0)
                m_inventory->GiveItem(name);
            break;
        case 3:
            // Presses over one of the eight columns; the button is released after the step at the
            // end of the loop.
            Hover(static_cast<int>(ZephraEngine::RandomBelow(8)));
            m_bar.Mouse(true);
            break;
        case 4:
            // A page from 0 to the current last page inclusive.
            m_inventory->SetPage(static_cast<std::int32_t>(ZephraEngine::RandomBelow(
                static_cast<std::uint32_t>(m_inventory->GetLastPage()) + 1)));
            break;
        case 5:
            m_inventory->ApplyItemInHand(ZephraEngine::RandomBelow(2) == 0, false);
            break;
        case 6:
            m_inventory->ReturnItemInHand();
            break;
        case 7:
            m_bar.Variables().SetVar(TheGame::GiveItemPopUpWindow::kCloseVariable, "1");
            break;
        default:
            break;
        }
        Step(ZephraEngine::RandomBelow(10) == 0);
        m_bar.Mouse(false);

        // After each step: the page within 0 to the last page, one item per slot in the same
        // order, only slots on the shown page enabled, and at most one item in hand.
        const auto& slots = m_inventory->GetSlots();
        ASSERT_GE(m_inventory->GetPage(), 0);
        ASSERT_LE(m_inventory->GetPage(), m_inventory->GetLastPage());
        ASSERT_EQ(slots.size(), m_inventory->GetItems().size());
        int held = 0;
        for (std::size_t i = 0; i < slots.size(); ++i)
        {
            const std::int32_t state = slots[i]->GetItemManager()->GetState();
            held += state == InventoryItemManager::STATE_IN_HAND ? 1 : 0;
            ASSERT_EQ(slots[i]->GetItemManager(), m_inventory->GetItems()[i].get());
            // Eight slots per page, so slot i is on page i / 8: slot 9 is on page 1.
            const bool onPage = static_cast<std::int32_t>(i) / 8 == m_inventory->GetPage();
            ASSERT_EQ(onPage, slots[i]->GetWindow()->IsOwnEnabled());
        }
        ASSERT_LE(held, 1);
    }
    // amulet_a is a part, so the whole item is removed by the name "amulet".
    for (const std::string& name : names)
        m_inventory->RemoveItem(name == "amulet_a" ? "amulet" : name);
    Step();
    EXPECT_TRUE(m_inventory->GetSlots().empty());
    EXPECT_EQ(windows, ZephraEngine::GUIManager::instance->GetWindows().GetList().size());
}

} // namespace

namespace
{

TEST_F(InventoryTest, PixelsShowThePageAndTheHoveredPaper)
{
    AddItems(9);
    m_inventory->SetPage(0);
    Open();
    Hover(2);
    Step();
    ASSERT_TRUE(m_inventory->GetSlot(2).IsNameShown());
    // Draws the frame so At can read its pixels.
    m_bar.Base().Draw();
    // Icons of page 0 in their slots; the ninth is clipped off the strip.
    for (int column = 0; column < 8; ++column)
    {
        SCOPED_TRACE(column);
        EXPECT_EQ(kIconColour, m_bar.Base().At(kStripX + 67.0f * column + 32.0f, 32.0f));
    }
    // x = 100 + 536 + 32 is where the ninth slot's icon would fall; it must not show the icon
    // colour.
    EXPECT_NE(kIconColour, m_bar.Base().At(kStripX + 536.0f + 32.0f, 32.0f));
    // The paper of the hovered slot shows the frame the name unrolled it to.
    TheGame::InventorySlot& slot = m_inventory->GetSlot(2);
    const ZephraEngine::Vector2 paper = slot.GetScroll().GetAbsolutePosition();
    const std::uint32_t frame = slot.GetScroll().GetAnimation()->currentFrame;
    // RegisterNet colours frame f as 0x101010 × (f + 1), so frame 5 reads 0x606060; slot 3's paper
    // at the same height must not show that colour.
    EXPECT_EQ(0x101010u * (frame + 1), m_bar.Base().At(paper.x, paper.y + 10.0f));
    EXPECT_NE(0x101010u * (frame + 1),
              m_bar.Base().At(m_inventory->GetSlot(3).GetScroll().GetAbsolutePosition().x,
                              paper.y + 10.0f));
}

} // namespace
