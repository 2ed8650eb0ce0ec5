/*
 * Drives an options window whose scripts talk to it through one command string. BindControls finds
 * four volume sliders, three check boxes and three buttons under "window_options/controls/", and
 * UpdateWindow does nothing until that has run. The command "1" opens the window and turns the
 * command into "track". Any other non-empty command runs one frame: the display boxes follow the
 * configuration, slider ticks become group volumes, previews play while a thumb is held, and the
 * wide-screen box follows full screen. The subclass then gets the command.
 */
#include "game/shell/GameHandlerOptionsWindow.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Config.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUISlider.h"
#include "engine/platform/Window.h"
#include "game/ContentNames.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"

using namespace ZephraEngine;

namespace TheGame
{
namespace
{

constexpr const char* kControls = "window_options/controls/";
constexpr const char* kSliderNames[] = {"slider_music", "slider_environment", "slider_sound",
                                        "slider_voice"};
constexpr const char* kGroups[] = {"music", "environment", "sounds", "voices"};
constexpr const char* kPreviews[] = {Content::kMusicPreviewSound, Content::kEnvironmentPreviewSound,
                                     Content::kEffectsPreviewSound, Content::kVoicePreviewSound};

// Turns NaN and infinities into 0, so no such value reaches the sound catalogue or the tick
// conversion.
float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

template <typename Control>
Control& FindControl(const GameHandlerOptionsWindow::LayerLookup& lookup, const std::string& name)
{
    const std::string path = kControls + name;
    // The lookup's sprite supplies the control, and the cast is checked against the requested
    // control type.
    auto* control = dynamic_cast<Control*>(lookup(path).GetControl());
    // A layer of another kind is as unusable as a missing one.
    if (control == nullptr)
        MessageManager::instance->Abort(L"GUI: Cannot find layer '" + NarrowToWide(path) + L"'!");
    return *control;
}

} // namespace

GameHandlerOptionsWindow::GameHandlerOptionsWindow(GameTools::SoundCatalogue* catalogue)
    : GameHandlerOptionsBase(catalogue)
{
}

std::uint32_t GameHandlerOptionsWindow::VolumeToTick(float volume)
{
    // In double: 0.7f lies below 0.7 and shows as tick 699, where a float
    // product would round up to 700.
    const double scaled = static_cast<double>(Finite(volume)) * 1000.0;
    if (!(scaled > 0.0))
        return 0;
    return scaled >= 1000.0 ? 1000 : static_cast<std::uint32_t>(scaled);
}

// Parses "<width>x<height>" with strtol. "1920x1080" gives about 1.778, which differs from a
// desktop aspect of 1.6, so the result is true. Text with no number before 'x', a missing height
// or a zero size gives false.
bool GameHandlerOptionsWindow::IsWideScreenAvailable(const std::string& videoMode,
                                                     float desktopAspect)
{
    char* end = nullptr;
    const long width = std::strtol(videoMode.c_str(), &end, 10);
    if (end == videoMode.c_str() || *end != 'x')
        return false;
    const char* heightText = end + 1;
    const long height = std::strtol(heightText, &end, 10);
    if (end == heightText || width <= 0 || height <= 0)
        return false;
    const double aspect = static_cast<double>(width) / static_cast<double>(height);
    return std::fabs(aspect - desktopAspect) > 0.0001;
}

void GameHandlerOptionsWindow::BindControls(const LayerLookup& lookup)
{
    // Ticks run 0 to 1000 (kTicks is 1001), one per thousandth of volume. A slider with another
    // count is reset, and a tick past 1000 is pulled back before the step is set.
    for (int i = 0; i < SLIDER_COUNT; ++i)
    {
        GUISlider& slider = FindControl<GUISlider>(lookup, kSliderNames[i]);
        if (slider.GetTickCount() != kTicks)
        {
            slider.SetTickCount(kTicks);
            if (slider.GetTick() > kTicks - 1)
                slider.SetTick(kTicks - 1);
        }
        slider.SetStep(kButtonStep);
        m_sliders[i] = &slider;
    }
    m_fullScreen = &FindControl<GUICheckBox>(lookup, "fullscreen_check_box");
    m_wideScreen = &FindControl<GUICheckBox>(lookup, "widescreen_check_box");
    m_customCursors = &FindControl<GUICheckBox>(lookup, "custom_cursor_check_box");
    // The buttons are only looked up, so that a missing one aborts; no pointer to them is kept.
    for (const char* button : {"button_1", "button_2", "button_0"})
        FindControl<GUIButton>(lookup, button);
    m_bound = true;
}

void GameHandlerOptionsWindow::UpdateWindow(std::string& command)
{
    if (!m_bound || command.empty())
        return;
    if (command == "1")
    {
        Open(command);
        return;
    }
    // The subclass sees the controls before the shared frame and the command after it, so
    // HandleCommand works with the volumes this frame just took from the sliders.
    BeforeOpenFrame();
    RunOpenFrame();
    HandleCommand(command);
}

void GameHandlerOptionsWindow::Open(std::string& command)
{
    // The command becomes "track" before the settings load, so later frames run the open window's
    // frame instead of reopening it. Non-finite loaded volumes are zeroed before
    // KeepOpeningSettings, so a cancel cannot bring one back.
    RecomputeWideScreen();
    command = "track";
    LoadCurrentSettings();
    for (int i = 0; i < SLIDER_COUNT; ++i)
        LiveVolume(i) = Finite(LiveVolume(i));
    KeepOpeningSettings();
    ShowSettings();
}

void GameHandlerOptionsWindow::RunOpenFrame()
{
    Config& config = *Config::instance;
    // The window itself went between windowed and full screen.
    if (!config.GetBool("v_window_change_mode"))
    {
        m_fullScreen->SetChecked(config.IsFullScreen());
        m_wideScreen->SetChecked(config.IsFullScreen() && config.IsWideScreen());
    }
    const bool focused = Window::instance != nullptr && Window::instance->IsActive();
    // Availability is recomputed only on the frame the window becomes active again, not on every
    // frame.
    if (focused != m_focused)
    {
        m_focused = focused;
        if (focused)
            RecomputeWideScreen();
    }
    for (int i = 0; i < SLIDER_COUNT; ++i)
    {
        // Example: tick 700 sets 0.7. The group is written only when it differs from the catalogue
        // by more than kVolumeTolerance, so a missing group, read as 0, is written whenever the
        // slider stands above 0.0011.
        LiveVolume(i) = static_cast<float>(m_sliders[i]->GetTick()) / 1000.0f;
        const auto* group = m_catalogue->GetGroup(m_catalogue->FindGroup(kGroups[i]));
        const float current = group != nullptr ? group->volume : 0.0f;
        if (std::fabs(LiveVolume(i) - current) > kVolumeTolerance)
            SetGroupVolume(kGroups[i], LiveVolume(i));
    }
    for (int i = 0; i < SLIDER_COUNT; ++i)
    {
        // A preview plays while its slider's thumb button is pressed and stops on release.
        // Checking the sound state keeps it from being restarted every frame.
        const GUIButton* thumb = m_sliders[i]->GetToddler();
        const bool held = thumb != nullptr && thumb->IsPressed();
        const bool playing =
            m_catalogue->GetSoundState(kPreviews[i]) == GameTools::SoundCatalogue::SOUND_PLAYING;
        if (held && !playing)
            m_catalogue->PlaySound(kPreviews[i], false, 0.0f);
        else if (!held && playing)
            m_catalogue->StopSound(kPreviews[i], false, 0.0f);
    }
    // The box changes only when its enabled state must flip. Enabling it brings back the stored
    // wide-screen choice, and disabling it unchecks it.
    const bool wanted = m_fullScreen->IsChecked() && m_wideScreenAvailable;
    if (m_wideScreen->IsOwnEnabled() != wanted)
    {
        m_wideScreen->SetEnabled(wanted);
        m_wideScreen->SetChecked(wanted && m_settings.wideScreen);
    }
}

void GameHandlerOptionsWindow::RecomputeWideScreen()
{
    // Without a window the aspect is 0, so any mode with a positive width and height counts as
    // offering wide screen.
    const float aspect = Window::instance != nullptr ? Window::instance->GetDesktopAspect() : 0.0f;
    m_wideScreenAvailable = IsWideScreenAvailable(Config::instance->GetValue("v_mode"), aspect);
}

void GameHandlerOptionsWindow::ApplyVolumes()
{
    SetGroupVolume("sounds", m_settings.soundVolume);
    SetGroupVolume("music", m_settings.musicVolume);
    SetGroupVolume("environment", m_settings.environmentVolume);
    SetGroupVolume("voices", m_settings.voiceVolume);
}

void GameHandlerOptionsWindow::ShowSettings()
{
    for (int i = 0; i < SLIDER_COUNT; ++i)
        m_sliders[i]->SetTick(VolumeToTick(LiveVolume(i)));
    m_fullScreen->SetChecked(m_settings.fullScreen);
    // A box left disabled shows unchecked until it is offered again.
    m_wideScreen->SetChecked(m_settings.wideScreen && m_wideScreen->IsOwnEnabled());
    m_customCursors->SetChecked(m_settings.customCursors);
}

bool GameHandlerOptionsWindow::StoreDisplaySettings()
{
    Config& config = *Config::instance;
    // When both already match, as on "ok" with untouched boxes, nothing is written and no
    // video-mode update is requested.
    if (m_settings.fullScreen == config.IsFullScreen() &&
        m_settings.wideScreen == config.IsWideScreen())
        return false;
    config.SetValue("v_fullscreen", m_settings.fullScreen ? "1" : "0");
    config.SetValue("v_widescreen", m_settings.wideScreen ? "1" : "0");
    RequestVideoModeUpdate();
    return true;
}

void GameHandlerOptionsWindow::StoreCustomCursors()
{
    Config::instance->SetValue("ui_custom_cursors", m_settings.customCursors ? "1" : "0");
}

void GameHandlerOptionsWindow::RequestVideoModeUpdate()
{
    // A command is pending while its state is false.
    Config::instance->SetCommandFlag("g_update_video_mode", false);
}

void GameHandlerOptionsWindow::SaveConfig()
{
    Config::instance->Save();
}

void GameHandlerOptionsWindow::SetGroupVolume(const char* group, float volume)
{
    // The catalogue and the interface group always receive the same finite value.
    volume = Finite(volume);
    m_catalogue->SetGroupVolume(group, volume);
    // The interface's own sounds follow the sound effects.
    if (std::string(group) == "sounds")
    {
        const auto* gui = m_catalogue->GetGroup(m_catalogue->GetGuiGroup());
        if (gui != nullptr)
            m_catalogue->SetGroupVolume(gui->name, volume);
    }
}

// Slider index 3, SLIDER_COUNT and any other index outside the first three all land on the voice
// volume.
float& GameHandlerOptionsWindow::LiveVolume(int slider)
{
    switch (slider)
    {
    case SLIDER_MUSIC:
        return m_settings.musicVolume;
    case SLIDER_ENVIRONMENT:
        return m_settings.environmentVolume;
    case SLIDER_SOUND:
        return m_settings.soundVolume;
    default:
        return m_settings.voiceVolume;
    }
}

} // namespace TheGame
