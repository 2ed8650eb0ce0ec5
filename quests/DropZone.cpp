/*
 * Reads a drop zone's accepted item names from its layer and decides whether a dragged item sprite
 * touches the zone. The test rejects a hidden zone or a missing sprite, then requires the zone
 * control's rectangle to overlap the item's placed bounds. It then walks square rings of sample
 * points around a fixed spot near the item's minimum corner. A point counts when it lies in the
 * zone control, passes the hit mask of a pack sprite, and finds the zone layer on top.
 */
#include "quests/DropZone.h"

#include <cmath>

#include "engine/core/StringUtils.h"
#include "engine/core/Vector2.h"
#include "engine/gui/GUIWindow.h"
#include "quests/QuestLog.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "tools/Sprite2D.h"

using ZephraEngine::GUIWindow;
using ZephraEngine::Vector2;

namespace VovizUrozez
{

namespace
{

// This slack is added to the overlap limits so that rectangles which only touch still count
// despite float rounding.
constexpr float kTouchTolerance = 0.0001f;
// The search squares are centred this far from the item box's minimum
// corner, with sides of 16 to 256 in steps of 16; every 8th unit step of a
// side is tested.
constexpr float kSearchOffset = 128.0f;
constexpr int kSideStep = 16;
constexpr int kLargestSide = 256;
constexpr int kTestEvery = 8;

// The layer's own control, else its sprite's.
const GUIWindow* ZoneControl(const SceneTools::SceneLayer& layer)
{
    if (layer.GetControl() != nullptr)
        return layer.GetControl();
    return layer.GetSprite() != nullptr ? layer.GetSprite()->GetControl() : nullptr;
}

bool Overlap(const Vector2& minimumA, const Vector2& maximumA, const Vector2& minimumB,
             const Vector2& maximumB)
{
    // The test compares centre distances with summed half sizes on each axis. For A from (0,0) to
    // (10,10) and B from (10,0) to (20,10), dx is 10 against 5+5, so edges that touch overlap.
    const Vector2 halfA{(maximumA.x - minimumA.x) * 0.5f, (maximumA.y - minimumA.y) * 0.5f};
    const Vector2 halfB{(maximumB.x - minimumB.x) * 0.5f, (maximumB.y - minimumB.y) * 0.5f};
    const float dx = std::fabs((minimumA.x + halfA.x) - (minimumB.x + halfB.x));
    const float dy = std::fabs((minimumA.y + halfA.y) - (minimumB.y + halfB.y));
    return dx <= halfA.x + halfB.x + kTouchTolerance && dy <= halfA.y + halfB.y + kTouchTolerance;
}

} // namespace

std::vector<std::string> SplitAcceptedItems(const std::string& value)
{
    // The narrow classes keep bytes from 0x80 up, so UTF-8 names survive.
    std::string cleaned = value;
    ZephraEngine::RemoveNonGraphic(cleaned);
    std::vector<std::string> names;
    ZephraEngine::Split(cleaned, '|', names);
    return names;
}

DropZone::DropZone(SceneTools::SceneLayer& layer)
    : m_layer(&layer), m_name(layer.GetName()), m_path(layer.GetPath())
{
    GameTools::XMLNode<char>& node = layer.GetNode();
    if (!node.HasAttribute("accepts_items"))
        QuestAbort(L"Drop zone xml has no 'accept_items' attribute" + Wide(m_path));
    std::string value;
    node.ReadStringAttribute("accepts_items", value);
    m_acceptedItems = SplitAcceptedItems(value);
}

bool DropZone::AcceptsItem(const std::string& itemName) const
{
    for (const std::string& name : m_acceptedItems)
    {
        if (name == itemName)
            return true;
    }
    return false;
}

bool DropZone::IsItemInside(const GameTools::Sprite2D& item, const DropZone& zone,
                            const SceneTools::SceneLayerContainer& layers)
{
    // Visibility comes from the layer's own control when it has one, else from its sprite's
    // control.
    const SceneTools::SceneLayer& layer = *zone.m_layer;
    const GUIWindow* shown = ZoneControl(layer);
    if (shown == nullptr || !shown->IsVisible())
        return false;
    const GameTools::Sprite2D* sprite = layer.GetSprite();
    if (sprite == nullptr || item.GetControl() == nullptr)
        return false;

    const GUIWindow& control = *sprite->GetControl();
    // The parent offset turns the control's position absolute before the size is added.
    const Vector2 zoneMinimum = control.GetPosition() + control.GetParentOffset();
    const Vector2 zoneMaximum = zoneMinimum + control.GetSize();
    Vector2 itemMinimum;
    Vector2 itemMaximum;
    item.GetControl()->GetPlacedBounds(itemMinimum, itemMaximum);
    if (!Overlap(zoneMinimum, zoneMaximum, itemMinimum, itemMaximum))
        return false;

    // Only pack sprites carry hit masks.
    const bool masked = sprite->GetTexturePack() != nullptr;
    // With an offset of 128 and a largest side of 256, the outermost ring runs from the item's
    // minimum corner to 256 past it on each axis.
    const Vector2 centre{itemMinimum.x + kSearchOffset, itemMinimum.y + kSearchOffset};
    // The legs walk +x, -y, -x, +y from the square's corner at (-s/2, +s/2).
    static constexpr float kLegX[4] = {1.0f, 0.0f, -1.0f, 0.0f};
    static constexpr float kLegY[4] = {0.0f, -1.0f, 0.0f, 1.0f};
    // There are sixteen rings, with sides 16 to 256, and at most 1088 points in all. Nearer rings
    // are tried first, and the search stops at the first hit.
    for (int side = kSideStep; side <= kLargestSide; side += kSideStep)
    {
        const float half = static_cast<float>(side) * 0.5f;
        Vector2 corner{centre.x - half, centre.y + half};
        for (int leg = 0; leg < 4; ++leg)
        {
            // Each leg tests side/8 points and stops one step short of the next corner, which the
            // next leg tests first. For side 16, steps 0 and 8 give 8 points per ring.
            for (int step = 0; step < side; step += kTestEvery)
            {
                const Vector2 point{corner.x + kLegX[leg] * static_cast<float>(step),
                                    corner.y + kLegY[leg] * static_cast<float>(step)};
                // The top-layer check keeps a zone that is covered there by another layer from
                // taking the drop at that point.
                if (control.ContainsPoint(point) && (!masked || sprite->HitTest(point)) &&
                    layers.GetLayerAtPoint(point) == &layer)
                    return true;
            }
            // The corner moves a full side along the leg, so after four legs it is back at its
            // start.
            corner.x += kLegX[leg] * static_cast<float>(side);
            corner.y += kLegY[leg] * static_cast<float>(side);
        }
    }
    return false;
}

} // namespace VovizUrozez
