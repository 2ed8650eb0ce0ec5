/*
 * Animates one group title in the hidden-object list inside a window of its own. The window holds
 * a cross-out sprite, chosen from kStrokes stroke shaders, and a single-line label. Update runs
 * once per frame: when the group runs out of items it plays the stroke and its sound once. It also
 * steps the pulse, which StartPulse begins, through swell, fade-out, fade-in and settle, then to
 * idle or finished. Show pushes only the text, scale and colour values that changed to the label,
 * using the cache seeded in the constructor.
 */
#include "game/logic/GroupTitle.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/AnimationControl.h"
#include "game/ContentNames.h"
#include "quests/Group.h"
#include "scenes/SceneServices.h"
#include "tools/DataKeeper.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"

using ZephraEngine::Color;
using ZephraEngine::GUIManager;
using ZephraEngine::Vector2;

namespace TheGame
{

namespace
{
constexpr std::uint32_t kStrokes = Content::kCrossOutStrokes;
const Vector2 kCrossOutPosition{0.0f, -2.0f};
const Vector2 kCrossOutSize{128.0f, 32.0f};
const Color kCrossOutColour{0.0f, 0.0f, 0.0f, 0.6f};
constexpr float kLetterSpacing = 0.85f;
constexpr std::uint32_t kCentred = 3;
// Slightly under 1, so the frame whose clamped phase time reaches 1.0 counts as the end of a
// phase.
constexpr float kPhaseEnd = 0.9999f;
// The peak scale of the swell; kSettle is the peak of the fade-in that settle shrinks back from.
constexpr float kSwell = 1.3f;
constexpr float kSettle = 1.2f;
constexpr std::int32_t kRestingLayer = 1;
} // namespace

GroupTitle::GroupTitle(VovizUrozez::Group& group, const Vector2& place, const Vector2& size,
                       ZephraEngine::GUIWindow* parent, GameTools::DataKeeper& keeper,
                       GameTools::SoundCatalogue* sounds)
    : m_group(group), m_sounds(sounds), m_size(size)
{
    GUIManager& gui = *GUIManager::instance;
    m_window = gui.CreateEmptyGUIWindow(parent);
    m_window->SetPosition(place);
    m_window->SetVisible(true);

    // The shader name is the stem plus the number drawn; for example, stroke 2 loads kCrossOutStem
    // + "2".
    m_stroke = ZephraEngine::RandomBelow(kStrokes);
    m_crossOut = std::make_unique<GameTools::Sprite2D>(
        keeper.GetShader(Content::kCrossOutStem + std::to_string(m_stroke)), kCrossOutPosition,
        kCrossOutSize, Vector2{1.0f, 1.0f});
    m_crossOut->GetControl()->SetParent(m_window);
    m_crossOut->SetColor(kCrossOutColour);
    // The animation is left stopped and finished at time 0, so Update's not-playing test lets it
    // start once the group completes.
    if (ZephraEngine::AnimationControl* animation = m_crossOut->GetAnimation())
    {
        animation->speed = kStrokeFps;
        animation->loop = false;
        animation->playing = false;
        animation->finished = true;
        animation->time = 0.0f;
    }
    m_crossOut->GetControl()->SetVisible(false);

    m_label = gui.CreateGUITextLabel({0.0f, 0.0f}, size, m_window);
    m_label->SetFont(group.GetFont().empty() ? Content::kItemTitleFont : group.GetFont(),
                     m_label->GetBaseStyle());
    m_label->SetInscribable(false);
    m_label->SetMultilined(false);
    m_label->SetAlignment(kCentred);
    m_label->SetIntersymbolFactor(kLetterSpacing);
    m_label->SetVisible(true);

    m_text = group.UpdateLabel();
    m_colour = group.GetDefaultColor();
    // A group that is already complete starts finished and dimmed, with the stroke shown on its
    // last frame. With 8 frames, time, currentFrame and nextFrame are all set to 7. Setting
    // m_crossed keeps Update from playing the stroke or its sound again.
    if (!ItemsRemain())
    {
        m_colour.a = kDoneAlpha;
        m_state = STATE_FINISHED;
        m_crossOut->GetControl()->SetVisible(true);
        if (ZephraEngine::AnimationControl* animation = m_crossOut->GetAnimation())
        {
            const std::uint32_t last = animation->GetFrameCount() - 1;
            animation->time = static_cast<float>(last);
            animation->currentFrame = last;
            animation->nextFrame = last;
            animation->blend = 0.0f;
        }
        m_crossed = true;
    }
    // Seeds the cache of shown values so Show compares against what the label already displays.
    m_shownText = m_text;
    m_shownColour = m_colour;
    m_label->SetText(m_text);
    m_label->SetTextColor(m_colour, m_label->GetBaseStyle());
}

GroupTitle::~GroupTitle()
{
    // The sprite, whose control is parented to m_window, is released first, then the label, then
    // the window. The label is destroyed only while the GUI manager still exists.
    m_crossOut.reset();
    if (GUIManager::instance != nullptr)
        GUIManager::instance->DestroyGUITextLabel(m_label);
    SceneTools::ReleaseGUIWindow(m_window);
}

bool GroupTitle::ItemsRemain() const
{
    return m_group.CountRemainingItems() > 0;
}

Vector2 GroupTitle::GetCentre() const
{
    const Vector2 origin = m_label->GetAbsolutePosition();
    const Vector2 size = m_label->GetSize();
    return {origin.x + size.x / 2.0f, origin.y + size.y / 2.0f};
}

// Can start from any state, finished included, and restarts the phase from 0. m_landed stays true
// until settle ends.
void GroupTitle::StartPulse()
{
    m_state = STATE_SWELL;
    m_landed = true;
    m_phaseTime = 0.0f;
}

void GroupTitle::Update(bool paused)
{
    // An alpha of 0 while paused hides the whole title, stroke included.
    m_window->SetAlpha(paused ? 0.0f : 1.0f);

    const bool remain = ItemsRemain();
    const ZephraEngine::AnimationControl* stroke = m_crossOut->GetAnimation();
    // The stroke starts only once: when no items remain, it has not crossed yet, and any animation
    // is stopped.
    if (!remain && !m_crossed && (stroke == nullptr || !stroke->playing))
    {
        m_crossOut->GetControl()->SetVisible(true);
        if (ZephraEngine::AnimationControl* animation = m_crossOut->GetAnimation())
        {
            animation->time = 0.0f;
            animation->currentFrame = 0;
            animation->playing = true;
            animation->finished = false;
        }
        if (m_sounds != nullptr)
            m_sounds->PlaySound(Content::kCrossOutSound, false, 0.0f);
        m_crossed = true;
    }

    // The phase advances by kPhaseSpeed times the frame time and is clamped to [0, 1]. With a
    // frame time of 1/60 it gains about 0.028 per frame, so a phase lasts about 36 frames.
    m_phaseTime =
        std::clamp(m_phaseTime + kPhaseSpeed * ZephraEngine::TimerManager::instance->GetFrameTime(),
                   0.0f, 1.0f);
    float scale = 1.0f;
    Color colour = m_colour;
    std::wstring text = m_text;
    // The frame that ends a phase still draws its last step.
    const float t = m_phaseTime;
    const bool ended = t >= kPhaseEnd;
    // Only the pulse states rewind the phase. t keeps the old value, so this frame still draws the
    // phase's last step. In idle, finished and new the phase time just stays clamped at 1.
    if (ended && m_state >= STATE_SWELL && m_state <= STATE_SETTLE)
        m_phaseTime = 0.0f;
    // The alpha that fade-in ends on: 1 while items remain, kDoneAlpha once the group is complete.
    const float doneAlpha = remain ? 1.0f : kDoneAlpha;
    switch (m_state)
    {
    case STATE_SWELL:
        // Scale grows from 1 to kSwell; at t = 0.5 it is 1.15.
        scale = (1.0f - t) + kSwell * t;
        if (ended)
            m_state = STATE_FADE_OUT;
        break;
    case STATE_FADE_OUT:
        // Scale shrinks from kSwell back to 1 while the alpha falls from 1 to 0, replacing
        // m_colour's alpha.
        scale = t + kSwell * (1.0f - t);
        colour.a = 1.0f - t;
        if (ended)
            m_state = STATE_FADE_IN;
        break;
    case STATE_FADE_IN:
        // The label text is refreshed from the group here. Scale grows from 1 to kSettle and the
        // alpha rises to doneAlpha; at t = 0.5 with no items left that is 0.2.
        text = m_group.UpdateLabel();
        scale = (1.0f - t) + kSettle * t;
        colour.a = t * doneAlpha;
        if (ended)
            m_state = STATE_SETTLE;
        break;
    case STATE_SETTLE:
        // Scale returns from kSettle to 1. The alpha is m_colour's own while items remain and
        // kDoneAlpha once none do.
        text = m_group.UpdateLabel();
        if (!remain)
            colour.a = kDoneAlpha;
        scale = t + kSettle * (1.0f - t);
        if (ended)
        {
            // Storing the latest text in m_text keeps it on screen after the pulse. The layers go
            // back to their resting value.
            m_state = remain ? STATE_IDLE : STATE_FINISHED;
            if (!remain)
                colour.a = kDoneAlpha;
            m_landed = false;
            m_text = text;
            m_window->SetLayer(kRestingLayer);
            m_label->SetLayer(kRestingLayer);
        }
        break;
    case STATE_FINISHED:
        colour.a = kDoneAlpha;
        break;
    default:
        break;
    }
    // Idle and new fall through with m_text and m_colour. std::max keeps the scale at 1 or more.
    Show(text, std::max(scale, 1.0f), colour);
}

void GroupTitle::Show(const std::wstring& text, float scale, const Color& colour)
{
    // The label is resized from its base size and recentred within it. For example, base (200, 30)
    // at scale 1.3 gives size (260, 39) at position (-30, -4.5).
    if (scale != m_shownScale)
    {
        const Vector2 size{scale * m_size.x, scale * m_size.y};
        m_label->SetSize(size);
        m_label->SetPosition({(m_size.x - size.x) / 2.0f, (m_size.y - size.y) / 2.0f});
        m_label->SetFontSize(m_label->GetBaseStyle(), scale);
        m_shownScale = scale;
    }
    if (text != m_shownText)
    {
        m_label->SetText(text);
        m_shownText = text;
    }
    // The colour is compared channel by channel, so an alpha-only change still reaches the label.
    if (colour.r != m_shownColour.r || colour.g != m_shownColour.g || colour.b != m_shownColour.b ||
        colour.a != m_shownColour.a)
    {
        m_label->SetTextColor(colour, m_label->GetBaseStyle());
        m_shownColour = colour;
    }
}

} // namespace TheGame
