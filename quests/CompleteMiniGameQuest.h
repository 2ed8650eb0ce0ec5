/*
 * Declares the mini-game quest, which adds only the mini game's name, read once at construction,
 * to the base quest.
 */
#pragma once

#include "quests/QuestItem.h"

namespace VovizUrozez
{

class CompleteMiniGameQuest : public QuestItem
{
public:
    CompleteMiniGameQuest(const std::string& name, const std::string& scene,
                          GameTools::XMLNode<char>& element);

    const std::string& GetMiniGame() const { return m_miniGame; }

private:
    std::string m_miniGame;
};

} // namespace VovizUrozez
