/*
 * Builds the extras puzzle view from a scene and two XML files, then drives it each frame through
 * a small state machine. The constructor plays the scene, finds its named layers (aborting when
 * one is missing), reads the panel size and snap radius from the configuration and the colours and
 * piece count from the layout, and hands them to PiecesManager. Update fades the window in, then
 * lets UpdatePlaying feed cursor and clicks to the pieces and watch for closing or completion.
 * Complete starts a reveal fade that returns to playing, and closing fades out to closed.
 */
#include "game/shell/ExtrasPuzzle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Color.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "game/shell/NumberRuns.h"
#include "game/shell/PiecesManager.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneScriptManager.h"
#include "scenes/SceneVariableManager.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

using namespace ZephraEngine;

namespace TheGame
{
namespace
{

// Alphas within this of their target count as reached, so a fade ends even when frame steps never
// land exactly on 0 or 1.
constexpr float kEpsilon = 0.0001f;
constexpr float kWindowFadeSpeed = 3.0f;
// Alpha per second. The reveal climbs from kRevealStartAlpha 0.4 to 1.0, so it takes 0.6 / 0.2 = 3
// seconds.
constexpr float kRevealSpeed = 0.2f;
constexpr float kSmoothFadeSpeed = 1.0f;
constexpr float kRevealStartAlpha = 0.4f;

// The layer, its sprite and the sprite's control must all exist; otherwise the view aborts with
// the layer's path.
GUIWindow& LayerControl(SceneTools::ScenePlayer& scene, const std::string& path)
{
    SceneTools::SceneLayer* layer = scene.GetLayer(path);
    if (layer == nullptr || layer->GetSprite() == nullptr ||
        layer->GetSprite()->GetControl() == nullptr)
        MessageManager::instance->Abort(L"GUI: Cannot find layer '" + NarrowToWide(path) + L"'!");
    return *layer->GetSprite()->GetControl();
}

GUIButton& LayerButton(SceneTools::ScenePlayer& scene, const std::string& path)
{
    // A layer whose control is not a GUIButton aborts with the same message as a missing layer.
    auto* button = dynamic_cast<GUIButton*>(&LayerControl(scene, path));
    if (button == nullptr)
        MessageManager::instance->Abort(L"GUI: Cannot find layer '" + NarrowToWide(path) + L"'!");
    return *button;
}

std::unique_ptr<GameTools::XMLNode<char>> ReadXml(const char* path)
{
    std::unique_ptr<GameTools::XMLNode<char>> root;
    try
    {
        // A parse that leaves no root is turned into a FileError, so both failures reach the one
        // Abort.
        GameTools::XMLParser().ParseFile(path, root);
        if (root == nullptr)
            throw FileError(L"No root element in '" + NarrowToWide(path) + L"'");
    }
    catch (const FileError& error)
    {
        MessageManager::instance->Abort(error.GetMessageText());
    }
    return root;
}

Color ReadColor(GameTools::XMLNode<char>& node, const char* name)
{
    const char* text = node.GetAttribute(name);
    // A missing attribute is read as an empty string.
    return ReadColourRuns(text != nullptr ? text : "");
}

// drawLayer orders the sprites within the picture area: the picture sits at 1 and the overlay at
// 3.
std::unique_ptr<GameTools::Sprite2D> MakeSprite(GameTools::TexturePack& pack, const char* layer,
                                                GUIWindow& parent, const Color& color,
                                                std::int32_t drawLayer)
{
    auto sprite = std::make_unique<GameTools::Sprite2D>(&pack, layer);
    sprite->GetControl()->SetParent(&parent);
    sprite->SetColor(color);
    sprite->GetControl()->SetLayer(drawLayer);
    return sprite;
}

} // namespace

ExtrasPuzzle::ExtrasPuzzle(GUIWindow* parent, GameTools::DataKeeper& keeper,
                           GUITools::GUITextTool* textTool, GameTools::SoundCatalogue* sounds)
{
    MessageManager::instance->Write(L"ExtrasPuzzle", MESSAGE_INFORMATION);
    // The variables are created before the scene, which is given a pointer to them.
    m_variables = std::make_unique<SceneTools::SceneVariableManager>();
    m_scene = std::make_unique<SceneTools::ScenePlayer>(kSceneFile, keeper, parent, textTool,
                                                        sounds, m_variables.get(), nullptr, false);
    m_scene->Play();

    m_panel = &LayerControl(*m_scene, "parent_panel");
    m_pictureArea = &LayerControl(*m_scene, "parent_image");
    m_backdrop = &LayerControl(*m_scene, "vorlenik");
    m_instruction = &LayerButton(*m_scene, "button_instruction");
    m_close = &LayerButton(*m_scene, "close_button");
    // Its click counts only once the picture is whole; until then it waits
    // disabled rather than look active and do nothing.
    m_instruction->SetEnabled(false);

    const auto config = ReadXml(kConfigFile);
    std::uint32_t panelSize = 0;
    float radius = 0.0f;
    if (auto* panel = config->GetChild("panel"))
    {
        const char* size = panel->GetAttribute("size");
        if (size != nullptr)
            panelSize = static_cast<std::uint32_t>(
                std::clamp<long long>(std::strtoll(size, nullptr, 10), 0, 0xFFFFFFFFll));
    }
    if (auto* snap = config->GetChild("radius"))
    {
        const char* value = snap->GetAttribute("value");
        if (value != nullptr)
        {
            radius = std::strtof(value, nullptr);
            // "inf" or "nan" would break the snapping distance, so they fall back to 0.
            if (!std::isfinite(radius))
                radius = 0.0f;
        }
    }
    const auto layout = ReadXml(kLayoutFile);

    GameTools::TexturePack& pack = *keeper.GetTexturePack(kPackName);
    m_picture =
        MakeSprite(pack, "image", *m_pictureArea, ReadColor(*layout, "background_color"), 1);
    m_smooth = MakeSprite(pack, "smooth", *m_pictureArea, ReadColor(*layout, "smooth_color"), 3);
    // The piece count is the number of child elements under the layout's root.
    m_pieces = std::make_unique<PiecesManager>(
        *m_panel, *m_pictureArea, pack, panelSize, radius,
        static_cast<std::uint32_t>(layout->GetChildren().size()), sounds);
}

ExtrasPuzzle::~ExtrasPuzzle()
{
    MessageManager::instance->Write(L"~ExtrasPuzzle", MESSAGE_INFORMATION);
    // The pieces and sprites hang under the scene's controls: they go before
    // the scene.
    m_pieces.reset();
    m_smooth.reset();
    m_picture.reset();
    m_scene.reset();
    // The variables go last because the scene held a pointer to them.
    m_variables.reset();
}

bool ExtrasPuzzle::IsInstructionClicked() const
{
    return m_instruction->IsClicked();
}

void ExtrasPuzzle::Update()
{
    const float seconds = TimerManager::instance->GetFrameTime();
    GUIWindow* window = m_scene->GetSceneWindow();
    // The scene window is enabled every frame before the scene updates.
    if (window != nullptr)
        window->SetEnabled(true);
    m_scene->Update();
    switch (m_state)
    {
    case STATE_OPENING:
        // The window's alpha rises at 3 per second, so from 0 the fade takes about a third of a
        // second. With no window, the view goes straight to playing.
        if (window == nullptr || 1.0f - window->GetOwnAlpha() <= kEpsilon)
            m_state = STATE_PLAYING;
        else
            window->ChangeAlpha(kWindowFadeSpeed * seconds);
        break;
    case STATE_COMPLETING:
        // The picture fades in while the overlay fades out. The pieces keep updating, with the
        // flag that UpdatePlaying passes as false set to true.
        if (1.0f - m_picture->GetColor().a > kEpsilon)
        {
            m_picture->AddAlpha(kRevealSpeed * seconds);
        }
        else
        {
            // The backdrop is enabled again only once the reveal is done.
            m_backdrop->SetEnabled(true);
            m_state = STATE_PLAYING;
        }
        if (m_smooth->GetColor().a > kEpsilon)
            m_smooth->AddAlpha(-kSmoothFadeSpeed * seconds);
        m_pieces->Update(seconds, true, GUIManager::instance->GetCursorPosition(),
                         Controls::instance->IsKeyPressedOnce("MOUSE1"));
        break;
    case STATE_CLOSING:
        // Closing mirrors the opening fade. Owners can poll GetState for STATE_CLOSED.
        if (window == nullptr || window->GetOwnAlpha() <= kEpsilon)
            m_state = STATE_CLOSED;
        else
            window->ChangeAlpha(-kWindowFadeSpeed * seconds);
        break;
    case STATE_PLAYING:
        UpdatePlaying(seconds);
        break;
    case STATE_CLOSED:
        break;
    }
}

void ExtrasPuzzle::UpdatePlaying(float seconds)
{
    // Esc closes the view as its Close button does, and only while that
    // button could: no piece in hand.
    if (m_scene->IsMouseClickedOnLayer("vorlenik") || m_close->IsClicked() ||
        (m_noPieceHeld && Controls::instance->IsKeyPressedOnce("ESCAPE")))
        m_state = STATE_CLOSING;
    // The close checks above use m_noPieceHeld from the previous frame, because it is refreshed
    // only after the pieces update.
    m_pieces->Update(seconds, false, GUIManager::instance->GetCursorPosition(),
                     Controls::instance->IsKeyPressedOnce("MOUSE1"));
    m_cursorName = m_pieces->GetCursorName();
    m_noPieceHeld = m_pieces->GetHeld() == nullptr;
    // The instruction button works only after completion and with no piece held.
    m_instruction->SetEnabled(m_noPieceHeld && m_completed);
    m_close->SetEnabled(m_noPieceHeld);
    // m_completed makes Complete run once, even though IsComplete stays true on later frames.
    if (m_pieces->IsComplete() && !m_completed)
        Complete();
}

void ExtrasPuzzle::Complete()
{
    // Layer 4 puts the picture above the overlay at 3. Its white colour replaces the
    // background_color it was built with, and it restarts at alpha 0.4.
    m_picture->GetControl()->SetLayer(4);
    m_picture->SetColor(Color{1.0f, 1.0f, 1.0f, 1.0f});
    m_picture->SetAlpha(kRevealStartAlpha);
    m_backdrop->SetEnabled(false);
    m_completed = true;
    // The scene script runs before the state switches to the reveal.
    m_scene->GetScripts().CallFunction("ON_PUZZLE_COMPLETE");
    m_state = STATE_COMPLETING;
}

} // namespace TheGame
