#include "quests/Group.h"

#include "engine/core/StringUtils.h"
#include "quests/ItemNode.h"
#include "tools/GUITextTool.h"

namespace VovizUrozez
{

Group::Group(const ZephraEngine::Color& defaultColor, const std::string& sceneName,
             const std::string& name, const GUITools::GUITextTool& textTool)
    : m_textTool(&textTool), m_defaultColor(defaultColor), m_sceneName(sceneName), m_name(name)
{
}

Group::~Group() = default;

Item* Group::AddItem(const ItemNode& node)
{
    Item* added = nullptr;
    // The first node of a name makes the item.
    if (FindItem(node.name) == nullptr)
    {
        added = m_items.emplace_back(std::make_unique<Item>(node)).get();
        if (!m_itemsByName.empty())
        {
            m_itemsByName.emplace(added->GetName(), added);
        }
        else if (m_items.size() > kDirectSearchItems)
        {
            for (const auto& item : m_items)
                m_itemsByName.emplace(item->GetName(), item.get());
        }
    }
    m_font = ItemNode::Text(node.groupFont, m_font);
    if (const char* color = ItemNode::Value(node.color); color != nullptr)
        ZephraEngine::ParseColor(m_color, color);
    m_revertColorCondition = ItemNode::Text(node.revertColorCondition, m_revertColorCondition);
    return added;
}

std::int32_t Group::CountRemainingItems() const
{
    std::int32_t remaining = 0;
    for (const auto& item : m_items)
    {
        if (!item->IsFound())
            ++remaining;
    }
    return remaining;
}

const std::wstring& Group::UpdateLabel()
{
    const std::int32_t remaining = CountRemainingItems();
    if (remaining == m_lastRemaining)
        return m_label;
    m_lastRemaining = remaining;

    const std::string base = "gameplay/ho_items/" + m_sceneName + "/" + m_name + "/_";
    std::string suffix;
    if (remaining == 0)
        suffix = "0";
    else if (m_items.size() == 1)
        suffix = "1";
    else
        suffix = std::to_string(remaining);

    // In a group of several items the "1" text is the singular that the
    // count follows, also when one item remains.
    const bool singular = m_items.size() >= 2 && remaining == 1;
    if (!singular && m_textTool->HasText(base + suffix))
        m_label = m_textTool->GetText(base + suffix);
    else if (m_items.size() >= 2)
        m_label =
            m_textTool->GetText(base + "1") + L" x" +
            std::to_wstring(remaining > 0 ? static_cast<std::size_t>(remaining) : m_items.size());
    else
        m_label = m_textTool->GetText(base + "1");
    return m_label;
}

Item* Group::FindItem(std::string_view name) const
{
    if (m_itemsByName.empty())
    {
        for (const auto& item : m_items)
        {
            if (item->GetName() == name)
                return item.get();
        }
        return nullptr;
    }
    const auto found = m_itemsByName.find(std::string(name));
    return found != m_itemsByName.end() ? found->second : nullptr;
}

} // namespace VovizUrozez
