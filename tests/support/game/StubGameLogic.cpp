/*
 * Provides a scripted game logic and the factory that makes it. Each StubGameLogic logs "create"
 * and "delete" lines into an event list it shares with its factory, so the list stays readable
 * whichever of the two goes first. Load reports done after the scripted number of calls. Install
 * puts a new factory into the current slot, which owns it, and Uninstall empties that slot.
 */
#include "tests/support/game/StubGameLogic.h"

#include <utility>

#include "framework/LevelManagerBase.h"
#include "game/shell/GameLogicData.h"
#include "game/shell/Profile.h"
#include "quests/GameplayProgress.h"
#include "scenes/SceneVariableManager.h"

namespace TestSupport
{
namespace
{

std::string PositionOf(const GameFramework::StageInfo& stage)
{
    // Level 2, stage 5 gives "2-5".
    return std::to_string(stage.level) + "-" + std::to_string(stage.stage);
}

} // namespace

StubGameLogic::StubGameLogic(GameFramework::StageInfo& stage, GameFramework::LevelInfo& level,
                             const TheGame::GameLogicContext& context, int loadSteps,
                             std::shared_ptr<std::vector<std::string>> events)
    : PlayableGameLogic(&level, &stage), m_context(context), m_loadSteps(loadSteps),
      m_events(std::move(events))
{
    m_events->push_back("create " + PositionOf(stage));
}

StubGameLogic::~StubGameLogic()
{
    // Saving reads the location's resources, as the game's own does.
    std::uint32_t step = 0;
    // Without a level data keeper the logged step is 0, and without a profile no variable is
    // written.
    if (m_context.levelDataKeeper != nullptr)
        step = m_context.levelDataKeeper->GetStep();
    m_events->push_back("delete " + PositionOf(*m_stage) + " at step " + std::to_string(step));
    // Leaving writes into the gameplay of the profile it was made with.
    if (m_context.profile != nullptr)
        m_context.profile->GetCurrentGameplay().GetVariables().SetVar(kLeftVariable,
                                                                      PositionOf(*m_stage));
}

bool StubGameLogic::Load()
{
    ++m_loadCalls;
    // Returns true on the loadSteps-th call and on every later one. With 3 steps, calls 1 and 2
    // return false and call 3 returns true; a loadSteps of 0 or less finishes on the first call.
    return m_loadCalls >= m_loadSteps;
}

void StubGameLogic::Update()
{
    ++m_updates;
}

void StubGameLogic::Finish(bool returnToMenu, const std::string& text)
{
    SetReturnToMenu(returnToMenu);
    SetCongratulationText(text);
    SetStatus(kFinished);
}

StubGameLogicFactory& StubGameLogicFactory::Install(int loadSteps)
{
    // The raw pointer is kept before ownership passes to the slot, so the caller still gets a
    // reference to the installed factory.
    auto* factory = new StubGameLogicFactory(loadSteps);
    SetCurrent(std::unique_ptr<GameLogicFactoryBase>(factory));
    return *factory;
}

void StubGameLogicFactory::Uninstall()
{
    SetCurrent(nullptr);
}

std::unique_ptr<TheGame::PlayableGameLogic>
StubGameLogicFactory::Create(GameFramework::StageInfo& stage, GameFramework::LevelInfo& level,
                             const TheGame::GameLogicContext& context)
{
    auto logic = std::make_unique<StubGameLogic>(stage, level, context, m_loadSteps, m_events);
    // m_last is not reset when this logic is deleted.
    m_last = logic.get();
    return logic;
}

} // namespace TestSupport
