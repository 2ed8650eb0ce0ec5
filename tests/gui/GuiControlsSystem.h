#pragma once

// What the control suites run on: the GUI test system (offscreen render
// system, shader and model managers) with the timers on a fake clock, the
// DirectInput controls and a GUI manager, each published as its service.
// Input is scripted through the controls' key states, the compat cursor and
// the window's typed input; Frame runs the GUI's step as the engine does.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Vector2.h"
#include "tests/gui/GuiTestSystem.h"
#include "tests/support/FakeClock.h"

namespace ZephraEngine
{
class Controls_DI8;
class GUIFont;
class GUIManager;
class SoundManager;
class SoundSystem_DS8;
class TimerManager;
class Window_WinOS;
} // namespace ZephraEngine

namespace TestSupport
{

// A point as a pair, which the test macros compare and print.
inline std::pair<float, float> XY(const ZephraEngine::Vector2& point)
{
    return {point.x, point.y};
}

// The six control pools' sizes: windows, buttons, check boxes, sliders,
// labels, edit boxes.
std::array<std::size_t, 6> GuiPoolSizes(ZephraEngine::GUIManager& gui);

class GuiControlsSystem
{
public:
    // realWindow: input comes from a real window on the offscreen driver
    // (published in place of the fake one), fed by pushed SDL events.
    explicit GuiControlsSystem(const ResourceTestOptions& options = {.width = 1024, .height = 768},
                               bool realWindow = false);
    ~GuiControlsSystem();

    GuiControlsSystem(const GuiControlsSystem&) = delete;
    GuiControlsSystem& operator=(const GuiControlsSystem&) = delete;

    bool Ok() const { return m_gui.Ok(); }
    GuiTestSystem& Gui() { return m_gui; }
    FakeWindow& Window() { return m_gui.Resources().Window(); }
    // Null unless made with realWindow.
    ZephraEngine::Window_WinOS* RealWindow() const { return m_realWindow.get(); }
    FakeClock& Clock() { return m_clock; }
    ZephraEngine::TimerManager& Timers() { return *m_timers; }
    ZephraEngine::Controls_DI8& Input() { return *m_controls; }
    ZephraEngine::GUIManager& Manager() { return *m_manager; }

    // Moves the system cursor to a client pixel.
    void MoveCursor(int x, int y);
    // Moves it to a point of the virtual screen, which is the client area.
    void MoveTo(float x, float y);
    // MOUSE1 down or up.
    void Mouse(bool down);
    // The clock moves on by milliseconds, the timers, the window and the
    // controls step, the GUI updates.
    // Input scripted before it is seen in this frame; EndFrame clears it.
    void Frame(std::uint32_t milliseconds = 20);
    void EndFrame();

    // A sound system on a manual device and a sound manager (made once);
    // each group gets count more short WAV sounds.
    void EnableSounds(const std::vector<std::string>& groups, std::size_t count = 1);
    // The groups whose sounds were queued since the last call, one entry per
    // sound, in group name order.
    std::vector<std::string> TakePlayedGroups();

    // A font of fixed-width glyphs for the given characters (plus "|"),
    // registered under name: each glyph is half as wide as high, and
    // version 202 marks the non-typeable ones; the wide ones are square.
    ZephraEngine::GUIFont* LoadFont(const std::string& name, const std::wstring& characters,
                                    const std::wstring& untypeable = L"",
                                    const std::wstring& wide = L"");

private:
    FakeClock m_clock;
    std::unique_ptr<ZephraEngine::TimerManager> m_timers;
    GuiTestSystem m_gui;
    std::unique_ptr<ZephraEngine::SoundSystem_DS8> m_soundSystem;
    std::unique_ptr<ZephraEngine::SoundManager> m_sounds;
    std::unique_ptr<ZephraEngine::Window_WinOS> m_realWindow;
    std::unique_ptr<ZephraEngine::Controls_DI8> m_controls;
    std::unique_ptr<ZephraEngine::GUIManager> m_manager;
};

} // namespace TestSupport
