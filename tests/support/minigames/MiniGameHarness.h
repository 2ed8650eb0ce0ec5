#pragma once

// One minigame opened the way the game opens it: the scene suites'
// offscreen system (GUI, data keeper, controls, timers on a fake clock), a
// location scene "workshop" whose layer "host" names the minigame and whose
// script writes a log line for each completion and kill call, the level's
// "mini_games" entry, a profile whose current gameplay keeps the states in
// a temporary folder, and a real minigame manager with the game's factory.
// Frames are 1/60 s.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/scenes/SceneTestSystem.h"
#include "tests/support/SceneXml.h"

namespace GameTools
{
class SoundCatalogue;
template <typename T>
class XMLNode;
} // namespace GameTools

namespace SceneTools
{
class SceneEventManager;
class ScenePlayer;
class ScenePlayersGroup;
class SceneVariableManager;
} // namespace SceneTools

namespace VovizUrozez
{
class GameplayProgress;
class MiniGameBase;
class MiniGamesManager;
class ProfileHOG;
} // namespace VovizUrozez

namespace TheGame
{
class MiniGamesFactory;
}

namespace TestSupport
{

class MiniGameHarness
{
public:
    static constexpr const char* kLocationScene = "data\\scenes\\workshop\\workshop.xml";
    static constexpr const char* kHostLayer = "host";
    // The nanoseconds of one frame.
    static constexpr std::uint64_t kFrameNanoseconds = 16666667;

    MiniGameHarness();
    ~MiniGameHarness();

    MiniGameHarness(const MiniGameHarness&) = delete;
    MiniGameHarness& operator=(const MiniGameHarness&) = delete;

    bool Ok() const { return m_system.Ok(); }
    SceneTestSystem& System() { return m_system; }
    void WriteFile(const std::string& path, const std::string& text);

    // The circles puzzle's pack, glow shader and configuration file
    // ("data\mini_games\circles.xml" holding config).
    void InstallCircles(const std::string& config);

    // A sound catalogue of these names (as the games name them, each a
    // short quiet sound) that the manager of the next Prepare hands to its
    // minigames; Step counts their starts.
    void EnableSounds(const std::vector<std::string>& names);
    // Frames in which the sound started since EnableSounds.
    std::size_t Plays(const std::string& name) const;

    // Plain layers the next Prepare adds to the location beside the host.
    void AddLayers(const std::vector<std::string>& names);
    // One more layer of the next Prepare, with its attributes as given.
    void AddLayer(const std::string& path, const XmlAttributes& attributes);

    // Writes the location and the level entry
    // <name type="type" attributes...>children...</name>, registers the
    // minigame with the host layer (closed) and makes the manager.
    void Prepare(const std::string& name, const std::string& type,
                 const XmlAttributes& attributes = {},
                 const std::vector<XmlElement>& children = {});
    // The minigame's element of the level entry Prepare wrote, for child
    // elements the attributes cannot give.
    GameTools::XMLNode<char>& Entry();
    // Enables the host layer and runs one frame: the manager opens the
    // minigame (and restores its kept or saved state).
    void Open();
    // Disables the host layer and runs one frame: the manager keeps the
    // state and deletes the minigame.
    void Close();

    // Frames of 1/60 s: clock, controls, GUI, sprites, then the manager.
    void Step(int frames = 1);
    // Moves the cursor to a GUI point.
    void MoveTo(float x, float y);
    // MOUSE1 down during one frame and up in the next.
    void Click(float x, float y);
    // MOUSE1 held or released from the next frame on.
    void Hold(bool down);
    // The manager blocks the minigame's input from the next frame on.
    void BlockInput(bool blocked) { m_inputBlocked = blocked; }

    VovizUrozez::MiniGamesManager& Manager() { return *m_manager; }
    // The running minigame, or null.
    VovizUrozez::MiniGameBase* Game() const;
    template <typename T>
    T& GameAs() const
    {
        return dynamic_cast<T&>(*Game());
    }
    VovizUrozez::GameplayProgress& Progress();
    VovizUrozez::ProfileHOG& Profile() { return *m_profile; }
    // The current gameplay's variables, which the scenes and the manager
    // use.
    SceneTools::SceneVariableManager& Variables();
    std::string Var(const std::string& name) const;
    void SetVar(const std::string& name, const std::string& value);

    // Every kept state written in one save batch; false when it failed.
    bool Save();
    // The folder of the minigame's files ("\" separated, engine path).
    std::wstring StateFolder(const std::string& name);
    // The file's bytes, or "(missing)".
    std::string ReadStateFile(const std::string& name, const std::string& file);
    void WriteStateFile(const std::string& name, const std::string& file, const std::string& bytes);

    // Lines the location script wrote for ON_MINI_GAME_COMPLETE_<name>,
    // respectively ON_MINI_GAME_KILL_<name>, since the last ClearLog.
    std::size_t CompleteCalls() const;
    std::size_t KillCalls() const;
    // Lines of exactly this text, respectively at this level or higher.
    std::size_t CountText(const std::wstring& text) const;
    std::size_t CountLines(std::int32_t level) const;
    std::wstring FirstLine(std::int32_t level) const;
    void ClearLog();

private:
    std::size_t CountScriptLine(const std::string& function) const;

    SceneTestSystem m_system;
    std::unique_ptr<SceneTools::SceneEventManager> m_events;
    std::unique_ptr<SceneTools::ScenePlayersGroup> m_group;
    std::unique_ptr<VovizUrozez::ProfileHOG> m_profile;
    std::unique_ptr<TheGame::MiniGamesFactory> m_factory;
    std::unique_ptr<GameTools::XMLNode<char>> m_level;
    std::unique_ptr<GameTools::SoundCatalogue> m_sounds;
    // Per sound: the last start seen and the frames it started in.
    std::map<std::string, std::pair<std::uint64_t, std::size_t>> m_starts;
    std::unique_ptr<VovizUrozez::MiniGamesManager> m_manager;
    SceneTools::ScenePlayer* m_location = nullptr;
    std::string m_name;
    std::vector<std::pair<std::string, XmlAttributes>> m_extraLayers;
    bool m_inputBlocked = false;
};

} // namespace TestSupport
