#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "quests/Item.h"
#include "quests/ItemNode.h"
#include "quests/ItemStorage.h"

namespace GUITools
{
class GUITextTool;
}

namespace VovizUrozez
{

// One entry of a hidden-object list: its objects, colours, font and label.
class Group
{
public:
    // Groups up to this size are searched directly.
    static constexpr std::size_t kDirectSearchItems = 16;

    Group(const ZephraEngine::Color& defaultColor, const std::string& sceneName,
          const std::string& name, const GUITools::GUITextTool& textTool);
    virtual ~Group();

    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    // The node's item, made in storage, unless the group has one of that
    // name (then null); the node's group attributes apply either way.
    // Inline for the usual node of an items file (a new name in a group
    // still searched directly, no group attributes), which calls nothing.
    Item* AddItem(const ItemNode& node, ItemStorage& storage)
    {
        const std::uint64_t bit = NameBit(node.name);
        if ((m_nameBits & bit) != 0 || m_items.empty() || m_items.size() >= kDirectSearchItems ||
            node.groupFont != nullptr || node.color != nullptr ||
            node.revertColorCondition != nullptr)
            return AddItemWithChecks(node, storage, bit);
        m_nameBits |= bit;
        return m_items.emplace_back(storage.Make(node)).get();
    }
    std::int32_t CountRemainingItems() const;
    // Rebuilt only when the remaining count changed since the last call.
    const std::wstring& UpdateLabel();
    // Null when the group has no item of that name.
    Item* FindItem(std::string_view name) const;

    const std::vector<ItemStorage::Pointer>& GetItems() const { return m_items; }
    const std::string& GetName() const { return m_name; }
    // Empty: the list's own font.
    const std::string& GetFont() const { return m_font; }
    const ZephraEngine::Color& GetDefaultColor() const { return m_defaultColor; }
    // All components -1 until an item node sets it.
    const ZephraEngine::Color& GetColor() const { return m_color; }
    const std::string& GetRevertColorCondition() const { return m_revertColorCondition; }
    const std::wstring& GetLabel() const { return m_label; }

private:
    // A bit for a name from its length and last two characters, where the
    // names of one group mostly differ: no loop over the name.
    static std::uint64_t NameBit(std::string_view name)
    {
        auto key = static_cast<std::uint32_t>(name.size());
        if (!name.empty())
            key = key * 131 + static_cast<unsigned char>(name.back());
        if (name.size() > 1)
            key = key * 131 + static_cast<unsigned char>(name[name.size() - 2]);
        return std::uint64_t{1} << ((key * 0x9E3779B9u) >> 26);
    }
    // AddItem for any node; bit is NameBit of its name.
    Item* AddItemWithChecks(const ItemNode& node, ItemStorage& storage, std::uint64_t bit);

    std::vector<ItemStorage::Pointer> m_items;
    // One bit per item name's hash: most searches for a name the group
    // lacks end here.
    std::uint64_t m_nameBits = 0;
    // Beside the list and the bits, in one cache line with short names:
    // loading an items file reads all three for every item node.
    std::string m_name;
    // Only for finding an item by name, so unordered; made once the group
    // outgrows a direct search of its list.
    std::unordered_map<std::string, Item*> m_itemsByName;
    const GUITools::GUITextTool* m_textTool;
    std::string m_font;
    ZephraEngine::Color m_defaultColor;
    ZephraEngine::Color m_color{-1.0f, -1.0f, -1.0f, -1.0f};
    std::string m_revertColorCondition;
    std::string m_sceneName;
    std::wstring m_label;
    std::int32_t m_lastRemaining = -1;
};

} // namespace VovizUrozez
