#pragma once

#include <memory>
#include <string>
#include <vector>

#include "quests/SceneInfoBase.h"
#include "quests/SubscreenInfo.h"

namespace VovizUrozez
{

// A location's entry in the level list: its scene files, place name,
// hidden-object items file and subscreens.
struct LocationInfo : SceneInfoBase
{
    // A missing "place" is fatal.
    explicit LocationInfo(GameTools::XMLNode<char>& node);

    std::string place;
    // Empty when the entry names no items file.
    std::string itemsPath;
    std::vector<std::unique_ptr<SubscreenInfo>> subscreens;
};

} // namespace VovizUrozez
