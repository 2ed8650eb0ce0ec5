/*
 * Drives the game's HUD pieces inside the demo: the panel, the hint arrows, the comment box, the
 * dialog, the inventory bar with its give-item pop-up, and a hidden-object search with its list
 * and flying found objects. InstallSample copies the sample's UI, inventory, text and font folders
 * and adds the demo's items to two of the copied XML files; the constructor loads those fonts,
 * resources and items, so it has to come after that. Update turns keys and clicks into actions
 * each frame. TourStep plays a scripted walk through the same actions, first on fixed frames and
 * then as stages that each wait for their result. The search exists only while m_list is set.
 */
#include "demo/DemoHud.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "compat/win32/FileSystem.h"
#include "engine/core/MessageManager.h"
#include "engine/core/RenderSystem.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "engine/resources/GUIFont.h"
#include "engine/resources/GUIFontManager.h"
#include "engine/resources/ShaderDescriptor.h"
#include "game/logic/CommentBox.h"
#include "game/logic/Dialog.h"
#include "game/logic/GiveItemPopUpWindow.h"
#include "game/logic/GroupTitle.h"
#include "game/logic/GroupsDisplayList.h"
#include "game/logic/HintArrowsManager.h"
#include "game/logic/HoItemFly.h"
#include "game/logic/Inventory.h"
#include "game/logic/InventorySlot.h"
#include "game/logic/MiniGameDescription.h"
#include "game/logic/UI.h"
#include "quests/Group.h"
#include "quests/GroupManager.h"
#include "quests/InventoryState.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneServices.h"
#include "scenes/SceneVariableManager.h"
#include "tools/DataKeeper.h"
#include "tools/GUITextTool.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

using ZephraEngine::Vector2;

namespace QuillmoraDemo
{

namespace
{

// Each font lives in data\fonts\<name>, both when copied and when loaded; pixels is the size set
// on the font once it has loaded.
struct HudFont
{
    const char* name;
    float pixels;
};
const HudFont kFonts[] = {
    {"comment_box", 24.0f},      {"mini_game_description", 22.0f}, {"dialog_text", 22.0f},
    {"popup_points", 20.0f},     {"inventory_item_name", 18.0f},   {"ho_item_title", 16.0f},
    {"items_list_title", 20.0f},
};
// NextArrow cycles through these nine directions in order, wrapping after the last.
const char* const kArrows[] = {"arrow_left",     "arrow_right",      "arrow_up",
                               "arrow_down",     "arrow_forward",    "arrow_back",
                               "arrow_right_up", "arrow_right_down", "arrow_left_up"};
constexpr const char* kDialog = "welcome";
// This is a key for the text tool's GetText, while kDialog is the name passed to Dialog::Start.
constexpr const char* kComment = "gameplay/hud_comments/crate";
constexpr float kRuneSize = 100.0f;
constexpr const char* kItemsFile = "data\\inventory\\inventory.xml";
// The sample's items, given in turn.
const char* const kItems[] = {"rope", "lantern", "shell", "chart"};

// Each extra item becomes one entry in inventory.xml, using the shader of the item named in looks,
// and one title in texts.xml.
struct ExtraItem
{
    const char* name;
    const char* title;
    // A sample item whose pictures it borrows.
    const char* looks;
};
// The demo's own items, in the bar from the start: with the sample's first
// the page is full, and the next starts a second.
const ExtraItem kExtraItems[] = {
    {"demo_cork", "Cork", "rope"},        {"demo_coin", "Coin", "key"},
    {"demo_pearl", "Pearl", "shell"},     {"demo_bottle", "Bottle", "chart"},
    {"demo_candle", "Candle", "lantern"}, {"demo_twine", "Twine", "rope"},
    {"demo_ring", "Ring", "key"},
};

// The sample's hidden-object search, shown over the location.
constexpr const char* kSearchScene = "data\\scenes\\shop\\shop.xml";
constexpr const char* kSearchItems = "data\\scenes\\shop\\items.xml";
constexpr const char* kSearchPlace = "shop";
// What the shop's door asks for.
constexpr const char* kGoToPlace = "_go_to_place";
// Over the location, under the panel's list and the flying objects.
constexpr std::int32_t kSearchLayer = 5;
constexpr std::int32_t kListLayer = 20;
// Each step of the tour's second part shows at least this long.
constexpr std::uint64_t kTourStageFrames = 30;
// Before frame 120, TourStep follows a fixed per-frame script; from frame 120 on, stages run one
// at a time, each lasting at least kTourStageFrames.
constexpr std::uint64_t kTourStagedFrom = 120;

void Log(const std::wstring& text)
{
    ZephraEngine::MessageManager::instance->Write(L"HUD: " + text);
}

// Puts text into a copied file right after marker; a file without it is an
// error of the installed sample.
void InsertAfter(const std::filesystem::path& path, const std::string& marker,
                 const std::string& text)
{
    std::string content;
    {
        std::ifstream in(path, std::ios::binary);
        // The whole file is read as bytes. A missing file leaves content empty, so the marker is
        // not found and an error is logged.
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::size_t at = content.find(marker);
    if (at == std::string::npos)
    {
        ZephraEngine::MessageManager::instance->Error(
            L"HUD: no '" + ZephraEngine::NarrowToWide(marker) + L"' in " + path.wstring());
        return;
    }
    // The text goes directly after the marker, so with <inventory> the new entries become the
    // first children of that element; the file is then rewritten in full.
    content.insert(at + marker.size(), text);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

} // namespace

void DemoHud::InstallSample(const std::wstring& folder, const std::string& sampleFolder)
{
    namespace fs = std::filesystem;
    const fs::path from = fs::path(sampleFolder) / "data";
    const fs::path to = fs::path(compat::NativePath(folder)) / "data";
    std::vector<std::string> folders = {"ingame_ui", "inventory", "texts"};
    for (const HudFont& font : kFonts)
        folders.push_back(std::string("fonts/") + font.name);
    for (const std::string& name : folders)
    {
        fs::create_directories(to / name);
        fs::copy(from / name, to / name,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // Copied afresh above and by the location, so added once.
    std::string items = "\n";
    std::string titles = "\n";
    for (const ExtraItem& extra : kExtraItems)
    {
        // For the cork, this gives <demo_cork shader="inventory/rope"/> in inventory.xml and
        // <demo_cork t="Cork"/> in the inventory_items section of texts.xml.
        items += std::string("  <") + extra.name + " shader=\"inventory/" + extra.looks + "\"/>\n";
        titles += std::string("      <") + extra.name + " t=\"" + extra.title + "\"/>\n";
    }
    InsertAfter(to / "inventory" / "inventory.xml", "<inventory>", items);
    InsertAfter(to / "texts" / "texts.xml", "<inventory_items>", titles);
}

DemoHud::DemoHud()
{
    for (const HudFont& font : kFonts)
    {
        const std::string folder = std::string("data\\fonts\\") + font.name;
        // The shader is built from font.srf and the font from font.fnt in the same folder. A font
        // that fails to load is skipped without a message and gets no size.
        ZephraEngine::ShaderDescriptor description(folder + "\\font.srf");
        description.SetBlending(true, ZephraEngine::BLEND_SRC_ALPHA,
                                ZephraEngine::BLEND_INV_SRC_ALPHA);
        if (ZephraEngine::GUIFont* loaded =
                ZephraEngine::GUIManager::instance->GetFontManager().LoadFont(
                    false, font.name, folder + "\\font.fnt", description))
            loaded->SetSize(font.pixels);
    }
    // Every resource file goes into the one keeper before any of the pieces that take the keeper
    // are built.
    m_keeper = std::make_unique<GameTools::DataKeeper>();
    m_keeper->AddResourceFile("data\\ingame_ui\\resources.xml", true);
    m_keeper->AddResourceFile("data\\inventory\\resources.xml", true);
    // The slots' name papers.
    m_keeper->AddResourceFile("data\\map\\resources.xml", true);
    // The search's pictures.
    m_keeper->AddResourceFile("data\\scenes\\common\\resources.xml", true);
    m_keeper->AddResourceFile("data\\scenes\\shop\\resources.xml", true);
    m_texts = std::make_unique<GUITools::GUITextTool>();
    m_variables = std::make_unique<SceneTools::SceneVariableManager>();
    ZephraEngine::GUIWindow* root = ZephraEngine::GUIManager::instance->GetRootWindow();
    // The dialog is given the UI's scene, so it is built after the UI.
    m_ui = std::make_unique<TheGame::UI>(*m_keeper, *m_texts, nullptr, nullptr, root, *m_variables);
    m_ui->SetButtonMode(0);
    m_ui->GetDescription().SetText(L"Turn the rings until the lamp lights");
    m_arrows = std::make_unique<TheGame::HintArrowsManager>(*m_keeper, root);
    m_dialog =
        std::make_unique<TheGame::Dialog>(*m_texts, *m_variables, *m_keeper, m_ui->GetScene());
    // The inventory receives m_items.get(), so the parsed tree stays owned here and is kept until
    // the inventory has been reset.
    GameTools::XMLParser().ParseFile(kItemsFile, m_items);
    m_inventory = std::make_unique<TheGame::Inventory>(nullptr, root, m_items.get(), *m_keeper,
                                                       *m_variables, m_texts.get());
    // The start state lists each of the seven demo items by name before the bar loads it.
    VovizUrozez::InventoryState start;
    for (const ExtraItem& extra : kExtraItems)
        start.entries.push_back({extra.name, {}, 1});
    start.barFlag = false;
    m_inventory->LoadState(start);

    auto* gui = ZephraEngine::GUIManager::instance;
    m_groups = std::make_unique<VovizUrozez::GroupManager>(kSearchItems, *m_texts, kSearchPlace);
    // The search scene draws into its own window on layer 5, which stays hidden until ToggleSearch
    // shows it. The scene is already playing by then.
    m_searchWindow = gui->CreateEmptyGUIWindow(root);
    m_searchWindow->SetLayer(kSearchLayer);
    m_searchWindow->SetVisible(false);
    m_search = std::make_unique<SceneTools::ScenePlayer>(kSearchScene, *m_keeper, m_searchWindow,
                                                         m_texts.get(), nullptr, m_variables.get(),
                                                         nullptr, false);
    m_search->Play();
    // The list window sits on layer 20, above the search; the list itself is made only when the
    // search opens.
    m_listWindow = gui->CreateEmptyGUIWindow(root);
    m_listWindow->SetLayer(kListLayer);
    Log(L"U slides the panel, K hint/skip, click a rune ring, A arrow, C comment, T dialog, "
        L"B banner, I gives an item, S opens or leaves the search, F finds an object");
}

DemoHud::~DemoHud()
{
    // Flies put their objects back into the search's scene and hold their
    // entries.
    m_flies.clear();
    // The list and the search scene go before the windows they draw into are released.
    m_list.reset();
    m_search.reset();
    SceneTools::ReleaseGUIWindow(m_listWindow);
    SceneTools::ReleaseGUIWindow(m_searchWindow);
    m_inventory.reset();
    // The dialog reads only its own fields once the panel is gone.
    m_ui.reset();
    m_dialog.reset();
    m_arrows.reset();
}

void DemoHud::Update(bool keys)
{
    const ZephraEngine::Controls& controls = *ZephraEngine::Controls::instance;
    // With keys false, only the shortcuts are skipped; clicks and the per-frame updates still run.
    if (keys)
    {
        if (controls.IsKeyPressedOnce("U"))
            TogglePanel();
        if (controls.IsKeyPressedOnce("K"))
            ToggleButtonMode();
        if (controls.IsKeyPressedOnce("A"))
            NextArrow();
        if (controls.IsKeyPressedOnce("C"))
            ShowComment();
        if (controls.IsKeyPressedOnce("T"))
            StartDialog();
        if (controls.IsKeyPressedOnce("B"))
            ToggleBanner();
        if (controls.IsKeyPressedOnce("I"))
            GiveItem();
        if (controls.IsKeyPressedOnce("S"))
            ToggleSearch();
        if (controls.IsKeyPressedOnce("F"))
            FindNext();
    }
    // A click belongs to the comment or the dialog while they show, and to
    // the search while it is open; one beside the bar puts the item in hand
    // back.
    if (controls.IsKeyPressedOnce("MOUSE1") && !m_ui->IsMouseOver() &&
        !m_inventory->IsMouseOver() && !m_dialog->IsActive() &&
        m_ui->GetCommentBox().GetAlpha() <= 0.0f)
    {
        // An item in hand takes the click, which puts it back. A rune starts at the cursor only
        // when nothing is held and the search is closed.
        if (m_inventory->GetItemInHand() != nullptr)
            m_inventory->ReturnItemInHand();
        else if (m_list == nullptr)
        {
            const Vector2 cursor = ZephraEngine::GUIManager::instance->GetCursorPosition();
            StartRune(cursor.x, cursor.y);
        }
    }
    // The two button states are read before the UI's own update for this frame.
    if (m_ui->IsHintButtonPushed())
        Log(L"hint button pushed");
    if (m_ui->IsSkipButtonPushed())
        Log(L"skip button pushed");
    m_ui->Update(false, false, false);
    m_arrows->Update();
    m_dialog->Update();
    m_inventory->Update(false);
    UpdateSearch();
}

void DemoHud::TourStep(std::uint64_t frame)
{
    // From frame 120, a stage runs when its frame count is 0, then waits until at least 30 frames
    // have passed and IsTourStageDone holds. Stage 0 runs at frame 120, and if it is already done,
    // stage 1 runs at frame 150.
    if (frame >= kTourStagedFrom)
    {
        if (IsTourOver())
            return;
        if (m_tourStageFrames == 0)
            RunTourStage(m_tourStage);
        ++m_tourStageFrames;
        if (m_tourStageFrames < kTourStageFrames || !IsTourStageDone(m_tourStage))
            return;
        m_tourStageFrames = 0;
        if (++m_tourStage == kTourStages)
            Log(L"tour over");
        return;
    }
    // Only these exact frames act. The panel toggles at 40 and again at 100, so it ends as it
    // began, and the banner toggled at 100 is toggled again by stage 0.
    switch (frame)
    {
    case 10:
        ShowComment();
        break;
    case 20:
        StartRune(512.0f, 400.0f);
        break;
    case 30:
        NextArrow();
        break;
    case 40:
        TogglePanel();
        break;
    case 50:
        ToggleButtonMode();
        break;
    case 60:
        StartDialog();
        break;
    case 70:
    case 80:
    case 90:
        m_variables->SetVar("_show_next_dialog_phrase", "1");
        break;
    case 100:
        ToggleBanner();
        TogglePanel();
        break;
    default:
        break;
    }
}

void DemoHud::RunTourStage(std::size_t stage)
{
    // Stages 1 to 4 give two items and close each pop-up; 5 and 6 turn the page left, then right;
    // 7 and 8 pick up and return a slot's item; 9 to 13 open the search, find four objects and
    // leave.
    switch (stage)
    {
    case 0:
        // Locked open for the tour; it rises as the cursor would raise it.
        ToggleBanner();
        // Stage 13 unchecks the lock again.
        m_inventory->GetLock().SetChecked(true);
        break;
    case 1:
    case 3:
        GiveItem();
        break;
    case 2:
    case 4:
        ClosePopUp();
        break;
    case 5:
    case 6:
        // The page before the turn is stored so that IsTourStageDone can see it change.
        m_tourPage = m_inventory->GetPage();
        TurnPage(stage == 6);
        break;
    case 7:
        PickUpItem();
        break;
    case 8:
        PutItemBack();
        break;
    case 9:
        ToggleSearch();
        break;
    case 10:
        FindNext();
        break;
    case 11:
        // Two at once: both land and their entry pulses twice.
        FindNext();
        FindNext();
        break;
    case 12:
        FindNext();
        break;
    case 13:
        ToggleSearch();
        m_inventory->GetLock().SetChecked(false);
        break;
    default:
        break;
    }
}

bool DemoHud::IsTourStageDone(std::size_t stage) const
{
    switch (stage)
    {
    case 0:
        return m_inventory->GetOpenness() >= 1.0f;
    case 1:
    case 3:
        return m_inventory->IsPopUpShowing();
    case 2:
    case 4:
    case 8:
        return !m_inventory->IsPopUpShowing() && !m_inventory->IsMovingItem() &&
               m_inventory->GetItemInHand() == nullptr && IsBarAtRest();
    case 5:
    case 6:
        return m_inventory->GetPage() != m_tourPage && IsBarAtRest();
    case 7:
        return m_inventory->GetItemInHand() != nullptr;
    case 9:
        return m_list != nullptr &&
               m_list->GetSlideState() == TheGame::GroupsDisplayList::SLIDE_SHOWN;
    case 10:
    case 11:
    case 12:
    {
        // The find stages wait until every fly has landed and been erased, and until no title is
        // between its swell and settle states, so the next find starts on a quiet list.
        if (!m_flies.empty() || m_list == nullptr)
            return false;
        // Pulses played out.
        for (const auto& title : m_list->GetTitles())
        {
            const std::int32_t state = title->GetState();
            if (state >= TheGame::GroupTitle::STATE_SWELL &&
                state <= TheGame::GroupTitle::STATE_SETTLE)
                return false;
        }
        return true;
    }
    // Stages with nothing to wait for, such as leaving the search at 13, count as done once the
    // minimum frames have passed.
    default:
        return true;
    }
}

bool DemoHud::IsBarAtRest() const
{
    // On page 2, rest means a scroll of exactly -2 * kPageWidth. Exact float equality means the
    // check holds only once the scroll lands on that value.
    return m_inventory->GetScrollX() ==
           -TheGame::Inventory::kPageWidth * static_cast<float>(m_inventory->GetPage());
}

void DemoHud::TogglePanel()
{
    m_ui->SetPanelShown(!m_ui->IsPanelShown());
    Log(m_ui->IsPanelShown() ? L"panel back" : L"panel away");
}

void DemoHud::ToggleButtonMode()
{
    m_ui->SetButtonMode(m_ui->GetButtonMode() == 0 ? 1 : 0);
    Log(m_ui->GetButtonMode() == 0 ? L"hint button" : L"skip button");
}

void DemoHud::StartRune(float x, float y)
{
    m_ui->AddHintRune({x, y}, kRuneSize, m_ui->GetRuneContainer());
}

void DemoHud::NextArrow()
{
    const char* direction = kArrows[m_nextArrow];
    // The index advances only when an arrow is shown, so a direction that fails is tried again on
    // the next press.
    if (m_arrows->ShowArrow(direction, {512.0f, 384.0f}) == nullptr)
        return;
    m_nextArrow = (m_nextArrow + 1) % std::size(kArrows);
}

void DemoHud::ShowComment()
{
    m_ui->GetCommentBox().Show(m_texts->GetText(kComment), 3.0f, true);
}

void DemoHud::StartDialog()
{
    // A dialog already running is left alone rather than restarted.
    if (!m_dialog->IsActive())
        m_dialog->Start(kDialog, false);
}

void DemoHud::ToggleBanner()
{
    TheGame::MiniGameDescription& banner = m_ui->GetDescription();
    banner.SetShown(!banner.IsShown());
}

void DemoHud::GiveItem()
{
    // Nothing is given once all four sample items are out, while a pop-up shows, or during the
    // search; m_nextItem advances only when an item is given.
    if (m_nextItem >= std::size(kItems) || m_inventory->IsPopUpShowing() || m_list != nullptr)
        return;
    const std::string name = kItems[m_nextItem++];
    m_inventory->GiveItem(name);
    m_inventory->ShowGiveItemPopUp();
    Log(L"gave " + ZephraEngine::NarrowToWide(name) + L": the pop-up's button sends it");
}

void DemoHud::ClosePopUp()
{
    // As the pop-up's button does.
    m_variables->SetVar(TheGame::GiveItemPopUpWindow::kCloseVariable, "1");
}

void DemoHud::TurnPage(bool right)
{
    Log(right ? L"page to the right" : L"page to the left");
    // As the GUI reports a click on the arrow; the bar reads it this frame.
    (right ? m_inventory->GetScrollRightButton() : m_inventory->GetScrollLeftButton())
        .SetClicked(true);
}

void DemoHud::PickUpItem()
{
    const auto& slots = m_inventory->GetSlots();
    // The first slot of the current page has index page * kSlotsPerPage. A page past the slots, or
    // an item already in hand, means nothing is picked.
    const std::size_t first =
        static_cast<std::size_t>(m_inventory->GetPage()) * TheGame::Inventory::kSlotsPerPage;
    if (first < slots.size() && m_inventory->GetItemInHand() == nullptr)
        m_inventory->PickItem(slots[first].get());
}

void DemoHud::PutItemBack()
{
    m_inventory->ReturnItemInHand();
}

void DemoHud::ToggleSearch()
{
    if (m_list != nullptr)
    {
        // The flies are cleared before the list because each fly holds a reference to one of the
        // list's titles.
        m_flies.clear();
        m_list.reset();
        m_searchWindow->SetVisible(false);
        m_inventory->SetVisible(true);
        Log(L"search left");
        return;
    }
    // Opening returns any held item, hides the bar and clears the door variable, so a value left
    // from the last visit does not close the search on its first update.
    m_inventory->ReturnItemInHand();
    m_inventory->SetVisible(false);
    m_searchWindow->SetVisible(true);
    m_variables->SetVar(kGoToPlace, "");
    // The list is rebuilt on every open, but m_groups lives as long as the HUD, so items marked
    // found stay marked across visits.
    m_list = std::make_unique<TheGame::GroupsDisplayList>(m_listWindow, nullptr, *m_keeper,
                                                          *m_texts, *m_groups, *m_variables);
    Log(L"search open: click the coins, the bell, the cup and the book, or F");
}

void DemoHud::FindNext()
{
    if (m_list == nullptr)
        return;
    // Only the first unfound item, in the groups' stored order, is tried on each call, even if
    // Find turns it down.
    for (const auto& group : m_groups->GetGroups())
        for (const auto& item : group->GetItems())
            if (!item->IsFound())
            {
                Find(*item);
                return;
            }
}

void DemoHud::FindClicked()
{
    for (const auto& group : m_groups->GetGroups())
        for (const auto& item : group->GetItems())
            if (!item->IsFound() && m_search->IsMouseClickedOnLayer(item->GetLayerFullName()))
            {
                Find(*item);
                return;
            }
}

void DemoHud::Find(VovizUrozez::Item& item)
{
    VovizUrozez::Group* group = m_groups->FindGroupOfItem(item.GetName());
    SceneTools::SceneLayer* layer = m_search->GetLayer(item.GetLayerFullName());
    TheGame::GroupTitle* title = group != nullptr ? m_list->FindTitle(*group) : nullptr;
    // An item is marked found only when its layer has a sprite and its group has a title in the
    // list, since the fly is built from both.
    if (layer == nullptr || layer->GetSprite() == nullptr || title == nullptr)
        return;
    // Found is set before the fly starts, so FindNext and FindClicked skip the item while it is
    // still flying.
    item.SetFound(true);
    m_flies.push_back(
        std::make_unique<TheGame::HoItemFly>(nullptr, *m_search, *m_keeper, *group, *title, *layer,
                                             ZephraEngine::GUIManager::instance->GetRootWindow()));
    Log(L"found " + ZephraEngine::NarrowToWide(item.GetName()));
}

void DemoHud::UpdateSearch()
{
    if (m_list == nullptr)
        return;
    m_search->Update();
    // The shop's door leads out, wherever to.
    if (!m_variables->GetVar(kGoToPlace).empty())
    {
        // ToggleSearch destroys the list here, so the rest of this update must not run.
        ToggleSearch();
        return;
    }
    FindClicked();
    m_list->Update(false);
    // Each fly is updated and, in the same pass, erased and destroyed the frame it reports done.
    std::erase_if(m_flies,
                  [](const std::unique_ptr<TheGame::HoItemFly>& fly)
                  {
                      fly->Update();
                      return fly->IsDone();
                  });
}

} // namespace QuillmoraDemo
