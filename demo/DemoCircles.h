#pragma once

// The circles puzzle from the content kit (made at build time by
// make_demo_circles), opened by the game's minigame factory through a real
// minigame manager: a click on a ring's centre turns it, "S" skips, which
// resets the board and replays the skip sequence.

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
class SpriteManager;
template <typename T>
class XMLNode;
} // namespace GameTools

namespace SceneTools
{
class SceneEventManager;
class ScenePlayer;
class ScenePlayersGroup;
} // namespace SceneTools

namespace TheGame
{
class MiniGamesFactory;
}

namespace VovizUrozez
{
class MiniGamesManager;
class ProfileHOG;
} // namespace VovizUrozez

namespace QuillmoraDemo
{

class DemoCircles
{
public:
    static constexpr const char* kName = "workshop_sub_table_minigame";

    DemoCircles(const std::wstring& folder, ZephraEngine::ShaderManager& shaders);
    ~DemoCircles();

    DemoCircles(const DemoCircles&) = delete;
    DemoCircles& operator=(const DemoCircles&) = delete;

    // After the GUI manager's step of the frame.
    void Update(bool keys);

private:
    ZephraEngine::ShaderManager& m_shaders;
    std::vector<ZephraEngine::Texture2D*> m_textures;
    std::unique_ptr<GameTools::SpriteManager> m_sprites;
    std::unique_ptr<GameTools::DataKeeper> m_keeper;
    std::unique_ptr<VovizUrozez::ProfileHOG> m_profile;
    std::unique_ptr<SceneTools::SceneEventManager> m_events;
    std::unique_ptr<SceneTools::ScenePlayersGroup> m_scenes;
    std::unique_ptr<GameTools::XMLNode<char>> m_levels;
    SceneTools::ScenePlayer* m_location = nullptr;
    std::unique_ptr<TheGame::MiniGamesFactory> m_factory;
    std::unique_ptr<VovizUrozez::MiniGamesManager> m_miniGames;
};

} // namespace QuillmoraDemo
