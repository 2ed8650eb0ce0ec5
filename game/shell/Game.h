#pragma once

// The game object: the framework's hooks filled in for this game, and its
// screen handlers.

#include "framework/GameBase.h"

namespace TheGame
{

class GameHandlerPreview;

class Game : public GameFramework::GameBase
{
public:
    static constexpr std::int32_t kIconId = 101;
    static constexpr float kDefaultVolume = 0.7f;

    // Initializes the base, sets the window title and adds the handlers.
    explicit Game(const GameFramework::GameIdentity& identity);
    ~Game() override;

    void FillEngineSettings(ZephraEngine::EngineSettings& settings) override;
    void SetGUIVirtualScreen() override;
    // The GUI sounds of data\audio\gui_sounds.xml (when present), then the
    // sound catalogue.
    void LoadGameResources() override;
    GameFramework::LevelManagerBase* CreateLevelManager() override;
    GameFramework::ProfileManagerBase* CreateProfileManager() override;
    float GetDefaultMusicVolume() override;
    float GetDefaultEnvironmentVolume() override;
    float GetDefaultSoundVolume() override;
    float GetDefaultVoiceVolume() override;
    // Ends the game at the next frame when termination was requested.
    void FrameHookA() override;

    // Async-signal-safe: only sets a flag the next frame reads.
    static void RequestTermination();

    GameHandlerPreview* GetPreview() const { return m_preview; }

private:
    // Owned by the base's handler list.
    GameHandlerPreview* m_preview = nullptr;
};

} // namespace TheGame
