/*
 * Fills the framework's level list with the game's records and reads the XML elements attached to
 * them. A stage's resource files come from its "resources" children. A place is a stage's "place"
 * attribute, searched level by level through the parallel m_levels and m_stages lists. A
 * gameplay's start is its level's "start_place", resolved through that same search. A lookup that
 * finds nothing aborts through the message manager.
 */
#include "game/shell/LevelManager.h"

#include <cstring>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"

using namespace ZephraEngine;
using GameFramework::LevelInfo;
using GameFramework::StageInfo;

namespace TheGame
{

void LevelManager::GetResourceFiles(const StageInfo& stage, std::vector<std::string>& files)
{
    // A stage with no XML element, or with no "resources" child, adds nothing to files.
    if (stage.element == nullptr)
        return;
    GameTools::XMLNode<char>* resources = stage.element->GetChild("resources");
    if (resources == nullptr)
        return;
    for (const auto* child : resources->GetChildren())
    {
        // A list entry without a file names nothing to load.
        if (const char* name = child->node->GetAttribute("file_name"); name != nullptr)
            files.emplace_back(name);
    }
}

// Each factory returns a new default record, allocated with new and handed to the caller.
LevelInfo* LevelManager::CreateLevelInfo()
{
    return new LevelInfo();
}

StageInfo* LevelManager::CreateStageInfo()
{
    return new StageInfo();
}

LevelPosition LevelManager::FindLevelByPlace(const std::string& place) const
{
    for (std::size_t i = 0; i < m_levels.size(); ++i)
    {
        const std::uint32_t count = m_levels[i]->stageCount;
        // Levels are searched in order and stages within each, so the first match wins; the stage
        // loop stops at the smaller of the level's stageCount and its stored stage count.
        for (std::uint32_t j = 0; j < count && j < m_stages[i].size(); ++j)
        {
            GameTools::XMLNode<char>* element = m_stages[i][j]->element;
            const char* name = element != nullptr ? element->GetAttribute("place") : nullptr;
            // The comparison is exact and case-sensitive, and each index keeps only its low 8
            // bits.
            if (name != nullptr && place == name)
                return LevelPosition{static_cast<std::uint32_t>(i) & 0xFF, j & 0xFF};
        }
    }
    MessageManager::instance->Abort(L"Can't find level by place name '" + NarrowToWide(place) +
                                    L"'!");
}

LevelPosition LevelManager::GetStartPlace(bool bonusChapter) const
{
    const std::size_t index = bonusChapter ? 1 : 0;
    // A gameplay without its level cannot start anywhere.
    if (index >= m_levels.size())
        MessageManager::instance->Abort(L"Can't find the start place of level " +
                                        std::to_wstring(index) + L": the level list has " +
                                        std::to_wstring(m_levels.size()) + L" levels!");
    // A level with no element or no "start_place" starts at level 0, stage 0; a named place must
    // exist, or FindLevelByPlace aborts.
    if (m_levels[index]->element == nullptr)
        return LevelPosition{};
    const char* start = m_levels[index]->element->GetAttribute("start_place");
    return start != nullptr ? FindLevelByPlace(start) : LevelPosition{};
}

} // namespace TheGame
