#include "demo/DemoHud.h"

#include <filesystem>

#include "compat/win32/FileSystem.h"
#include "engine/core/MessageManager.h"
#include "engine/core/RenderSystem.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIManager.h"
#include "engine/platform/Controls.h"
#include "engine/resources/GUIFont.h"
#include "engine/resources/GUIFontManager.h"
#include "engine/resources/ShaderDescriptor.h"
#include "game/logic/CommentBox.h"
#include "game/logic/Dialog.h"
#include "game/logic/HintArrowsManager.h"
#include "game/logic/Inventory.h"
#include "game/logic/MiniGameDescription.h"
#include "game/logic/UI.h"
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

struct HudFont
{
    const char* name;
    float pixels;
};
const HudFont kFonts[] = {
    {"comment_box", 24.0f},  {"mini_game_description", 22.0f}, {"dialog_text", 22.0f},
    {"popup_points", 20.0f}, {"inventory_item_name", 18.0f},
};
const char* const kArrows[] = {"arrow_left",     "arrow_right",      "arrow_up",
                               "arrow_down",     "arrow_forward",    "arrow_back",
                               "arrow_right_up", "arrow_right_down", "arrow_left_up"};
constexpr const char* kDialog = "welcome";
constexpr const char* kComment = "gameplay/hud_comments/crate";
constexpr float kRuneSize = 100.0f;
constexpr const char* kItemsFile = "data\\inventory\\inventory.xml";
// The sample's items, given in turn.
const char* const kItems[] = {"rope", "lantern", "shell", "chart"};

void Log(const std::wstring& text)
{
    ZephraEngine::MessageManager::instance->Write(L"HUD: " + text);
}

} // namespace

void DemoHud::InstallSample(const std::wstring& folder, const std::string& sampleFolder)
{
    namespace fs = std::filesystem;
    const fs::path from = fs::path(sampleFolder) / "data";
    const fs::path to = fs::path(compat::NativePath(folder)) / "data";
    std::vector<std::string> folders = {"ingame_ui", "inventory"};
    for (const HudFont& font : kFonts)
        folders.push_back(std::string("fonts/") + font.name);
    for (const std::string& name : folders)
    {
        fs::create_directories(to / name);
        fs::copy(from / name, to / name,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
}

DemoHud::DemoHud()
{
    for (const HudFont& font : kFonts)
    {
        const std::string folder = std::string("data\\fonts\\") + font.name;
        ZephraEngine::ShaderDescriptor description(folder + "\\font.srf");
        description.SetBlending(true, ZephraEngine::BLEND_SRC_ALPHA,
                                ZephraEngine::BLEND_INV_SRC_ALPHA);
        if (ZephraEngine::GUIFont* loaded =
                ZephraEngine::GUIManager::instance->GetFontManager().LoadFont(
                    false, font.name, folder + "\\font.fnt", description))
            loaded->SetSize(font.pixels);
    }
    m_keeper = std::make_unique<GameTools::DataKeeper>();
    m_keeper->AddResourceFile("data\\ingame_ui\\resources.xml", true);
    m_keeper->AddResourceFile("data\\inventory\\resources.xml", true);
    // The slots' name papers.
    m_keeper->AddResourceFile("data\\map\\resources.xml", true);
    m_texts = std::make_unique<GUITools::GUITextTool>();
    m_variables = std::make_unique<SceneTools::SceneVariableManager>();
    ZephraEngine::GUIWindow* root = ZephraEngine::GUIManager::instance->GetRootWindow();
    m_ui = std::make_unique<TheGame::UI>(*m_keeper, *m_texts, nullptr, nullptr, root, *m_variables);
    m_ui->SetButtonMode(0);
    m_ui->GetDescription().SetText(L"Turn the rings until the lamp lights");
    m_arrows = std::make_unique<TheGame::HintArrowsManager>(*m_keeper, root);
    m_dialog =
        std::make_unique<TheGame::Dialog>(*m_texts, *m_variables, *m_keeper, m_ui->GetScene());
    GameTools::XMLParser().ParseFile(kItemsFile, m_items);
    m_inventory = std::make_unique<TheGame::Inventory>(nullptr, root, m_items.get(), *m_keeper,
                                                       *m_variables, m_texts.get());
    Log(L"U slides the panel, K hint/skip, click a rune ring, A arrow, C comment, T dialog, "
        L"B banner, I gives an item");
}

DemoHud::~DemoHud()
{
    m_inventory.reset();
    // The dialog reads only its own fields once the panel is gone.
    m_ui.reset();
    m_dialog.reset();
    m_arrows.reset();
}

void DemoHud::Update(bool keys)
{
    const ZephraEngine::Controls& controls = *ZephraEngine::Controls::instance;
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
    }
    // A click belongs to the comment or the dialog while they show.
    if (controls.IsKeyPressedOnce("MOUSE1") && !m_ui->IsMouseOver() &&
        !m_inventory->IsMouseOver() && !m_dialog->IsActive() &&
        m_ui->GetCommentBox().GetAlpha() <= 0.0f)
    {
        const Vector2 cursor = ZephraEngine::GUIManager::instance->GetCursorPosition();
        StartRune(cursor.x, cursor.y);
    }
    if (m_ui->IsHintButtonPushed())
        Log(L"hint button pushed");
    if (m_ui->IsSkipButtonPushed())
        Log(L"skip button pushed");
    m_ui->Update(false, false, false);
    m_arrows->Update();
    m_dialog->Update();
    m_inventory->Update(false);
}

void DemoHud::TourStep(std::uint64_t frame)
{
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
    case 105:
        GiveItem();
        break;
    case 120:
        ToggleBanner();
        m_inventory->Open();
        break;
    default:
        break;
    }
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
    if (m_nextItem >= std::size(kItems))
        return;
    const std::string name = kItems[m_nextItem++];
    m_inventory->GiveItem(name);
    Log(L"gave " + ZephraEngine::NarrowToWide(name));
}

} // namespace QuillmoraDemo
