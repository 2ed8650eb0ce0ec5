#pragma once

// A provisional screen until the game's own screens exist: the start-up
// logos (each faded in from black, shown, faded out), then credits rising in
// a loop over "credits_playlist", under the game's custom cursor. Esc ends
// the program.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/GameHandlerSoundsBase.h"

namespace ZephraEngine
{
class GUIWindow;
}

namespace GUITools
{
class GUIGameCursorBase;
}

namespace GameFramework
{
class CreditsBuilder;
class Logo;
} // namespace GameFramework

namespace TheGame
{

class Game;

class GameHandlerPreview : public GameFramework::GameHandlerSoundsBase
{
public:
    enum class State : std::int32_t
    {
        FadeIn = 0,
        Show = 1,
        FadeOut = 2,
        FinalFadeIn = 3,
        Credits = 4,
    };

    static constexpr int kMaxLogos = 10;
    static constexpr float kPictureSeconds = 5.0f;
    static constexpr const char* kCreditsPlaylist = "credits_playlist";
    static constexpr std::int32_t kArrowCursor = 1;

    explicit GameHandlerPreview(Game& game);
    ~GameHandlerPreview() override;

    void Update() override;
    std::string GetName() const override;

    State GetState() const { return m_state; }
    const std::vector<std::unique_ptr<GameFramework::Logo>>& GetLogos() const { return m_logos; }
    GameFramework::Logo* GetCurrentLogo() const { return m_current; }
    ZephraEngine::GUIWindow* GetFadeWindow() const { return m_fadeWindow; }
    GameFramework::CreditsBuilder* GetCredits() const { return m_credits.get(); }
    GUITools::GUIGameCursorBase* GetCursor() const { return m_cursor.get(); }

private:
    // Hides the current logo and shows the next; false when none is left.
    bool NextLogo();
    void UpdateLogos(float seconds);
    void StartCredits();
    void DeleteLogoWindows();

    Game& m_game;
    ZephraEngine::GUIWindow* m_root = nullptr;
    ZephraEngine::GUIWindow* m_fadeWindow = nullptr;
    std::vector<std::unique_ptr<GameFramework::Logo>> m_logos;
    GameFramework::Logo* m_current = nullptr;
    std::int32_t m_index = -1;
    State m_state = State::FadeIn;
    std::unique_ptr<GameFramework::CreditsBuilder> m_credits;
    std::unique_ptr<GUITools::GUIGameCursorBase> m_cursor;
};

} // namespace TheGame
