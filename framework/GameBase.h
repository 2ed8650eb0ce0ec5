#pragma once

// The application object a game derives from: it owns the engine and the
// game-wide tools, keeps the installation's identity and folders, and runs
// one frame of the whole game in Tick.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/GameIdentity.h"

namespace ZephraEngine
{
class Engine;
class GUISoundGroupManager;
class GUITextLabel;
class TextureManager;
struct EngineSettings;
} // namespace ZephraEngine

namespace GameTools
{
class SoundCatalogue;
}

namespace GUITools
{
class GUIFontTool;
class GUITextTool;
} // namespace GUITools

namespace GameFramework
{

class GameHandlerBase;
class GameLogicBase;
class LevelManagerBase;
class ProfileManagerBase;

class GameBase
{
public:
    // Stores the identity and computes the user folder; no engine exists yet.
    explicit GameBase(const GameIdentity& identity);
    // Label, handlers, profile and level managers, sprites, tools, catalogue,
    // then the engine. A derived game destroys its own objects first.
    virtual ~GameBase();

    GameBase(const GameBase&) = delete;
    GameBase& operator=(const GameBase&) = delete;

    virtual void Tick();
    // Creates the engine and the tools; the derived constructor calls it.
    virtual void Initialize();
    virtual void FillEngineSettings(ZephraEngine::EngineSettings& settings);
    virtual void SetGUIVirtualScreen();
    virtual void RegisterConsoleVariables();
    // The developer console over "data\console\console"; not called by
    // Initialize.
    virtual void CreateConsole();
    virtual void LoadGameResources();
    virtual LevelManagerBase* CreateLevelManager() = 0;
    virtual ProfileManagerBase* CreateProfileManager() = 0;
    virtual void ProcessDebugCommands();
    virtual void FrameHookA();
    virtual void FrameHookB();
    // The catalogue, the handlers in list order, the statistics label.
    virtual void Update();
    virtual float GetDefaultMusicVolume();
    virtual float GetDefaultEnvironmentVolume();
    virtual float GetDefaultSoundVolume();
    virtual float GetDefaultVoiceVolume();
    virtual void OnDeviceReset();
    // False leaves this frame undrawn: it is updated as any other, but the
    // screen keeps the last picture drawn.
    virtual bool IsFrameDrawn();
    // True while a screen asked for in the last frame still waits for its
    // contents: an inactive game runs its next frame too, so what it shows
    // while it waits is whole.
    virtual bool IsScreenPending();

    const GameIdentity& GetIdentity() const { return m_identity; }
    // The user folder with the distributor once Initialize has run.
    const std::wstring& GetUserFolder() const { return m_userFolder; }
    ZephraEngine::Engine* GetEngine() const { return m_engine.get(); }
    GameTools::SoundCatalogue* GetSoundCatalogue() const { return m_soundCatalogue.get(); }
    GUITools::GUITextTool* GetTextTool() const { return m_textTool.get(); }
    GUITools::GUIFontTool* GetFontTool() const { return m_fontTool.get(); }
    LevelManagerBase* GetLevelManager() const { return m_levelManager.get(); }
    ProfileManagerBase* GetProfileManager() const { return m_profileManager.get(); }
    ZephraEngine::GUITextLabel* GetStatisticsLabel() const { return m_statisticsLabel; }
    std::vector<GameHandlerBase*>& GetHandlers() { return m_handlers; }
    GameLogicBase* GetCurrentGameLogic() const { return m_currentGameLogic; }
    // The last frame was drawn and presented.
    bool WasFrameDrawn() const { return m_frameDrawn; }
    void SetCurrentGameLogic(GameLogicBase* logic) { m_currentGameLogic = logic; }

protected:
    GameIdentity m_identity;
    std::wstring m_userFolder;
    std::unique_ptr<ZephraEngine::Engine> m_engine;
    ZephraEngine::TextureManager* m_textureManager = nullptr;
    ZephraEngine::GUISoundGroupManager* m_guiSoundManager = nullptr;
    bool m_pauseOnNoFocus = true;
    bool m_showStatistics = false;
    ZephraEngine::GUITextLabel* m_statisticsLabel = nullptr;
    bool m_printFrameScriptsMemory = false;
    bool m_allowLuaBytecode = false;
    std::unique_ptr<GameTools::SoundCatalogue> m_soundCatalogue;
    std::unique_ptr<GUITools::GUIFontTool> m_fontTool;
    std::unique_ptr<GUITools::GUITextTool> m_textTool;
    std::unique_ptr<LevelManagerBase> m_levelManager;
    std::unique_ptr<ProfileManagerBase> m_profileManager;
    std::uint32_t m_windowModeFrames = 0;
    std::uint32_t m_suspendedFrames = 0;
    bool m_inactiveLastFrame = false;
    bool m_frameDrawn = false;
    // Owned: deleted with the game base, in list order.
    std::vector<GameHandlerBase*> m_handlers;
    // Owned by the derived game, which deletes it before its own objects; its
    // game-logic handler replaces it.
    GameLogicBase* m_currentGameLogic = nullptr;
};

} // namespace GameFramework
