#pragma once

// What both options windows share: the ten controls found by path, opening
// the window from the live settings, and the frame of an open window
// (volumes from the sliders, the preview sounds, the wide-screen box). The
// window's scripts send "1", "ok", "default" and "cancel" through its
// command variable; the handler answers "track" and empty.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/GameHandlerOptionsBase.h"

namespace ZephraEngine
{
class GUICheckBox;
class GUISlider;
} // namespace ZephraEngine

namespace GameTools
{
class Sprite2D;
}

namespace TheGame
{

class GameHandlerOptionsWindow : public GameFramework::GameHandlerOptionsBase
{
public:
    static constexpr std::uint32_t kTicks = 1001;
    static constexpr std::uint32_t kButtonStep = 30;
    // Differences up to this leave a group's volume alone: a tick read back
    // is never more than one tick off.
    static constexpr float kVolumeTolerance = 0.0011f;

    using LayerLookup = std::function<GameTools::Sprite2D&(const std::string& path)>;

    // The tick showing a volume: truncated, 0 to 1000; a non-finite volume
    // reads 0.
    static std::uint32_t VolumeToTick(float volume);
    // Whether "v_mode" text offers wide screen against the desktop's aspect:
    // a width and height above 0 whose ratio differs by more than 0.0001.
    static bool IsWideScreenAvailable(const std::string& videoMode, float desktopAspect);

protected:
    enum Slider
    {
        SLIDER_MUSIC,
        SLIDER_ENVIRONMENT,
        SLIDER_SOUND,
        SLIDER_VOICE,
        SLIDER_COUNT,
    };

    explicit GameHandlerOptionsWindow(GameTools::SoundCatalogue* catalogue);

    // Finds the ten controls (a missing or unfitting one aborts) and gives
    // the sliders their ticks.
    void BindControls(const LayerLookup& lookup);
    bool IsBound() const { return m_bound; }

    // The command variable: "1" opens; other non-empty values run the open
    // window's frame and then HandleCommand.
    void UpdateWindow(std::string& command);
    // The handler's part of opening: keep what cancel restores.
    virtual void KeepOpeningSettings() = 0;
    // The handler's part of an open window's frame, after the shared part.
    virtual void HandleCommand(std::string& command) = 0;
    // Before the shared frame; nothing by default.
    virtual void BeforeOpenFrame() {}

    // Volumes of the groups, in the order sounds (with the interface sounds),
    // music, environment, voices.
    void ApplyVolumes();
    // Sliders and check boxes from the live settings.
    void ShowSettings();
    // When full or wide screen differs from the configuration, stores both
    // there and requests a video-mode update; true when it did.
    bool StoreDisplaySettings();
    void StoreCustomCursors();
    static void RequestVideoModeUpdate();
    static void SaveConfig();

    ZephraEngine::GUICheckBox& FullScreenBox() const { return *m_fullScreen; }
    ZephraEngine::GUICheckBox& WideScreenBox() const { return *m_wideScreen; }
    ZephraEngine::GUICheckBox& CustomCursorBox() const { return *m_customCursors; }

private:
    void Open(std::string& command);
    void RunOpenFrame();
    void RecomputeWideScreen();
    void SetGroupVolume(const char* group, float volume);
    float& LiveVolume(int slider);

    std::array<ZephraEngine::GUISlider*, SLIDER_COUNT> m_sliders{};
    ZephraEngine::GUICheckBox* m_fullScreen = nullptr;
    ZephraEngine::GUICheckBox* m_wideScreen = nullptr;
    ZephraEngine::GUICheckBox* m_customCursors = nullptr;
    bool m_bound = false;
    bool m_wideScreenAvailable = false;
    bool m_focused = false;
};

} // namespace TheGame
