/*
 * Builds a quest about using an inventory item on a drop zone, with both names read from the quest
 * element. The drop zone serves as the highlight layer when none is set, and hints also carry the
 * item.
 */
#include "quests/ApplyInventoryItemQuest.h"

#include "quests/QuestLog.h"

namespace VovizUrozez
{

ApplyInventoryItemQuest::ApplyInventoryItemQuest(const std::string& name, const std::string& scene,
                                                 GameTools::XMLNode<char>& element)
    : QuestItem(name, scene, element)
{
    // A missing item is the same content fault as an empty one.
    element.ReadStringAttribute("inventory_item", m_item);
    if (m_item.empty())
        QuestAbort(L"Vudevu: Quest '" + Wide(name) + L"' has empty item name !");
    m_dropZone = RequireAttribute(element, "drop_zone");
    // This runs after the base constructor, so only a quest whose highlight layer is still empty
    // gets the drop zone.
    if (GetHighlightLayer().empty())
        SetHighlightLayer(m_dropZone);
}

void ApplyInventoryItemQuest::GetHighlight(HintResult& result) const
{
    // The base fills the result first, and the item is then set over it.
    QuestItem::GetHighlight(result);
    result.item = m_item;
}

} // namespace VovizUrozez
