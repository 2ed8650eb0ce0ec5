#pragma once

#include <string>

#include "engine/core/Vector2.h"

namespace VovizUrozez
{

struct ItemNode;

// One hidden object: its name is the name of the scene layer that shows it.
// The item node's document must outlive the item. Final, so the storage's
// end of an item's life is a direct call.
class Item final
{
public:
    explicit Item(const ItemNode& node);
    virtual ~Item() = default;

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
