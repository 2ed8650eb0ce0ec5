/*
 * Builds the rising credits when the interface enters its credits window and keeps them running
 * while it stays there. It drops them when the window closes, so each showing starts from the top.
 * When the builder reports it is done, it asks the interface once to close the window.
 */
#include "game/shell/GameHandlerGameCredits.h"

#include "engine/gui/GUIWindow.h"
#include "framework/CreditsBuilder.h"
#include "game/shell/GUIGameUI.h"

namespace TheGame
{
namespace
{

GameFramework::CreditsBuilder::Settings CreditsSettings(bool finalCredits)
{
    GameFramework::CreditsBuilder::Settings settings;
    settings.speed = 50.0f;
    settings.loop = false;
    // Only the final credits get the closing end title; every other setting is the same for both
    // kinds.
    settings.endTitle = finalCredits;
    settings.fadeInHeight = 30.0f;
    settings.visibleHeight = 480.0f;
    settings.fadeOutHeight = 30.0f;
    settings.lineSpacing = 0.0f;
    settings.titleSpacing = 0.0f;
    settings.blockGap = 80.0f;
    settings.titleFont = "credits_title";
    settings.lineFont = "credits_line";
    return settings;
}

} // namespace

GameHandlerGameCredits::GameHandlerGameCredits(GUIGameUI& ui, GameTools::DataKeeper& /*keeper*/,
                                               GameTools::SoundCatalogue* /*sounds*/,
                                               GameFramework::ProfileManagerBase& /*profiles*/,
                                               GUITools::GUITextTool& texts)
    : m_ui(ui), m_texts(texts)
{
}

GameHandlerGameCredits::~GameHandlerGameCredits() = default;

void GameHandlerGameCredits::Update()
{
    if (!m_ui.IsInCredits())
    {
        // Dropping the builder here is what makes the next opening start again from the first
        // line.
        m_builder.reset();
        return;
    }
    if (m_builder == nullptr)
    {
        // The first frame in credits only builds the builder; updating and showing start in the
        // next frame.
        m_builder = std::make_unique<GameFramework::CreditsBuilder>(
            CreditsSettings(m_ui.IsFinalCredits()), m_texts, ZephraEngine::Vector2{390.0f, 30.0f},
            m_ui.GetCreditsContainer());
        // Reset with each new builder, so every showing may send one close request.
        m_closeRequested = false;
        return;
    }
    m_builder->Update();
    // Shown again after every update, so the window stays visible for as long as the credits run.
    m_builder->GetWindow()->SetVisible(true);
    if (m_builder->IsDone() && !m_closeRequested)
    {
        m_ui.RequestCloseCredits();
        m_closeRequested = true;
    }
}

std::string GameHandlerGameCredits::GetName() const
{
    return "GameHandlerGameCredits";
}

} // namespace TheGame
