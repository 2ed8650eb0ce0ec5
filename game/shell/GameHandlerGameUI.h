#pragma once

#include <string>

#include "framework/GameHandlerBase.h"

namespace TheGame
{

class GUIGameUI;

// Runs the interface scene every frame.
class GameHandlerGameUI : public GameFramework::GameHandlerBase
{
public:
    explicit GameHandlerGameUI(GUIGameUI& ui);

    void Update() override;
    std::string GetName() const override;

private:
    GUIGameUI& m_ui;
};

} // namespace TheGame
