#pragma once

// What makes the game logic of a location. The game-logic handler asks it
// on a create command; the program sets the one factory it plays with.

#include <memory>

namespace ZephraEngine
{
class GUIWindow;
}

namespace GameTools
{
class DataKeeper;
class SoundCatalogue;
} // namespace GameTools

namespace GUITools
{
class GUITextTool;
}

namespace GameFramework
{
struct LevelInfo;
struct StageInfo;
} // namespace GameFramework

namespace TheGame
{

class GameLogicData;
class GUIGameCursor;
class GUIGameUI;
class LevelManager;
class MusicManager;
class PlayableGameLogic;
class Profile;

// The references a game logic is handed; none is owned by it.
struct GameLogicContext
{
    GUIGameUI* gameUI = nullptr;
    LevelManager* levelManager = nullptr;
    GameTools::SoundCatalogue* soundCatalogue = nullptr;
    MusicManager* musicManager = nullptr;
    Profile* profile = nullptr;
    GUIGameCursor* cursor = nullptr;
    // The shell's keeper (the game's GameData).
    GameTools::DataKeeper* dataKeeper = nullptr;
    // The location's resources made by the loading handler.
    GameLogicData* levelDataKeeper = nullptr;
    GUITools::GUITextTool* textTool = nullptr;
    // The game UI's containers: the location's scenes go under the first,
    // everything else of the game logic under the second.
    ZephraEngine::GUIWindow* scenesWindow = nullptr;
    ZephraEngine::GUIWindow* parentWindow = nullptr;
};

class GameLogicFactoryBase
{
public:
    virtual ~GameLogicFactoryBase() = default;

    // A game logic for that stage of that level, not loaded yet.
    virtual std::unique_ptr<PlayableGameLogic> Create(GameFramework::StageInfo& stage,
                                                      GameFramework::LevelInfo& level,
                                                      const GameLogicContext& context) = 0;

    // The factory the game plays with (owned here); null until the program
    // sets one, and then a create command creates nothing.
    static void SetCurrent(std::unique_ptr<GameLogicFactoryBase> factory);
    static GameLogicFactoryBase* GetCurrent();
};

} // namespace TheGame
