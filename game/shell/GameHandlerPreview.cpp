/*
 * Runs a provisional screen. The constructor loads the playlists, starts the menu playlist, and
 * builds an arrow cursor: a 32 by 32 textured, alpha-blended GUI window on layer 20000 under the
 * root window. Each Update first checks for an exit request, then runs the base sound update and
 * updates the cursor.
 */
#include "game/shell/GameHandlerPreview.h"

#include "engine/core/Color.h"
#include "engine/core/RenderSystem.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/runtime/Engine.h"
#include "framework/MusicBox.h"
#include "game/shell/Game.h"
#include "scenes/SceneVariableManager.h"
#include "tools/GUIGameCursorBase.h"

using namespace ZephraEngine;

namespace TheGame
{
namespace
{

constexpr std::int32_t kCursorLayer = 20000;
constexpr const char* kCursorPicture = "cursors\\arrow";
constexpr float kCursorSize = 32.0f;
// The system cursor shown when custom cursors are off.
constexpr std::int32_t kArrowResource = 32512;

} // namespace

GameHandlerPreview::GameHandlerPreview(Game& game)
    : m_game(game), m_gameExit(game.GetVariables().GetOrCreateVar("_engine_game_exit"))
{
    GUIManager& gui = *GUIManager::instance;
    m_musicBox = std::make_unique<GameFramework::MusicBox>(game.GetSoundCatalogue());
    m_musicBox->LoadPlaylists();
    m_musicBox->Play(kMenuPlaylist);

    m_cursor = std::make_unique<GUITools::GUIGameCursorBase>(gui.GetRootWindow());
    ShaderDescriptor arrow;
    arrow.AddTexture(kCursorPicture, false, true);
    arrow.SetBlending(true, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    GUIWindow* cursorWindow = gui.CreateGUIWindow(Vector2{}, Vector2{kCursorSize, kCursorSize},
                                                  nullptr, &arrow, gui.GetRootWindow());
    cursorWindow->SetLayer(kCursorLayer);
    cursorWindow->SetColor(Color{1.0f, 1.0f, 1.0f, 1.0f});
    // The arrow window is registered under kArrowCursor together with kArrowResource, then
    // selected and made visible, so it shows from the first frame.
    m_cursor->AddCursor(cursorWindow, Vector2{}, kArrowCursor, kArrowResource);
    m_cursor->SetCursor(kArrowCursor);
    m_cursor->SetVisible(true);
}

GameHandlerPreview::~GameHandlerPreview()
{
    // The cursor goes in the destructor body, so it is destroyed before any other member or base
    // class of the handler.
    m_cursor.reset();
}

std::string GameHandlerPreview::GetName() const
{
    return "GameHandlerPreview";
}

void GameHandlerPreview::Update()
{
    // Exit is requested on Esc or when the variable reads exactly "1"; any other value, including
    // an empty one, keeps the program running. The sound and cursor updates still run in that
    // frame.
    if (Controls::instance->IsKeyPressedOnce("ESCAPE") || m_gameExit == "1")
        m_game.GetEngine()->RequestExit();
    GameHandlerSoundsBase::Update();
    m_cursor->Update();
}

} // namespace TheGame
