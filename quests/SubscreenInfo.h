#pragma once

#include <memory>
#include <string>
#include <vector>

#include "quests/SceneInfoBase.h"

namespace VovizUrozez
{

// One close-up subscreen of a location and the subscreens nested in it.
struct SubscreenInfo : SceneInfoBase
{
    // Nesting deeper than this is fatal: a hostile level list must not
    // exhaust the stack. The subscreen manager keeps the same bound.
    static constexpr int kMaxDepth = 64;

    // Each element nested in the node becomes a child subscreen, in order,
    // so hints reach nested close-ups. depth counts the subscreens above.
    explicit SubscreenInfo(GameTools::XMLNode<char>& node, int depth = 0);

    std::string name;
    std::vector<std::unique_ptr<SubscreenInfo>> children;
};

} // namespace VovizUrozez
