#pragma once

#include <string>
#include <vector>

namespace GameTools
{
class Sprite2D;
}

namespace SceneTools
{
class SceneLayer;
class SceneLayerContainer;
} // namespace SceneTools

namespace VovizUrozez
{

// The item names of an "accepts_items" value: blanks and control bytes go,
// separators at both ends are trimmed, the rest splits at every "|".
std::vector<std::string> SplitAcceptedItems(const std::string& value);

// A scene layer on which inventory items can be used.
class DropZone
{
public:
    // The layer's node must carry "accepts_items"; without it, fatal.
    explicit DropZone(SceneTools::SceneLayer& layer);
    virtual ~DropZone() = default;

    DropZone(const DropZone&) = delete;
    DropZone& operator=(const DropZone&) = delete;

    // Case-sensitive.
    bool AcceptsItem(const std::string& itemName) const;
    // Whether the carried item's model sprite touches the zone where the
    // zone is shown on top: rectangles first, then a point search near the
    // item.
    static bool IsItemInside(const GameTools::Sprite2D& item, const DropZone& zone,
                             const SceneTools::SceneLayerContainer& layers);

    SceneTools::SceneLayer& GetLayer() const { return *m_layer; }
    const std::string& GetName() const { return m_name; }
    const std::string& GetPath() const { return m_path; }
    const std::vector<std::string>& GetAcceptedItems() const { return m_acceptedItems; }

private:
    SceneTools::SceneLayer* m_layer;
    std::string m_name;
    std::string m_path;
    std::vector<std::string> m_acceptedItems;
};

} // namespace VovizUrozez
