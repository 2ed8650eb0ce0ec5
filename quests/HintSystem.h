#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "quests/HintResult.h"
#include "quests/NavigationGraph.h"
#include "quests/QuestGraph.h"

namespace SceneTools
{
class SceneVariableManager;
}

namespace VovizUrozez
{

// Answers a hint request from the quest graph and the navigation graph of
// one gameplay, and records the quests solved by the game's events.
class HintSystem
{
public:
    // Nested required-quest searches of one query stop here with one
    // warning and no answer.
    static constexpr std::size_t kMaxRequiredSearches = 10000;

    HintSystem(SceneTools::SceneVariableManager& variables, const std::string& navigationPath,
               const std::string& questPath);
    virtual ~HintSystem();

    HintSystem(const HintSystem&) = delete;
    HintSystem& operator=(const HintSystem&) = delete;

    void GetHint(const std::string& location, HintResult& result);
    void OnItemCollected(const std::string& item);
    void OnItemApplied(const std::string& item, const std::string& dropZone);
    void OnMiniGameCompleted(const std::string& miniGame);

    QuestGraph& GetQuestGraph() { return *m_quests; }
    NavigationGraph& GetNavigationGraph() { return *m_navigation; }

    bool FindQuestOnScene(LocationNode& location, HintResult& result);
    bool FindTransitionOnScene(LocationNode& start, HintResult& result);
    void FindRequiredQuest(const std::string& target, const std::string& location,
                           HintResult& result);

private:
    void Solve(QuestItem* quest);

    // Destroyed in reverse: the navigation graph goes first.
    std::unique_ptr<QuestGraph> m_quests;
    std::unique_ptr<NavigationGraph> m_navigation;
};

} // namespace VovizUrozez
