// The frame's hint and skip step: the skip button completes a running
// minigame as skipped; the hint button asks the quest engine (outside a
// search) or the search's hints where to point and rings the spot with runes.
// The difficulty decides whether either button works; the interface keeps
// the recharge.

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Vector2.h"
#include "engine/gui/GUIWindow.h"
#include "game/ContentNames.h"
#include "game/logic/CommentBox.h"
#include "game/logic/GameLogic.h"
#include "game/logic/HintArrowsManager.h"
#include "game/logic/Inventory.h"
#include "game/logic/UI.h"
#include "quests/HiddenObjectsHintManager.h"
#include "quests/HintPoint.h"
#include "quests/HintResult.h"
#include "quests/HintSystem.h"
#include "quests/HoAlternativeMinigame.h"
#include "quests/MiniGameBase.h"
#include "quests/MiniGamesManager.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tools/GUITextTool.h"
#include "tools/Sprite2D.h"
#include "tools/XMLNode.h"

using ZephraEngine::Vector2;

namespace TheGame
{

namespace
{

constexpr float kCommentSeconds = 3.0f;
constexpr const char* kHintUnavailable = Content::kHintUnavailableText;
constexpr const char* kSkipUnavailable = Content::kSkipUnavailableText;
constexpr const char* kBackArrow = "arrow_back";
// A way back is hinted by a wide ring high over the layer and the arrow
// just under its centre.
constexpr float kBackRuneRise = 400.0f;
constexpr float kBackRuneRadius = 650.0f;
constexpr float kBackArrowDrop = 50.0f;
constexpr float kLayerRuneMargin = 8.0f;
// The item's rune sits on the bar's strip.
constexpr float kItemRuneY = 45.0f;
constexpr float kItemRuneSize = 30.0f;
constexpr float kItemBarSeconds = 3.0f;

float HalfLength(const Vector2& size)
{
    return std::sqrt(size.x * size.x + size.y * size.y) * 0.5f;
}

// A button the difficulty switched off says so instead.
void ShowUnavailable(UI& ui, const GUITools::GUITextTool* texts, const char* key)
{
    if (texts != nullptr)
        ui.GetCommentBox().Show(texts->GetText(key), kCommentSeconds, true);
}

} // namespace

void GameLogic::HintAndSkip()
{
    if (m_ui == nullptr)
        return;
    VovizUrozez::MiniGameBase* minigame = m_currentMinigame;
    if (minigame != nullptr && !minigame->IsCompleted() && minigame->IsActive())
    {
        // While a minigame can be skipped the hint button is not served.
        if (!m_ui->IsSkipButtonPushed())
            return;
        if (!m_timings.skipEnabled)
        {
            ShowUnavailable(*m_ui, m_textTool, kSkipUnavailable);
            return;
        }
        // The completion may run scripts: the name is kept apart.
        const std::string name = minigame->GetName();
        if (m_minigames->GetMiniGame() != nullptr)
        {
            m_minigames->GetSkippedVariable() = "1";
            minigame->Complete(true);
        }
        m_ui->SetSkipUsed();
        if (m_hintSystem != nullptr)
            m_hintSystem->OnMiniGameCompleted(name);
        return;
    }
    if (!m_ui->IsHintButtonPushed())
        return;
    if (!m_timings.hintEnabled)
    {
        ShowUnavailable(*m_ui, m_textTool, kHintUnavailable);
        return;
    }
    if (!m_isHiddenObjectLocation)
        ShowQuestHint();
    else if (!m_hiddenObjectsDone)
        ShowHiddenObjectHint();
}

void GameLogic::ShowQuestHint()
{
    if (m_hintSystem == nullptr || m_currentScene == nullptr)
        return;
    VovizUrozez::HintResult hint;
    m_hintSystem->GetHint(m_currentSceneName, hint);
    m_variables->SetVar("_hint_used_on_quest_scene", "1");
    if (hint.layer.empty())
        return;
    SceneTools::SceneLayer* layer = m_currentScene->GetLayer(hint.layer);
    if (layer == nullptr)
    {
        ZephraEngine::MessageManager::instance->Write(L"Vudevu: Cannot find layer '" +
                                                          ZephraEngine::NarrowToWide(hint.layer) +
                                                          L"' to highlight!",
                                                      ZephraEngine::MESSAGE_ERROR);
        return;
    }
    const GameTools::Sprite2D& sprite = *layer->GetSprite();
    const Vector2 size = sprite.GetControl()->GetSize();
    Vector2 centre = sprite.GetAbsolutePosition() + size * 0.5f;
    float radius = HalfLength(size) + kLayerRuneMargin;
    // The marks belong to the scene they point into, over all of its layers
    // and its weather: a close-up opened later lies over them, and the
    // interface always does.
    ZephraEngine::GUIWindow* parent = m_currentScene->GetLayers().GetTopWindow();
    if (const char* cursor = layer->GetNode().GetAttribute("cursor"); cursor != nullptr)
    {
        const std::string direction = cursor;
        if (direction == kBackArrow)
        {
            if (m_hintArrows != nullptr)
                m_hintArrows->ShowArrow(direction, {centre.x, centre.y + kBackArrowDrop}, parent);
            centre.y -= kBackRuneRise;
            radius = kBackRuneRadius;
        }
        else if (m_hintArrows != nullptr)
        {
            if (const GameTools::Sprite2D* arrow =
                    m_hintArrows->ShowArrow(direction, centre, parent))
                radius = HalfLength(arrow->GetControl()->GetSize());
        }
    }
    if (hint.wasteHint)
    {
        m_ui->SetHintUsed(m_timings.hintRestartTime);
        m_ui->AddHintRune(centre, radius, parent);
    }
    else if (m_ui->AreHintRunesEmpty())
    {
        // A hint that costs nothing only rings again once the last ring ended.
        m_ui->AddHintRune(centre, radius, parent);
    }
    if (hint.item.empty() || m_inventory == nullptr)
        return;
    m_inventory->ShowItemPage(hint.item);
    m_inventory->Open(kItemBarSeconds);
    // No slot, no place to ring: the ring would stand in the screen corner.
    if (m_inventory->FindSlot(hint.item) == nullptr)
        return;
    // The slot's ring rides the bar: under its pop-up and whatever covers it.
    const float slotX = m_inventory->GetItemSlotCentre(hint.item).x;
    m_ui->AddHintRune({slotX, kItemRuneY}, kItemRuneSize, m_inventory->ScrollWindow());
}

void GameLogic::ShowHiddenObjectHint()
{
    if (IsCardPairsRunning())
    {
        std::vector<VovizUrozez::HoAlternativeMinigame::HintArea> areas;
        m_cardPairs->GetHintAreas(areas);
        // Nothing to show costs no charge.
        if (areas.empty())
            return;
        // Over the game's cards, under whatever covers the game.
        ZephraEngine::GUIWindow* parent = m_cardPairs->GetHintWindow();
        for (const auto& area : areas)
            m_ui->AddHintRune({area.x + area.width * 0.5f, area.y + area.height * 0.5f},
                              HalfLength({area.width, area.height}), parent);
        m_ui->SetHintUsed(m_timings.hintRechargeTime);
        return;
    }
    if (m_hiddenObjectHints == nullptr || m_currentScene == nullptr)
        return;
    const std::vector<VovizUrozez::HintPoint>* points =
        m_hiddenObjectHints->GetRandomHint(m_currentSceneName);
    if (points == nullptr || points->empty())
        return;
    // Over every layer of the search, the objects it points at too.
    ZephraEngine::GUIWindow* parent = m_currentScene->GetLayers().GetTopWindow();
    for (const VovizUrozez::HintPoint& point : *points)
        m_ui->AddHintRune(point.position, point.radius, parent);
    m_ui->SetHintUsed(m_timings.hintRechargeTime);
    // The location loses its no-hint reward.
    m_variables->SetVar("_hint_used_on-" + m_place, "1");
}

} // namespace TheGame
