#pragma once

// The game over a copy of the build's sample content with one more location
// first in its first level, for the benchmarks of a location's load and
// frame: the content copied and extended, the game started with a profile of
// its own, the common resources loaded once, and game logics made for the
// location as the play handler makes them.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace GameFramework
{
class LevelInfo;
class StageInfo;
} // namespace GameFramework

namespace TheGame
{
class Game;
class GameLogic;
class GameLogicData;
class Profile;
} // namespace TheGame

namespace BenchSupport
{

class LocationBenchGame
{
public:
    // Copies the sample content (data and logos) into a fresh temporary
    // folder whose name begins with folderName; returns the copy's data
    // folder.
    static std::filesystem::path CopySample(const std::string& folderName);
    // Writes the scene scenes/<place>/<place>.xml and puts its stage, with
    // the close-ups (scenes/<name>/<name>.xml, written by the caller) as
    // subscreens, before the sample's lighthouse and on the navigation graph.
    static void AddStage(const std::filesystem::path& data, const std::string& place,
                         const std::string& sceneText, const std::vector<std::string>& closeUps);
    static void WriteText(const std::filesystem::path& path, const std::string& text);
    static std::string ReadText(const std::filesystem::path& path);

    // Starts the game over the copy whose data folder is data; the copy is
    // removed when the game goes.
    LocationBenchGame(const std::filesystem::path& data, const std::wstring& maker,
                      const std::string& place);
    // The game goes before the statics it needs.
    ~LocationBenchGame();

    LocationBenchGame(const LocationBenchGame&) = delete;
    LocationBenchGame& operator=(const LocationBenchGame&) = delete;

    // A game logic for the location, not loaded yet.
    std::unique_ptr<TheGame::GameLogic> MakeLocation();
    // A game logic for the location, loaded.
    std::unique_ptr<TheGame::GameLogic> LoadLocation();

    TheGame::Game& GetGame() const { return *m_game; }
    TheGame::Profile& GetProfile() const { return *m_profile; }
    TheGame::GameLogicData& GetData() const { return *m_data; }

private:
    std::filesystem::path m_install;
    std::unique_ptr<TheGame::Game> m_game;
    std::unique_ptr<TheGame::GameLogicData> m_data;
    TheGame::Profile* m_profile = nullptr;
    GameFramework::StageInfo* m_stage = nullptr;
    GameFramework::LevelInfo* m_level = nullptr;
};

} // namespace BenchSupport
