/*
 * Builds a quest tied to a mini game named by the required "mini_game_name" attribute of the quest
 * element.
 */
#include "quests/CompleteMiniGameQuest.h"

namespace VovizUrozez
{

CompleteMiniGameQuest::CompleteMiniGameQuest(const std::string& name, const std::string& scene,
                                             GameTools::XMLNode<char>& element)
    : QuestItem(name, scene, element)
{
    m_miniGame = RequireAttribute(element, "mini_game_name");
}

} // namespace VovizUrozez
