/*
 * Declares the quest of applying an inventory item to a drop zone, with read-only access to both
 * names.
 */
#pragma once

#include "quests/QuestItem.h"

namespace VovizUrozez
{

class ApplyInventoryItemQuest : public QuestItem
{
public:
    ApplyInventoryItemQuest(const std::string& name, const std::string& scene,
                            GameTools::XMLNode<char>& element);

    // The base result, then always its item.
    void GetHighlight(HintResult& result) const override;

    const std::string& GetItem() const { return m_item; }
    const std::string& GetDropZone() const { return m_dropZone; }

private:
    // The item name is never empty once construction returns, because an empty value aborts.
    std::string m_item;
    std::string m_dropZone;
};

} // namespace VovizUrozez
