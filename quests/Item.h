#pragma once

#include <string>

#include "engine/core/Vector2.h"
#include "quests/ItemNode.h"

namespace VovizUrozez
{

// One hidden object: its name is the name of the scene layer that shows it.
// The item node's document must outlive the item. Made inline, in the
// storage, for every item node of a file: a call per item cost more than
// the copy of its name.
class Item final
{
public:
    explicit Item(const ItemNode& node)
        : m_name(node.name), m_hintPosition(ItemNode::Value(node.hintPosition))
    {
        if (node.layerFullName != nullptr)
            m_layerFullName = ItemNode::Text(node.layerFullName);
        if (node.silhouetteName != nullptr)
            m_silhouetteName = ItemNode::Text(node.silhouetteName);
    }

    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    const std::string& GetName() const { return m_name; }
    const std::string& GetLayerFullName() const { return m_layerFullName; }
    bool IsFound() const { return m_found; }
    void SetFound(bool found) { m_found = found; }
    // Read from the node's "hint_position" on each call, (0, 0) without one:
    // a file holds one per item and few are ever asked for.
    ZephraEngine::Vector2 GetHintPosition() const;
    const std::string& GetSilhouetteName() const { return m_silhouetteName; }

private:
    std::string m_name;
    std::string m_layerFullName;
    bool m_found = false;
    // In the items document, which outlives the item; null without one.
    const char* m_hintPosition = nullptr;
    std::string m_silhouetteName;
};

} // namespace VovizUrozez
