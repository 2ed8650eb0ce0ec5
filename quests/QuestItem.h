#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "quests/HintResult.h"
#include "quests/QuestTally.h"
#include "tools/XMLNode.h"

namespace VovizUrozez
{

class LocationNode;

// One quest of the quest graph; the kinds derive from it. Aligned so that
// the fields every hint search reads share one cache line.
class alignas(64) QuestItem
{
public:
    // Reads the common attributes of the quest element.
    QuestItem(const std::string& name, const std::string& scene, GameTools::XMLNode<char>& element);
    virtual ~QuestItem() = default;

    QuestItem(const QuestItem&) = delete;
    QuestItem& operator=(const QuestItem&) = delete;

    // What a hint for this quest points at.
    virtual void GetHighlight(HintResult& result) const;

    const std::string& GetName() const { return m_name; }
    const std::string& GetScene() const { return m_scene; }
    // The scene's location in the hint system's navigation, bound once as
    // it loads; null when there is none of that name.
    LocationNode* GetLocation() const { return m_location; }
    // The location's index, with a location: a search that only needs the
    // index leaves the location's own memory alone.
    std::size_t GetLocationIndex() const { return m_locationIndex; }
    void SetLocation(LocationNode* location);
    const std::vector<std::string>& GetGlints() const { return m_glints; }
    bool IsSolved() const { return m_solved; }
    void SetSolved(bool solved);
    // Counts every change of any quest's solved flag, in every graph: a
    // state cached from flags is current while this stays the same.
    static std::uint64_t GetSolvedChanges();
    // Adds the quest to tally and keeps it up to date from now on.
    void JoinTally(QuestTally& tally);
    bool IsVisited() const { return m_visited; }
    void SetVisited(bool visited) { m_visited = visited; }
    // Set while the nested searches of one hint have met the quest.
    bool IsMetBySearch() const { return m_metBySearch; }
    void SetMetBySearch(bool met) { m_metBySearch = met; }
    bool IsInactiveForCurrentSceneSearch() const { return m_inactiveForCurrentSceneSearch; }
    bool IsIgnoredForGameProgress() const { return m_ignoreForGameProgress; }
    float GetPriority() const { return m_priority; }
    const std::string& GetHighlightLayer() const { return m_highlightLayer; }
    const std::string& GetHighlightInventoryItem() const { return m_highlightInventoryItem; }
    const std::vector<QuestItem*>& GetDependencies() const { return m_dependencies; }
    void AddDependency(QuestItem* quest) { m_dependencies.push_back(quest); }
    // Not solved, and every dependency solved.
    bool IsOpen() const;

    // Splits a "glints" value as the engine's Split does: controls and ASCII
    // spaces go first, every separator at either end is dropped, an empty
    // name between two separators stays.
    static std::vector<std::string> ParseGlints(std::string text);
    // The C library's reading; a value that is not finite is logged as an
    // error naming what and reads 0.5.
    static float ParseWeight(const std::string& text, const std::wstring& what);

protected:
    // The value of a required attribute of the kind; fatal when missing.
    std::string RequireAttribute(GameTools::XMLNode<char>& element, const char* attribute) const;
    void SetHighlightLayer(const std::string& layer) { m_highlightLayer = layer; }

private:
    // What the hint's nested searches read of every quest they meet comes
    // first.
    LocationNode* m_location = nullptr;
    std::vector<QuestItem*> m_dependencies;
    QuestTally* m_tally = nullptr;
    bool m_solved = false;
    bool m_visited = false;
    bool m_metBySearch = false;
    bool m_inactiveForCurrentSceneSearch = false;
    bool m_ignoreForGameProgress = false;
    float m_priority = 0.5f;
    std::uint32_t m_locationIndex = 0;
    std::string m_name;
    std::string m_scene;
    std::vector<std::string> m_glints;
    std::string m_highlightLayer;
    std::string m_highlightInventoryItem;
};

} // namespace VovizUrozez
