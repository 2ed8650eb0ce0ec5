/*
 * Shows the large picture of one inventory item as a model sprite and advances it once per frame.
 * The constructor picks a shader, builds the sprite at alpha 0 and registers the model's frame
 * ranges when the model has an animation. Update then runs the fade, the movement and the end
 * check of the model animation, in that order. MoveTo and AttachTo choose between a straight
 * flight and following the cursor. The Start methods go through Play, which also stops any
 * movement.
 */
#include "quests/InventoryItem.h"

#include <algorithm>

#include "engine/core/MathUtils.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/AnimationControl.h"
#include "quests/InventoryItemInfo.h"
#include "quests/QuestLog.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"

using ZephraEngine::Vector2;

namespace VovizUrozez
{

namespace
{

// Margins for the ends of alpha and flight progress, so float steps that stop just short of 0 or 1
// still count as reached.
constexpr float kAlmostZero = 0.0001f;
constexpr float kAlmostOne = 0.9999f;
// Drawn behind everything while invisible, in front once it shows.
constexpr std::int32_t kHiddenLayer = 1;
constexpr std::int32_t kShownLayer = 100;
constexpr std::int32_t kCarriedLayer = 200;

struct Range
{
    std::uint32_t id;
    std::uint32_t first;
    std::uint32_t last;
};
// Frame ranges registered on the model by the constructor; Play picks one by id.
constexpr Range kRanges[] = {{0, 10, 20}, {1, 20, 30}, {2, 30, 20}, {3, 0, 10}};

constexpr std::uint32_t kApplyRange = 0;
constexpr std::uint32_t kShowRange = 1;
constexpr std::uint32_t kHideRange = 2;

Vector2 CursorPosition()
{
    return ZephraEngine::GUIManager::instance->GetCursorPosition();
}

} // namespace

InventoryItem::InventoryItem(const std::string& partName, GameTools::DataKeeper& keeper,
                             const InventoryItemInfo& info)
    : m_info(info)
{
    // An unlisted part leaves m_shaderName empty, and that empty name is what goes to GetShader.
    if (partName.empty() || partName == info.GetName())
        m_shaderName = info.GetBigShader();
    else if (const auto part = info.GetParts().find(partName); part != info.GetParts().end())
        m_shaderName = part->second;

    const Vector2 offset = info.GetOffsetPoint();
    m_sprite = std::make_unique<GameTools::Sprite2D>(Vector2{-offset.x, -offset.y},
                                                     keeper.GetModel(info.GetModel()),
                                                     keeper.GetShader(m_shaderName));
    SetAlpha(0.0f);
    GetControl()->SetVisible(true);

    if (ZephraEngine::AnimationControl* model = m_sprite->GetModelAnimation())
        for (const Range& range : kRanges)
            model->SetRange(range.id, range.first, range.last);
    // A texture with a single frame is left still; more frames loop at the item's big-picture
    // speed.
    if (ZephraEngine::AnimationControl* texture = m_sprite->GetAnimation();
        texture != nullptr && texture->GetFrameCount() > 1)
    {
        texture->loop = true;
        texture->speed = info.GetBigItemAnimationSpeed();
        texture->playing = true;
        texture->finished = false;
    }
}

InventoryItem::~InventoryItem() = default;

ZephraEngine::GUIWindow* InventoryItem::GetControl() const
{
    return m_sprite->GetControl();
}

void InventoryItem::SetAlpha(float alpha)
{
    m_sprite->SetAlpha(alpha);
    GetControl()->SetAlpha(alpha);
}

void InventoryItem::Fade(float frameTime)
{
    // Reads the alpha back from the sprite, so the fade continues from any alpha set elsewhere. At
    // speed 10 and a frame time of 0.05, each call moves it by 0.5.
    float alpha = m_sprite->GetColor().a;
    // One step a frame: a frame time of 0 leaves the alpha where it is.
    if (m_fadeIn && alpha < kAlmostOne)
        alpha += frameTime * m_fadeSpeed;
    else if (!m_fadeIn && alpha > kAlmostZero)
        alpha -= frameTime * m_fadeSpeed;
    alpha = ZephraEngine::Clamp01(alpha);
    m_fading = m_fadeIn ? alpha < kAlmostOne : alpha > kAlmostZero;
    SetAlpha(alpha);
    const std::int32_t layer = alpha < kAlmostZero ? kHiddenLayer : kShownLayer;
    if (GetControl()->GetLayer() != layer)
        GetControl()->SetLayer(layer);
}

void InventoryItem::Update()
{
    const float frameTime = ZephraEngine::TimerManager::instance->GetFrameTime();
    Fade(frameTime);

    if (m_moveState == MOVE_PATH)
    {
        // For a distance of 1000 the rate is 2000 / 1000 = 2 per second. At a frame time of 0.1
        // each update adds 0.2, so the straight blend of start and end takes five updates.
        m_progress = ZephraEngine::Clamp01(m_progress + frameTime * m_rate);
        SetPosition(m_start * (1.0f - m_progress) + m_end * m_progress);
        if (m_progress > kAlmostOne)
            m_moveState = MOVE_STILL;
    }
    else if (m_moveState == MOVE_FOLLOW_CURSOR)
    {
        SetPosition(CursorPosition());
    }

    // The range is over once the model has no animation control or stops playing; only apply
    // restores the cursor.
    if (m_animationState != ANIMATION_IDLE)
    {
        ZephraEngine::AnimationControl* model = m_sprite->GetModelAnimation();
        if (model == nullptr || !model->playing)
        {
            const bool applied = m_animationState == ANIMATION_APPLY;
            m_animationState = ANIMATION_IDLE;
            if (applied)
                ZephraEngine::GUIManager::instance->SetCursorPosition(m_savedCursor);
        }
    }
}

void InventoryItem::MoveTo(ZephraEngine::GUIWindow* window, const Vector2& start,
                           const Vector2& middle, const Vector2& end)
{
    GetControl()->SetParent(window);
    GetControl()->SetLayer(kCarriedLayer);
    SetPosition(start);
    GetControl()->SetVisible(true);
    m_start = start;
    m_middle = middle;
    m_end = end;
    const float distance = (end - start).Length();
    // Points this close give no usable rate: the move ends at the next
    // update, whatever the frame time.
    if (distance < kAlmostZero)
    {
        m_rate = 0.0f;
        m_progress = 1.0f;
    }
    else
    {
        m_rate = kMoveSpeed / distance;
        m_progress = 0.0f;
    }
    m_moveState = MOVE_PATH;
}

void InventoryItem::AttachTo(ZephraEngine::GUIWindow* window)
{
    GetControl()->SetParent(window);
    GetControl()->SetLayer(kCarriedLayer);
    SetPosition(CursorPosition());
    GetControl()->SetVisible(true);
    m_moveState = MOVE_FOLLOW_CURSOR;
}

void InventoryItem::Play(std::uint32_t range, std::int32_t state)
{
    if (ZephraEngine::AnimationControl* model = m_sprite->GetModelAnimation())
    {
        // Restarts the range from its first frame, played once at kFramesPerSecond; without a
        // model animation only the state changes.
        model->rangeId = range;
        model->time = 0.0f;
        model->speed = kFramesPerSecond;
        model->loop = false;
        model->paused = false;
        model->playing = true;
        model->finished = false;
    }
    m_animationState = state;
    m_moveState = MOVE_STILL;
}

void InventoryItem::StartShow()
{
    Play(kShowRange, ANIMATION_SHOW);
}

void InventoryItem::StartHide()
{
    Play(kHideRange, ANIMATION_HIDE);
}

void InventoryItem::StartApply()
{
    Play(kApplyRange, ANIMATION_APPLY);
    // Taken after Play; Update restores this position when the apply range stops playing.
    m_savedCursor = CursorPosition();
}

Vector2 InventoryItem::GetPosition() const
{
    const Vector2 position = m_sprite->GetPosition();
    if (position.x > kFarX)
    {
        QuestInfo(L"HACK");
        return m_lastGoodPosition;
    }
    return position;
}

void InventoryItem::SetPosition(const Vector2& position)
{
    // Positions at or past kFarX still move the sprite but do not replace the remembered one.
    if (position.x < kFarX)
        m_lastGoodPosition = position;
    m_sprite->SetPosition(position);
}

} // namespace VovizUrozez
