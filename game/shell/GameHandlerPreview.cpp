#include "game/shell/GameHandlerPreview.h"

#include <string>

#include "engine/core/Color.h"
#include "engine/core/FileManager.h"
#include "engine/core/RenderSystem.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/runtime/Engine.h"
#include "framework/CreditsBuilder.h"
#include "framework/Logo.h"
#include "framework/MusicBox.h"
#include "game/shell/Game.h"
#include "tools/GUIGameCursorBase.h"
#include "tools/GUITextTool.h"
#include "tools/VideoPlayer.h"

using namespace ZephraEngine;
using GameFramework::Logo;

namespace TheGame
{
namespace
{

constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;
constexpr std::int32_t kRootLayer = 100;
constexpr std::int32_t kFadeLayer = 2;
constexpr std::int32_t kCursorLayer = 20000;
constexpr const char* kCursorPicture = "cursors\\arrow";
constexpr float kCursorSize = 32.0f;
// The system cursor shown when custom cursors are off.
constexpr std::int32_t kArrowResource = 32512;

GameFramework::CreditsBuilder::Settings CreditsSettings()
{
    GameFramework::CreditsBuilder::Settings settings;
    settings.speed = 50.0f;
    settings.loop = true;
    settings.endTitle = false;
    settings.fadeInHeight = 30.0f;
    settings.visibleHeight = 480.0f;
    settings.fadeOutHeight = 30.0f;
    settings.lineSpacing = 0.0f;
    settings.titleSpacing = 0.0f;
    settings.blockGap = 80.0f;
    settings.titleFont = "credits_title";
    settings.lineFont = "credits_line";
    return settings;
}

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

GameHandlerPreview::GameHandlerPreview(Game& game) : m_game(game)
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
    m_fadeWindow->SetColor(Color{0.0f, 0.0f, 0.0f, 1.0f});

    // Gaps are allowed; a picture wins over a video of the same number.
    for (int i = 0; i < kMaxLogos; ++i)
    {
        const std::string base = "logos\\" + std::to_string(i) + "_logo_big";
        const std::string sound = "logos/back" + std::to_string(i) + "_logo_big";
        if (FileManager::instance->FileExists(base + ".jpg"))
            m_logos.push_back(
                std::make_unique<Logo>(sound, base, false, m_root, game.GetSoundCatalogue()));
        else if (FileManager::instance->FileExists(base + ".ogv"))
            m_logos.push_back(
                std::make_unique<Logo>(sound, base, true, m_root, game.GetSoundCatalogue()));
    }
    NextLogo();

    m_musicBox = std::make_unique<GameFramework::MusicBox>(game.GetSoundCatalogue());
    m_musicBox->LoadPlaylists();

    m_cursor = std::make_unique<GUITools::GUIGameCursorBase>(gui.GetRootWindow());
    ShaderDescriptor arrow;
    arrow.AddTexture(kCursorPicture, false, true);
    arrow.SetBlending(true, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    GUIWindow* cursorWindow = gui.CreateGUIWindow(Vector2{}, Vector2{kCursorSize, kCursorSize},
                                                  nullptr, &arrow, gui.GetRootWindow());
    cursorWindow->SetLayer(kCursorLayer);
    cursorWindow->SetColor(Color{1.0f, 1.0f, 1.0f, 1.0f});
    m_cursor->AddCursor(cursorWindow, Vector2{}, kArrowCursor, kArrowResource);
    m_cursor->SetCursor(kArrowCursor);
    m_cursor->SetVisible(true);
}

GameHandlerPreview::~GameHandlerPreview()
{
    m_cursor.reset();
    m_credits.reset();
    DeleteLogoWindows();
}

std::string GameHandlerPreview::GetName() const
{
    return "GameHandlerPreview";
}

void GameHandlerPreview::DeleteLogoWindows()
{
    m_current = nullptr;
    m_logos.clear();
    DestroyWindow(m_fadeWindow);
    DestroyWindow(m_root);
}

bool GameHandlerPreview::NextLogo()
{
    if (m_current != nullptr)
        m_current->SetVisible(false);
    const std::size_t next = static_cast<std::size_t>(m_index + 1);
    if (next >= m_logos.size())
        return false;
    m_index = static_cast<std::int32_t>(next);
    m_current = m_logos[next].get();
    m_current->elapsed = 0.0f;
    m_current->SetVisible(true);
    return true;
}

void GameHandlerPreview::UpdateLogos(float seconds)
{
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
        if (m_fadeWindow->ChangeAlpha(-2.0f * seconds) < 0.0001f)
        {
            m_fadeWindow->SetAlpha(0.0f);
            m_state = State::Show;
        }
        break;
    case State::Show:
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
                m_state = State::FinalFadeIn;
                StartCredits();
            }
        }
        break;
    case State::FinalFadeIn:
        if (m_fadeWindow->ChangeAlpha(-1.0f * seconds) < 0.0001f)
        {
            DeleteLogoWindows();
            m_state = State::Credits;
        }
        break;
    case State::Credits:
        break;
    }
}

void GameHandlerPreview::StartCredits()
{
    GUIManager& gui = *GUIManager::instance;
    m_credits = std::make_unique<GameFramework::CreditsBuilder>(
        CreditsSettings(), *m_game.GetTextTool(), Vector2{390.0f, 30.0f}, gui.GetRootWindow());
    m_musicBox->Play(kCreditsPlaylist);
}

void GameHandlerPreview::Update()
{
    if (Controls::instance->IsKeyPressedOnce("ESCAPE"))
        m_game.GetEngine()->RequestExit();
    if (m_state != State::Credits)
        UpdateLogos(TimerManager::instance->GetFrameTime());
    if (m_credits != nullptr)
        m_credits->Update();
    GameHandlerSoundsBase::Update();
    m_cursor->Update();
}

} // namespace TheGame
