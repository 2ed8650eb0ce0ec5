#pragma once

// The game's level list: its records, the resource lists of a stage and the
// places (unique stage names) where gameplays start.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/LevelManagerBase.h"

namespace TheGame
{

// One stage: level and stage index, each 0 to 255.
struct LevelPosition
{
    std::uint32_t level = 0;
    std::uint32_t stage = 0;
};

class LevelManager : public GameFramework::LevelManagerBase
{
public:
    // The "file_name" of every child of the stage's "resources", in order;
    // the list is not cleared first.
    void GetResourceFiles(const GameFramework::StageInfo& stage,
                          std::vector<std::string>& files) override;
    GameFramework::LevelInfo* CreateLevelInfo() override;
    GameFramework::StageInfo* CreateStageInfo() override;

    // The first stage whose "place" equals place exactly; aborts when none.
    LevelPosition FindLevelByPlace(const std::string& place) const;
    // The "start_place" of the first (main story) or second (bonus chapter)
    // level, or (0, 0) when it has none; aborts when the list lacks the
    // level.
    LevelPosition GetStartPlace(bool bonusChapter) const;
};

} // namespace TheGame
