/*
 * Builds and runs the in-game panel on top of an interface scene. The constructor plays the scene,
 * looks up its part, button and score layers, makes the empty container and blocker windows, and
 * creates the helper objects that draw into them. Update drives the scene and every helper once a
 * frame and slides both parts in or out. The scene script is reached only through game variables:
 * this class writes the "_ui_…", "_hint_used", "_skip_used" and button-mode variables and clears
 * "_click_on_map" at the start of each Update.
 */
#include "game/logic/UI.h"

#include <algorithm>
#include <array>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "game/logic/CommentBox.h"
#include "game/logic/GroupsDisplayList.h"
#include "game/logic/HintRune.h"
#include "game/logic/MiniGameDescription.h"
#include "game/logic/PopupItemsManager.h"
#include "game/logic/RapidClickPenaltyVideo.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneServices.h"
#include "scenes/SceneVariableManager.h"
#include "tools/Sprite2D.h"
#include "tools/VideoPlayer.h"

using ZephraEngine::GUIWindow;
using ZephraEngine::Vector2;

namespace TheGame
{

namespace
{

// The array is sized by kPopupLayers, so it cannot hold more paths than the pop-up manager
// expects; each path is required by the constructor.
constexpr std::array<const char*, UI::kPopupLayers> kPopupPaths = {
    "bonus_container/bonus_0/points", "bonus_container/bonus_1/points",
    "bonus_container/bonus_2/points", "bonus_container/bonus_3/points",
    "bonus_container/bonus_4/points",
};
// Fixed places and sizes of the two blockers, taken relative to the part window each one is made
// in.
const Vector2 kLeftBlockerPosition{0.0f, 0.0f};
const Vector2 kLeftBlockerSize{155.0f, 165.0f};
const Vector2 kRightBlockerPosition{67.0f, 0.0f};
const Vector2 kRightBlockerSize{123.0f, 210.0f};
constexpr int kDecimals = 6;

// Looks the path up among the scene's top-level layers and aborts with the path in the message
// when it is absent, so callers always get a real layer.
SceneTools::SceneLayer& RequireLayer(const SceneTools::ScenePlayer& scene, const char* path)
{
    SceneTools::SceneLayer* layer = scene.GetLayers().GetLayer("", path);
    if (layer == nullptr)
        ZephraEngine::MessageManager::instance->Abort(L"UI ctor. can't find layer: " +
                                                      ZephraEngine::NarrowToWide(path));
    return *layer;
}

// Null when the layer has no sprite, so a part or button without one yields no window.
GUIWindow* SpriteWindow(const SceneTools::SceneLayer& layer)
{
    return layer.GetSprite() != nullptr ? layer.GetSprite()->GetControl() : nullptr;
}

} // namespace

UI::UI(GameTools::DataKeeper& keeper, GUITools::GUITextTool& textTool,
       GameTools::SoundCatalogue* sounds, VovizUrozez::GroupManager* groups, GUIWindow* parent,
       SceneTools::SceneVariableManager& variables)
    : m_dataKeeper(keeper), m_variables(variables)
{
    m_scene = std::make_unique<SceneTools::ScenePlayer>(kSceneFile, keeper, parent, &textTool,
                                                        sounds, &variables, nullptr, false);
    // Only a stopped scene is started, so a scene already playing is not restarted.
    if (m_scene->GetPlayState() == SceneTools::ScenePlayer::PLAY_STOPPED)
        m_scene->Play();
    // Every layer the panel needs is checked before it makes any window, so
    // a fatal one leaves nothing behind.
    m_leftPart = SpriteWindow(RequireLayer(*m_scene, kLeftPart));
    m_rightPart = SpriteWindow(RequireLayer(*m_scene, kRightPart));
    m_diaryButton = &RequireLayer(*m_scene, kDiaryButton);
    // The hint and skip buttons are optional: a missing one stays null here and IsButtonPushed
    // falls back to the path.
    m_hintButton = m_scene->GetLayers().GetLayer("", kHintButton);
    m_skipButton = m_scene->GetLayers().GetLayer("", kSkipButton);
    std::vector<SceneTools::SceneLayer*> popupLayers;
    for (const char* path : kPopupPaths)
        popupLayers.push_back(&RequireLayer(*m_scene, path));
    // Each part's place is read only when the part has a window, and UpdateSlide offsets only
    // those parts.
    if (m_leftPart != nullptr)
        m_leftPlace = m_leftPart->GetPosition();
    if (m_rightPart != nullptr)
        m_rightPlace = m_rightPart->GetPosition();

    ZephraEngine::GUIManager& gui = *ZephraEngine::GUIManager::instance;
    m_listContainer = MakeContainer(parent, true);
    m_runeContainer = MakeContainer(parent, true);
    // Unlike the other three containers, the video container keeps its default layer.
    m_videoContainer = MakeContainer(parent, false);
    m_commentContainer = MakeContainer(parent, true);

    m_leftBlocker = gui.CreateEmptyGUIWindow(m_leftPart);
    m_leftBlocker->SetPosition(kLeftBlockerPosition);
    m_leftBlocker->SetSize(kLeftBlockerSize);
    m_rightBlocker = gui.CreateEmptyGUIWindow(m_rightPart);
    m_rightBlocker->SetPosition(kRightBlockerPosition);
    m_rightBlocker->SetSize(kRightBlockerSize);

    // Without a group manager there is no items list; the items-list methods check for null.
    if (groups != nullptr)
        m_itemsList = std::make_unique<GroupsDisplayList>(m_listContainer, sounds, keeper, textTool,
                                                          *groups, variables);
    variables.GetOrCreateVar("_diary_record_count");
    m_penaltyVideo = std::make_unique<RapidClickPenaltyVideo>(sounds, m_videoContainer);
    m_commentBox = std::make_unique<CommentBox>(keeper, m_commentContainer);
    m_description = std::make_unique<MiniGameDescription>(keeper, textTool, parent);
    m_clickOnMap = &variables.GetOrCreateVar("_click_on_map");
    m_popupItems = std::make_unique<PopupItemsManager>(popupLayers, textTool);
    variables.SetVar("_ui_is_item_list_showed", "");
}

UI::~UI()
{
    // The scene is released first, then the six windows this class made, then the helpers that
    // drew into them.
    m_scene.reset();
    for (GUIWindow* window : {m_runeContainer, m_leftBlocker, m_rightBlocker, m_videoContainer,
                              m_commentContainer, m_listContainer})
        SceneTools::ReleaseGUIWindow(window);
    m_itemsList.reset();
    m_description.reset();
    m_hintRunes.clear();
    m_commentBox.reset();
    m_penaltyVideo.reset();
    m_popupItems.reset();
}

GUIWindow* UI::MakeContainer(GUIWindow* parent, bool layered) const
{
    GUIWindow* window = ZephraEngine::GUIManager::instance->CreateEmptyGUIWindow(parent);
    if (layered)
        window->SetLayer(kContainerLayer);
    return window;
}

void UI::Update(bool paused, bool diaryOpen, bool mapOpen)
{
    // The map command is cleared before the scene runs, so GetClickOnMap holds only what the
    // script set during this frame's scene update.
    m_clickOnMap->clear();
    m_scene->SetPaused(paused);
    if (GUIWindow* root = m_scene->GetSceneWindow())
        root->SetEnabled(!paused);
    // While paused the scene's window and layer input are disabled, which also makes
    // IsButtonPushed report false.
    m_scene->GetLayers().SetInputEnabled(!paused);
    m_scene->Update();
    if (m_itemsList != nullptr)
        m_itemsList->Update(paused);
    // Runes hide for the diary and the map as well as for a pause.
    UpdateRunes(paused || diaryOpen || mapOpen);
    UpdatePenaltyVideo();
    m_commentBox->Update();
    m_description->Update();
    UpdateSlide();
    m_popupItems->ReleaseFinished();
}

void UI::UpdateRunes(bool hidden)
{
    // A hidden rune is not updated, so it does not advance while hidden.
    for (const auto& rune : m_hintRunes)
    {
        rune->GetWindow()->SetVisible(!hidden);
        if (!hidden)
            rune->Update();
    }
    // Inactive runes are dropped every call, hidden or not.
    std::erase_if(m_hintRunes,
                  [](const std::unique_ptr<HintRune>& rune) { return !rune->IsActive(); });
}

void UI::UpdatePenaltyVideo()
{
    GameTools::VideoPlayer& player = m_penaltyVideo->GetPlayer();
    // The penalty's own flag is cleared and its window hidden once the player has left the playing
    // state; the player itself is updated every frame either way.
    if (m_penaltyVideo->IsPlaying() && player.GetState() != GameTools::VideoPlayer::STATE_PLAYING)
    {
        m_penaltyVideo->SetPlaying(false);
        player.SetShown(false);
        m_penaltyVideo->GetWindow()->SetVisible(false);
    }
    player.Update();
}

void UI::UpdateSlide()
{
    const float frame = ZephraEngine::TimerManager::instance->GetFrameTime();
    // The slide moves toward 1 while the panel is shown and toward 0 otherwise, at 1.5 per second,
    // so a full slide takes about 0.67 s. With 0.016 s frames each step is 0.024. At slide 0.5,
    // out is 100, putting the left part at its place plus (-100, -100) and the right part at its
    // place plus (100, -100).
    m_slide = std::clamp(m_slide + (m_panelShown ? 1.0f : -1.0f) * kSlideSpeed * frame, 0.0f, 1.0f);
    const float out = kSlideDistance * (1.0f - m_slide);
    if (m_leftPart != nullptr)
        m_leftPart->SetPosition(m_leftPlace + Vector2{-out, -out});
    if (m_rightPart != nullptr)
        m_rightPart->SetPosition(m_rightPlace + Vector2{out, -out});
}

bool UI::IsMouseOver() const
{
    return !m_scene->GetLayers().GetUnderCursor().empty() || IsMouseOverItemsList();
}

bool UI::IsMouseOverItemsList() const
{
    return m_itemsList != nullptr && m_itemsList->GetHitArea()->IsHovered();
}

bool UI::IsPenaltyVideoPlaying() const
{
    return m_penaltyVideo->IsPlaying();
}

void UI::SetItemsListShown(bool shown)
{
    if (m_itemsList == nullptr)
        return;
    m_itemsList->SetShown(shown);
    // The variable is set only on the first showing and is never cleared again by this class.
    if (shown && !m_itemsListShowed)
    {
        m_variables.SetVar("_ui_is_item_list_showed", "1");
        m_itemsListShowed = true;
    }
}

void UI::SetButtonMode(std::int32_t mode)
{
    // m_buttonMode starts at 2, so the first call with 0 or 1 always writes the variable; modes
    // other than 0 and 1 are only stored.
    if (mode == m_buttonMode)
        return;
    m_buttonMode = mode;
    if (mode == 0)
    {
        m_variables.SetVar("_change_hint_button_mode", "hint");
    }
    else if (mode == 1)
    {
        m_variables.SetVar("_change_hint_button_mode", "skip");
        // The script gets the charge time as text with kDecimals decimals.
        m_variables.SetVar("_SKIP_CHARGE_TIME",
                           ZephraEngine::FloatToString(m_skipChargeTime, kDecimals));
    }
}

bool UI::IsButtonPushed(const SceneTools::SceneLayer* button, const char* path) const
{
    // Disabled buttons and a scene whose input is off (as during a pause) report no push.
    if (!m_buttonsEnabled || !m_scene->GetLayers().IsInputEnabled())
        return false;
    return button != nullptr ? m_scene->IsButtonPushed(*button) : m_scene->IsButtonPushed(path);
}

bool UI::IsHintButtonPushed() const
{
    return IsButtonPushed(m_hintButton, kHintButton);
}

bool UI::IsSkipButtonPushed() const
{
    return IsButtonPushed(m_skipButton, kSkipButton);
}

void UI::SetHintUsed(float value)
{
    m_variables.SetVar("_hint_used", ZephraEngine::FloatToString(value, kDecimals));
}

void UI::SetSkipUsed()
{
    m_variables.SetVar("_skip_used", "1");
}

HintRune& UI::AddHintRune(const Vector2& point, float size, GUIWindow* parent)
{
    auto rune = std::make_unique<HintRune>(m_runeContainer, m_dataKeeper);
    rune->SetCentre(point);
    // Small targets are widened: a size of 30 gives the minimum radius of 80.
    rune->SetTargetRadius(std::max(size, kSmallestRuneRadius));
    // The rune is made in the rune container and then moved to the given parent before it starts.
    rune->GetWindow()->SetParent(parent);
    rune->Start();
    m_hintRunes.push_back(std::move(rune));
    return *m_hintRunes.back();
}

void UI::SetDiaryButtonEnabled(bool enabled)
{
    SceneTools::SceneLayer& layer = *m_diaryButton;
    // Falls back to the sprite's window when the layer has no control of its own; with neither,
    // nothing changes.
    GUIWindow* control = layer.GetControl() != nullptr ? layer.GetControl() : SpriteWindow(layer);
    if (control != nullptr)
        control->SetEnabled(enabled);
}

bool UI::IsDiaryButtonClicked() const
{
    // Asked every frame: the path is made once.
    static const std::string path = kDiaryButton;
    return m_scene->IsMouseClickedOnLayer(path);
}

} // namespace TheGame
