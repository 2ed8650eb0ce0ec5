#pragma once

#include <string>
#include <utility>
#include <vector>

namespace VovizUrozez
{

// The saved progress of one hidden-object scene of a gameplay: its groups in
// list order and the found flag of each of their items.
struct SceneProgress
{
    std::string sceneName;
    std::vector<std::string> groupOrder;
    std::vector<std::pair<std::string, bool>> foundFlags;
};

} // namespace VovizUrozez
