#pragma once

// The scenes of one location, run in lock step: they share one variable
// store and one event manager, and in every frame the scripts of all scenes
// run before any scene updates its layers, so a script of one scene can
// animate the layers of another in the same frame.

#include <memory>
#include <string>
#include <vector>

namespace ZephraEngine
{
class GUIWindow;
}

namespace GameTools
{
class DataKeeper;
class SoundCatalogue;
} // namespace GameTools

namespace GUITools
{
class GUITextTool;
}

namespace SceneTools
{

class SceneEventManager;
class ScenePlayer;
class SceneVariableManager;

class ScenePlayersGroup
{
public:
    // Nothing is owned; textTool and sounds may be null.
    ScenePlayersGroup(GameTools::DataKeeper& keeper, GUITools::GUITextTool* textTool,
                      GameTools::SoundCatalogue* sounds, SceneVariableManager& variables,
                      SceneEventManager& events);
    virtual ~ScenePlayersGroup();

    ScenePlayersGroup(const ScenePlayersGroup&) = delete;
    ScenePlayersGroup& operator=(const ScenePlayersGroup&) = delete;

    // Loads the scene into the group, stopped; an empty name lists it under
    // the scene's own name.
    ScenePlayer& AddScene(const std::string& fileName, ZephraEngine::GUIWindow* parentWindow,
                          const std::string& name);
    // Once a frame: timers of running scenes, scripts of all, scene updates
    // of all, run-out timers of all, each pass over every scene in turn.
    void Update();
    void SetPaused(bool paused);
    // The first scene listed under that name, or null.
    ScenePlayer* FindPlayer(const std::string& name) const;

    const std::vector<std::unique_ptr<ScenePlayer>>& GetPlayers() const { return m_players; }
    const std::vector<std::string>& GetFileNames() const { return m_fileNames; }
    const std::vector<std::string>& GetNames() const { return m_names; }

private:
    GameTools::DataKeeper* m_keeper;
    GUITools::GUITextTool* m_textTool;
    GameTools::SoundCatalogue* m_sounds;
    SceneVariableManager* m_variables;
    SceneEventManager* m_events;
    std::vector<std::unique_ptr<ScenePlayer>> m_players;
    std::vector<std::string> m_fileNames;
    std::vector<std::string> m_names;
};

} // namespace SceneTools
