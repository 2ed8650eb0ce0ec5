#pragma once

// The in-game map: a scene of its own over the game variables that shows
// the current gameplay's locations. It tells its script, one character per
// map location, which places are reachable now or were before, which hold
// open quests and where the player is, and unrolls a title scroll under a
// hovered place.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quests/MapLocation.h"

namespace ZephraEngine
{
class GUITextLabel;
class GUIWindow;
} // namespace ZephraEngine

namespace GameTools
{
class DataKeeper;
class SoundCatalogue;
class Sprite2D;
} // namespace GameTools

namespace GUITools
{
class GUITextTool;
}

namespace SceneTools
{
class ScenePlayer;
class SceneVariableManager;
} // namespace SceneTools

namespace VovizUrozez
{

class HintSystem;
class NavigationGraph;

class Map
{
public:
    static constexpr const char* kBonusGameplay = "mn";
    // The hovered place's title is written at this share of its font's size.
    static constexpr float kTitleFontSize = 0.6f;

    // gameplay is the profile's current gameplay ("se", "mn"): "mn" takes
    // the "_mn" scene and location list. hintButtonEnabled is the game
    // logic's flag, read at every update. sounds may be null. A missing map
    // layer is fatal.
    Map(GameTools::DataKeeper& keeper, GameTools::SoundCatalogue* sounds,
        const std::wstring& gameplay, GUITools::GUITextTool& textTool, HintSystem& hints,
        const bool& hintButtonEnabled, SceneTools::SceneVariableManager& variables,
        ZephraEngine::GUIWindow* parentWindow);
    // The scene player, the scroll, the title label, then the own window.
    virtual ~Map();

    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    void Update(bool inputBlocked);
    void Open();
    void Close();
    // Reachability marks: "1" now, "2" before, "0" never. An unknown
    // current place is fatal.
    void UpdateLocations();
    // Open quests, the current place and the copy of the marks.
    void UpdateVariables();
    void ShowTitle(const MapLocation& location);

    // The frame the scroll stops at for a title w units wide, on a scroll
    // of frameCount frames; -1 for a scroll without frames.
    static std::int64_t ScrollFrame(std::uint32_t frameCount, float width);
    static std::string SceneFile(const std::wstring& gameplay);
    static std::string NamesFile(const std::wstring& gameplay);

    bool IsOpen() const { return m_open; }
    bool IsCloseRequested() const { return m_closeRequested; }
    // The travel request of the script, read by the game logic.
    const std::string& GetGoToPlace() const { return *m_goToPlace; }
    SceneTools::ScenePlayer& GetPlayer() const { return *m_player; }
    GameTools::Sprite2D& GetScroll() const { return *m_scroll; }
    ZephraEngine::GUITextLabel& GetTitleLabel() const { return *m_title; }
    const std::vector<std::string>& GetLocationNames() const { return m_names; }
    const std::vector<MapLocation>& GetLocations() const { return m_locations; }
    std::int32_t GetHoveredIndex() const { return m_hovered; }

private:
    // The current place's node and the nodes reachable from it, after the
    // quest graph has updated its conditions.
    struct Reachable;
    void FindReachable(Reachable& reachable);
    // The map places of each navigation location, found once per graph.
    void IndexPlaces(const NavigationGraph& navigation);
    void LoadLocations(const std::string& namesFile, GUITools::GUITextTool& textTool);
    void CreateScroll();

    GameTools::DataKeeper* m_keeper;
    std::unique_ptr<GameTools::Sprite2D> m_scroll;
    ZephraEngine::GUITextLabel* m_title = nullptr;
    // Handed to the map scene; the map itself plays nothing.
    [[maybe_unused]] GameTools::SoundCatalogue* m_sounds;
    HintSystem* m_hints;
    const bool* m_hintButtonEnabled;
    SceneTools::SceneVariableManager* m_variables;
    ZephraEngine::GUIWindow* m_window = nullptr;
    std::unique_ptr<SceneTools::ScenePlayer> m_player;
    std::vector<std::string> m_names;
    std::vector<MapLocation> m_locations;
    // By location index, the first map place of the location's map name
    // (-1: none); by place, the next place of the same name (-1: none).
    const NavigationGraph* m_indexedGraph = nullptr;
    std::vector<std::int32_t> m_firstPlace;
    std::vector<std::int32_t> m_nextPlace;
    std::int32_t m_hovered = -1;
    std::string* m_state = nullptr;
    std::string* m_closePressed = nullptr;
    std::string* m_goToPlace = nullptr;
    bool m_open = false;
    bool m_closeRequested = false;
};

} // namespace VovizUrozez
