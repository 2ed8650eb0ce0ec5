/*
 * Shows a comment strip along the bottom of the screen with a centred text label inside it, and
 * drives both through one alpha value. Show sets the text and a countdown of baseSeconds plus
 * kSecondsPerCharacter per character. Update, once a frame, spends that countdown: it fades in
 * while more than kLastSkippableSecond is left, holds at full alpha, and fades out over the last
 * kFadeOutSeconds. When the countdown is spent, the text is cleared and both parts stay
 * transparent until the next Show.
 */
#include "game/logic/CommentBox.h"

#include <algorithm>

#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"

using ZephraEngine::GUITextLabel;
using ZephraEngine::Vector2;

namespace TheGame
{

namespace
{
// Less time than this left means no comment is showing; this is also the state before the first
// Show, as m_timeLeft starts at 0.
constexpr float kIdle = 0.0001f;
constexpr float kHalfVisible = 0.5f;
// The strip covers the bottom 64 units of the 1024-wide screen: 704 + 64 = 768.
const Vector2 kStripPosition{0.0f, 704.0f};
const Vector2 kStripSize{1024.0f, 64.0f};
const Vector2 kLabelSize{1024.0f, 45.0f};
// The shown text is inset 20 units on each side: 20 + 984 + 20 = 1024.
const Vector2 kShownLabelPosition{20.0f, 16.0f};
const Vector2 kShownLabelSize{984.0f, 45.0f};
} // namespace

CommentBox::CommentBox(GameTools::DataKeeper& keeper, ZephraEngine::GUIWindow* container)
{
    m_background = std::make_unique<GameTools::Sprite2D>(keeper.GetShader(kShader), kStripPosition,
                                                         kStripSize, Vector2{1.0f, 1.0f});
    // Starts transparent, so nothing shows before the first Show.
    m_background->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    ZephraEngine::GUIWindow* strip = m_background->GetControl();
    strip->FlipVertically();
    strip->SetParent(container);
    // The label is created under the strip window; the destructor destroys it through the GUI
    // manager, while the strip itself belongs to m_background.
    m_label =
        ZephraEngine::GUIManager::instance->CreateGUITextLabel({0.0f, 0.0f}, kLabelSize, strip);
    m_label->SetFont(kFont, m_label->GetBaseStyle());
    m_label->SetInscribable(true);
    m_label->SetAlignment(GUITextLabel::kAlignCenterH | GUITextLabel::kAlignCenterV);
    m_label->SetAlpha(0.0f);
}

CommentBox::~CommentBox()
{
    if (ZephraEngine::GUIManager::instance != nullptr)
        ZephraEngine::GUIManager::instance->DestroyGUITextLabel(m_label);
    m_background.reset();
}

void CommentBox::Show(const std::wstring& text, float baseSeconds, bool clickable)
{
    m_label->SetSize(kShownLabelSize);
    m_label->SetPosition(kShownLabelPosition);
    m_alpha = 0.0f;
    m_background->SetAlpha(0.0f);
    m_label->SetText(text);
    m_label->SetAlpha(0.0f);
    m_clickable = clickable;
    // Example: a 40-character line with baseSeconds 2 runs 2 + 0.05 * 40 = 4 seconds, both fades
    // included.
    m_timeLeft = baseSeconds + kSecondsPerCharacter * static_cast<float>(text.size());
}

void CommentBox::ApplyAlpha()
{
    const float alpha = std::clamp(m_alpha, 0.0f, 1.0f);
    m_background->SetAlpha(alpha);
    m_label->SetAlpha(alpha);
}

void CommentBox::Update()
{
    if (m_timeLeft < kIdle)
    {
        m_alpha = 0.0f;
        m_background->SetAlpha(0.0f);
        // The text is cleared only once, not on every idle frame.
        if (!m_label->GetText().empty())
            m_label->SetText(L"");
        m_label->SetAlpha(0.0f);
        return;
    }
    const float frame = ZephraEngine::TimerManager::instance->GetFrameTime();
    m_timeLeft -= frame;
    if (m_timeLeft <= kFadeOutSeconds)
    {
        // At kFadeSpeed 3 a full fade takes about 0.33 s, longer than the 0.3 s left, so the alpha
        // may not reach 0 here; the idle branch then zeroes it.
        m_alpha = std::clamp(m_alpha - kFadeSpeed * frame, 0.0f, 1.0f);
    }
    else if (m_timeLeft > kLastSkippableSecond)
    {
        m_alpha = std::clamp(m_alpha + kFadeSpeed * frame, 0.0f, 1.0f);
        const ZephraEngine::Controls* input = ZephraEngine::Controls::instance;
        // A click counts only once the alpha is past half, about 0.17 s into the fade-in, and
        // jumps straight to the fade-out.
        if (m_clickable && input != nullptr && input->IsKeyPressedOnce("MOUSE1") &&
            m_alpha > kHalfVisible)
            m_timeLeft = kFadeOutSeconds;
    }
    else
    {
        // A comment of one second or less in total skips the fade-in and appears at full alpha at
        // once.
        m_alpha = 1.0f;
    }
    ApplyAlpha();
}

} // namespace TheGame
