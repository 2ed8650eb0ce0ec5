#pragma once

// The game logic under test: the whole game (offscreen GUI, manual mixer, a
// fake clock, a temporary XDG folder) over a copy of the sample content that
// a test changes before Start, a current profile, and the location keeper
// the loading handler would make. Effects come from a recording maker.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compat/d3d8/D3D8Control.h"
#include "compat/win32/WindowSystem.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

namespace GameTools
{
class DataKeeper;
}

namespace SceneTools
{
class SceneVariableManager;
}

namespace TheGame
{
class Game;
class GameLogic;
class GameLogicData;
struct HintSkipTimings;
class Profile;
} // namespace TheGame

namespace TestSupport
{

class GameLogicHarness
{
public:
    static constexpr const char* kProfileName = "Ann";

    GameLogicHarness();
    ~GameLogicHarness();

    GameLogicHarness(const GameLogicHarness&) = delete;
    GameLogicHarness& operator=(const GameLogicHarness&) = delete;

    // The copy of the sample content.
    const std::filesystem::path& Install() const { return m_install; }
    // A file below the install ("/" separators).
    void Write(const std::string& relative, const std::string& text) const;
    // The sample's first level with these stages added to it (each a whole
    // stage element).
    void AddStages(const std::vector<std::string>& stages) const;
    // A stage element of the place (scene "<place>/<place>.xml") loading one
    // resource list ("\" separators).
    static std::string PlainStage(const std::string& place, const std::string& resourceList);

    // Before Start: no logos and no menus, and the main menu taken down once
    // started, as Play leaves the screen: only the interface lies over a
    // location made here (for reading its pixels).
    void SkipMenus();
    // The game, with profile kProfileName current (made when missing).
    void Start();
    // The game ends and starts again over the same folders.
    void Restart();

    // A game logic of the stage of that place, on a fresh location keeper
    // with a 0.25 s budget and per-frame loading on.
    std::unique_ptr<TheGame::GameLogic> Make(const std::string& place);
    // Load until it answers true: the number of calls, -1 after limit calls.
    int LoadFully(TheGame::GameLogic& logic, int limit = 64);
    // Game frames, the clock moving milliseconds before each.
    void RunFrames(int count, std::uint32_t milliseconds = 20);
    // Runs step in every later game frame after the game's handlers, while
    // the frame's input still stands (as the game-logic handler runs it).
    void RunEachFrame(std::function<void()> step);

    // 0xRRGGBB at a point of the GUI's screen (origin lower left) as the
    // last game frame drew it; throws when there is no back buffer there.
    std::uint32_t PixelAt(int x, int y) const;

    TheGame::Game& Game() const { return *m_game; }
    TheGame::Profile& Profile() const;
    // The keeper of the last game logic made.
    TheGame::GameLogicData& LocationData() const { return *m_locationData.back(); }
    // Frees the keepers of earlier game logics; only once all of them are gone.
    void DropLocationData();
    FakeClock& Clock() { return m_clock; }

    std::filesystem::path UserFolder() const;
    // The current gameplay's folder as a native path.
    std::filesystem::path GameplayFolder() const;
    // Every file below the user folder but the log.
    std::map<std::string, std::string> Snapshot() const;
    // Full paths of the layers the effects maker was asked about.
    const std::vector<std::string>& EffectLayers() const { return *m_effectLayers; }
    void ClearEffectLayers() { m_effectLayers->clear(); }

    // What the recording maker was given, one entry per factory made.
    struct EffectsMakerCall
    {
        GameTools::DataKeeper* dataKeeper;
        GameTools::DataKeeper* resources;
        const TheGame::HintSkipTimings* timings;
        SceneTools::SceneVariableManager* variables;
    };
    const std::vector<EffectsMakerCall>& EffectsMade() const { return *m_effectsMade; }
    // The program's effects maker instead of the recording one.
    static void UseGameEffects();

private:
    TempDir m_folder;
    FakeClock m_clock;
    ScopedEnvironment m_data;
    ScopedEnvironment m_config;
    compat::DisplayDescription m_desktop;
    compat::D3D8DisplayDescription m_adapter;
    std::filesystem::path m_install;
    std::shared_ptr<std::vector<std::string>> m_effectLayers;
    std::shared_ptr<std::vector<EffectsMakerCall>> m_effectsMade;
    bool m_skipMenus = false;
    std::unique_ptr<TheGame::Game> m_game;
    // Kept until the game goes: a game logic may outlive the next Make.
    std::vector<std::unique_ptr<TheGame::GameLogicData>> m_locationData;
};

} // namespace TestSupport
