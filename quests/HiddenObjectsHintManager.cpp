/*
 * Loads hint entries per scene, from the location's hints file and then from each subscreen's, and
 * picks one when a hint is asked for. Each entry pairs a condition expression with points to
 * highlight. Entries are stored under their scene's name in m_hints, where a later load of the
 * same name replaces the earlier list. SelectAvaliableHints evaluates each entry's condition
 * against the scene variables, and GetRandomHint returns the points of one entry chosen at random
 * among those that hold.
 */
#include "quests/HiddenObjectsHintManager.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/Error.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"
#include "quests/LocationInfo.h"
#include "quests/LogicalExpression.h"
#include "quests/QuestLog.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"
#include "tools/Sprite2D.h"
#include "tools/XMLParser.h"

using GameTools::XMLNode;
using ZephraEngine::Vector2;

namespace VovizUrozez
{

namespace
{

// Fixed point with four decimals, whatever the process locale.
std::string FormatCoordinate(float value)
{
    char text[64];
    // 12.5 gives "12.5000"; a conversion error gives an empty string.
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

} // namespace

HiddenObjectsHintManager::HiddenObjectsHintManager(SceneTools::SceneVariableManager& variables,
                                                   const LocationInfo& location,
                                                   SceneTools::ScenePlayersGroup& scenes)
    : m_variables(&variables)
{
    Load(location.hintsPath, location.place, scenes);
    for (const auto& subscreen : location.subscreens)
        LoadSubscreen(*subscreen, scenes);
}

HiddenObjectsHintManager::~HiddenObjectsHintManager() = default;

void HiddenObjectsHintManager::LoadSubscreen(const SubscreenInfo& subscreen,
                                             SceneTools::ScenePlayersGroup& scenes)
{
    // Depth first; the records bound the nesting.
    Load(subscreen.hintsPath, subscreen.name, scenes);
    for (const auto& child : subscreen.children)
        LoadSubscreen(*child, scenes);
}

void HiddenObjectsHintManager::Load(const std::string& path, const std::string& sceneName,
                                    SceneTools::ScenePlayersGroup& scenes)
{
    std::unique_ptr<XMLNode<char>> document;
    try
    {
        GameTools::XMLParser().ParseFile(path, document);
    }
    catch (const ZephraEngine::FileError& error)
    {
        QuestAbort(error.GetMessageText());
    }
    // The file is parsed before the scene is looked up, so an unreadable file aborts first.
    const std::wstring where = L"Error in hints.xml file '" + Wide(path) + L"': ";
    const SceneTools::ScenePlayer* scene = scenes.FindPlayer(sceneName);
    if (scene == nullptr)
        QuestAbort(where + L"Cannot find scene '" + Wide(sceneName) + L"'!");

    std::vector<HintEntry> entries;
    if (document == nullptr)
    {
        QuestWarning(L"Hints file '" + Wide(path) + L"' has no root element");
        // An empty list is still stored, so later hint requests for this scene find it instead of
        // aborting.
        m_hints[sceneName] = std::move(entries);
        return;
    }
    for (const auto* entryRecord : document->GetChildren())
    {
        XMLNode<char>& entryNode = *entryRecord->node;
        // Text runs come out of the parser as nodes without a name.
        if (entryNode.GetName()[0] == '\0')
            continue;
        // Every named entry needs a condition; its point list may be empty.
        if (!entryNode.HasAttribute("condition"))
            QuestAbort(where + L"Cannot find condition attribute!");
        HintEntry entry;
        entryNode.ReadStringAttribute("condition", entry.condition);
        for (const auto* pointRecord : entryNode.GetChildren())
        {
            XMLNode<char>& pointNode = *pointRecord->node;
            const std::string element = pointNode.GetName();
            if (element.empty())
                continue;
            HintPoint point;
            if (element == "layer")
            {
                pointNode.ReadStringAttribute("name", point.name);
                if (point.name.empty())
                    QuestAbort(where +
                               L"layer node does not contain attribute with name of layer!");
                const SceneTools::SceneLayer* layer = scene->GetLayers().GetLayer("", point.name);
                if (layer == nullptr || layer->GetSprite() == nullptr)
                    QuestAbort(where + L"Cannot find layer '" + Wide(point.name) + L"'!");
                const GameTools::Sprite2D& sprite = *layer->GetSprite();
                const Vector2 size = sprite.GetControl()->GetSize();
                // The centre of the layer's sprite, with a radius of half its diagonal plus 10: a
                // sprite at (100, 50) sized 60 by 80 gives (130, 90) and a radius of 60.
                point.position =
                    sprite.GetAbsolutePosition() + Vector2{size.x * 0.5f, size.y * 0.5f};
                point.radius = std::sqrt(size.x * size.x + size.y * size.y) * 0.5f + 10.0f;
            }
            else if (element == "point")
            {
                pointNode.ReadVector2Attribute("position", point.position);
                // The name is the position text, such as "12.5000 40.0000" for (12.5, 40).
                point.name =
                    FormatCoordinate(point.position.x) + " " + FormatCoordinate(point.position.y);
            }
            // A radius attribute overrides the one computed for a layer; for other element names
            // neither branch runs, and the point is still added with this radius.
            if (const char* radius = pointNode.GetAttribute("radius"); radius != nullptr)
                ZephraEngine::ParseFloats(radius, &point.radius, 1);
            entry.points.push_back(std::move(point));
        }
        entries.push_back(std::move(entry));
    }
    m_hints[sceneName] = std::move(entries);
}

void HiddenObjectsHintManager::SelectAvaliableHints(const std::string& sceneName,
                                                    std::vector<const HintEntry*>& out)
{
    out.clear();
    const auto found = m_hints.find(sceneName);
    if (found == m_hints.end())
        QuestAbort(L"HiddenObjectsHintManager::SelectAvaliableHints: Cannot find scene '" +
                   Wide(sceneName) + L"'!");
    for (const HintEntry& entry : found->second)
    {
        // Conditions are parsed and bound anew on each call, so they read the variables' current
        // values.
        GameTools::LogicalExpression condition(entry.condition);
        condition.BindVariables(*m_variables);
        if (condition.Evaluate())
            out.push_back(&entry);
    }
}

const std::vector<HintPoint>* HiddenObjectsHintManager::GetRandomHint(const std::string& sceneName)
{
    std::vector<const HintEntry*> available;
    SelectAvaliableHints(sceneName, available);
    if (available.empty())
        return nullptr;
    // Each position i swaps with a random position from 0 to i, so any available entry can end up
    // in front; with one entry the loop does not run.
    for (std::size_t i = 1; i < available.size(); ++i)
        std::swap(available[i],
                  available[ZephraEngine::RandomBelow(static_cast<std::uint32_t>(i + 1))]);
    // The points live in m_hints, not in the local vector, so the pointer outlives this call.
    return &available.front()->points;
}

} // namespace VovizUrozez
