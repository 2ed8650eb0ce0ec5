/*
 * Declares the click quest, which keeps its required click layer name beside the base quest data.
 */
#pragma once

#include "quests/QuestItem.h"

namespace VovizUrozez
{

class ClickQuest : public QuestItem
{
public:
    ClickQuest(const std::string& name, const std::string& scene,
               GameTools::XMLNode<char>& element);

    const std::string& GetClickLayer() const { return m_clickLayer; }

private:
    std::string m_clickLayer;
};

} // namespace VovizUrozez
