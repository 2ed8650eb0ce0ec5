#pragma once

// One playing scene: the scene file's layers, animations, event maps,
// timers, sounds and scripts, run frame by frame by its owner, and the
// questions scripts and game code ask about it. Content and lookup errors
// abort through the log (FatalError reaches the owner).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/LiveCount.h"
#include "tools/XMLNode.h"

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

class SceneAnimationContainer;
class SceneEventManager;
class SceneLayer;
class SceneLayerContainer;
class SceneScriptManager;
class SceneState;
class SceneSoundManager;
class SceneTimerManager;
class SceneVariableManager;

class ScenePlayer : public ZephraEngine::LiveCount<ScenePlayer>
{
public:
    enum PlayState : std::int32_t
    {
        PLAY_STOPPED = 0,
        PLAY_PAUSED = 1,
        PLAY_RUNNING = 2,
    };
    static constexpr std::int32_t kLoaded = -1;

    // Loads the scene completely, stopped. variables and events may be null:
    // the player then makes and owns its own. textTool and sounds may be
    // null.
    ScenePlayer(const std::string& fileName, GameTools::DataKeeper& keeper,
                ZephraEngine::GUIWindow* parentWindow, GUITools::GUITextTool* textTool,
                GameTools::SoundCatalogue* sounds, SceneVariableManager* variables,
                SceneEventManager* events, bool inGroup);
    // A shared event manager forgets this scene's layers first.
    virtual ~ScenePlayer();

    ScenePlayer(const ScenePlayer&) = delete;
    ScenePlayer& operator=(const ScenePlayer&) = delete;

    // A stopped scene starts running from its first frame; otherwise nothing.
    void Play();
    // The owner's call, once a frame.
    void Update();
    // Between running and paused only.
    void SetPaused(bool paused);
    // What a running frame does; a players group calls the parts itself.
    void UpdateFrame();
    void UpdateScripts();

    void FireEvent(const std::string& event);
    void FireEvent(const std::string& event, float startTime);
    // Only layers whose path contains layers (when it is not empty).
    void FireEvent(const std::string& event, const std::string& layers, float startTime);
    void PlayAnimationOnLayer(const std::string& animation, const std::string& path);
    // type: fade, model, shader, video, movement or text_label.
    bool IsAnimationComplete(const std::string& type, const std::string& path);
    bool IsPlayingAnimation(const std::string& type, const std::string& path);

    bool IsLayer(const std::string& path) const;
    SceneLayer* GetLayer(std::string_view path) const;
    // False for every input query while the layers' input is off.
    bool IsMouseOnLayer(const std::string& path) const;
    bool IsMouseClickedOnLayer(const std::string& path) const;
    bool IsButtonPushed(const std::string& path) const;
    // The same for a layer of this scene a caller holds, without the look-up.
    bool IsButtonPushed(const SceneLayer& layer) const;
    bool IsKeyPressed(const std::string& key) const;
    bool IsKeyPressedOnce(const std::string& key) const;
    bool IsAnyKeyPressed() const;
    bool IsAnyKeyPressedOnce() const;
    // The hovered layer's cursor name; "" when nothing is hovered.
    std::string GetHoveredLayerCursor() const;
    std::string GetSliderTickStr(const std::string& path) const;
    std::string GetSliderTickCountStr(const std::string& path) const;

    std::string GetVar(const std::string& name) const;
    void SetVar(const std::string& name, const std::string& value);
    void CreateTimer(const std::string& name, float seconds);
    void CreateTimer(const std::string& name, float minimum, float maximum);
    bool IsTimerElapsed(const std::string& name) const;
    void PlaySound(const std::string& name);
    void PlaySound(const std::string& name, std::int32_t group);
    void StopSound(const std::string& name);
    void StopSound(const std::string& name, float fadeTime);
    void MuteSoundsGroup(std::int32_t group);
    void UnmuteSoundsGroup(std::int32_t group);
    void SetSoundsGroupVolumeMultiplier(std::int32_t group, float factor);
    bool IsSoundComplete(const std::string& name) const;
    bool IsPlayingSound(const std::string& name) const;
    void DbgWrite(const std::string& text);

    // An empty state shaped like the live scene; it carries the variables
    // only when the player owns them.
    std::unique_ptr<SceneState> CreateState() const;
    // Fills the state; it is then filled.
    void SaveState(SceneState& state) const;
    // Applies a filled state (saved, or read whole from a file); "init" and
    // "_init" do not run again. A state that is not filled is logged and the
    // scene stays as built.
    void LoadState(const SceneState& state);

    const std::string& GetName() const { return m_name; }
    const std::string& GetFileName() const { return m_fileName; }
    GameTools::XMLNode<char>& GetRoot() const { return *m_root; }
    SceneAnimationContainer& GetAnimations() const { return *m_animations; }
    SceneLayerContainer& GetLayers() const { return *m_layers; }
    SceneEventManager& GetEvents() const { return *m_events; }
    SceneTimerManager& GetTimers() const { return *m_timers; }
    SceneSoundManager& GetSounds() const { return *m_sounds; }
    SceneScriptManager& GetScripts() const { return *m_scripts; }
    SceneVariableManager& GetVariables() const { return *m_variables; }
    ZephraEngine::GUIWindow* GetSceneWindow() const { return m_sceneWindow; }
    bool IsInGroup() const { return m_inGroup; }
    std::int32_t GetPlayState() const { return m_playState; }
    std::int32_t GetLoadStage() const { return m_loadStage; }
    float GetSceneTime() const { return m_sceneTime; }
    bool IsInitPending() const { return m_initPending; }
    bool IsStartupDone() const { return m_startupDone; }

private:
    void Init(ZephraEngine::GUIWindow* parentWindow, SceneVariableManager* variables,
              SceneEventManager* events);
    void Load(const std::string& fileName);
    // Any Error but an abort becomes an abort naming the file.
    void Build(GameTools::XMLNode<char>& root);
    void LoadMaps(GameTools::XMLNode<char>& root);
    void LoadScripts(GameTools::XMLNode<char>& root);
    void CheckLoaded() const;
    // What the destructor does, in its order; also undoes a failed build.
    void Release();
    SceneLayer& FindQueryLayer(const std::string& function, const std::string& path) const;
    std::uint32_t QueryTypeId(const std::string& function, const std::string& type) const;

    std::string m_name;
    GameTools::DataKeeper* m_keeper;
    GUITools::GUITextTool* m_textTool;
    GameTools::SoundCatalogue* m_catalogue;
    std::string m_fileName;
    std::unique_ptr<GameTools::XMLNode<char>> m_root;
    std::unique_ptr<SceneAnimationContainer> m_animations;
    std::unique_ptr<SceneLayerContainer> m_layers;
    std::unique_ptr<SceneEventManager> m_ownEvents;
    SceneEventManager* m_events = nullptr;
    std::unique_ptr<SceneTimerManager> m_timers;
    std::unique_ptr<SceneSoundManager> m_sounds;
    std::unique_ptr<SceneScriptManager> m_scripts;
    ZephraEngine::GUIWindow* m_sceneWindow = nullptr;
    std::unique_ptr<SceneVariableManager> m_ownVariables;
    SceneVariableManager* m_variables = nullptr;
    bool m_inGroup;
    std::int32_t m_playState = PLAY_STOPPED;
    std::int32_t m_loadStage = 0;
    float m_sceneTime = 0.0f;
    bool m_initPending = true;
    bool m_startupDone = false;
};

} // namespace SceneTools
