/*
 * Loads a location's resources a step at a time, driven by
 * "_engine_loading_game_logic_data_state". "can_load" starts a fresh GameLogicData for the
 * profile's current stage, "loading" runs one step per frame, and "loaded" marks the end.
 * IsLocationLoading also covers the frame loading ends and the game logic's own staged load, so
 * the location counts as loading without a gap until that game logic is announced.
 */
#include "game/shell/GameHandlerGameLogicLoading.h"

#include <vector>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "framework/LevelManagerBase.h"
#include "framework/ProfileManagerBase.h"
#include "game/shell/GameHandlerGameLogic.h"
#include "game/shell/GameLogicData.h"
#include "game/shell/GameMainMenu.h"
#include "game/shell/LevelManager.h"
#include "game/shell/Profile.h"
#include "quests/GameplayProgress.h"
#include "scenes/SceneVariableManager.h"

using namespace ZephraEngine;

namespace TheGame
{
namespace
{

GameFramework::StageInfo* StageAt(const LevelManager& levels, std::int64_t level,
                                  std::int64_t stage)
{
    const auto& stages = levels.GetStages();
    // Negative indices are rejected before the casts to unsigned, so a negative level or stage
    // can't wrap into a large valid index.
    if (level < 0 || stage < 0 || static_cast<std::uint64_t>(level) >= stages.size() ||
        static_cast<std::uint64_t>(stage) >= stages[static_cast<std::size_t>(level)].size())
        return nullptr;
    return stages[static_cast<std::size_t>(level)][static_cast<std::size_t>(stage)].get();
}

} // namespace

GameHandlerGameLogicLoading::GameHandlerGameLogicLoading(
    LevelManager& levels, GameFramework::ProfileManagerBase& profiles,
    std::unique_ptr<GameLogicData>& resources, GameMainMenu& menu,
    GameHandlerGameLogic* gameLogicHandler)
    : m_levels(levels), m_profiles(profiles), m_resources(resources),
      m_gameLogicHandler(gameLogicHandler),
      m_state(menu.GetVariables().GetOrCreateVar("_engine_loading_game_logic_data_state"))
{
}

void GameHandlerGameLogicLoading::Update()
{
    // Cleared each frame so that IsLocationLoading sees the finishing frame only once.
    m_loadedThisFrame = false;
    // StartLoading switches the state to "loading", so the first step runs in the same frame.
    if (m_state == "can_load")
        StartLoading();
    if (m_state != "loading")
        return;
    if (m_loading != nullptr)
        m_loading->LoadStep();
    // A null m_loading, with no resources to step, counts as already finished.
    if (m_loading == nullptr || m_loading->GetStep() >= m_loading->GetFinishingSteps() + 101)
    {
        m_state = "loaded";
        m_loadedThisFrame = true;
    }
}

bool GameHandlerGameLogicLoading::IsLocationLoading() const
{
    // True from the first load step until the game logic made from these resources is announced.
    return m_state == "loading" || m_loadedThisFrame ||
           (m_gameLogicHandler != nullptr && m_gameLogicHandler->IsLoadingGameLogic());
}

std::string GameHandlerGameLogicLoading::GetName() const
{
    return "GameHandlerGameLogicLoading";
}

void GameHandlerGameLogicLoading::FindCurrentStage(GameFramework::ProfileManagerBase& profiles,
                                                   const LevelManager& levels,
                                                   const std::string& handlerName,
                                                   GameFramework::StageInfo*& stage,
                                                   GameFramework::LevelInfo*& level)
{
    auto* profile = static_cast<Profile*>(profiles.GetCurrent());
    if (profile == nullptr)
        MessageManager::instance->Abort(NarrowToWide(handlerName) + L": Cannot get active profile");
    const VovizUrozez::GameplayProgress& gameplay = profile->GetCurrentGameplay();
    stage = StageAt(levels, gameplay.levelIndex, gameplay.stageIndex);
    if (stage == nullptr)
    {
        // Whether the current gameplay is the bonus one selects which start place to fall back to.
        const LevelPosition start =
            levels.GetStartPlace(profile->GetCurrentGameplayIndex() == Profile::kBonusGameplay);
        MessageManager::instance->Error(
            NarrowToWide(handlerName) + L": level " + std::to_wstring(gameplay.levelIndex) + L"-" +
            std::to_wstring(gameplay.stageIndex) +
            L" names no stage; starting at the gameplay's start place " +
            std::to_wstring(start.level) + L"-" + std::to_wstring(start.stage));
        stage = StageAt(levels, start.level, start.stage);
        if (stage == nullptr)
            MessageManager::instance->Abort(NarrowToWide(handlerName) +
                                            L": the start place names no stage");
    }
    // The stage's own level index picks its level.
    level = levels.GetLevels()[stage->level].get();
}

void GameHandlerGameLogicLoading::StartLoading()
{
    GameFramework::StageInfo* stage = nullptr;
    GameFramework::LevelInfo* level = nullptr;
    FindCurrentStage(m_profiles, m_levels, GetName(), stage, level);
    // A game logic still using the old resources goes before them.
    if (m_gameLogicHandler != nullptr && m_gameLogicHandler->GetCreated() != nullptr)
        m_gameLogicHandler->DeleteGameLogic();
    // Cleared before the reset so it never points into freed resources.
    m_loading = nullptr;
    // The old resources are freed before the new ones are made, so both sets are never held at
    // once.
    m_resources.reset();
    m_resources = std::make_unique<GameLogicData>();
    m_resources->SetStepBudget(kStepBudget);
    m_resources->SetContinueWithinFrame(true);
    std::vector<std::string> files;
    m_levels.GetResourceFiles(*stage, files);
    for (const std::string& file : files)
        m_resources->AddResourceFile(file, false);
    m_loading = m_resources.get();
    m_state = "loading";
}

} // namespace TheGame
