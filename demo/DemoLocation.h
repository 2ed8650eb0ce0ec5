#pragma once

// The sample game's first location, played with the managers that sit
// beside a location's scene and a few lines standing in for the game logic:
// a click on a layer naming a subscreen fades that close-up in, its
// darkening or close button fades it out; a click on a minigame's click area
// enables its layer, which starts the minigame; "M" opens and closes the
// map, "D" the diary.

#include <cstdint>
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
class SoundCatalogue;
template <typename T>
class XMLNode;
} // namespace GameTools

namespace GUITools
{
class GUITextTool;
}

namespace SceneTools
{
class SceneEventManager;
class ScenePlayer;
class ScenePlayersGroup;
class SceneVariableManager;
} // namespace SceneTools

namespace VovizUrozez
{
class Diary;
class Map;
class MiniGamesManager;
class ProfileHOG;
class SubscreenManager;
} // namespace VovizUrozez

namespace QuillmoraDemo
{

class DemoMiniGamesFactory;

class DemoLocation
{
public:
    // Copies the sample content's folders the location reads from
    // sampleFolder into folder.
    static void InstallSample(const std::wstring& folder, const std::string& sampleFolder);
    // Plays the installed sample's first level's first stage under a new
    // profile in folder.
    DemoLocation(const std::wstring& folder, ZephraEngine::ShaderManager& shaders);
    ~DemoLocation();

    DemoLocation(const DemoLocation&) = delete;
    DemoLocation& operator=(const DemoLocation&) = delete;

    // After the GUI manager's step of the frame.
    void Update();
    void ToggleMap();
    void ToggleDiary();
    // Opens the close-ups, runs and solves the minigame, and opens and
    // closes the map and the diary, one step at frames 10 to 90.
    void TourStep(std::uint64_t frame);

private:
    void OnClick();
    void RegisterMiniGames();
    void AddMapResources();
    // Dims the map places the player cannot reach now.
    void LightMapPlaces();
    // The current gameplay's game variables.
    SceneTools::SceneVariableManager& Variables() const;

    ZephraEngine::ShaderManager& m_shaders;
    std::vector<ZephraEngine::Texture2D*> m_textures;
    std::unique_ptr<GameTools::SoundCatalogue> m_sounds;
    std::unique_ptr<GameTools::DataKeeper> m_keeper;
    std::unique_ptr<GUITools::GUITextTool> m_texts;
    std::unique_ptr<VovizUrozez::ProfileHOG> m_profile;
    std::unique_ptr<SceneTools::SceneEventManager> m_events;
    std::unique_ptr<SceneTools::ScenePlayersGroup> m_scenes;
    std::unique_ptr<GameTools::XMLNode<char>> m_levels;
    SceneTools::ScenePlayer* m_location = nullptr;
    std::unique_ptr<VovizUrozez::SubscreenManager> m_subscreens;
    std::unique_ptr<DemoMiniGamesFactory> m_factory;
    std::unique_ptr<VovizUrozez::MiniGamesManager> m_miniGames;
    // The game logic's hint-button flag, read by the map.
    bool m_hintButton = true;
    std::unique_ptr<VovizUrozez::Map> m_map;
    std::unique_ptr<VovizUrozez::Diary> m_diary;
};

} // namespace QuillmoraDemo
