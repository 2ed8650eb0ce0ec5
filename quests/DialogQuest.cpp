/*
 * Builds a quest tied to a dialog named by the required "dialog" attribute of the quest element.
 */
#include "quests/DialogQuest.h"

namespace VovizUrozez
{

DialogQuest::DialogQuest(const std::string& name, const std::string& scene,
                         GameTools::XMLNode<char>& element)
    : QuestItem(name, scene, element)
{
    m_dialog = RequireAttribute(element, "dialog");
}

} // namespace VovizUrozez
