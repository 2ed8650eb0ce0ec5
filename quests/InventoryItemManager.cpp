/*
 * Steps one inventory item each frame: a state machine moves its big item between slot, hand,
 * application and return, while the slot icon fades and the flights of new pieces are advanced.
 * Update runs UpdateState first, then the big item's own update, then the icon, then the flights,
 * so each transition reads the animation and move states left by the previous frame. SetState runs
 * a state's entry actions and then stores it. StartApply and StartApplyAt store the window, the
 * completion text and the animated flag before BeginApply reads them. m_applyStep, m_returnStep
 * and m_fadeStep order the sub-steps inside a state.
 */
#include "quests/InventoryItemManager.h"

#include <algorithm>

#include "engine/core/TimerManager.h"
#include "engine/gui/GUIWindow.h"
#include "quests/InventoryItem.h"
#include "quests/InventoryItemController.h"
#include "quests/InventoryItemIcon.h"
#include "quests/InventoryItemInfo.h"
#include "quests/QuestLog.h"

using ZephraEngine::Vector2;

namespace VovizUrozez
{

const Vector2 InventoryItemManager::kFlightStart{512.0f, 400.0f};
const Vector2 InventoryItemManager::kMiddle{512.0f, 386.0f};

namespace
{
constexpr float kFadeSpeed = 10.0f;
constexpr float kHideFadeSpeed = 5.0f;
// Icon alpha per second: a whole fade takes 0.1 seconds.
constexpr float kIconFadeSpeed = 10.0f;
} // namespace

// Members are built in declaration order, which puts m_info first; m_icon and m_bigItem
// dereference it, so moving its declaration below theirs would hand them an empty pointer.
InventoryItemManager::InventoryItemManager(GameTools::DataKeeper& keeper,
                                           GameTools::SoundCatalogue* sounds,
                                           GameTools::XMLNode<char>& node,
                                           const GUITools::GUITextTool* textTool,
                                           SceneTools::SceneVariableManager& variables,
                                           InventoryNotifierBase* notifier)
    : m_info(std::make_unique<InventoryItemInfo>(textTool, node)),
      m_icon(std::make_unique<InventoryItemIcon>(keeper, *m_info)), m_notifier(notifier),
      m_bigItem(std::make_unique<InventoryItem>(std::string(), keeper, *m_info)), m_keeper(keeper),
      m_sounds(sounds), m_variables(variables)
{
}

// Defaulted here, where the types held by unique_ptr are complete, as their deletion requires.
InventoryItemManager::~InventoryItemManager() = default;

void InventoryItemManager::SetPath(const Vector2& start, const Vector2& middle, const Vector2& end)
{
    m_start = start;
    m_middle = middle;
    m_end = end;
}

void InventoryItemManager::HideBigItem()
{
    // Only hides the control; a running fade or move is left as it is.
    m_bigItem->GetControl()->SetVisible(false);
}

void InventoryItemManager::FadeBigItem(bool in, float speed)
{
    m_bigItem->SetFadeSpeed(speed);
    m_bigItem->SetFadeIn(in);
    m_bigItem->SetFading(true);
}

// The animated path starts the show animation with a fade (in false) and resets m_applyStep, so
// AnimatedApplyDone begins at its first step. The plain path only starts the apply animation, and
// UpdateState waits for it to leave ANIMATION_APPLY.
void InventoryItemManager::BeginApply()
{
    if (m_animated)
    {
        m_bigItem->StartShow();
        FadeBigItem(false, kFadeSpeed);
        m_applyStep = 0;
    }
    else
    {
        m_bigItem->StartApply();
    }
}

void InventoryItemManager::ReturnToHand()
{
    // The same actions as entering STATE_IN_HAND, but the state is stored directly, without going
    // through SetState.
    m_bigItem->AttachTo(m_parentWindow);
    FadeBigItem(true, kFadeSpeed);
    m_state = STATE_IN_HAND;
}

void InventoryItemManager::SetState(std::int32_t state)
{
    switch (state)
    {
    case STATE_ARRIVING:
        break;
    case STATE_IN_SLOT:
    case STATE_GONE:
        HideBigItem();
        break;
    case STATE_IN_HAND:
        m_bigItem->AttachTo(m_parentWindow);
        FadeBigItem(true, kFadeSpeed);
        break;
    case STATE_APPLYING:
        BeginApply();
        break;
    case STATE_APPLYING_THEN_RETURNING:
        BeginApply();
        m_returnStep = 0;
        break;
    case STATE_CONSUMED:
        m_bigItem->StartShow();
        FadeBigItem(false, kFadeSpeed);
        break;
    // Flies the path last given to SetPath; m_fadeStep 1 makes UpdateState wait for the move to
    // end before fading out.
    case STATE_RETURNING_WITH_FADE:
        m_bigItem->MoveTo(m_parentWindow, m_start, m_middle, m_end);
        m_fadeStep = 1;
        break;
    case STATE_RETURNING:
        m_bigItem->MoveTo(m_parentWindow, m_start, m_middle, m_end);
        break;
    default:
        QuestAbort(L"Unknown item state in manager!");
    }
    m_state = state;
}

// The fields are stored before BeginApply, which reads m_animated; the state is then stored
// directly because BeginApply was its entry action.
void InventoryItemManager::StartApply(ZephraEngine::GUIWindow* window, std::string* completion,
                                      bool animated)
{
    m_animated = animated;
    m_parentWindow = window;
    m_completion = completion;
    BeginApply();
    m_state = STATE_APPLYING;
}

void InventoryItemManager::StartApplyAt(bool animated, std::string* completion,
                                        const Vector2& target, ZephraEngine::GUIWindow* window)
{
    m_parentWindow = window;
    m_animated = animated;
    m_completion = completion;
    // From wherever the big item now is, through the bend, to target, which is where it flies once
    // applied.
    SetPath(m_bigItem->GetPosition(), kMiddle, target);
    BeginApply();
    m_returnStep = 0;
    m_state = STATE_APPLYING_THEN_RETURNING;
}

// Step 0 waits for the show animation to end. Step 1 waits for a non-empty completion text, then
// starts the hide with a fade, clears the text and drops the pointer. With a null completion it
// stays at step 1. Both steps can pass in one call.
bool InventoryItemManager::AnimatedApplyDone()
{
    if (m_applyStep == 0 && m_bigItem->GetAnimationState() != InventoryItem::ANIMATION_SHOW)
        m_applyStep = 1;
    // Waits without limit: a scene sets the variable when its animation ends.
    if (m_applyStep == 1 && m_completion != nullptr && !m_completion->empty())
    {
        FadeBigItem(true, kHideFadeSpeed);
        m_bigItem->StartHide();
        m_completion->clear();
        m_completion = nullptr;
        m_applyStep = 2;
    }
    return m_applyStep == 2 && m_bigItem->GetAnimationState() != InventoryItem::ANIMATION_HIDE;
}

void InventoryItemManager::UpdateState()
{
    const auto moving = [this] { return m_bigItem->GetMoveState() == InventoryItem::MOVE_PATH; };
    const auto applying = [this]
    { return m_bigItem->GetAnimationState() == InventoryItem::ANIMATION_APPLY; };
    switch (m_state)
    {
    case STATE_ARRIVING:
        // The arrival ends once UpdateFlights has removed the last landed flight.
        if (m_flights.empty())
        {
            HideBigItem();
            SetState(STATE_IN_SLOT);
        }
        break;
    case STATE_APPLYING:
        if (m_animated ? AnimatedApplyDone() : !applying())
        {
            ReturnToHand();
            // Cleared so IsAnimated reads false while the item is back in the hand.
            m_animated = false;
        }
        break;
    case STATE_APPLYING_THEN_RETURNING:
        // Step 0 waits for the application and then starts the move; in that same call step 1
        // already checks whether the move is over.
        if (m_returnStep == 0 && (m_animated ? AnimatedApplyDone() : !applying()))
        {
            m_animated = false;
            m_bigItem->MoveTo(m_parentWindow, m_start, m_middle, m_end);
            m_returnStep = 1;
        }
        if (m_returnStep == 1 && !moving())
        {
            HideBigItem();
            SetState(STATE_IN_SLOT);
        }
        break;
    case STATE_CONSUMED:
        if (m_bigItem->GetAnimationState() != InventoryItem::ANIMATION_SHOW)
        {
            HideBigItem();
            SetState(STATE_GONE);
        }
        break;
    case STATE_RETURNING_WITH_FADE:
        // Step 1 waits for the move to end and starts the fade-out; step 2 waits for that fade to
        // end before the item goes back to the slot.
        if (m_fadeStep == 1 && !moving())
        {
            FadeBigItem(false, kFadeSpeed);
            m_fadeStep = 2;
        }
        else if (m_fadeStep == 2 && !m_bigItem->IsFading())
        {
            HideBigItem();
            SetState(STATE_IN_SLOT);
        }
        break;
    case STATE_RETURNING:
        if (!moving())
        {
            HideBigItem();
            SetState(STATE_IN_SLOT);
        }
        break;
    default:
        break;
    }
}

void InventoryItemManager::UpdateIcon()
{
    // A single piece shows only while in the slot; several pieces show in the slot or while any
    // flight is under way. For example, a count of 3 in the hand with one flight shows, and a
    // count of 1 with a flight stays hidden. At a 0.02 s frame the alpha moves by 0.2 per frame.
    const bool inSlot = m_state == STATE_IN_SLOT;
    const bool shown = (m_count == 1 && inSlot) || (m_count > 1 && (!m_flights.empty() || inSlot));
    m_icon->SetShown(shown);
    const float frameTime = ZephraEngine::TimerManager::instance->GetFrameTime();
    m_icon->GetWindow()->ChangeAlpha((shown ? 1.0f : -1.0f) * frameTime * kIconFadeSpeed);
}

void InventoryItemManager::UpdateFlights()
{
    bool landed = false;
    // Landed flights are only reset inside the loop; erasing them there would break the
    // range-for's iterators, so std::erase drops the nulls afterwards.
    for (std::unique_ptr<InventoryItemController>& flight : m_flights)
    {
        flight->Update();
        if (flight->IsFinished())
        {
            flight.reset();
            landed = true;
        }
    }
    std::erase(m_flights, nullptr);
    // After the walk, so two landings in one frame leave the final picture.
    if (landed && m_flights.empty())
        m_icon->SetCount(m_variables, m_count);
}

void InventoryItemManager::Update()
{
    UpdateState();
    m_bigItem->Update();
    UpdateIcon();
    UpdateFlights();
}

// For a total of 3 the count goes 0, 1, 2, 3 and then stays. For a total of 1 it goes only from 0
// to 1, and a total of 0 never raises it. The icon count is refreshed even when the count is
// unchanged.
void InventoryItemManager::IncrementCount()
{
    const std::int32_t total = m_info->GetTotalCount();
    if (total != 1 && m_count < total)
        ++m_count;
    else if (total == 1 && m_count == 0)
        m_count = 1;
    m_icon->SetCount(m_variables, m_count);
}

void InventoryItemManager::AddFlyingItem(ZephraEngine::GUIWindow* window, const Vector2& target,
                                         const std::string& partName,
                                         GiveItemPopUpWindowBase& popUp)
{
    // Replaces any earlier path, which is also the one the returning states fly.
    SetPath(kFlightStart, kMiddle, target);
    m_parentWindow = window;
    auto flight = std::make_unique<InventoryItemController>(partName, *this, *m_info, m_keeper);
    flight->Start(target, popUp, window);
    m_flights.push_back(std::move(flight));
}

} // namespace VovizUrozez
