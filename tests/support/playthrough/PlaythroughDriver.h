#pragma once

// The program's game in this process, played as a player would: SDL events
// pushed before each frame, at window pixels worked out from the layers a
// step names. A fake clock moves 1/60 s a frame and 20 us a read, so busy
// waits end and loading still runs in stages. The user folder is a fresh
// temporary XDG tree with a windowed settings file; the programs the game
// starts are fakes that write down their arguments.
// Under the fake clock the sound is mixed to that clock each frame rather
// than played out in real time, so a sound ends at the same frame in every
// run and the frames' clock reads do not depend on the machine's speed.
// QM_PLAYTHROUGH_TRACE=1 prints each variable's change and its frame, the
// way to find the gates of a new playthrough.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compat/d3d8/D3D8Control.h"
#include "compat/dsound/DirectSoundControl.h"
#include "compat/win32/WindowSystem.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakePrograms.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"
#include "tests/support/playthrough/PlayScript.h"

namespace SceneTools
{
class SceneLayer;
class ScenePlayer;
} // namespace SceneTools

namespace TheGame
{
class Game;
}

namespace TestSupport
{

class PlaythroughDriver
{
public:
    struct Options
    {
        // The window (and so the screenshots) in pixels.
        std::uint32_t width = 512;
        std::uint32_t height = 384;
        // Off for a human at the controls: real time and a real window.
        bool fakeClock = true;
        bool headless = true;
        // The headless desktop, and the settings' full screen and wide
        // screen; full screen takes the desktop's mode.
        std::uint32_t desktopWidth = 1920;
        std::uint32_t desktopHeight = 1080;
        bool fullScreen = false;
        bool wideScreen = false;
        // A scripted click must land where its layer is drawn on top.
        bool clicksSeen = true;
    };

    explicit PlaythroughDriver(const Options& options);
    ~PlaythroughDriver();

    PlaythroughDriver(const PlaythroughDriver&) = delete;
    PlaythroughDriver& operator=(const PlaythroughDriver&) = delete;

    // The game over a copy of content (its "data", "logos" and any
    // "extras"), or over content itself when copy is false.
    void Install(const std::filesystem::path& content, bool copy = true);
    void Start();
    // The game ends and is built again over the same folders.
    void Restart();
    void Stop();

    // One frame: the clock moves, then the game ticks.
    void Tick();
    // Runs after every later frame (a recorder watching the play).
    void AfterEachFrame(std::function<void()> step) { m_afterFrame = std::move(step); }
    // Frames until the variable holds value; throws after maxFrames.
    void WaitVar(const std::string& name, const std::string& value, std::uint64_t maxFrames);

    // A left click at the centre of the layer's rectangle, through the
    // letterbox to window pixels. Throws when the scene or layer is missing
    // or another layer (or none) takes the mouse there, and (clicksSeen) when
    // the layer is not seen there: the frame drawn without it, or without
    // any of its parent layers, looks the same around the click.
    void ClickLayer(const std::string& scene, const std::string& path);
    void Type(const std::string& utf8);
    void Key(const std::string& name);
    // A point of the GUI's 1024 x 768 screen, origin lower left.
    void Move(float x, float y);
    void Down(const std::string& button = "left");
    void Up(const std::string& button = "left");
    // Events for the next Tick only, at window pixels (rows from the top):
    // input that is no step of a script, such as a soak's random play.
    void QueueMotion(int windowX, int windowY);
    void QueueButton(const std::string& button, bool down);
    // SDL's name of the key ("Escape", "Left Alt"); false when SDL knows none.
    bool QueueKey(const std::string& name, bool down);
    void QueueText(const std::string& utf8);
    // Wheel steps, away from the player when positive.
    void QueueWheel(int steps);
    // The window losing the keyboard focus to another program, or getting
    // it back.
    void QueueFocus(bool gained);
    // The frame drawn again and read back whole: RGBA rows from the top.
    Picture Screenshot();

    // Runs every step; a failing step throws PlayScriptError naming its line.
    // Screenshots go to onScreenshot.
    void Play(const PlayScript& script,
              const std::function<void(const std::string&, const Picture&)>& onScreenshot);

    TheGame::Game& Game() const { return *m_game; }
    bool IsRunning() const { return m_game != nullptr; }
    FakePrograms& Programs() { return m_programs; }
    std::uint64_t GetFrameCount() const { return m_frames; }
    // The warning and error lines of every log the game wrote up to its last
    // Stop (or Restart).
    const std::vector<std::string>& LoggedProblems() const { return m_loggedProblems; }

    // The game's variable, else the current gameplay's.
    std::string Var(const std::string& name) const;
    // Every variable of the game and the current gameplay ("name" -> value;
    // the gameplay's win).
    std::map<std::string, std::string> Variables() const;
    // Every scene a step may name: the location (by its place), its
    // close-ups, HUD and inventory ("inventory"), the interface, the menu.
    struct NamedScene
    {
        std::string name;
        SceneTools::ScenePlayer* player;
    };
    std::vector<NamedScene> Scenes() const;
    SceneTools::ScenePlayer* FindScene(const std::string& name) const;

    // The window pixel of a point of the GUI's screen (origin lower left).
    void ToWindow(float x, float y, int& windowX, int& windowY) const;
    // The GUI's point of a window pixel.
    void FromWindow(int windowX, int windowY, float& x, float& y) const;

    const std::filesystem::path& Folder() const { return m_folder.Path(); }
    std::filesystem::path UserFolder() const;
    std::filesystem::path InstallFolder() const { return m_install; }

private:
    std::uint32_t WindowId() const;
    // A full-screen window covers the described desktop, not SDL's own.
    void KeepDisplaySize();
    // How far a full screen of another shape than the picture stretches it
    // across (wider desktop) or shrinks it down (narrower); 1 without one.
    static float LetterboxScale();
    bool IsDrawnAt(const SceneTools::SceneLayer& layer, int windowX, int windowY);
    void TraceChanges();

    Options m_options;
    TempDir m_folder;
    std::unique_ptr<FakeClock> m_clock;
    ScopedEnvironment m_data;
    ScopedEnvironment m_config;
    FakePrograms m_programs;
    compat::DisplayDescription m_desktop;
    compat::D3D8DisplayDescription m_adapter;
    compat::DirectSoundBackend m_soundBackend = compat::DirectSoundBackend::Device;
    std::vector<float> m_mixed;
    std::filesystem::path m_install;
    std::unique_ptr<TheGame::Game> m_game;
    std::uint64_t m_frames = 0;
    int m_mouseX = 0;
    int m_mouseY = 0;
    std::function<void()> m_afterFrame;
    bool m_trace = false;
    std::map<std::string, std::string> m_traced;
    std::vector<std::string> m_loggedProblems;
};

} // namespace TestSupport
