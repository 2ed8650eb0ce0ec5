#pragma once

#include <string>

#include "engine/core/Vector2.h"

namespace VovizUrozez
{

struct ItemNode;

// One hidden object: its name is the name of the scene layer that shows it.
class Item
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
    const ZephraEngine::Vector2& GetHintPosition() const { return m_hintPosition; }
    const std::string& GetSilhouetteName() const { return m_silhouetteName; }

private:
    std::string m_name;
    std::string m_layerFullName;
    bool m_found = false;
    ZephraEngine::Vector2 m_hintPosition;
    std::string m_silhouetteName;
};

} // namespace VovizUrozez
