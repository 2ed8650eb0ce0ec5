/*
 * Plays the start-up logos as a state machine around a black fade quad. FadeIn clears the quad,
 * Show waits for the picture's time, the end of the video or a click, and FadeOut makes the quad
 * opaque again. After the last logo the menu is requested, and FinalFadeIn uncovers the menu
 * before every window is deleted. The handler owns a root window and the fade window under the
 * GUI's root, each logo is made under that root, and NextLogo moves m_index and m_current.
 */
#include "game/shell/GameHandlerLogos.h"

#include "engine/core/Color.h"
#include "engine/core/FileManager.h"
#include "engine/core/RenderSystem.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "engine/platform/SaveNotice.h"
#include "engine/resources/ShaderDescriptor.h"
#include "framework/Logo.h"
#include "game/shell/GameMainMenu.h"
#include "scenes/SceneVariableManager.h"
#include "tools/VideoPlayer.h"

using namespace ZephraEngine;
using GameFramework::Logo;

namespace TheGame
{
namespace
{

// The fade quad covers the whole 1024 x 768 screen.
constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;
constexpr std::int32_t kRootLayer = 100;
constexpr std::int32_t kFadeLayer = 2;
constexpr const char* kActivateMenu = "_activate_main_menu";
constexpr const char* kMenuShown = "_menu_shown";

// The pointer is taken by reference and set to null, so a second call, from the destructor after
// DeleteWindows has run, does nothing.
void DestroyWindow(GUIWindow*& window)
{
    if (window == nullptr)
        return;
    GUIManager::instance->GetWindows().Remove(window);
    GUIManager::instance->RemoveModal(window);
    delete window;
    window = nullptr;
}

} // namespace

GameHandlerLogos::GameHandlerLogos(GameMainMenu& menu, GameTools::SoundCatalogue* sounds)
    : m_menu(menu)
{
    GUIManager& gui = *GUIManager::instance;
    // Under the GUI's root, so the logos share the GUI camera's depth range.
    m_root = gui.CreateGUIWindow(Vector2{}, Vector2{}, nullptr, nullptr, gui.GetRootWindow());
    m_root->SetLayer(kRootLayer);
    // Untextured, blended by its alpha over the logos.
    ShaderDescriptor plain;
    plain.SetBlending(true, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    m_fadeWindow = gui.CreateGUIWindow(Vector2{}, Vector2{kScreenWidth, kScreenHeight}, nullptr,
                                       &plain, m_root);
    m_fadeWindow->SetLayer(kFadeLayer);
    // The quad starts opaque black, so the first logo fades in from black.
    m_fadeWindow->SetColor(Color{0.0f, 0.0f, 0.0f, 1.0f});

    // On this path the windows are deleted at once, and Update only watches for the menu to be
    // shown.
    if (m_menu.IsSkipMenus())
    {
        m_menu.GetVariables().SetVar(kActivateMenu, "1");
        DeleteWindows();
        m_state = State::Done;
        return;
    }
    // Gaps are allowed; a picture wins over a video of the same number.
    for (int i = 0; i < kMaxLogos; ++i)
    {
        // For i = 3 the handler looks for "logos\\3_logo_big.jpg" and then ".ogv", with
        // "logos/back3_logo_big" as the sound.
        const std::string base = "logos\\" + std::to_string(i) + "_logo_big";
        const std::string sound = "logos/back" + std::to_string(i) + "_logo_big";
        if (FileManager::instance->FileExists(base + ".jpg"))
            m_logos.push_back(std::make_unique<Logo>(sound, base, false, m_root, sounds));
        else if (FileManager::instance->FileExists(base + ".ogv"))
            m_logos.push_back(std::make_unique<Logo>(sound, base, true, m_root, sounds));
    }
    // With no logo files, m_current stays null: FadeIn clears the quad over nothing, Show moves
    // straight to FadeOut, and when NextLogo finds no logo the menu is requested.
    NextLogo();
}

GameHandlerLogos::~GameHandlerLogos()
{
    DeleteWindows();
}

std::string GameHandlerLogos::GetName() const
{
    return "GameHandlerLogos";
}

void GameHandlerLogos::DeleteWindows()
{
    // m_current is cleared before the logos it points into are freed.
    m_current = nullptr;
    m_logos.clear();
    DestroyWindow(m_fadeWindow);
    DestroyWindow(m_root);
}

bool GameHandlerLogos::NextLogo()
{
    if (m_current != nullptr)
        m_current->SetVisible(false);
    // The first call starts at logo 0; every later call moves on from m_index.
    const std::size_t next = m_current == nullptr ? 0 : m_index + 1;
    if (next >= m_logos.size())
        return false;
    m_index = next;
    m_current = m_logos[next].get();
    // The picture timer counts from the moment the logo is shown.
    m_current->elapsed = 0.0f;
    m_current->SetVisible(true);
    return true;
}

void GameHandlerLogos::Update()
{
    if (m_state == State::Done)
    {
        // The menu is in view, with no fade over it, from the frame after it
        // says it is shown: what the start held back is told over it.
        if (!m_heldShown && m_menu.GetVariables().GetVar(kMenuShown) == "1")
        {
            m_heldShown = true;
            SaveNotice::ShowHeld();
        }
        return;
    }
    const float seconds = TimerManager::instance->GetFrameTime();
    if (m_current != nullptr)
    {
        m_current->elapsed += seconds;
        if (m_current->GetVideoPlayer() != nullptr)
            m_current->GetVideoPlayer()->Update();
    }
    const Controls& controls = *Controls::instance;
    const bool skip = controls.IsKeyPressedOnce("MOUSE1") || controls.IsClicked();

    switch (m_state)
    {
    case State::FadeIn:
        // At 2 per second the alpha goes from 1 to 0 in about 0.5 s; the small threshold then
        // snaps it to exactly 0.
        if (m_fadeWindow->ChangeAlpha(-2.0f * seconds) < 0.0001f)
        {
            m_fadeWindow->SetAlpha(0.0f);
            m_state = State::Show;
        }
        break;
    case State::Show:
        // m_current is null only when there are no logos at all.
        if (m_current == nullptr || skip)
            m_state = State::FadeOut;
        else if (m_current->IsVideo())
        {
            // A video logo plays to its end.
            if (m_current->GetVideoPlayer()->GetState() != GameTools::VideoPlayer::STATE_PLAYING)
                m_state = State::FadeOut;
        }
        else if (m_current->elapsed > kPictureSeconds)
            m_state = State::FadeOut;
        break;
    case State::FadeOut:
        if (m_fadeWindow->ChangeAlpha(2.0f * seconds) > 0.9999f)
        {
            m_fadeWindow->SetAlpha(1.0f);
            if (NextLogo())
                m_state = State::FadeIn;
            else
            {
                // The menu is requested while the screen is still black, so it is built under the
                // quad.
                m_menu.GetVariables().SetVar(kActivateMenu, "1");
                m_state = State::FinalFadeIn;
            }
        }
        break;
    case State::FinalFadeIn:
        // The final fade runs at half speed, about 1 s from opaque to clear.
        if (m_fadeWindow->ChangeAlpha(-1.0f * seconds) < 0.0001f)
        {
            // The logos and both windows are deleted once the menu is fully uncovered.
            DeleteWindows();
            m_state = State::Done;
        }
        break;
    case State::Done:
        break;
    }
}

} // namespace TheGame
