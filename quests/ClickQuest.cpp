/*
 * Builds a quest tied to a layer read from the required "click_layer" attribute, which also
 * becomes the highlight layer when none is set.
 */
#include "quests/ClickQuest.h"

namespace VovizUrozez
{

ClickQuest::ClickQuest(const std::string& name, const std::string& scene,
                       GameTools::XMLNode<char>& element)
    : QuestItem(name, scene, element)
{
    m_clickLayer = RequireAttribute(element, "click_layer");
    if (GetHighlightLayer().empty())
        SetHighlightLayer(m_clickLayer);
}

} // namespace VovizUrozez
