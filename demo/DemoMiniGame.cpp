/*
 * A minigame that posts a start message when created and completes itself when the player clicks
 * over its layer window.
 */
#include "demo/DemoMiniGame.h"

#include "engine/core/MessageManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"

namespace QuillmoraDemo
{

DemoMiniGame::DemoMiniGame(const VovizUrozez::MiniGameContext& context) : MiniGameBase(context)
{
    ZephraEngine::MessageManager::instance->Write(L"Minigame '" + GetDescription() +
                                                  L"' started: click it to solve it");
}

void DemoMiniGame::Update(bool inputBlocked)
{
    const ZephraEngine::Controls* input = ZephraEngine::Controls::instance;
    // Leaves at once when input is blocked, the game is inactive, no Controls instance exists, or
    // MOUSE1 was not newly pressed this frame.
    if (inputBlocked || !IsActive() || input == nullptr || !input->IsKeyPressedOnce("MOUSE1"))
        return;
    // A click elsewhere on screen is ignored, so only the layer window can solve it.
    if (GetContext().layerWindow->IsHovered())
        Complete(false);
}

} // namespace QuillmoraDemo
