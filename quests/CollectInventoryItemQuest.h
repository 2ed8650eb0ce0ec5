#pragma once

#include "quests/QuestItem.h"

namespace VovizUrozez
{

class CollectInventoryItemQuest : public QuestItem
{
public:
    CollectInventoryItemQuest(const std::string& name, const std::string& scene,
                              GameTools::XMLNode<char>& element);

    // The base result; a quest without a highlight layer points at its item.
    void GetHighlight(HintResult& result) const override;

    const std::string& GetItem() const { return m_item; }

private:
    std::string m_item;
};

} // namespace VovizUrozez
