#pragma once

// One logo of the start-up screen: a 1024 x 768 picture in a GUI window, or
// a video played while shown.

#include <memory>
#include <string>

namespace ZephraEngine
{
class GUIWindow;
}

namespace GameTools
{
class SoundCatalogue;
class VideoPlayer;
} // namespace GameTools

namespace GameFramework
{

class Logo
{
public:
    // A picture logo names its texture; a video logo names its file without
    // ".ogv" and plays soundName with it.
    Logo(const std::string& soundName, const std::string& name, bool isVideo,
         ZephraEngine::GUIWindow* parent, GameTools::SoundCatalogue* catalogue);
    virtual ~Logo();

    Logo(const Logo&) = delete;
    Logo& operator=(const Logo&) = delete;

    // A video starts from its beginning when shown and stops (rewound) when
    // hidden.
    void SetVisible(bool visible);

    bool IsVisible() const { return m_visible; }
    bool IsVideo() const { return m_isVideo; }
    ZephraEngine::GUIWindow* GetWindow() const { return m_window; }
    GameTools::VideoPlayer* GetVideoPlayer() const { return m_videoPlayer.get(); }

    // Seconds shown, advanced by the logos screen.
    float elapsed = 0.0f;

private:
    ZephraEngine::GUIWindow* m_window = nullptr;
    bool m_visible = false;
    std::unique_ptr<GameTools::VideoPlayer> m_videoPlayer;
    bool m_isVideo = false;
};

} // namespace GameFramework
