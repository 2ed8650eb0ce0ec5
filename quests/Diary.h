#pragma once

// The in-game diary: a scene of its own over the game variables, opened and
// closed by the game logic with a sound each way. While it is open a click
// on one of its layers calls the script function named after the layer.

#include <memory>
#include <string>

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
class ScenePlayer;
class SceneVariableManager;
} // namespace SceneTools

namespace VovizUrozez
{

class ProfileHOG;

class Diary
{
public:
    // sounds and textTool may be null.
    Diary(const std::string& name, const std::string& sceneFile, const std::string& openSound,
          const std::string& closeSound, ZephraEngine::GUIWindow* parentWindow,
          GUITools::GUITextTool* textTool, GameTools::DataKeeper& keeper,
          GameTools::SoundCatalogue* sounds, SceneTools::SceneVariableManager& variables);
    // The scene player, then the own window.
    virtual ~Diary();

    Diary(const Diary&) = delete;
    Diary& operator=(const Diary&) = delete;

    void Update(bool inputBlocked);
    // A second Open or Close does nothing, and plays nothing.
    void Open();
    void Close();
    // The scene through the profile and the open flag through a game
    // variable.
    void SaveState(ProfileHOG& profile);
    void LoadState(ProfileHOG& profile);

    bool IsOpen() const { return m_open; }
    // The script asked to close the diary in the last update.
    bool IsCloseRequested() const { return m_closeRequested; }
    SceneTools::ScenePlayer& GetPlayer() const { return *m_player; }
    ZephraEngine::GUIWindow* GetWindow() const { return m_window; }

    // "ON_CLICK_" + the path with every "/" as "___".
    static std::string ClickFunction(const std::string& layerPath);

private:
    void CallIfDefined(bool defined, const char* function);

    std::string m_name;
    std::string m_sceneFile;
    std::string m_openSound;
    std::string m_closeSound;
    // Handed to the scene player at construction and kept with it.
    [[maybe_unused]] GameTools::DataKeeper* m_keeper;
    GameTools::SoundCatalogue* m_sounds;
    SceneTools::SceneVariableManager* m_variables;
    ZephraEngine::GUIWindow* m_window = nullptr;
    std::unique_ptr<SceneTools::ScenePlayer> m_player;
    std::string* m_stateVar = nullptr;
    std::string* m_closeVar = nullptr;
    bool m_open = false;
    bool m_closeRequested = false;
    bool m_hasOpenHandler = false;
    bool m_hasCloseHandler = false;
};

} // namespace VovizUrozez
