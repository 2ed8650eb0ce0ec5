/*
 * Builds the environment the inventory tests run in. It installs sprite-group and particle
 * managers as the global instances and writes and loads the item model, a flat shader for every
 * icon and big picture, a particle trail, two sounds and the inventory catalogue. TestSlot and
 * TestInventory are small concrete slot and inventory types built on the real base classes. Frame
 * advances the base system and then the cameras, particles, sprite groups and render lists, in
 * that order. The destructor clears each global instance before freeing its manager.
 */
#include "tests/quests/InventoryTestSystem.h"

#include <algorithm>

#include "engine/core/Error.h"
#include "engine/core/FileTextual.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/Model.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/ParticleSystemManager.h"
#include "engine/resources/SpriteGroup.h"
#include "engine/resources/SpriteGroupManager.h"
#include "quests/InventoryItemIcon.h"
#include "quests/InventoryItemInfo.h"
#include "quests/InventoryItemManager.h"
#include "quests/QuestLog.h"
#include "tests/support/AudioListFiles.h"
#include "tests/support/InventoryFiles.h"
#include "tests/support/ParticleFiles.h"
#include "tools/DataKeeper.h"
#include "tools/SoundCatalogue.h"
#include "tools/XMLParser.h"

using namespace ZephraEngine;
using VovizUrozez::InventoryItemManager;

namespace TestSupport
{

namespace
{

// Every icon and part picture the catalogue can name, each drawn in kIconColour.
const char* const kIconShaders[] = {"key",      "amulet",   "amulet_a", "amulet_b",
                                    "amulet_c", "amulet_1", "amulet_2", "amulet_3",
                                    "lamp",     "lamp_a",   "lamp_b",   "coin"};
const char* const kBigShaders[] = {"key_big", "amulet_big", "lamp_big", "coin_big"};

} // namespace

// Each slot is a 64 by 64 empty window on the panel, the size the pixel tests measure against.
TestSlot::TestSlot(GUIWindow* panel)
{
    GUIWindow* window = GUIManager::instance->CreateEmptyGUIWindow(panel);
    window->SetSize({64.0f, 64.0f});
    SetWindow(window);
}

void TestSlot::SetItemManager(InventoryItemManager* item)
{
    // Reparenting the icon window into the slot's window is what makes the icon draw in that slot.
    InventorySlotBase::SetItemManager(item);
    item->GetIcon().SetSlot(this);
    item->GetIcon().GetWindow()->SetParent(GetWindow());
}

TestInventory::TestInventory(GameTools::XMLNode<char>* document, GameTools::DataKeeper& keeper,
                             GameTools::SoundCatalogue* sounds,
                             SceneTools::SceneVariableManager& variables, float spacing,
                             VovizUrozez::InventoryNotifierBase* notifier)
    : InventoryBase(document, keeper, sounds, nullptr, variables, nullptr)
{
    SetSlotSpacing(spacing);
    SetNotifier(notifier);
    // The panel itself serves as the mouse-over window.
    SetMouseOverWindow(GetPanelWindow());
}

VovizUrozez::InventorySlotBase* TestInventory::AddItem(const std::string& name)
{
    GameTools::XMLNode<char>* node = FindItemNode(name);
    if (node == nullptr)
        VovizUrozez::QuestAbort(L"Inventory: AddItem(): Cannot find item or part with name '" +
                                VovizUrozez::Wide(name) + L"' in inventory.xml!");
    // An item that already has a slot only gains one in its count: no second slot or manager is
    // made.
    if (VovizUrozez::InventorySlotBase* slot = FindSlot(node->GetName()))
    {
        slot->GetItemManager()->IncrementCount();
        return slot;
    }
    // A new entry gets a manager with a count of 1 and its own slot, and the slots are arranged
    // again so the new one takes its place by the spacing.
    auto item = std::make_unique<InventoryItemManager>(Keeper(), Sounds(), *node, TextTool(),
                                                       Variables(), GetNotifier());
    item->IncrementCount();
    Items().push_back(std::move(item));
    auto slot = std::make_unique<TestSlot>(GetPanelWindow());
    slot->SetItemManager(Items().back().get());
    Slots().push_back(std::move(slot));
    ArrangeSlots();
    return Slots().back().get();
}

void TestInventory::Update()
{
    for (const auto& slot : GetSlots())
        slot->Update(false);
}

// at() throws std::out_of_range for an index past the last entry.
InventoryItemManager& TestInventory::Entry(std::size_t index) const
{
    return *GetItems().at(index);
}

InventoryTestSystem::InventoryTestSystem()
{
    // On a failed base system nothing else is built, and the fixtures then stop at their Ok check.
    if (!m_system.Ok())
        return;
    m_groups = std::make_unique<SpriteGroupManager>();
    // The managers are kept alive here while their pointers serve as the global instances.
    SpriteGroupManager::instance = m_groups.get();
    m_particles = std::make_unique<ParticleSystemManager>();
    ParticleSystemManager::instance = m_particles.get();

    const TempDir& folder = m_system.Gui().Gui().Resources().Folder();
    WriteZemlfWithShader(folder, "models/item", MakeZemlf(InventoryItemModel()));
    // The same model file is loaded twice, under the default item model name and under
    // "models/other".
    m_system.Keeper().AddModel(VovizUrozez::InventoryItemInfo::kDefaultModel,
                               Model::Load("models\\item.zml", 0, false));
    m_system.Keeper().AddModel("models/other", Model::Load("models\\item.zml", 0, false));
    for (const char* name : kIconShaders)
        m_system.MakeFlatShader(name, kIconColour);
    for (const char* name : kBigShaders)
        m_system.MakeFlatShader(name, kBigColour);

    // The trail particles have zero speed and no gravity, so each stays where it was let go for
    // its 0.5 s life.
    ZepsfSystem trail;
    trail.particleCount = 200;
    trail.emission = {100, 100, 100, 100, 100, 100};
    trail.lifetime = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    trail.size = {6, 6, 6, 6, 6, 6};
    trail.speed = {0, 0, 0, 0, 0, 0};
    trail.gravityOn = false;
    trail.floorOn = false;
    WriteZepsf(folder, "particles/item_fly", MakeZepsf(trail),
               MakeZesrf(ZesrfDescription{true, true, 4, 5, {}}));
    m_system.Keeper().AddParticleSystem("gameplay/ui/inventory/item_fly",
                                        ParticleSystem::Load("particles\\item_fly.psf", false));

    m_system.Gui().EnableSounds({});
    folder.WriteFile("data/audio/pick.wav", TinyWav(0.5));
    folder.WriteFile("data/audio/put.wav", TinyWav(0.5));
    folder.WriteFile("data/audio/audio.xml",
                     "<audio><sounds><inventory><pick_item file_name=\"pick.wav\"/>"
                     "<put_item file_name=\"put.wav\"/></inventory></sounds></audio>");
    m_sounds = std::make_unique<GameTools::SoundCatalogue>(1.0f, 1.0f, 1.0f, 1.0f);
    m_sounds->Load();
    // Loads the default catalogue and clears the log so that each test sees only its own messages.
    Catalogue(InventoryXml());
    Log().Log().ClearFrameMessages();
}

InventoryTestSystem::~InventoryTestSystem()
{
    // The catalogue and sounds go first, and each global instance is cleared before its manager is
    // freed so nothing points at freed memory.
    m_catalogue.reset();
    m_sounds.reset();
    ParticleSystemManager::instance = nullptr;
    m_particles.reset();
    SpriteGroupManager::instance = nullptr;
    m_groups.reset();
}

// Writes the given XML to the inventory file and parses it into the held catalogue, so Node and
// any later use read the latest XML.
GameTools::XMLNode<char>& InventoryTestSystem::Catalogue(const std::string& xml)
{
    m_system.Gui().Gui().Resources().Folder().WriteFile("data/inventory/inventory.xml", xml);
    GameTools::XMLParser parser;
    parser.ParseFile("data\\inventory\\inventory.xml", m_catalogue);
    return *m_catalogue;
}

GameTools::XMLNode<char>& InventoryTestSystem::Node(const std::string& name)
{
    GameTools::XMLNode<char>* node = m_catalogue->GetChild(name.c_str());
    // A missing node throws instead of returning null, so a misnamed item fails the test at once.
    if (node == nullptr)
        throw Error(L"no item node " + VovizUrozez::Wide(name));
    return *node;
}

void InventoryTestSystem::Frame(std::uint32_t milliseconds)
{
    m_system.Frame(milliseconds);
    // The cameras, particles and sprite groups are updated after the base frame, so they use its
    // new frame time, and the render lists are built last from their results.
    m_system.Gui().Gui().Resources().Cameras().Update();
    m_particles->Update();
    m_groups->Update();
    m_system.Gui().Gui().Models().BuildRenderLists();
}

} // namespace TestSupport
