#pragma once

#include <memory>
#include <string>

#include "framework/GameHandlerBase.h"

namespace GameFramework
{
class ProfileManagerBase;
struct LevelInfo;
struct StageInfo;
} // namespace GameFramework

namespace TheGame
{

class GameHandlerGameLogic;
class GameLogicData;
class GameMainMenu;
class LevelManager;

// Loads the resources of the location the current profile stands at into a
// fresh keeper on "can_load" in "_engine_loading_game_logic_data_state",
// one budgeted step a frame ("loading"), until "loaded".
class GameHandlerGameLogicLoading : public GameFramework::GameHandlerLoadingBase
{
public:
    static constexpr float kStepBudget = 0.25f;

    // The resources slot is the game's; a game logic still using what is in
    // it is deleted through the game-logic handler before it is replaced.
    GameHandlerGameLogicLoading(LevelManager& levels, GameFramework::ProfileManagerBase& profiles,
                                std::unique_ptr<GameLogicData>& resources, GameMainMenu& menu,
                                GameHandlerGameLogic* gameLogicHandler);

    void Update() override;
    std::string GetName() const override;

    // The stage and level the current profile's gameplay stands at; a
    // position naming no stage is replaced by the gameplay's start place
    // (logged). No current profile aborts with the handler's name.
    static void FindCurrentStage(GameFramework::ProfileManagerBase& profiles,
                                 const LevelManager& levels, const std::string& handlerName,
                                 GameFramework::StageInfo*& stage,
                                 GameFramework::LevelInfo*& level);

    GameLogicData* GetLoadingKeeper() const { return m_loading; }
    // A location on its way in: its resources loading, the frame they are
    // done in (its game logic is made in the next), its game logic's load.
    bool IsLocationLoading() const;

private:
    void StartLoading();

    LevelManager& m_levels;
    GameFramework::ProfileManagerBase& m_profiles;
    std::unique_ptr<GameLogicData>& m_resources;
    GameHandlerGameLogic* m_gameLogicHandler;
    // Not owned: the keeper in the resources slot while it loads.
    GameLogicData* m_loading = nullptr;
    bool m_loadedThisFrame = false;
    std::string& m_state;
};

} // namespace TheGame
