#pragma once

// The start-up logos: up to ten pictures or videos in turn, each faded in
// from black and out to black, then a request for the main menu
// ("_activate_main_menu" = "1") and a last fade into it. A click while a
// logo is shown ends that logo. Once the menu is in view ("_menu_shown" =
// "1" after the fade), the notices held over the start are shown over it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/GameHandlerBase.h"

namespace ZephraEngine
{
class GUIWindow;
}

namespace GameTools
{
class SoundCatalogue;
}

namespace GameFramework
{
class Logo;
}

namespace TheGame
{

class GameMainMenu;

class GameHandlerLogos : public GameFramework::GameHandlerLogosBase
{
public:
    enum class State : std::int32_t
    {
        FadeIn = 0,
        Show = 1,
        FadeOut = 2,
        FinalFadeIn = 3,
        Done = 4,
    };

    static constexpr int kMaxLogos = 10;
    static constexpr float kPictureSeconds = 5.0f;

    // With the menu's skip flag no logo is made and the menu is asked for
    // at once.
    GameHandlerLogos(GameMainMenu& menu, GameTools::SoundCatalogue* sounds);
    ~GameHandlerLogos() override;

    void Update() override;
    std::string GetName() const override;

    State GetState() const { return m_state; }
    const std::vector<std::unique_ptr<GameFramework::Logo>>& GetLogos() const { return m_logos; }
    GameFramework::Logo* GetCurrentLogo() const { return m_current; }
    ZephraEngine::GUIWindow* GetFadeWindow() const { return m_fadeWindow; }

private:
    // Hides the current logo and shows the next; false when none is left
    // (the last one stays current, hidden).
    bool NextLogo();
    void DeleteWindows();

    GameMainMenu& m_menu;
    ZephraEngine::GUIWindow* m_root = nullptr;
    ZephraEngine::GUIWindow* m_fadeWindow = nullptr;
    std::vector<std::unique_ptr<GameFramework::Logo>> m_logos;
    GameFramework::Logo* m_current = nullptr;
    std::size_t m_index = 0;
    State m_state = State::FadeIn;
    bool m_heldShown = false;
};

} // namespace TheGame
