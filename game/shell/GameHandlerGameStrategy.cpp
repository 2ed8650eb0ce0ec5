/*
 * Shows the strategy guide, which is read once at construction. Each frame, once the interface
 * scene is ready, the handler binds to the strategy window's layers, opens and closes as
 * "_is_in_strategy_window" changes, and follows the arrows and chapter buttons. ShowPage is the
 * one place a page is rebuilt: it deletes the old thumbnail windows, makes new ones under the icon
 * layers and picks one of two text labels depending on whether any thumbnail was made. The
 * thumbnails and the enlarged picture are windows this handler creates and deletes; the buttons,
 * labels and icons belong to the scene and are only pointed to.
 */
#include "game/shell/GameHandlerGameStrategy.h"

#include <cmath>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "engine/resources/Model.h"
#include "engine/resources/ShaderDescriptor.h"
#include "game/shell/GUIGameCursor.h"
#include "game/shell/GUIGameUI.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tools/Sprite2D.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

using namespace ZephraEngine;

namespace TheGame
{
namespace
{

constexpr const char* kWindow = "window_strategy";
// The scripts set this to "1" to open the guide; an empty value closes it.
constexpr const char* kInWindow = "_is_in_strategy_window";
constexpr const char* kChapterButton = "window_strategy/chapters_menu/button_";
constexpr const char* kInnerMenu = "window_strategy/inner_menu/";
// Set to "1" on binding and on Back, and to "0" when a chapter is chosen; the scripts read it.
constexpr const char* kFirstPage = "sg_is_first_page";
constexpr const char* kPagesState = "strategy_pages_state";

// Screenshots are 640 x 480 pictures in 1024 x 512 textures.
constexpr float kTexCoordScaleU = 0.625f;
// Worked out: 640 / 1024 = 0.625 and 480 / 512 = 0.9375, so scaling the texture coordinates leaves
// out the unused part of each texture.
constexpr float kTexCoordScaleV = 0.9375f;
constexpr Vector2 kThumbnailPosition{16.0f, 13.0f};
constexpr Vector2 kThumbnailSize{170.0f, 120.0f};
constexpr std::int32_t kEnlargedLayer = 20;

// A hovered chapter title turns black; otherwise it is white, the same white that lets pictures
// show through their quads.
constexpr Color kHoverTitleColor{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kTitleColor{1.0f, 1.0f, 1.0f, 1.0f};

// A missing guide file gives no chapters, so no chapter button is bound and no page is ever shown.
// A FileError while parsing aborts with the error's text.
std::vector<StrategyGuideChapter> ReadGuideFile()
{
    const std::wstring path =
        FileManager::instance->GetFullPath(NarrowToWide(GameHandlerGameStrategy::kGuideFile));
    if (!FileExistsOnDisk(path))
        return {};
    std::unique_ptr<GameTools::XMLNode<wchar_t>> root;
    try
    {
        GameTools::XMLParser().ParseFileBuffered(path, root);
    }
    catch (const FileError& error)
    {
        MessageManager::instance->Abort(error.GetMessageText());
    }
    return ReadStrategyGuide(root.get());
}

// The texture of a screenshot: its content path without the extension.
std::string TextureName(const std::string& picture)
{
    // A name without a dot gives npos here, and substr then keeps the whole name; "a\\b.jpg"
    // becomes the screens folder plus "a\\b".
    const std::size_t dot = picture.rfind('.');
    return GameHandlerGameStrategy::kScreensFolder + picture.substr(0, dot);
}

// A picture shows when it has a name and its file is on disk.
bool IsPictureOnDisk(const std::string& picture)
{
    // An empty name never shows, and the disk is not checked for it.
    if (picture.empty())
        return false;
    const std::wstring path = FileManager::instance->GetFullPath(
        NarrowToWide(GameHandlerGameStrategy::kScreensFolder + picture));
    return FileExistsOnDisk(path);
}

// Makes a textured child window of parent that shows the screenshot. When the window has no model,
// its texture coordinates are left unscaled.
GUIWindow* MakePictureWindow(const std::string& picture, const Vector2& position,
                             const Vector2& size, GUIWindow* parent)
{
    ShaderDescriptor description;
    description.AddTexture(TextureName(picture), false, true);
    GUIWindow* window =
        GUIManager::instance->CreateGUIWindow(position, size, nullptr, &description, parent);
    // A new quad's vertices are black: the picture shows through white.
    window->SetColor(kTitleColor);
    if (window->GetModel() != nullptr)
        window->GetModel()->ScaleTexCoords(kTexCoordScaleU, kTexCoordScaleV);
    return window;
}

// The window is taken off the manager's list before it is deleted, so the list keeps no pointer to
// freed memory. With no manager, the window is only deleted.
void DestroyWindow(GUIWindow* window)
{
    if (GUIManager::instance != nullptr)
        GUIManager::instance->GetWindows().Remove(window);
    delete window;
}

template <typename Control>
Control& FindControl(GUIGameUI& ui, const std::string& path)
{
    // The layer's sprite may hold a control of another type, and dynamic_cast then gives null.
    auto* control = dynamic_cast<Control*>(ui.GetLayerSprite(path).GetControl());
    // A layer of another kind is as unusable as a missing one.
    if (control == nullptr)
        MessageManager::instance->Abort(L"GUI: Cannot find layer '" + NarrowToWide(path) + L"'!");
    return *control;
}

void SetLabelText(GUITextLabel& label, const std::wstring& text)
{
    // Only when the label's fit scale has moved more than 0.0001 away from 1 is its inscribable
    // flag set again, to its own value, before the new text goes in.
    if (std::fabs(label.GetFitScale() - 1.0f) > 0.0001f)
        label.SetInscribable(label.IsInscribable());
    label.SetText(text);
}

} // namespace

// The reference to the scene's window variable is taken once here and read on every update.
GameHandlerGameStrategy::GameHandlerGameStrategy(GUITools::GUITextTool&, GUIGameCursor& cursor,
                                                 GUIGameUI& ui)
    : m_cursor(cursor), m_ui(ui), m_isInWindow(ui.GetVariables().GetOrCreateVar(kInWindow))
{
    m_chapters = ReadGuideFile();
}

GameHandlerGameStrategy::~GameHandlerGameStrategy()
{
    // Thumbnails and the enlarged picture are this handler's own windows, so they are deleted
    // here.
    DestroyThumbnails();
    CloseEnlarged();
}

// A linear search; an icon without a thumbnail on the current page gives null.
GUIWindow* GameHandlerGameStrategy::GetThumbnail(std::size_t icon) const
{
    for (const Thumbnail& thumbnail : m_thumbnails)
    {
        if (thumbnail.icon == icon)
            return thumbnail.window;
    }
    return nullptr;
}

void GameHandlerGameStrategy::SetGameVar(const char* name, const std::string& value)
{
    m_ui.GetVariables().SetVar(name, value);
}

// Chapter buttons are bound from number 0 for as long as their layers exist, up to the number of
// chapters. Extra button layers are left alone, and a gap leaves the later chapters without
// buttons. Every other layer named here must exist and be of the right type, or FindControl
// aborts.
void GameHandlerGameStrategy::Bind()
{
    SceneTools::ScenePlayer& scene = *m_ui.GetScenePlayer();
    m_buttons.clear();
    m_titles.clear();
    for (std::size_t n = 0; n < m_chapters.size(); ++n)
    {
        const std::string path = kChapterButton + std::to_string(n);
        // The first missing button layer ends the binding, even if layers with higher numbers
        // exist.
        if (!scene.IsLayer(path))
            break;
        m_buttons.push_back(&FindControl<GUIButton>(m_ui, path));
        m_titles.push_back(&FindControl<GUITextLabel>(m_ui, path + "/text"));
        m_titles.back()->SetText(m_chapters[n].title);
    }

    const std::string inner = kInnerMenu;
    m_text = &FindControl<GUITextLabel>(m_ui, inner + "common_text");
    m_textFull = &FindControl<GUITextLabel>(m_ui, inner + "common_text_full");
    m_pageNumber = &FindControl<GUITextLabel>(m_ui, inner + "pages/text");
    m_icons.clear();
    // Icons are counted up to the first missing "icon_n" layer; that count caps how many pictures
    // a page can show.
    for (std::size_t n = 0;; ++n)
    {
        const std::string path = inner + "icon_" + std::to_string(n);
        if (!scene.IsLayer(path))
            break;
        m_icons.push_back(&FindControl<GUIWindow>(m_ui, path));
    }
    m_arrowLeft = &FindControl<GUIButton>(m_ui, inner + "arrow_left");
    m_arrowRight = &FindControl<GUIButton>(m_ui, inner + "arrow_right");
    m_back = &FindControl<GUIButton>(m_ui, "window_strategy/button_back");
    m_window = &FindControl<GUIWindow>(m_ui, kWindow);
    // The scripts start at the chapter menu.
    SetGameVar(kFirstPage, "1");
    m_bound = true;
}

void GameHandlerGameStrategy::Update()
{
    // Nothing runs, binding included, until the interface scene is ready.
    if (!m_ui.IsReady())
        return;
    if (!m_bound)
        Bind();

    // The open state follows the scene variable: once it is cleared the guide closes, and when it
    // turns "1" the guide opens.
    if (m_open && m_isInWindow.empty())
    {
        Close();
    }
    else if (!m_open && m_isInWindow == "1")
    {
        m_open = true;
        m_enlarged = false;
        // The page is rebuilt from m_chapter and m_page as they stood, so reopening returns to the
        // page that was last shown.
        ShowPage();
    }
    // While the guide is closed, any enlarged picture is removed on each frame.
    if (!m_open)
    {
        CloseEnlarged();
        return;
    }

    if (m_enlargedWindow == nullptr)
    {
        // Esc closes the window as its Close button does; over an enlarged
        // picture it is spent on the picture alone (below).
        if (Controls::instance->IsKeyPressedOnce("ESCAPE"))
        {
            SetGameVar(kInWindow, "");
            Close();
            return;
        }
        UpdateThumbnails();
    }
    else
    {
        // The key that closes the picture is used up: the rest of this update, arrows and buttons
        // included, is skipped.
        if (Controls::instance->IsAnyKeyPressedOnce())
        {
            CloseEnlarged();
            return;
        }
        // Over an enlarged picture the loupe gives way to the default cursor.
        m_cursor.SetCursor("default");
    }
    if (m_arrowRight->IsClicked())
        TurnRight();
    if (m_arrowLeft->IsClicked())
        TurnLeft();
    // Back only raises the first-page flag for the scripts; the chapter and page stay as they
    // were.
    if (m_back->IsClicked())
        SetGameVar(kFirstPage, "1");
    UpdateChapterButtons();
}

// The loupe shows while the thumbnail window is hovered, but a click is tested against the icon
// layer that holds it. The first hovered icon opens its picture, and the break stops a second
// picture from opening in the same click.
void GameHandlerGameStrategy::UpdateThumbnails()
{
    bool overThumbnail = false;
    const bool pressed = Controls::instance->IsKeyPressedOnce("MOUSE1");
    for (const Thumbnail& thumbnail : m_thumbnails)
    {
        if (thumbnail.window->IsHovered())
            overThumbnail = true;
        // Only reached while no enlarged picture exists, so OpenEnlarged never replaces one.
        if (pressed && m_icons[thumbnail.icon]->IsHovered())
        {
            OpenEnlarged(thumbnail.picture);
            break;
        }
    }
    m_cursor.SetCursor(overThumbnail ? "loupe" : "default");
}

// Both arrows skip chapters without pages and stay put at either end, so an
// empty chapter never traps them, and do nothing while no chapter is chosen.
void GameHandlerGameStrategy::TurnRight()
{
    // m_chapter starts at 1, so with a single chapter or none the arrows do nothing until a
    // chapter button sets it.
    if (m_chapter >= m_chapters.size())
        return;
    // The next page of the same chapter comes first; after a chapter's last page comes the first
    // page of the next chapter that has pages.
    if (m_page + 1 < m_chapters[m_chapter].pages.size())
    {
        ++m_page;
        ShowPage();
        return;
    }
    // Example: chapters with 3, 0 and 2 pages, at chapter 0 page 2; chapter 1 is skipped, and the
    // view moves to chapter 2 page 0.
    for (std::size_t next = m_chapter + 1; next < m_chapters.size(); ++next)
    {
        if (!m_chapters[next].pages.empty())
        {
            m_chapter = next;
            m_page = 0;
            ShowPage();
            return;
        }
    }
}

void GameHandlerGameStrategy::TurnLeft()
{
    if (m_chapter >= m_chapters.size())
        return;
    if (m_page > 0)
    {
        --m_page;
        ShowPage();
        return;
    }
    // The test runs before the decrement, so the unsigned index visits m_chapter - 1 down to 0
    // without wrapping; with m_chapter 0 the loop never runs.
    for (std::size_t previous = m_chapter; previous-- > 0;)
    {
        if (!m_chapters[previous].pages.empty())
        {
            m_chapter = previous;
            // Moving back from a chapter's first page lands on the last page of the previous
            // chapter that has pages.
            m_page = m_chapters[previous].pages.size() - 1;
            ShowPage();
            return;
        }
    }
}

// m_titles and m_buttons are filled in pairs in Bind, so index q is the same chapter in both.
void GameHandlerGameStrategy::UpdateChapterButtons()
{
    for (std::size_t q = 0; q < m_buttons.size(); ++q)
    {
        m_titles[q]->SetTextColor(m_buttons[q]->IsHovered() ? kHoverTitleColor : kTitleColor,
                                  m_titles[q]->GetBaseStyle());
        // When several buttons report a click in one frame, the one with the highest index decides
        // the chapter.
        if (!m_buttons[q]->IsClicked())
            continue;
        SetGameVar(kFirstPage, "0");
        m_page = 0;
        m_chapter = q;
        // The scripts read "show" to switch from the chapter menu to the page view.
        SetGameVar(kPagesState, "show");
        ShowPage();
    }
}

// An index out of range returns before anything changes, leaving the old thumbnails and text in
// place.
void GameHandlerGameStrategy::ShowPage()
{
    if (m_chapter >= m_chapters.size() || m_page >= m_chapters[m_chapter].pages.size())
        return;
    const StrategyGuidePage& page = m_chapters[m_chapter].pages[m_page];

    DestroyThumbnails();
    for (std::size_t n = 0; n < m_icons.size(); ++n)
    {
        // Picture n always goes in icon n: a missing picture hides only its own icon, and pictures
        // beyond the last icon are not shown.
        if (n < page.pictures.size() && IsPictureOnDisk(page.pictures[n]))
        {
            m_icons[n]->SetVisible(true);
            GUIWindow* window =
                MakePictureWindow(page.pictures[n], kThumbnailPosition, kThumbnailSize, m_icons[n]);
            window->SetVisible(true);
            m_thumbnails.push_back({window, n, page.pictures[n]});
        }
        else
        {
            m_icons[n]->SetVisible(false);
        }
    }

    // The number shown comes from the guide file, not from the page's index.
    m_pageNumber->SetText(std::to_wstring(page.number));
    std::wstring text;
    for (std::size_t i = 0; i < page.lines.size(); ++i)
    {
        if (i > 0)
            text += L'\n';
        text += page.lines[i];
    }
    // A page with at least one thumbnail uses the narrow text label and hides the full one; a page
    // without thumbnails does the opposite.
    const bool withPictures = !m_thumbnails.empty();
    GUITextLabel& shown = withPictures ? *m_text : *m_textFull;
    m_text->SetVisible(withPictures);
    m_textFull->SetVisible(!withPictures);
    SetLabelText(shown, text);
}

void GameHandlerGameStrategy::DestroyThumbnails()
{
    for (const Thumbnail& thumbnail : m_thumbnails)
        DestroyWindow(thumbnail.window);
    m_thumbnails.clear();
}

// A picture that is no longer on disk opens nothing.
void GameHandlerGameStrategy::OpenEnlarged(const std::string& picture)
{
    if (!IsPictureOnDisk(picture))
        return;
    // The enlarged picture is a child of the strategy window, so its position is in the window's
    // coordinates.
    m_enlargedWindow = MakePictureWindow(picture, kEnlargedPosition, kEnlargedSize, m_window);
    m_enlargedWindow->SetVisible(true);
    m_enlargedWindow->SetLayer(kEnlargedLayer);
    m_enlarged = true;
}

// The loupe is the guide's own: however the guide closes, the screen beneath
// gets the default cursor from its first frame.
void GameHandlerGameStrategy::Close()
{
    m_open = false;
    CloseEnlarged();
    m_cursor.SetCursor("default");
}

void GameHandlerGameStrategy::CloseEnlarged()
{
    // Called on every frame the guide is closed and from the destructor; with no picture, it only
    // resets the pointer and the flag.
    if (m_enlargedWindow != nullptr)
        DestroyWindow(m_enlargedWindow);
    m_enlargedWindow = nullptr;
    m_enlarged = false;
}

} // namespace TheGame
