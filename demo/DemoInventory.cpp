#include "demo/DemoInventory.h"

#include "compat/win32/FileSystem.h"
#include "demo/DemoContent.h"
#include "engine/core/Color.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "engine/resources/Model.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/TextureManager.h"
#include "quests/GiveItemPopUpWindowBase.h"
#include "quests/InventoryBase.h"
#include "quests/InventoryItem.h"
#include "quests/InventoryItemController.h"
#include "quests/InventoryItemIcon.h"
#include "quests/InventoryItemInfo.h"
#include "quests/InventoryItemManager.h"
#include "quests/InventoryNotifierBase.h"
#include "quests/InventorySlotBase.h"
#include "scenes/SceneServices.h"
#include "tools/DataKeeper.h"
#include "tools/XMLParser.h"

using namespace ZephraEngine;
using VovizUrozez::InventoryItemManager;
using VovizUrozez::InventorySlotBase;

namespace QuillmoraDemo
{

namespace
{

// Each child's element name is an item name that AddItem looks up; the shader attributes name
// pictures the constructor registers under the same names.
constexpr const char* kCatalogue = "<inventory>"
                                   "<demo_key shader=\"demo_key\"/>"
                                   "<demo_gem shader=\"demo_gem\"/>"
                                   "</inventory>";
// Half the slot size is the offset from a slot's corner to its centre, so a flying item aims 32
// pixels right and 32 down from the corner.
constexpr float kSlotSize = 64.0f;
constexpr float kSlotSpacing = 72.0f;
const Vector2 kBarPosition{40.0f, 24.0f};
// The pop-up asks to be closed this long after it opened.
constexpr float kPopUpSeconds = 1.0f;

// An empty, coloured window of the GUI manager's pool.
GUIWindow* FlatWindow(const Vector2& position, const Vector2& size, const Color& color,
                      GUIWindow* parent)
{
    const ShaderDescriptor quad;
    GUIWindow* window =
        GUIManager::instance->CreateGUIWindow(position, size, nullptr, &quad, parent);
    window->SetColor(color);
    return window;
}

} // namespace

// A panel in the middle of the screen that shows the received item and asks
// to close itself after a second.
class DemoPopUp : public VovizUrozez::GiveItemPopUpWindowBase
{
public:
    // The 200 x 100 panel at 412, 334 has its centre at 512, 384; it stays hidden until
    // Show(true).
    DemoPopUp()
        : m_window(
              FlatWindow({412.0f, 334.0f}, {200.0f, 100.0f}, {0.2f, 0.25f, 0.35f, 0.9f}, nullptr))
    {
        m_window->SetVisible(false);
    }
    ~DemoPopUp() override { SceneTools::ReleaseGUIWindow(m_window); }

    // The timer runs only while open; summed frame times reach a second after about 60 frames at
    // 60 frames per second, and Show(false) then makes IsCloseRequested true.
    void Update() override
    {
        if (m_open)
            m_seconds += TimerManager::instance->GetFrameTime();
        if (m_open && m_seconds >= kPopUpSeconds)
            Show(false);
    }
    void Show(bool open) override
    {
        m_open = open;
        m_seconds = 0.0f;
        m_window->SetVisible(open);
    }
    // Changes only the window, not m_open, so hiding the pop-up neither stops its timer nor
    // requests a close.
    void SetVisible(bool visible) override { m_window->SetVisible(visible); }
    bool IsVisible() const override { return m_window->IsOwnVisible(); }
    Vector2 GetPosition() const override { return m_window->GetPosition(); }
    // 100, 50 is the middle of the 200 x 100 panel, where AttachItemIcon moves the item after
    // making the panel its parent.
    Vector2 GetItemPlacePosition() const override { return {100.0f, 50.0f}; }
    GUIWindow* GetItemPlaceWindow() const override { return m_window; }
    void AttachItemIcon(VovizUrozez::InventoryItem& item) override
    {
        item.GetControl()->SetParent(m_window);
        item.SetPosition(GetItemPlacePosition());
    }
    // m_open starts false, so a close is already requested before the first Show.
    bool IsCloseRequested() const override { return !m_open; }

private:
    GUIWindow* m_window;
    bool m_open = false;
    float m_seconds = 0.0f;
};

class DemoNotifier : public VovizUrozez::InventoryNotifierBase
{
public:
    void Notify(InventoryItemManager& item) override
    {
        MessageManager::instance->Write(L"Inventory: '" + NarrowToWide(item.GetInfo().GetName()) +
                                        L"' landed");
    }
};

// A dark square in the bar.
class DemoSlot : public InventorySlotBase
{
public:
    explicit DemoSlot(GUIWindow* panel)
    {
        SetWindow(FlatWindow({}, {kSlotSize, kSlotSize}, {0.1f, 0.1f, 0.12f, 1.0f}, panel));
    }
    // item is dereferenced, so it must not be null; the icon learns its slot and its window
    // becomes a child of the slot's window, so it moves with the slot.
    void SetItemManager(InventoryItemManager* item) override
    {
        InventorySlotBase::SetItemManager(item);
        item->GetIcon().SetSlot(this);
        item->GetIcon().GetWindow()->SetParent(GetWindow());
    }
};

class DemoInventoryBar : public VovizUrozez::InventoryBase
{
public:
    DemoInventoryBar(GameTools::XMLNode<char>* catalogue, GameTools::DataKeeper& keeper,
                     SceneTools::SceneVariableManager& variables, DemoNotifier& notifier)
        : InventoryBase(catalogue, keeper, nullptr, nullptr, variables,
                        GUIManager::instance->GetRootWindow())
    {
        GetPanelWindow()->SetPosition(kBarPosition);
        SetSlotSpacing(kSlotSpacing);
        SetNotifier(&notifier);
    }

    InventorySlotBase* AddItem(const std::string& name) override
    {
        GameTools::XMLNode<char>* node = FindItemNode(name);
        if (node == nullptr)
            return nullptr;
        if (InventorySlotBase* slot = FindSlot(node->GetName()))
        {
            slot->GetItemManager()->IncrementCount();
            return slot;
        }
        Items().push_back(std::make_unique<InventoryItemManager>(
            Keeper(), Sounds(), *node, TextTool(), Variables(), GetNotifier()));
        Items().back()->IncrementCount();
        Slots().push_back(std::make_unique<DemoSlot>(GetPanelWindow()));
        Slots().back()->SetItemManager(Items().back().get());
        ArrangeSlots();
        return Slots().back().get();
    }

    // A new item waits in the pop-up, then flies into its slot.
    void GiveItem(const std::string& name, DemoPopUp& popUp)
    {
        InventorySlotBase* slot = AddItem(name);
        if (slot == nullptr)
            return;
        // AddItem runs first so the slot exists and is arranged before its absolute position is
        // read; a slot at 100, 24 gives a target of 132, 56.
        const Vector2 target =
            slot->GetWindow()->GetAbsolutePosition() + Vector2{kSlotSize, kSlotSize} * 0.5f;
        // Opened before AddFlyingItem receives it, so its one second starts now.
        popUp.Show(true);
        slot->GetItemManager()->AddFlyingItem(GetDragWindow(), target, name, popUp);
    }

    // Every hovered slot is checked: a held item goes back to its own slot, and with an empty hand
    // an item resting in its slot is picked up. A click on another slot while holding an item, or
    // on a slot whose item is not STATE_IN_SLOT, does nothing.
    void Click()
    {
        for (const auto& slot : GetSlots())
        {
            if (!slot->GetWindow()->IsHovered())
                continue;
            if (GetItemInHand() == slot.get())
                PutItemBack(slot.get());
            else if (GetItemInHand() == nullptr &&
                     slot->GetItemManager()->GetState() == InventoryItemManager::STATE_IN_SLOT)
                PickItem(slot.get());
        }
    }

    void Update()
    {
        for (const auto& slot : GetSlots())
            slot->Update(false);
    }
};

// The pictures, box model and trail go into the keeper before the bar exists, since the item
// managers AddItem makes are given Keeper().
DemoInventory::DemoInventory(const std::wstring& folder, ShaderManager& shaders,
                             SceneTools::SceneVariableManager& variables)
    : m_shaders(shaders), m_keeper(std::make_unique<GameTools::DataKeeper>())
{
    m_textures = AddFlatShaders(m_shaders, *m_keeper,
                                {{"demo_key", {0.9f, 0.75f, 0.2f, 1.0f}},
                                 {"demo_key_big", {1.0f, 0.85f, 0.3f, 1.0f}},
                                 {"demo_gem", {0.3f, 0.8f, 0.9f, 1.0f}},
                                 {"demo_gem_big", {0.4f, 0.9f, 1.0f, 1.0f}}},
                                false);
    // The big item: a 48 x 48 box standing on the cursor.
    m_keeper->AddModel(VovizUrozez::InventoryItemInfo::kDefaultModel,
                       ModelManager::CreateBox({-24.0f, -24.0f, 0.0f}, {24.0f, 24.0f, 1.0f}, 0));
    m_keeper->AddParticleSystem(VovizUrozez::InventoryItemController::kTrail,
                                ParticleSystem::Load("demo_fountain.psf", false));

    compat::MakeFolder(folder + L"\\data");
    compat::MakeFolder(folder + L"\\data\\inventory");
    // The file is written under folder but parsed by a relative path, so folder must be the
    // working directory.
    WriteDemoText(folder + L"\\data\\inventory\\inventory.xml", kCatalogue);
    GameTools::XMLParser parser;
    parser.ParseFile("data\\inventory\\inventory.xml", m_catalogue);

    // The pop-up and notifier come first because the bar keeps a reference to the notifier.
    m_popUp = std::make_unique<DemoPopUp>();
    m_notifier = std::make_unique<DemoNotifier>();
    m_bar =
        std::make_unique<DemoInventoryBar>(m_catalogue.get(), *m_keeper, variables, *m_notifier);
    m_bar->AddItem("demo_key");
}

// The bar goes first since it refers to the notifier, catalogue and keeper; the textures are
// released only after everything else is gone.
DemoInventory::~DemoInventory()
{
    m_bar.reset();
    m_notifier.reset();
    m_popUp.reset();
    m_catalogue.reset();
    m_keeper.reset();
    for (Texture2D* texture : m_textures)
        m_shaders.GetTextureManager().ReleaseTexture(texture);
}

// The key and the click act first, then the pop-up's timer and the slots catch up within the same
// frame.
void DemoInventory::Update()
{
    const Controls& controls = *Controls::instance;
    if (controls.IsKeyPressedOnce("I"))
        m_bar->GiveItem("demo_gem", *m_popUp);
    if (controls.IsKeyPressedOnce("MOUSE1"))
        m_bar->Click();
    m_popUp->Update();
    m_bar->Update();
}

} // namespace QuillmoraDemo
