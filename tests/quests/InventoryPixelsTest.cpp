/*
 * Draws a test inventory and checks the colours of single pixels, which places icons, the carried
 * item and flight trails on the screen. The panel sits at (100, 100) with slots spaced 70 apart.
 * Frames runs one engine frame and then updates every slot, by default 20 ms at a time.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/gui/GUIWindow.h"
#include "quests/InventoryItem.h"
#include "quests/InventoryItemController.h"
#include "quests/InventoryItemManager.h"
#include "tests/quests/InventoryTestSystem.h"
#include "tests/support/InventoryFiles.h"

using namespace VovizUrozez;
using namespace TestSupport;

namespace
{

// Background colour, seen wherever nothing is drawn.
constexpr std::uint32_t kBlack = 0x000000;

class InventoryPixels : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        m_inventory = std::make_unique<TestInventory>(&m_system.Catalogue(InventoryXml()),
                                                      m_system.Keeper(), &m_system.Sounds(),
                                                      m_system.Variables(), 70.0f, nullptr);
        m_inventory->GetPanelWindow()->SetPosition({100, 100});
    }
    // Drops the inventory while the test system it was built on is still there.
    void TearDown() override { m_inventory.reset(); }
    void Frames(int count, std::uint32_t milliseconds = 20)
    {
        for (int frame = 0; frame < count; ++frame)
        {
            m_system.Frame(milliseconds);
            m_inventory->Update();
        }
    }

    InventoryTestSystem m_system;
    std::unique_ptr<TestInventory> m_inventory;
};

} // namespace

TEST_F(InventoryPixels, AnIconFadesIntoItsSlot)
{
    m_inventory->AddItem("lamp");
    m_inventory->AddItem("key");
    m_system.Draw();
    // Before any frame the key's icon is fully transparent, so its slot still shows black.
    EXPECT_EQ(kBlack, m_system.At(202, 132));
    // Five 20 ms frames finish the 0.1 s fade.
    Frames(5);
    m_system.Draw();
    // The second slot: the panel's 100 + 70, 64 wide.
    EXPECT_EQ(kIconColour, m_system.At(202, 132));
    // The second slot spans x 170 to 234 and y 100 to 164. (172, 102) lies just inside the corner,
    // while x 236 and y 166 lie just outside.
    EXPECT_EQ(kIconColour, m_system.At(172, 102));
    EXPECT_EQ(kBlack, m_system.At(236, 132));
    EXPECT_EQ(kBlack, m_system.At(202, 166));
}

TEST_F(InventoryPixels, ACarriedItemIsDrawnUnderTheCursor)
{
    InventorySlotBase* slot = m_inventory->AddItem("lamp");
    Frames(1);
    m_system.System().MoveTo(400, 300);
    m_inventory->PickItem(slot);
    Frames(5);
    m_system.Draw();
    // The big picture is drawn around the cursor at (400, 300). (370, 272) is inside it, while 40
    // units to the right or below is outside.
    EXPECT_EQ(kBigColour, m_system.At(400, 300));
    EXPECT_EQ(kBigColour, m_system.At(370, 272));
    EXPECT_EQ(kBlack, m_system.At(440, 300));
    EXPECT_EQ(kBlack, m_system.At(400, 340));
}

TEST_F(InventoryPixels, AFlightHalfWayLeavesItsTrailBehind)
{
    FakePopUp popUp;
    InventoryItemManager& entry = *m_inventory->AddItem("lamp")->GetItemManager();
    entry.AddFlyingItem(m_inventory->GetDragWindow(), {530, 90}, "", popUp);
    Frames(5);
    // The flight is held for five frames, then the pop-up asks to close.
    popUp.closeRequested = true;
    // 400 units from the item place (130, 90) at 2000 a second.
    Frames(2, 50);
    ASSERT_EQ(1u, entry.GetFlights().size());
    EXPECT_EQ(330.0f, entry.GetFlights()[0]->GetItem().GetPosition().x);
    m_system.Draw();
    EXPECT_EQ(kBigColour, m_system.At(330, 90));
    EXPECT_EQ(kBlack, m_system.At(330, 130));
    // Particles stay where they were let go: at the item place.
    EXPECT_EQ(kTrailColour, m_system.At(130, 90));
    EXPECT_EQ(kBlack, m_system.At(430, 90));
}
