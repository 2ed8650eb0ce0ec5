/*
 * Builds the control test system on top of GuiTestSystem, publishing the timers, an optional real
 * window, the controls, the GUI manager and an optional sound stack through their static instance
 * pointers. The destructor tears these down in reverse order and clears each pointer first. Tests
 * script input with MoveTo and Mouse, then call Frame to step the clock, timers, window messages,
 * controls and GUI in that order, and EndFrame to clear per-frame input. Fonts and sounds are
 * written as files into the resource folder, then loaded through the GUI manager's own managers.
 */
#include "tests/gui/GuiControlsSystem.h"

#include "compat/dsound/DirectSoundControl.h"
#include "compat/win32/Win32Input.h"
#include "engine/core/SoundManager.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISoundGroupManager.h"
#include "engine/platform/Controls_DI8.h"
#include "engine/platform/SoundSystem_DS8.h"
#include "engine/platform/Window_WinOS.h"
#include "engine/resources/GUIFontManager.h"
#include "engine/resources/ShaderDescriptor.h"
#include "tests/support/SoundFileWriter.h"
#include "tests/support/fonts/FontFileWriter.h"
#include "tests/support/platform/SdlEvents.h"

using namespace ZephraEngine;

namespace TestSupport
{

// Sizes come in the fixed order windows, buttons, check boxes, sliders, labels, edit boxes, so two
// snapshots compare element by element.
std::array<std::size_t, 6> GuiPoolSizes(GUIManager& gui)
{
    return {gui.GetWindows().GetList().size(),    gui.GetButtons().GetList().size(),
            gui.GetCheckBoxes().GetList().size(), gui.GetSliders().GetList().size(),
            gui.GetTextLabels().GetList().size(), gui.GetEditBoxes().GetList().size()};
}

GuiControlsSystem::GuiControlsSystem(const ResourceTestOptions& options, bool realWindow)
    : m_clock(1000000000ull), m_timers(std::make_unique<TimerManager>()), m_gui(options)
{
    // Timers are published before anything else is made; if the GUI system failed, the remaining
    // members stay null and only Ok may be used.
    TimerManager::instance = m_timers.get();
    if (!m_gui.Ok())
        return;
    if (realWindow)
    {
        m_realWindow = std::make_unique<Window_WinOS>(L"Controls", false, nullptr, 0, options.width,
                                                      options.height, false, false, 0, 0, 0);
        // The real window replaces the published window until the destructor puts the fake one
        // back.
        ZephraEngine::Window::instance = m_realWindow.get();
        m_realWindow->SetMode(options.width, options.height, false, false, true);
    }
    // Pending SDL events are dropped before the controls exist, so no earlier input reaches the
    // first frame.
    FlushSdlEvents();
    m_controls = std::make_unique<Controls_DI8>();
    Controls::instance = m_controls.get();
    m_manager = std::make_unique<GUIManager>();
    GUIManager::instance = m_manager.get();
    m_manager->SetVirtualScreen(static_cast<float>(options.width),
                                static_cast<float>(options.height));
}

GuiControlsSystem::~GuiControlsSystem()
{
    // Each instance pointer is cleared before its object is freed, working back through
    // construction order.
    GUIManager::instance = nullptr;
    m_manager.reset();
    Controls::instance = nullptr;
    m_controls.reset();
    if (m_realWindow != nullptr)
    {
        m_realWindow.reset();
        ZephraEngine::Window::instance = &Window();
    }
    SoundManager::instance = nullptr;
    m_sounds.reset();
    if (m_soundSystem != nullptr)
    {
        SoundSystem::instance = nullptr;
        m_soundSystem.reset();
        // Restores the device backend that EnableSounds switched away from.
        compat::SetDirectSoundBackend(compat::DirectSoundBackend::Device);
    }
    TimerManager::instance = nullptr;
}

void GuiControlsSystem::EnableSounds(const std::vector<std::string>& groups, std::size_t count)
{
    // The sound stack is made only on the first call; later calls just add more sounds.
    if (m_soundSystem == nullptr)
    {
        compat::SetDirectSoundBackend(compat::DirectSoundBackend::Manual);
        m_soundSystem = std::make_unique<SoundSystem_DS8>(false);
        SoundSystem::instance = m_soundSystem.get();
        m_sounds = std::make_unique<SoundManager>();
        SoundManager::instance = m_sounds.get();
    }
    // One short sine WAV is written under every name; the file goes in with forward slashes while
    // the GUI sound manager gets the same path with backslashes.
    const std::string wav = MakePcmWav(WavFormat{}, Int16Bytes(SineSamples(1, 22050, 441, 440.0)));
    for (const std::string& group : groups)
        for (std::size_t i = 0; i < count; ++i)
        {
            const std::string file = "data/sounds/" + group + std::to_string(i) + ".wav";
            m_gui.Resources().Folder().WriteFile(file, wav);
            m_manager->GetSoundManager().AddSound(
                group, "data\\sounds\\" + group + std::to_string(i) + ".wav", true);
        }
}

std::vector<std::string> GuiControlsSystem::TakePlayedGroups()
{
    std::vector<std::string> played;
    if (m_sounds == nullptr)
        return played;
    for (const auto& [name, group] : m_manager->GetSoundManager().GetGroups())
        for (Sound* sound : group.sounds)
            if (m_sounds->GetRequests().count(sound) != 0)
                played.push_back(name);
    // Requests are cleared so the next call sees only new ones.
    m_sounds->GetRequests().clear();
    return played;
}

void GuiControlsSystem::MoveCursor(int x, int y)
{
    POINT point{x, y};
    // Converts the client pixel to screen coordinates, which SetCursorPos takes.
    ClientToScreen(Window().GetHandle(), &point);
    SetCursorPos(point.x, point.y);
}

void GuiControlsSystem::MoveTo(float x, float y)
{
    // Virtual y runs up while client rows run down: with height 768, y 10 goes to row 768 - 1 - 10
    // = 757.
    MoveCursor(static_cast<int>(x),
               static_cast<int>(Window().GetHeight()) - 1 - static_cast<int>(y));
}

void GuiControlsSystem::Mouse(bool down)
{
    m_controls->SetKeyState("MOUSE1", down);
}

void GuiControlsSystem::Frame(std::uint32_t milliseconds)
{
    // The clock moves first so the timers see the new time; messages are pumped before the
    // controls read input, and the GUI updates last on that input.
    m_clock.AdvanceMilliseconds(milliseconds);
    m_timers->Update();
    if (m_realWindow != nullptr)
        m_realWindow->PumpMessages();
    m_controls->Update();
    m_manager->Update();
}

void GuiControlsSystem::EndFrame()
{
    m_controls->EndFrame();
}

GUIFont* GuiControlsSystem::LoadFont(const std::string& name, const std::wstring& characters,
                                     const std::wstring& untypeable, const std::wstring& wide)
{
    FontFileSpec spec;
    spec.version = 202;
    // The caret character | is always added, and the wide characters become glyphs of the font as
    // well.
    const std::wstring all = characters + wide + L"|";
    for (wchar_t c : all)
    {
        FontGlyphRecord glyph;
        glyph.code = static_cast<std::uint16_t>(c);
        glyph.du = 0.1f;
        glyph.dv = 0.1f;
        // Wide glyphs get width ratio 1 and all others 0.5; characters listed in untypeable are
        // marked 0.
        glyph.widthRatio = wide.find(c) == std::wstring::npos ? 0.5f : 1.0f;
        glyph.typeable = untypeable.find(c) == std::wstring::npos ? 1 : 0;
        spec.glyphs.push_back(glyph);
    }
    const Bytes bytes = MakeFontFile(spec);
    const std::string file = "data/fonts/" + name + ".fnt";
    m_gui.Resources().Folder().WriteFile(file, std::string(bytes.begin(), bytes.end()));
    return m_manager->GetFontManager().LoadFont(false, name, "data\\fonts\\" + name + ".fnt",
                                                ShaderDescriptor());
}

} // namespace TestSupport
