#pragma once

// The level list data\levels\levels.xml read once into levels (children of
// the root) and their stages (grandchildren), whatever the element names.
// The records keep their elements; the game reads the attributes it needs.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/XMLNode.h"

namespace GameFramework
{

struct LevelInfo
{
    virtual ~LevelInfo() = default;

    std::uint32_t index = 0;
    std::uint32_t stageCount = 0;
    GameTools::XMLNode<char>* element = nullptr;
};

struct StageInfo
{
    virtual ~StageInfo() = default;

    std::uint32_t level = 0;
    std::uint32_t stage = 0;
    GameTools::XMLNode<char>* element = nullptr;
};

class LevelManagerBase
{
public:
    static constexpr const char* kLevelsFile = "data\\levels\\levels.xml";

    LevelManagerBase() = default;
    virtual ~LevelManagerBase();

    LevelManagerBase(const LevelManagerBase&) = delete;
    LevelManagerBase& operator=(const LevelManagerBase&) = delete;

    // Appends the names of the stage's resource files; nothing in the base.
    virtual void GetResourceFiles(const StageInfo& stage, std::vector<std::string>& files);
    // Reads the list; a missing file, an XML error or no root element aborts.
    virtual void Load();
    virtual LevelInfo* CreateLevelInfo() = 0;
    virtual StageInfo* CreateStageInfo() = 0;
    virtual void ReadLevel(LevelInfo& level, GameTools::XMLNode<char>& element);
    virtual void ReadStage(StageInfo& stage, GameTools::XMLNode<char>& element);

    const std::vector<std::unique_ptr<LevelInfo>>& GetLevels() const { return m_levels; }
    const std::vector<std::vector<std::unique_ptr<StageInfo>>>& GetStages() const
    {
        return m_stages;
    }

protected:
    std::unique_ptr<GameTools::XMLNode<char>> m_document;
    std::vector<std::unique_ptr<LevelInfo>> m_levels;
    std::vector<std::vector<std::unique_ptr<StageInfo>>> m_stages;
};

} // namespace GameFramework
