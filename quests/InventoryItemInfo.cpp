/*
 * Reads one item's entry from an XML node and answers questions about it afterwards. The
 * constructor takes the name from the node's tag, requires a shader and reads optional attributes.
 * It then reads the drop zones, parts and icon lists, reporting missing shaders and conflicting
 * icon nodes through QuestAbort. GetIconName and CanApplyTo evaluate conditions against scene
 * variables. The used flags of drop zones are the only state changed after loading: MarkZoneUsed
 * sets them, and GetPendingZones and SetPendingZones carry them out and back in.
 */
#include "quests/InventoryItemInfo.h"

#include <algorithm>

#include "engine/core/StringUtils.h"
#include "quests/LogicalExpression.h"
#include "quests/QuestLog.h"
#include "tools/GUITextTool.h"
#include "tools/XMLNode.h"

using GameTools::XMLNode;

namespace VovizUrozez
{

namespace
{

// Text runs come out of the parser as nodes without a name.
bool IsElement(const XMLNode<char>& node)
{
    return node.GetName() != nullptr && node.GetName()[0] != '\0';
}

// Visits only named child elements, in the parser's order.
template <typename Visit>
void ForEachElement(XMLNode<char>& parent, Visit visit)
{
    for (const auto* record : parent.GetChildren())
        if (IsElement(*record->node))
            visit(*record->node);
}

std::string StringAttribute(XMLNode<char>& node, const char* name)
{
    std::string value;
    node.ReadStringAttribute(name, value);
    return value;
}

// An absent attribute leaves the member's default, such as 10 for both animation speeds.
void ReadFloatAttribute(XMLNode<char>& node, const char* name, float& value)
{
    if (const char* text = node.GetAttribute(name))
        ZephraEngine::ParseFloats(text, &value, 1);
}

// Parses the condition anew on every call and evaluates it with the scene variables bound.
bool Holds(const std::string& condition, const SceneTools::SceneVariableManager& variables)
{
    GameTools::LogicalExpression expression(condition);
    expression.BindVariables(variables);
    return expression.Evaluate();
}

} // namespace

InventoryItemInfo::InventoryItemInfo(const GUITools::GUITextTool* textTool, XMLNode<char>& node)
    : m_name(node.GetName() != nullptr ? node.GetName() : "")
{
    CheckNameLength(m_name);
    m_iconShader = RequiredShader(node);
    // The big picture's shader is the icon shader plus a suffix, so an icon shader key gives
    // key_big.
    m_bigShader = m_iconShader + "_big";
    ReadFloatAttribute(node, "icon_animation_speed", m_iconAnimationSpeed);
    ReadFloatAttribute(node, "big_item_animation_speed", m_bigItemAnimationSpeed);
    node.ReadStringAttribute("model", m_model);
    node.ReadVector2Attribute("offset_point", m_offsetPoint);
    node.ReadStringAttribute("sound", m_sound);
    ReadDropZones(node);
    ReadParts(node);
    ReadIcons(node);
    if (textTool != nullptr)
        m_displayName = textTool->GetText("gameplay/inventory_items/" + m_name);
}

std::string InventoryItemInfo::RequiredShader(XMLNode<char>& child) const
{
    const char* shader = child.GetAttribute("shader");
    if (shader == nullptr)
        QuestAbort(L"Item '" + Wide(m_name) + L"' in inventory.xml: '" +
                   Wide(child.GetName() != nullptr ? child.GetName() : "") +
                   L"' has no 'shader' attribute!");
    return shader;
}

void InventoryItemInfo::CheckNameLength(const std::string& name) const
{
    // Only names over 254 bytes are reported; a name of exactly 254 passes.
    if (name.size() > kMaxNameLength)
        QuestError(L"Item '" + Wide(m_name) + L"' in inventory.xml: the name '" + Wide(name) +
                   L"' is longer than 254 bytes");
}

void InventoryItemInfo::ReadDropZones(XMLNode<char>& node)
{
    XMLNode<char>* zones = node.GetChild("drop_zones");
    if (zones == nullptr)
        return;
    // Each element's tag becomes a zone name, kept in document order with used starting false.
    ForEachElement(*zones,
                   [this](XMLNode<char>& zone)
                   {
                       DropZoneEntry entry;
                       entry.zoneName = zone.GetName();
                       CheckNameLength(entry.zoneName);
                       zone.ReadBoolAttribute("animated_application", entry.animatedApplication);
                       zone.ReadStringAttribute("sound", entry.sound);
                       zone.ReadStringAttribute("condition", entry.condition);
                       m_dropZones.push_back(std::move(entry));
                   });
}

void InventoryItemInfo::ReadParts(XMLNode<char>& node)
{
    XMLNode<char>* parts = node.GetChild("parts");
    if (parts == nullptr)
        return;
    std::int32_t count = 0;
    ForEachElement(*parts,
                   [this, &count](XMLNode<char>& part)
                   {
                       CheckNameLength(part.GetName());
                       m_parts.emplace(part.GetName(), RequiredShader(part));
                       ++count;
                   });
    // A total of 0 would never be shown nor counted.
    if (count == 0)
    {
        QuestWarning(L"Item '" + Wide(m_name) +
                     L"' in inventory.xml has an empty 'parts' node; it counts as one piece");
        return;
    }
    // The total is the number of part elements, so three elements give 3.
    m_totalCount = count;
}

void InventoryItemInfo::ReadIcons(XMLNode<char>& node)
{
    XMLNode<char>* byCount = node.GetChild("icon");
    XMLNode<char>* byCondition = node.GetChild("icon_by_condition");
    // An item may use only one of the two icon lists.
    if (byCount != nullptr && byCondition != nullptr)
        QuestAbort(L"Item '" + Wide(m_name) +
                   L"' in inventory.xml contains both 'icon' and 'icon_by_condition' nodes!");
    if (byCount != nullptr)
        ForEachElement(*byCount,
                       [this](XMLNode<char>& icon)
                       {
                           // An icon without a count attribute stands for count 1. For a repeated
                           // count the first icon is kept, since map emplace does not replace.
                           std::uint32_t count = 1;
                           if (const char* text = icon.GetAttribute("count"))
                               ZephraEngine::ParseUInts(text, &count, 1);
                           m_iconsByCount.emplace(count, RequiredShader(icon));
                       });
    if (byCondition != nullptr)
        ForEachElement(*byCondition,
                       [this](XMLNode<char>& icon) {
                           // Keyed by the condition text, so each distinct condition keeps its
                           // first shader.
                           m_iconsByCondition.emplace(StringAttribute(icon, "condition"),
                                                      RequiredShader(icon));
                       });
}

std::string InventoryItemInfo::GetIconName(const SceneTools::SceneVariableManager& variables,
                                           std::int32_t count) const
{
    // A count list, when present, decides alone, and conditions are then never tried. A negative
    // count matches nothing, so with icons for 1 and 2, a count of 3 or -1 warns and falls back to
    // the icon shader.
    if (!m_iconsByCount.empty())
    {
        const auto found = count >= 0 ? m_iconsByCount.find(static_cast<std::uint32_t>(count))
                                      : m_iconsByCount.end();
        if (found != m_iconsByCount.end())
            return found->second;
        QuestWarning(L"Item '" + Wide(m_name) + L"' in inventory.xml has no icon for count " +
                     ZephraEngine::IntToWString(count));
        return m_iconShader;
    }
    for (const auto& [condition, shader] : m_iconsByCondition)
        if (Holds(condition, variables))
            return shader;
    return m_iconShader;
}

bool InventoryItemInfo::CanApplyTo(std::string_view zoneName,
                                   const SceneTools::SceneVariableManager& variables) const
{
    // The first entry with the name decides, and an empty condition allows the drop.
    const auto entry = std::find_if(m_dropZones.begin(), m_dropZones.end(),
                                    [&](const DropZoneEntry& e) { return e.zoneName == zoneName; });
    if (entry == m_dropZones.end() || entry->condition.empty())
        return true;
    return Holds(entry->condition, variables);
}

void InventoryItemInfo::MarkZoneUsed(std::string_view zoneName, bool& animated)
{
    // Every entry with that name is marked. With no drop zones at all, all_of over the empty list
    // makes the all-used flag true.
    for (DropZoneEntry& entry : m_dropZones)
        if (entry.zoneName == zoneName)
        {
            entry.used = true;
            animated = entry.animatedApplication;
        }
    m_allZonesUsed = std::all_of(m_dropZones.begin(), m_dropZones.end(),
                                 [](const DropZoneEntry& entry) { return entry.used; });
}

std::string InventoryItemInfo::GetUseSound(std::string_view zoneName) const
{
    // Returns the sound of the first entry with the name, or an empty string when none has it.
    for (const DropZoneEntry& entry : m_dropZones)
        if (entry.zoneName == zoneName)
            return entry.sound;
    return {};
}

void InventoryItemInfo::GetPendingZones(std::vector<std::string>& zones) const
{
    // Clears the output first, then lists unused zone names in entry order.
    zones.clear();
    for (const DropZoneEntry& entry : m_dropZones)
        if (!entry.used)
            zones.push_back(entry.zoneName);
}

void InventoryItemInfo::SetPendingZones(const std::vector<std::string>& zones)
{
    // The inverse of GetPendingZones: listed names become unused and all others used, so feeding
    // one's result to the other restores the flags.
    for (DropZoneEntry& entry : m_dropZones)
        entry.used = std::find(zones.begin(), zones.end(), entry.zoneName) == zones.end();
}

} // namespace VovizUrozez
