/*
 * Builds a quest about an inventory item named by the required "inventory_item" attribute. Hints
 * fall back to that item name when the quest has no highlight layer.
 */
#include "quests/CollectInventoryItemQuest.h"

namespace VovizUrozez
{

CollectInventoryItemQuest::CollectInventoryItemQuest(const std::string& name,
                                                     const std::string& scene,
                                                     GameTools::XMLNode<char>& element)
    : QuestItem(name, scene, element)
{
    m_item = RequireAttribute(element, "inventory_item");
}

void CollectInventoryItemQuest::GetHighlight(HintResult& result) const
{
    QuestItem::GetHighlight(result);
    // This is checked after the base fills the result, so only an empty base layer is replaced.
    if (result.layer.empty())
        result.layer = m_item;
}

} // namespace VovizUrozez
