#pragma once

#include <memory>
#include <string>

#include "framework/GameHandlerBase.h"

namespace GameFramework
{
class CreditsBuilder;
class ProfileManagerBase;
} // namespace GameFramework

namespace GameTools
{
class DataKeeper;
class SoundCatalogue;
} // namespace GameTools

namespace GUITools
{
class GUITextTool;
}

namespace TheGame
{

class GUIGameUI;

// Runs the rising credits while the interface shows its credits window,
// from the start each time it opens, and asks the scene once per showing to
// close the window when they have run out.
class GameHandlerGameCredits : public GameFramework::GameHandlerBase
{
public:
    GameHandlerGameCredits(GUIGameUI& ui, GameTools::DataKeeper& keeper,
                           GameTools::SoundCatalogue* sounds,
                           GameFramework::ProfileManagerBase& profiles,
                           GUITools::GUITextTool& texts);
    ~GameHandlerGameCredits() override;

    void Update() override;
    std::string GetName() const override;

    GameFramework::CreditsBuilder* GetBuilder() const { return m_builder.get(); }

private:
    GUIGameUI& m_ui;
    GUITools::GUITextTool& m_texts;
    std::unique_ptr<GameFramework::CreditsBuilder> m_builder;
    bool m_closeRequested = false;
};

} // namespace TheGame
