#pragma once

// The running scene of the saver: its XML tree and its scene player.

#include <memory>
#include <string>

namespace ZephraEngine
{
class Engine;
class Timer;
} // namespace ZephraEngine

namespace GameTools
{
template <typename T>
class XMLNode;
class SoundCatalogue;
} // namespace GameTools

namespace GUITools
{
class GUITextTool;
}

namespace SceneTools
{
class ScenePlayer;
}

namespace ScenePlayer
{

class GameData;

class GameLogic
{
public:
    // Reads the scene file (a file error aborts: FatalError) and starts its
    // scene running.
    GameLogic(const std::wstring& scenePath, ZephraEngine::Engine& engine, GameData& data,
              GUITools::GUITextTool* textTool, GameTools::SoundCatalogue* sounds);
    virtual ~GameLogic();

    GameLogic(const GameLogic&) = delete;
    GameLogic& operator=(const GameLogic&) = delete;

    void Update();

    SceneTools::ScenePlayer& GetScenePlayer() const { return *m_player; }

private:
    [[maybe_unused]] ZephraEngine::Engine& m_engine;
    std::unique_ptr<ZephraEngine::Timer> m_timer;
    GameData& m_data;
    std::wstring m_scenePath;
    std::unique_ptr<GameTools::XMLNode<char>> m_tree;
    std::unique_ptr<SceneTools::ScenePlayer> m_player;
};

} // namespace ScenePlayer
