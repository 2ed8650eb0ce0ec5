/*
 * Tests InventoryBase through TestInventory, built over an InventoryTestSystem that supplies the
 * catalogue XML, sounds, variables and GUI. They cover the panel and drag windows, the completion
 * variable, finding item nodes by name or part, how slots are laid out, picking an item up and
 * putting it back, and teardown handing every pooled window, model and particle trail back. Frames
 * advances the system clock and updates the inventory once per frame, so any test that watches
 * animation or movement calls it after its actions.
 */
#include "quests/InventoryBase.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/ParticleSystemManager.h"
#include "quests/InventoryItem.h"
#include "quests/InventoryItemInfo.h"
#include "quests/InventoryItemManager.h"
#include "tests/quests/InventoryTestSystem.h"
#include "tests/quests/QuestTestSupport.h"
#include "tests/support/InventoryFiles.h"
#include "tools/SoundCatalogue.h"

using namespace VovizUrozez;
using namespace TestSupport;
using State = InventoryItemManager::State;

namespace
{

class InventoryBaseTest : public testing::Test
{
protected:
    // An ASSERT in SetUp ends the test before its body runs if the test system failed to start.
    void SetUp() override { ASSERT_TRUE(m_system.Ok()); }
    // With the default spacing of 70, the slots sit at x = 0, 70, 140 and 210, as the slot test
    // expects.
    std::unique_ptr<TestInventory> Make(GameTools::XMLNode<char>* document, float spacing = 70.0f)
    {
        // The recording notifier is passed to every inventory, so tests can see which entries
        // reported in.
        return std::make_unique<TestInventory>(document, m_system.Keeper(), &m_system.Sounds(),
                                               m_system.Variables(), spacing, &m_notifier);
    }
    std::unique_ptr<TestInventory> Make() { return Make(&m_system.Catalogue(InventoryXml())); }
    void Frames(TestInventory& inventory, int count)
    {
        for (int frame = 0; frame < count; ++frame)
        {
            // Each frame advances the clock by 20 before the inventory updates, so movement and
            // fades progress by a fixed step.
            m_system.Frame(20);
            inventory.Update();
        }
    }
    bool Playing(const char* sound)
    {
        // A sound counts as heard only while the catalogue reports it playing.
        return m_system.Sounds().GetSoundState(sound) == GameTools::SoundCatalogue::SOUND_PLAYING;
    }

    InventoryTestSystem m_system;
    RecordingNotifier m_notifier;
};

} // namespace

TEST_F(InventoryBaseTest, BuildsItsWindowsAndTheCompletionVariable)
{
    const auto inventory = Make();
    // The drag window's layer of 1000 is far above the panel's layer of 1, and both share one
    // parent, so a dragged item draws over the panel.
    EXPECT_EQ(1, inventory->GetPanelWindow()->GetLayer());
    EXPECT_EQ(1000, inventory->GetDragWindow()->GetLayer());
    EXPECT_EQ(inventory->GetPanelWindow()->GetParent(), inventory->GetDragWindow()->GetParent());
    EXPECT_EQ("default", inventory->GetCursorName());
    // Building the inventory creates the completion variable in the shared store under this exact
    // name.
    EXPECT_EQ(1u, m_system.Variables().GetVariables().count("_apply_animation_compete"));
    // GetCompletion returns a reference that writes straight through to the variable store, as the
    // next check shows.
    inventory->GetCompletion() = "1";
    EXPECT_EQ("1", m_system.Variables().GetVar("_apply_animation_compete"));
    EXPECT_EQ(nullptr, inventory->GetItemInHand());
    EXPECT_FALSE(inventory->IsMouseOver());
    // The base AddItem makes no slot; only TestInventory's override creates one.
    EXPECT_EQ(nullptr, inventory->InventoryBase::AddItem("key"));
}

TEST_F(InventoryBaseTest, FindItemNodeByNameOrPart)
{
    const auto inventory = Make();
    const struct
    {
        const char* name;
        const char* node;
    } rows[] = {{"key", "key"},
                {"amulet_b", "amulet"},
                {"amulet", "amulet"},
                {"nope", nullptr},
                {"", nullptr}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        GameTools::XMLNode<char>* node = inventory->FindItemNode(row.name);
        EXPECT_STREQ(row.node, node != nullptr ? node->GetName() : nullptr);
    }
    // Within one walk: an earlier item's part wins over a later item's name.
    const auto shadowed =
        Make(&m_system.Catalogue(InventoryXmlWith("<box shader=\"s\"><parts><ring shader=\"s\"/>"
                                                  "</parts></box><ring shader=\"s\"/>")));
    // The box's parts are searched before the later sibling, so "ring" resolves to the box.
    EXPECT_STREQ("box", shadowed->FindItemNode("ring")->GetName());
    // An inventory built with no document finds nothing instead of failing.
    EXPECT_EQ(nullptr, Make(nullptr)->FindItemNode("key"));
}

TEST_F(InventoryBaseTest, ItemsArriveInSlotsArrangedBySpacing)
{
    const auto inventory = Make();
    // Six adds fill four slots: the two amulet parts share the amulet's slot, and the second "key"
    // opens no new slot.
    for (const char* name : {"key", "amulet_a", "lamp", "coin", "amulet_c", "key"})
        inventory->AddItem(name);
    ASSERT_EQ(4u, inventory->GetSlots().size());
    const float expected[] = {0.0f, 70.0f, 140.0f, 210.0f};
    for (std::size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        // Each slot's x equals its index times the spacing, and y stays 0.
        EXPECT_EQ(std::pair(expected[i], 0.0f),
                  XY(inventory->GetSlots()[i]->GetWindow()->GetPosition()));
        EXPECT_EQ(inventory->GetItems()[i].get(), inventory->GetSlots()[i]->GetItemManager());
    }
    // The amulet slot counts one for each part added; the key slot stays at one although "key" was
    // added twice.
    EXPECT_EQ(2, inventory->Entry(1).GetCount());
    EXPECT_EQ(1, inventory->Entry(0).GetCount());
    EXPECT_EQ(inventory->GetSlots()[2].get(), inventory->FindSlot("lamp"));
    // FindSlot matches item names only, so a part name finds no slot.
    EXPECT_EQ(nullptr, inventory->FindSlot("amulet_a"));
    // An unknown name is fatal, and the message text is checked word for word.
    EXPECT_EQ(L"Inventory: AddItem(): Cannot find item or part with name 'nope' in inventory.xml!",
              FatalText([&] { inventory->AddItem("nope"); }));
}

TEST_F(InventoryBaseTest, PickingUpAndPuttingBack)
{
    const auto inventory = Make();
    InventorySlotBase* slot = inventory->AddItem("key");
    // One frame first, so the new entry has settled into its slot state before it is picked.
    Frames(*inventory, 1);
    InventoryItemManager& entry = *slot->GetItemManager();
    ASSERT_EQ(State::STATE_IN_SLOT, entry.GetState());

    // The cursor is placed before picking; after the frames below, the big item is expected at
    // this point.
    m_system.System().MoveTo(300, 200);
    inventory->PickItem(slot);
    EXPECT_EQ(State::STATE_IN_HAND, entry.GetState());
    EXPECT_EQ(slot, inventory->GetItemInHand());
    EXPECT_EQ(inventory->GetDragWindow(), entry.GetParentWindow());
    // Picking moves the big item's control under the drag window, so it draws above the panel.
    EXPECT_EQ(inventory->GetDragWindow(), entry.GetBigItem().GetControl()->GetParent());
    EXPECT_TRUE(entry.GetBigItem().GetControl()->IsOwnVisible());
    EXPECT_TRUE(entry.GetBigItem().IsFadeIn());
    EXPECT_TRUE(Playing(InventoryBase::kPickSound));
    EXPECT_FALSE(Playing(InventoryBase::kPutSound));
    Frames(*inventory, 5);
    // Five frames are enough for the big item to reach the cursor and fade in to full opacity.
    EXPECT_EQ(std::pair(300.0f, 200.0f), XY(entry.GetBigItem().GetPosition()));
    EXPECT_NEAR(1.0f, entry.GetBigItem().GetControl()->GetOwnAlpha(), 1e-5f);

    // Putting the item back hides the big item, empties the hand and plays only the put sound.
    inventory->PutItemBack(slot);
    EXPECT_EQ(State::STATE_IN_SLOT, entry.GetState());
    EXPECT_EQ(nullptr, inventory->GetItemInHand());
    EXPECT_FALSE(entry.GetBigItem().GetControl()->IsOwnVisible());
    EXPECT_TRUE(Playing(InventoryBase::kPutSound));
}

TEST_F(InventoryBaseTest, TeardownGivesBackEveryControlModelAndTrail)
{
    m_system.Frame();
    // Window pools are measured before the inventory exists and again after it is destroyed; the
    // two counts must match.
    const auto windows = m_system.System().PoolSizes();
    const std::size_t models = m_system.System().Gui().Gui().Models().GetPool().GetList().size();
    {
        auto inventory = Make();
        FakePopUp popUp;
        for (const char* name : {"key", "amulet_a", "lamp"})
            inventory->AddItem(name);
        // A flying amulet part adds the single particle trail counted below.
        inventory->Entry(1).AddFlyingItem(inventory->GetDragWindow(), {70, 0}, "amulet_a", popUp);
        inventory->PickItem(inventory->GetSlots()[0].get());
        Frames(*inventory, 3);
        EXPECT_EQ(1u, m_system.Particles().GetPool().GetList().size());
        // The pools have grown while the inventory lives, so the equality after the scope truly
        // shows they were handed back.
        EXPECT_NE(windows, m_system.System().PoolSizes());
    }
    EXPECT_EQ(windows, m_system.System().PoolSizes());
    EXPECT_EQ(models, m_system.System().Gui().Gui().Models().GetPool().GetList().size());
    // No trail survives the destruction of the inventory.
    EXPECT_EQ(0u, m_system.Particles().GetPool().GetList().size());
}
