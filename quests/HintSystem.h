#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    void FindRequiredQuest(const std::string& target, LocationNode& source, HintResult& result);

private:
    void Solve(QuestItem* quest);

    // Destroyed in reverse: the navigation graph goes first.
    std::unique_ptr<QuestGraph> m_quests;
    std::unique_ptr<NavigationGraph> m_navigation;

    // The nested required-quest searches of a hint, one frame each. Their
    // paths (their ways' numbers) and the quests each marked as met lie in
    // lists the frames share, a frame's from its indices on, so leaving one
    // cuts them back; kept between hints, as a search nests thousands deep.
    struct SearchFrame
    {
        // The name searched for (the first may name no quest).
        const std::string* target = nullptr;
        QuestItem* required = nullptr;
        std::uint32_t ways = 0;
        std::uint32_t paths = 0;
        std::uint32_t next = 0;
        std::uint32_t added = 0;
    };
    std::vector<SearchFrame> m_searchFrames;
    std::vector<std::uint32_t> m_searchWays;
    std::vector<NavigationGraph::WayPath> m_searchPaths;
    std::vector<QuestItem*> m_searchMet;
    std::vector<QuestItem*> m_chain;
    // The locations a hint's first search reaches, with their distances.
    std::vector<LocationNode*> m_reached;
    std::vector<float> m_distances;
};

} // namespace VovizUrozez
