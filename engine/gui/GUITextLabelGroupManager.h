#pragma once

// Named groups of text labels that are fitted to one common scale. The
// group with the empty name always exists and stays empty: it stands for no
// group.

#include <map>
#include <string>
#include <vector>

namespace ZephraEngine
{

class GUITextLabel;

class GUITextLabelGroupManager
{
public:
    GUITextLabelGroupManager();
    virtual ~GUITextLabelGroupManager() = default;

    GUITextLabelGroupManager(const GUITextLabelGroupManager&) = delete;
    GUITextLabelGroupManager& operator=(const GUITextLabelGroupManager&) = delete;

    // Takes the label out of any group, then appends it to the named one
    // (made when missing); the empty name leaves it in none.
    void AddLabel(GUITextLabel* label, const std::string& group);
    // The empty group for the empty or an unknown name.
    const std::vector<GUITextLabel*>& GetGroup(const std::string& group) const;
    // From the first group, in name order, that holds it.
    void RemoveLabel(GUITextLabel* label);

private:
    std::map<std::string, std::vector<GUITextLabel*>> m_groups;
};

} // namespace ZephraEngine
