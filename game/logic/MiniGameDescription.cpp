/*
 * Builds the minigame banner: a hidden container under parent holding a background sprite, with
 * the description and title labels parented to that sprite so they move with it. Each frame,
 * Update moves m_position toward 0 while shown and toward 1 while hidden, sets the background's y
 * from m_curve, and hides the container once the banner is all but fully out. SetText only passes
 * text on to the label when it has changed.
 */
#include "game/logic/MiniGameDescription.h"

#include <algorithm>

#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "game/ContentNames.h"
#include "scenes/SceneServices.h"
#include "tools/DataKeeper.h"
#include "tools/GUITextTool.h"
#include "tools/Sprite2D.h"

using ZephraEngine::GUITextLabel;
using ZephraEngine::Vector2;

namespace TheGame
{

namespace
{
// The container stays visible while the position is at most this value, so a banner that has fully
// retracted at 1 is not drawn.
constexpr float kHidden = 0.9999f;
constexpr std::int32_t kBackgroundLayer = 10;
const Vector2 kContainerPosition{91.0f, -1.0f};
const Vector2 kBackgroundSize{1024.0f, 128.0f};
const Vector2 kDescriptionPosition{91.0f, 2.0f};
const Vector2 kDescriptionSize{660.0f, 76.0f};
const Vector2 kTitlePosition{286.0f, 97.0f};
const Vector2 kTitleSize{264.0f, 27.0f};
const ZephraEngine::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
} // namespace

MiniGameDescription::MiniGameDescription(GameTools::DataKeeper& keeper,
                                         const GUITools::GUITextTool& textTool,
                                         ZephraEngine::GUIWindow* parent)
{
    ZephraEngine::GUIManager& gui = *ZephraEngine::GUIManager::instance;
    m_container = gui.CreateEmptyGUIWindow(parent);
    m_container->SetPosition(kContainerPosition);
    m_container->SetVisible(false);
    m_background = std::make_unique<GameTools::Sprite2D>(
        keeper.GetShader(kShader), Vector2{0.0f, 0.0f}, kBackgroundSize, Vector2{1.0f, 1.0f});
    // A made quad starts transparent black: the picture shows as it is.
    m_background->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    ZephraEngine::GUIWindow* back = m_background->GetControl();
    back->SetParent(m_container);
    back->SetLayer(kBackgroundLayer);

    m_descriptionLabel = gui.CreateGUITextLabel(kDescriptionPosition, kDescriptionSize, back);
    m_descriptionLabel->SetFont(Content::kMiniGameDescriptionFont,
                                m_descriptionLabel->GetBaseStyle());
    m_descriptionLabel->SetInscribable(true);
    m_descriptionLabel->SetAlignment(GUITextLabel::kAlignLeft | GUITextLabel::kAlignTop);
    m_descriptionLabel->SetMultilined(true);
    m_descriptionLabel->SetLineSpacing(kLineSpacing);
    // m_text also starts empty, so calling SetText with an empty string before any other text does
    // nothing.
    m_descriptionLabel->SetText(L"");
    m_descriptionLabel->SetTextColor(kBlack, m_descriptionLabel->GetBaseStyle());

    m_titleLabel = gui.CreateGUITextLabel(kTitlePosition, kTitleSize, back);
    m_titleLabel->SetFont(Content::kItemsListTitleFont, m_titleLabel->GetBaseStyle());
    m_titleLabel->SetInscribable(true);
    m_titleLabel->SetAlignment(GUITextLabel::kAlignCenterH | GUITextLabel::kAlignCenterV);
    // The title is read once, here, from the text tool.
    m_titleLabel->SetText(textTool.GetText(kTitleKey));
    m_titleLabel->SetTextColor(kBlack, m_titleLabel->GetBaseStyle());
    m_titleLabel->SetVisible(true);
}

// The container is released only after the background sprite inside it, and the labels are
// destroyed only while the GUI manager exists.
MiniGameDescription::~MiniGameDescription()
{
    m_background.reset();
    SceneTools::ReleaseGUIWindow(m_container);
    if (ZephraEngine::GUIManager::instance != nullptr)
    {
        ZephraEngine::GUIManager::instance->DestroyGUITextLabel(m_descriptionLabel);
        ZephraEngine::GUIManager::instance->DestroyGUITextLabel(m_titleLabel);
    }
}

void MiniGameDescription::SetText(const std::wstring& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_descriptionLabel->SetText(text);
}

void MiniGameDescription::Update()
{
    const float frame = ZephraEngine::TimerManager::instance->GetFrameTime();
    // The position moves kSpeed units per second and is clamped to [0, 1]. Example: with a frame
    // time of 0.05 while shown, it goes from 1 to 1 - 0.05 * 4 = 0.8 and reaches 0 after five
    // frames; hiding adds 0.2 per frame.
    m_position = std::clamp(m_position - (m_shown ? 1.0f : -1.0f) * frame * kSpeed, 0.0f, 1.0f);
    m_background->SetPosition({0.0f, m_curve.At(m_position)});
    m_container->SetVisible(m_position <= kHidden);
}

} // namespace TheGame
