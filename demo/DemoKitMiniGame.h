#pragma once

// One minigame from its content kit (made at build time by
// make_demo_minigames, one folder per type), opened by the game's minigame
// factory through a real minigame manager, as a location opens it: the kit's
// scene hosts it, its resource list gives the pictures, its level entry the
// configuration. "S" skips, "C" closes the game and opens it again from the
// state the manager kept.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

class DemoKitMiniGame
{
public:
    // The types that have a kit, sorted.
    static std::vector<std::string> Types();

    // type must be one of Types().
    DemoKitMiniGame(const std::wstring& folder, const std::string& type);
    ~DemoKitMiniGame();

    DemoKitMiniGame(const DemoKitMiniGame&) = delete;
    DemoKitMiniGame& operator=(const DemoKitMiniGame&) = delete;

    // After the GUI manager's step of the frame.
    void Update(bool keys);
    // The tour's action of this frame, before Update.
    void TourStep(std::uint64_t frame);

private:
    void Skip();
    void ToggleOpen();

    std::unique_ptr<GameTools::SpriteManager> m_sprites;
    std::unique_ptr<GameTools::DataKeeper> m_keeper;
    std::unique_ptr<VovizUrozez::ProfileHOG> m_profile;
    std::unique_ptr<SceneTools::SceneEventManager> m_events;
    std::unique_ptr<SceneTools::ScenePlayersGroup> m_scenes;
    std::unique_ptr<GameTools::XMLNode<char>> m_levels;
    SceneTools::ScenePlayer* m_location = nullptr;
    std::unique_ptr<TheGame::MiniGamesFactory> m_factory;
    std::unique_ptr<VovizUrozez::MiniGamesManager> m_miniGames;
    std::wstring m_title;
};

} // namespace QuillmoraDemo
