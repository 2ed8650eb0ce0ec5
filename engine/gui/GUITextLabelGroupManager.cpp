/*
 * Keeps each label in at most one named group: adding first takes the label out of wherever it
 * was, and a lookup of the empty or an unknown name falls back to the permanent empty entry.
 */
#include "engine/gui/GUITextLabelGroupManager.h"

#include <algorithm>

namespace ZephraEngine
{

GUITextLabelGroupManager::GUITextLabelGroupManager()
{
    // The empty-name entry that GetGroup falls back to; AddLabel returns before touching it, so it
    // never gains a label.
    m_groups[std::string()];
}

void GUITextLabelGroupManager::AddLabel(GUITextLabel* label, const std::string& group)
{
    RemoveLabel(label);
    if (group.empty())
        return;
    std::vector<GUITextLabel*>& labels = m_groups[group];
    if (std::find(labels.begin(), labels.end(), label) == labels.end())
        labels.push_back(label);
}

const std::vector<GUITextLabel*>& GUITextLabelGroupManager::GetGroup(const std::string& group) const
{
    const auto found = m_groups.find(group);
    if (group.empty() || found == m_groups.end())
        return m_groups.at(std::string());
    return found->second;
}

void GUITextLabelGroupManager::RemoveLabel(GUITextLabel* label)
{
    for (auto& [name, labels] : m_groups)
    {
        const auto found = std::find(labels.begin(), labels.end(), label);
        if (found != labels.end())
        {
            labels.erase(found);
            return;
        }
    }
}

} // namespace ZephraEngine
