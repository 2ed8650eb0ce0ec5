#pragma once

#include <memory>
#include <string>

#include "framework/GameHandlerBase.h"

namespace GameTools
{
class VideoPlayer;
}

namespace TheGame
{

class GUIGameUI;

// Runs a video player when it holds one; the game gives it none so far.
class GameHandlerVideo : public GameFramework::GameHandlerBase
{
public:
    explicit GameHandlerVideo(GUIGameUI& ui);
    ~GameHandlerVideo() override;

    void Update() override;
    std::string GetName() const override;

private:
    [[maybe_unused]] GUIGameUI& m_ui;
    std::unique_ptr<GameTools::VideoPlayer> m_player;
};

} // namespace TheGame
