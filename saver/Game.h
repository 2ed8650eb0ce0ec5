#pragma once

// The saver's stand-in for the game's application base: it starts the
// engine from the program's own folder (configuration read, never written;
// no log), loads the scene's resources at once and plays the alley scene.

#include <cstdint>
#include <memory>
#include <string>

namespace ZephraEngine
{
class Engine;
struct EngineSettings;
class GUISoundGroupManager;
class TextureManager;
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

namespace ScenePlayer
{

class GameData;
class GameLogic;

class Game
{
public:
    static constexpr std::uint32_t kRandomSeed = 1235;
    static constexpr const wchar_t* kScenePath = L"data\\scenes\\alley\\alley.xml";

    // Starts everything (Initialize); what the engine or the resource lists
    // throw passes out after what was made is taken down.
    Game();
    virtual ~Game();

    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // One frame.
    virtual void Tick();
    virtual void Initialize();
    virtual void FillEngineSettings(ZephraEngine::EngineSettings& settings);
    virtual void RegisterConsoleVariables();
    virtual void CreateConsole();
    virtual void ProcessDebugCommands();
    virtual void ResetRenderDevice();
    virtual void UpdateGameLogic();

    ZephraEngine::Engine* GetEngine() const { return m_engine.get(); }
    GameData* GetGameData() const { return m_gameData.get(); }
    GameLogic* GetGameLogic() const { return m_gameLogic.get(); }
    const std::string& GetDataFolder() const { return m_dataFolder; }

private:
    void TearDown();

    std::unique_ptr<GameTools::SoundCatalogue> m_soundCatalogue;
    std::unique_ptr<GUITools::GUIFontTool> m_fontTool;
    std::unique_ptr<GUITools::GUITextTool> m_textTool;
    std::string m_dataFolder;
    std::unique_ptr<ZephraEngine::Engine> m_engine;
    ZephraEngine::TextureManager* m_textureManager = nullptr;
    ZephraEngine::GUISoundGroupManager* m_guiSoundManager = nullptr;
    bool m_showStatistics = false;
    std::int32_t m_windowChangeFrames = 0;
    std::wstring m_scenePath;
    std::wstring m_lastScenePath;
    std::unique_ptr<GameData> m_gameData;
    std::unique_ptr<GameLogic> m_gameLogic;
};

} // namespace ScenePlayer
