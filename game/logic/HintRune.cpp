/*
 * Draws a ring of rune sprites in their own GUI window, all sharing one shader and drawn through
 * custom transforms rather than plain positions. Set the centre and target radius, then call
 * Start, which takes as its start radius the distance to the farthest screen edge and resets the
 * animation frames. Each Update advances the phase machine (closing over about two seconds,
 * holding for two, opening over one), spins the ring, rebuilds every rune's matrix through
 * RuneTransform and fades the runes in or out. When opening completes the rune turns inactive and
 * later Updates do nothing.
 */
#include "game/logic/HintRune.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/AnimationControl.h"
#include "scenes/SceneServices.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"

using ZephraEngine::Matrix4;
using ZephraEngine::Vector2;

namespace TheGame
{

namespace
{

// Just under 1 so a phase ends even when the summed frame times fall a hair short of one.
constexpr float kDone = 0.9999f;

// The frame a stopped animation rests on: the end of its current range.
void ShowLastFrame(ZephraEngine::AnimationControl& animation)
{
    // A missing range leaves the span at 0, which puts the animation on time 0.
    std::uint32_t span = 0;
    const auto& ranges = animation.GetRanges();
    // The absolute difference works whichever end of the range is larger: a range (10, 4) gives a
    // span of 6.
    if (const auto found = ranges.find(animation.rangeId); found != ranges.end())
        span = found->second.first > found->second.second
                   ? found->second.first - found->second.second
                   : found->second.second - found->second.first;
    animation.time = static_cast<float>(span);
}

} // namespace

HintRune::HintRune(ZephraEngine::GUIWindow* container, GameTools::DataKeeper& keeper)
{
    m_window = ZephraEngine::GUIManager::instance->CreateEmptyGUIWindow(container);
    m_window->SetLayer(kGuiLayer);
    ZephraEngine::Shader* shader = keeper.GetShader(kShader);
    for (auto& rune : m_runes)
    {
        rune = std::make_unique<GameTools::Sprite2D>(
            shader, Vector2{0.0f, 0.0f}, Vector2{kRuneSize, kRuneSize}, Vector2{1.0f, 1.0f});
        rune->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
        rune->GetControl()->SetParent(m_window);
        rune->GetControl()->SetCustomTransform(true, Matrix4::Identity());
    }
    ResetFrames();
}

HintRune::~HintRune()
{
    // The rune controls are children of m_window, so the sprites go before the window is released.
    for (auto& rune : m_runes)
        rune.reset();
    SceneTools::ReleaseGUIWindow(m_window);
}

void HintRune::ResetFrames()
{
    for (std::size_t i = 0; i < kRunes; ++i)
    {
        ZephraEngine::AnimationControl* animation = m_runes[i]->GetAnimation();
        if (animation == nullptr)
            continue;
        // Stopped and marked finished so each rune holds the frame chosen below instead of
        // playing.
        animation->playing = false;
        animation->finished = true;
        if (i % 2 == 1)
            ShowLastFrame(*animation);
        else
            animation->SetRandomTime();
    }
}

void HintRune::Start()
{
    m_active = true;
    m_phase = PHASE_CLOSING;
    m_phaseTime = 0.0f;
    // The largest of the four distances from the centre to a screen edge; for centre (200, 300) it
    // is max(300, 468, 200, 824) = 824.
    m_startRadius =
        std::max({m_centre.y, kScreenHeight - m_centre.y, m_centre.x, kScreenWidth - m_centre.x});
    m_angle = 0.0f;
    ResetFrames();
}

Matrix4 HintRune::RuneTransform(const Vector2& centre, float radius, float angle, std::size_t index,
                                const Vector2& windowSize)
{
    // Runes are spaced 2π/20, which is 18 degrees, apart, offset by the shared ring angle.
    const float a = angle + 2.0f * std::numbers::pi_v<float> / static_cast<float>(kRunes) *
                                static_cast<float>(index);
    // Read right to left as applied to the quad: scale the unit quad to 64, shift it by half the
    // window size to centre it, turn it a quarter so it lies along the ring, push it out by the
    // radius, rotate it to its angle and move it to the centre.
    Matrix4 result = Matrix4::Translation({centre.x, centre.y, 0.0f});
    result = Matrix4::Multiply(result, Matrix4::RotationZ(a));
    result = Matrix4::Multiply(result, Matrix4::Translation({radius, 0.0f, 0.0f}));
    result = Matrix4::Multiply(result, Matrix4::RotationZ(std::numbers::pi_v<float> / 2.0f));
    result = Matrix4::Multiply(
        result, Matrix4::Translation({-windowSize.x / 2.0f, -windowSize.y / 2.0f, 0.0f}));
    return Matrix4::Multiply(result, Matrix4::Scaling({kRuneSize, kRuneSize, 1.0f}));
}

void HintRune::Update()
{
    if (!m_active)
        return;
    const float frame = ZephraEngine::TimerManager::instance->GetFrameTime();
    switch (m_phase)
    {
    case PHASE_CLOSING:
    {
        // Half the frame time, so closing takes about two seconds.
        m_phaseTime += 0.5f * frame;
        const float f = std::clamp(m_phaseTime, 0.0f, 1.0f);
        // Linear from the start radius to the target radius as f goes from 0 to 1.
        m_radius = (1.0f - f) * m_startRadius + f * m_targetRadius;
        if (m_phaseTime >= kDone)
        {
            m_phaseTime = 0.0f;
            m_phase = PHASE_HOLDING;
        }
        break;
    }
    case PHASE_HOLDING:
        m_phaseTime += 0.5f * frame;
        if (m_phaseTime >= kDone)
        {
            m_phaseTime = 0.0f;
            m_phase = PHASE_OPENING;
        }
        break;
    // Covers PHASE_OPENING and any other phase value.
    default:
    {
        // Full frame time, so opening lasts about one second.
        m_phaseTime += frame;
        const float e = std::clamp(m_phaseTime, 0.0f, 1.0f);
        // The ring widens from the target radius to half the start radius: with target 50 and
        // start 824 it ends at 412.
        m_radius = (1.0f - e) * m_targetRadius + e * m_startRadius / 2.0f;
        if (m_phaseTime >= kDone)
        {
            // Update returns early from now on, but this frame still spins and fades below.
            m_active = false;
            m_phaseTime = 0.0f;
        }
        break;
    }
    }
    m_angle += kSpinSpeed * frame;

    // Runes fade in while closing and holding and fade out while opening, at 2 alpha per second.
    const float fade = (m_phase == PHASE_OPENING ? -kFadeSpeed : kFadeSpeed) * frame;
    for (std::size_t i = 0; i < kRunes; ++i)
    {
        GameTools::Sprite2D& rune = *m_runes[i];
        ZephraEngine::GUIWindow& control = *rune.GetControl();
        control.SetCustomTransform(
            true, RuneTransform(m_centre, m_radius, m_angle, i, control.GetSize()));
        rune.AddAlpha(fade);
    }
}

} // namespace TheGame
