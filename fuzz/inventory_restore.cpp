// The input as a saved inventory ("_inventory.ffs"): read, restored into the
// game's inventory bar over a fixed twelve-item catalogue, then 100 frames of
// a fixed script (items added, given and removed, the pop-up closed, pages
// turned, an item picked up, applied, rejected, returned; paused frames).
// Saved data never ends the program: a FatalError is a finding, as is a page
// outside the bar, slots and items that disagree, or a save that does not
// restore to the same slots.

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/StringUtils.h"
#include "fuzz/HeadlessInventoryBar.h"
#include "game/logic/GiveItemPopUpWindow.h"
#include "game/logic/Inventory.h"
#include "quests/InventoryItemInfo.h"
#include "quests/InventoryItemManager.h"
#include "quests/InventorySlotBase.h"
#include "quests/InventoryState.h"

using TheGame::Inventory;

namespace
{

constexpr const char* kStatePath = "state.ffs";
// Whole items and parts alike, as scripts hand them over.
const char* const kNames[] = {"item0",  "item3",    "amulet_a", "key",   "item8",
                              "amulet", "amulet_c", "item1",    "item9", "amulet_b"};

void Check(const Inventory& inventory)
{
    const auto slots = static_cast<std::int32_t>(inventory.GetSlots().size());
    if (inventory.GetLastPage() != (slots > 0 ? (slots - 1) / Inventory::kSlotsPerPage : 0) ||
        inventory.GetPage() < 0 || inventory.GetPage() > inventory.GetLastPage() ||
        inventory.GetSlots().size() != inventory.GetItems().size())
        __builtin_trap();
    for (const auto& slot : inventory.GetSlots())
        if (slot->GetItemManager() == nullptr)
            __builtin_trap();
}

const std::string& FirstName(const Inventory& inventory)
{
    static const std::string none;
    return inventory.GetSlots().empty()
               ? none
               : inventory.GetSlots().front()->GetItemManager()->GetInfo().GetName();
}

void Frame(TestSupport::HeadlessInventoryBar& bar, Inventory& inventory, int frame)
{
    switch (frame % 10)
    {
    case 0:
        inventory.AddItem(kNames[(frame / 10) % std::size(kNames)]);
        break;
    case 1:
        inventory.GiveItem(kNames[(frame / 10 + 3) % std::size(kNames)]);
        inventory.ShowGiveItemPopUp();
        break;
    case 2:
        bar.Variables().SetVar(TheGame::GiveItemPopUpWindow::kCloseVariable, "1");
        break;
    case 3:
        inventory.SetPage(frame / 10 % (inventory.GetLastPage() + 1));
        break;
    case 4:
        if (!inventory.GetSlots().empty() && inventory.GetItemInHand() == nullptr)
            inventory.PickItem(
                inventory.GetSlots()[static_cast<std::size_t>(frame) % inventory.GetSlots().size()]
                    .get());
        break;
    case 5:
        inventory.ApplyItemInHand(frame % 20 == 5, frame % 30 == 5);
        break;
    case 6:
        if (frame % 20 == 6)
            inventory.RejectItemInHand();
        else
            inventory.ReturnItemInHand();
        break;
    case 7:
    {
        const std::string name = FirstName(inventory);
        inventory.RemoveItem(name);
        break;
    }
    case 8:
        inventory.ShowItemPage(kNames[frame % std::size(kNames)]);
        inventory.GetItemSlotCentre(FirstName(inventory));
        break;
    default:
        inventory.SetAcceptsInput(frame % 20 != 9);
        inventory.SetShown(frame % 40 != 9);
        break;
    }
    bar.Advance(40);
    inventory.Update(frame % 13 == 12);
    Check(inventory);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TestSupport::HeadlessInventoryBar bar(TestSupport::BarInventoryXml());
    bar.Files().Write(kStatePath, std::string(reinterpret_cast<const char*>(data), size));
    VovizUrozez::InventoryState state;
    try
    {
        std::unique_ptr<ZephraEngine::FileBinary> stream =
            ZephraEngine::FileManager::instance->OpenDiskFile(
                false, ZephraEngine::NarrowToWide(kStatePath), 0x200000);
        state.Read(*stream);
    }
    catch (const ZephraEngine::FileError&)
    {
        return 0;
    }
    bar.Variables().Clear();
    try
    {
        std::unique_ptr<Inventory> inventory = bar.MakeInventory();
        inventory->LoadState(state);
        Check(*inventory);
        for (int frame = 0; frame < 100; ++frame)
            Frame(bar, *inventory, frame);

        // What it saves restores to the same slots.
        VovizUrozez::InventoryState saved;
        inventory->SaveState(saved);
        inventory->LoadState(saved);
        Check(*inventory);
        VovizUrozez::InventoryState again;
        inventory->SaveState(again);
        if (again.entries.size() != saved.entries.size() ||
            again.scrollPosition != saved.scrollPosition)
            __builtin_trap();
    }
    catch (const ZephraEngine::FatalError&)
    {
        __builtin_trap();
    }
    bar.Gui().Log().ClearFrameMessages();
    return 0;
}
