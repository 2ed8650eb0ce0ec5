// The inventory bar in a visit: made by the load, restored from and saved to
// the gameplay's saved inventory, and driven by the frame from the state of
// the rest of the visit.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/win32/WindowSystem.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/platform/Window.h"
#include "game/logic/GameLogic.h"
#include "game/logic/GameLogicVariableManager.h"
#include "game/logic/HintArrowsManager.h"
#include "game/logic/Inventory.h"
#include "game/logic/UI.h"
#include "game/shell/Profile.h"
#include "quests/Diary.h"
#include "quests/GameplayProgress.h"
#include "quests/InventoryItemInfo.h"
#include "quests/InventoryItemManager.h"
#include "quests/InventorySlotBase.h"
#include "quests/InventoryState.h"
#include "quests/Map.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/HiddenObjectXml.h"
#include "tests/support/logic/GameLogicHarness.h"
#include "tests/support/platform/SdlEvents.h"

using TheGame::GameLogic;
using TheGame::Inventory;
using VovizUrozez::InventoryItemManager;

namespace
{

class InventoryVisitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A hidden-object search beside the sample's harbour.
        m_harness.AddStages({R"(<stage place="search" scene_folder="search"
            scene_file="search.xml" items_file="items.xml" hints_file="hints.xml"/>)"});
        m_harness.Write("data/scenes/search/search.xml",
                        "<scene><layers><back position=\"0 0\" size=\"1024 768\" "
                        "shader=\"location/back\"/></layers><maps/><scripts/></scene>");
        m_harness.Write("data/scenes/search/items.xml", TestSupport::ItemsXml(2, 2));
        m_harness.Write("data/scenes/search/hints.xml", "<hints/>");
        m_harness.Start();
    }

    std::unique_ptr<GameLogic> Visit(const std::string& place)
    {
        std::unique_ptr<GameLogic> logic = m_harness.Make(place);
        EXPECT_LT(0, m_harness.LoadFully(*logic)) << place;
        // Seen already: the harbour's intro dialog would hold the scene's input.
        Gameplay().GetVariables().SetVar("sample_intro_seen", "1");
        return logic;
    }
    // Frames of the game with this visit's frame in each.
    void Play(GameLogic& logic, int frames = 1)
    {
        if (!m_driving)
        {
            m_driving = true;
            m_harness.RunEachFrame(
                [this]
                {
                    if (m_logic != nullptr)
                        m_logic->Update();
                });
        }
        m_logic = &logic;
        m_harness.RunFrames(frames);
        m_logic = nullptr;
    }
    // The mouse moved to a point of the GUI's screen (origin lower left),
    // resting there for a frame; pressed and released there when click.
    void Mouse(GameLogic& logic, float x, float y, bool click)
    {
        const std::uint32_t window =
            compat::WindowIdOf(ZephraEngine::Window::instance->GetHandle());
        const int column = static_cast<int>(x);
        const int row = 767 - static_cast<int>(y);
        TestSupport::PushMotion(window, column, row, 0, 0);
        Play(logic, 2);
        if (!click)
            return;
        TestSupport::PushButton(window, SDL_BUTTON_LEFT, true, column, row);
        TestSupport::PushButton(window, SDL_BUTTON_LEFT, false, column, row);
        Play(logic);
    }
    VovizUrozez::GameplayProgress& Gameplay() { return m_harness.Profile().GetCurrentGameplay(); }
    static std::vector<std::string> Names(const Inventory& inventory)
    {
        std::vector<std::string> names;
        for (const auto& slot : inventory.GetSlots())
            names.push_back(slot->GetItemManager()->GetInfo().GetName());
        return names;
    }

    TestSupport::GameLogicHarness m_harness;
    GameLogic* m_logic = nullptr;
    bool m_driving = false;
};

TEST_F(InventoryVisitTest, TheVisitRestoresItsBarAndSavesItBack)
{
    VovizUrozez::InventoryState& saved = Gameplay().GetInventoryState();
    saved.entries = {{"rope", {}, 1}, {"chart", {}, 1}, {"anchor", {}, 1}};
    saved.scrollPosition = 0;
    saved.barFlag = false;
    {
        std::unique_ptr<GameLogic> logic = Visit("harbour");
        Inventory& inventory = *logic->GetInventory();
        // The unknown record is skipped; the bar opens to the cursor.
        EXPECT_EQ((std::vector<std::string>{"rope", "chart"}), Names(inventory));
        EXPECT_TRUE(inventory.IsAutoOpen());
        EXPECT_FALSE(inventory.GetLock().IsChecked());
        inventory.AddItem("shell");
        inventory.AddItem("chart_b");
    }
    EXPECT_TRUE(std::filesystem::exists(m_harness.GameplayFolder() / "_inventory.ffs"));
    m_harness.Restart();
    const VovizUrozez::InventoryState& again = Gameplay().GetInventoryState();
    ASSERT_EQ(3u, again.entries.size());
    EXPECT_EQ("shell", again.entries[2].itemName);
    EXPECT_EQ(2, again.entries[1].count);
    std::unique_ptr<GameLogic> logic = Visit("harbour");
    EXPECT_EQ((std::vector<std::string>{"rope", "chart", "shell"}), Names(*logic->GetInventory()));
}

TEST_F(InventoryVisitTest, ASearchKeepsTheBarAwayUntilItIsDone)
{
    // Not locked open, as a new saved inventory would be.
    Gameplay().GetInventoryState().barFlag = false;
    std::unique_ptr<GameLogic> logic = Visit("search");
    Inventory& inventory = *logic->GetInventory();
    EXPECT_FALSE(inventory.IsAutoOpen());
    logic->GetVariables().SetVar("_open_inventory", "1");
    Play(*logic);
    EXPECT_FALSE(inventory.IsVisible());
    EXPECT_FALSE(inventory.IsAutoOpen());
    // The search, not the command, rules the bar.
    EXPECT_FALSE(inventory.IsOpen());
}

TEST_F(InventoryVisitTest, TheFrameSetsTheBarFromTheVisit)
{
    std::unique_ptr<GameLogic> logic = Visit("harbour");
    Inventory& inventory = *logic->GetInventory();
    SceneTools::SceneVariableManager& variables = logic->GetVariables();
    Play(*logic);
    EXPECT_TRUE(inventory.IsVisible());
    EXPECT_TRUE(inventory.IsAutoOpen());
    EXPECT_TRUE(inventory.IsAcceptingInput());
    EXPECT_TRUE(inventory.IsShown());

    variables.SetVar("_open_inventory", "1");
    Play(*logic);
    EXPECT_TRUE(inventory.IsOpen());
    EXPECT_FALSE(inventory.IsAutoOpen());
    variables.SetVar("_open_inventory", "");
    // A hint arrow on the scene folds the bar away (unless it is locked open).
    inventory.GetLock().SetChecked(false);
    ASSERT_NE(nullptr, logic->GetHintArrows()->ShowArrow("arrow_left", {500.0f, 400.0f}));
    Play(*logic);
    EXPECT_FALSE(inventory.IsOpen());

    variables.SetVar("_lock_scene", "1");
    variables.SetVar("_hide_ui", "1");
    Play(*logic);
    EXPECT_FALSE(inventory.IsAcceptingInput());
    EXPECT_FALSE(inventory.IsShown());
    variables.SetVar("_lock_scene", "");
    variables.SetVar("_hide_ui", "");

    logic->GetDiary()->Open();
    Play(*logic);
    EXPECT_FALSE(inventory.IsOpen());
    EXPECT_FALSE(inventory.IsAcceptingInput());
    EXPECT_FALSE(inventory.IsAutoOpen());
}

TEST_F(InventoryVisitTest, AGivenItemHoldsTheSceneUntilItHasFlownIn)
{
    std::unique_ptr<GameLogic> logic = Visit("harbour");
    Inventory& inventory = *logic->GetInventory();
    SceneTools::SceneLayerContainer& layers = logic->GetLocationScene()->GetLayers();
    Play(*logic);
    EXPECT_TRUE(layers.IsInputEnabled());

    inventory.GiveItem("lantern");
    inventory.ShowGiveItemPopUp();
    Play(*logic);
    EXPECT_TRUE(inventory.IsPopUpShowing());
    EXPECT_FALSE(layers.IsInputEnabled());

    logic->GetVariables().SetVar("_is_give_item_popup_window_close", "1");
    Play(*logic);
    EXPECT_FALSE(inventory.IsPopUpShowing());
    Play(*logic);
    // Each frame's scene input follows what the bar's last frame left.
    bool moving = inventory.IsMovingItem();
    EXPECT_TRUE(moving);
    int frames = 0;
    while (moving && frames < 300)
    {
        Play(*logic);
        EXPECT_FALSE(layers.IsInputEnabled());
        moving = inventory.IsMovingItem();
        ++frames;
    }
    EXPECT_FALSE(moving);
    Play(*logic);
    EXPECT_TRUE(layers.IsInputEnabled());
}

TEST_F(InventoryVisitTest, AnItemInHandIsPublishedAndGoesBackOnPause)
{
    std::unique_ptr<GameLogic> logic = Visit("harbour");
    Inventory& inventory = *logic->GetInventory();
    inventory.AddItem("rope");
    Play(*logic);
    inventory.PickItem(inventory.GetSlots().front().get());
    Play(*logic);
    EXPECT_EQ("rope", logic->GetVariables().GetVar("_inventory_item_on_mouse"));

    logic->SetStatus(GameLogic::kPaused);
    Play(*logic);
    EXPECT_EQ(InventoryItemManager::STATE_RETURNING,
              inventory.GetSlots().front()->GetItemManager()->GetState());
}

// The screen as play leaves it: no window of the menu takes the mouse.
class InventoryVisitClicksTest : public InventoryVisitTest
{
protected:
    void SetUp() override
    {
        m_harness.SkipMenus();
        InventoryVisitTest::SetUp();
    }
};

TEST_F(InventoryVisitClicksTest, TheMapOpenedAndClosedByItsButtonLeavesTheBarLockedOpen)
{
    // A new player's bar is locked open. No control of the bar may lie under
    // the map's button: its click would reach it too, unlock the bar and
    // leave it folded away once the map has closed, the key just taken out
    // of sight.
    std::unique_ptr<GameLogic> logic = Visit("yard");
    Gameplay().GetVariables().SetVar("yard_intro_seen", "1");
    Inventory& inventory = *logic->GetInventory();
    inventory.AddItem("key");
    // The HUD's parts slide in first.
    Play(*logic, 60);
    ASSERT_TRUE(inventory.GetLock().IsChecked());
    const ZephraEngine::GUIWindow& button =
        *logic->GetUI()->GetScene().GetLayer("left_part_parent/map_button")->GetControl();
    const VovizUrozez::Map& map = *logic->GetMap();
    for (const bool open : {true, false})
    {
        SCOPED_TRACE(open ? "opening" : "closing");
        const ZephraEngine::Vector2 centre = button.GetAbsolutePosition() + button.GetSize() * 0.5f;
        Mouse(*logic, centre.x, centre.y, true);
        Play(*logic, 2);
        EXPECT_EQ(open, map.IsOpen());
        // The cursor on the map (or the yard), well above the bar, longer
        // than an unlocked bar waits before it folds away.
        Mouse(*logic, 500.0f, 400.0f, false);
        Play(*logic, 150);
        EXPECT_TRUE(inventory.GetLock().IsChecked());
        EXPECT_TRUE(inventory.IsOpen());
    }
    EXPECT_FLOAT_EQ(1.0f, inventory.GetOpenness());
}

} // namespace
