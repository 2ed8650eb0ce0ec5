/*
 * Implements a group's item list and its label. The inline AddItem hands any unusual node to
 * AddItemWithChecks, which makes the item once per name and applies the node's group font, colour
 * and revert condition. FindItem first tests the name's bit in m_nameBits, then scans the list
 * while it holds at most kDirectSearchItems items, and uses m_itemsByName beyond that. UpdateLabel
 * picks a text key from the remaining count.
 */
#include "quests/Group.h"

#include "quests/ItemNode.h"
#include "tools/GUITextTool.h"

namespace VovizUrozez
{

Group::Group(const ZephraEngine::Color& defaultColor, const std::string& sceneName,
             const std::string& name, const GUITools::GUITextTool& textTool)
    : m_name(name), m_textTool(&textTool), m_defaultColor(defaultColor), m_sceneName(sceneName)
{
}

Group::~Group() = default;

Item* Group::AddItemWithChecks(const ItemNode& node, ItemStorage& storage, std::uint64_t bit)
{
    Item* added = nullptr;
    // The first node of a name makes the item.
    if ((m_nameBits & bit) == 0 || FindItem(node.name) == nullptr)
    {
        m_nameBits |= bit;
        // Room for the directly searched items at once.
        if (m_items.empty())
            m_items.reserve(kDirectSearchItems);
        added = m_items.emplace_back(storage.Make(node)).get();
        // The map starts when the 17th item arrives: all 17 are entered then, and each later item
        // on its own, so FindItem's map path sees every item.
        if (m_items.size() > kDirectSearchItems + 1)
        {
            m_itemsByName.emplace(added->GetName(), added);
        }
        else if (m_items.size() == kDirectSearchItems + 1)
        {
            for (const auto& item : m_items)
                m_itemsByName.emplace(item->GetName(), item.get());
        }
    }
    if (node.groupFont != nullptr)
        m_font = ItemNode::Text(node.groupFont);
    if (const char* text = ItemNode::Value(node.color); text != nullptr)
    {
        float color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        ItemNode::ReadFloats(text, color, 4);
        m_color = {color[0], color[1], color[2], color[3]};
    }
    if (node.revertColorCondition != nullptr)
        m_revertColorCondition = ItemNode::Text(node.revertColorCondition);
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
    // m_lastRemaining starts at -1, so the first call always builds the label.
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
    // For scene hall and group keys of 3 items: 2 remaining tries key _2, else the text of _1 plus
    // " x2"; 1 remaining goes straight to _1 plus " x1"; 0 remaining tries _0, else _1 plus " x3",
    // the group's size.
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
    // A clear bit answers without touching the list or the map.
    if ((m_nameBits & NameBit(name)) == 0)
        return nullptr;
    if (m_items.size() <= kDirectSearchItems)
    {
        for (const auto& item : m_items)
        {
            if (ItemNode::SameName(item->GetName(), name))
                return item.get();
        }
        return nullptr;
    }
    const auto found = m_itemsByName.find(std::string(name));
    return found != m_itemsByName.end() ? found->second : nullptr;
}

} // namespace VovizUrozez
