#pragma once

// The full-screen video that punishes rapid misclicks in a hidden-object
// search, with its sound. The interface owns it and hides the player again
// when it stops.

#include <cstdint>
#include <memory>

#include "game/ContentNames.h"

namespace ZephraEngine
{
class GUIWindow;
}

namespace GameTools
{
class SoundCatalogue;
class VideoPlayer;
} // namespace GameTools

namespace TheGame
{

class RapidClickPenaltyVideo
{
public:
    static constexpr const char* kColourFile = Content::kPenaltyVideo;
    static constexpr const char* kAlphaFile = Content::kPenaltyVideoAlpha;
    static constexpr const char* kSound = Content::kRapidClickPenaltySound;
    // Below everything else of its parent.
    static constexpr std::int32_t kGuiLayer = -100;

    // A window of its own under parent with a 1024 x 768 player in it;
    // nothing is opened until Play. soundCatalogue may be null.
    RapidClickPenaltyVideo(GameTools::SoundCatalogue* soundCatalogue,
                           ZephraEngine::GUIWindow* parent);
    // The player, then the window.
    virtual ~RapidClickPenaltyVideo();

    RapidClickPenaltyVideo(const RapidClickPenaltyVideo&) = delete;
    RapidClickPenaltyVideo& operator=(const RapidClickPenaltyVideo&) = delete;

    // Shows the player, starts it and plays the sound.
    void Play();

    bool IsPlaying() const { return m_playing; }
    void SetPlaying(bool playing) { m_playing = playing; }
    ZephraEngine::GUIWindow* GetWindow() const { return m_window; }
    GameTools::VideoPlayer& GetPlayer() const { return *m_player; }

private:
    ZephraEngine::GUIWindow* m_window = nullptr;
    std::unique_ptr<GameTools::VideoPlayer> m_player;
    GameTools::SoundCatalogue* m_soundCatalogue;
    bool m_playing = false;
};

} // namespace TheGame
