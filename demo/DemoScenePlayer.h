#pragma once

// A small scene file played by the scene player: overlapping cards in depth
// order, a button whose click the scene's script turns into the event that
// shows a hidden card. The hovered layer's cursor name goes to the log when it changes.

#include <memory>
#include <string>
#include <vector>

namespace ZephraEngine
{
class ShaderManager;
class Texture2D;
} // namespace ZephraEngine

namespace GameTools
{
class DataKeeper;
}

namespace SceneTools
{
class ScenePlayer;
}

namespace QuillmoraDemo
{

class DemoScenePlayer
{
public:
    // Writes data\scenes\demo_scene.xml and its script under folder and
    // plays it, restored from demo_scene.scf there when a previous run saved
    // it.
    DemoScenePlayer(const std::wstring& folder, ZephraEngine::ShaderManager& shaders);
    ~DemoScenePlayer();

    DemoScenePlayer(const DemoScenePlayer&) = delete;
    DemoScenePlayer& operator=(const DemoScenePlayer&) = delete;

    // After the GUI manager's step of the frame.
    void Update();

private:
    ZephraEngine::ShaderManager& m_shaders;
    std::vector<ZephraEngine::Texture2D*> m_textures;
    std::unique_ptr<GameTools::DataKeeper> m_keeper;
    std::unique_ptr<SceneTools::ScenePlayer> m_player;
    std::string m_cursor;
    // Written on exit, read at start.
    std::wstring m_statePath;
};

} // namespace QuillmoraDemo
