#include "quests/SubscreenInfo.h"

#include "quests/QuestLog.h"

namespace VovizUrozez
{

SubscreenInfo::SubscreenInfo(GameTools::XMLNode<char>& node, int depth)
    : SceneInfoBase(node), name(node.GetName())
{
    if (depth >= kMaxDepth)
        QuestAbort(L"Subscreen '" + Wide(name) + L"' is nested too deeply");
    for (const auto* child : node.GetChildren())
    {
        // Text runs come out of the parser as nodes without a name.
        if (child->node->GetName()[0] != '\0')
            children.push_back(std::make_unique<SubscreenInfo>(*child->node, depth + 1));
    }
}

} // namespace VovizUrozez
