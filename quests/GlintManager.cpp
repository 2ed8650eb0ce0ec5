/*
 * Creates the glints of a location scene and of the subscreens nested under its level-list entry,
 * keeps each scene's glints in one GlintGroup, and drives their visibility every frame. The
 * constructor loads the location group first and then walks the subscreens. For each scene,
 * LoadGlints parses its glints file into Glint objects owned here and registered with the group,
 * and AttachGlintsToQuests links them at once to that scene's quests. Update picks the active
 * group from the enabled flag and the subscreen on screen, then shows or hides each glint's
 * control and refreshes its position.
 */
#include "quests/GlintManager.h"

#include <cmath>

#include "engine/core/Error.h"
#include "engine/gui/GUIWindow.h"
#include "quests/Glint.h"
#include "quests/GlintGroup.h"
#include "quests/HintSystem.h"
#include "quests/QuestGraph.h"
#include "quests/QuestItem.h"
#include "quests/QuestLog.h"
#include "quests/Subscreen.h"
#include "quests/SubscreenManager.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"
#include "tools/Sprite2D.h"
#include "tools/XMLParser.h"

using GameTools::XMLNode;

namespace VovizUrozez
{

namespace
{

// The read's result is not checked; value starts empty and is returned as the read leaves it.
std::string StringAttribute(XMLNode<char>& node, const char* name)
{
    std::string value;
    node.ReadStringAttribute(name, value);
    return value;
}

// Text runs come out of the parser as nodes without a name.
bool IsElement(const XMLNode<char>& node)
{
    return node.GetName()[0] != '\0';
}

} // namespace

GlintManager::GlintManager(SceneTools::ScenePlayersGroup& scenes, HintSystem& hints,
                           GameTools::DataKeeper& keeper, const GlintTimings& timings,
                           SubscreenManager& subscreens, XMLNode<char>& location)
    : m_keeper(&keeper), m_subscreens(&subscreens), m_hints(&hints), m_scenes(&scenes),
      m_timings(timings)
{
    const std::string place = StringAttribute(location, "place");
    SceneTools::ScenePlayer* scene = scenes.FindPlayer(place);
    // The location scene must exist even when the entry names no glints file.
    if (scene == nullptr)
        QuestAbort(L"Glints: Cannot find location scene '" + Wide(place) + L"'!");
    if (location.HasAttribute("glints_file"))
    {
        // Named with an empty string; FindGroup looks only at subscreen groups, so this group is
        // never returned by name.
        m_locationGroup = std::make_unique<GlintGroup>("", m_timings);
        LoadGlints(*m_locationGroup, *scene, place, StringAttribute(location, "scene_folder"),
                   StringAttribute(location, "glints_file"));
        // At this point the only glints loaded are the location's own, so these quests can find
        // only those.
        AttachGlintsToQuests(place);
    }

    XMLNode<char>* subscreensNode = location.GetChild("subscreens");
    if (subscreensNode == nullptr)
        return;
    // Depth first in document order, on an explicit stack: nesting in a
    // hostile level list cannot exhaust the call stack.
    std::vector<XMLNode<char>*> pending;
    const auto pushChildren = [&pending](XMLNode<char>& node)
    {
        const auto& children = node.GetChildren();
        // Children are pushed last to first so that popping from the back yields document order:
        // A, B are pushed as B, A, A is taken first, and A's own children are pushed and processed
        // before B.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
        {
            if (IsElement(*(*child)->node))
                pending.push_back((*child)->node);
        }
    };
    pushChildren(*subscreensNode);
    while (!pending.empty())
    {
        XMLNode<char>& subscreen = *pending.back();
        pending.pop_back();
        // Loaded before its children are pushed, so a subscreen's glints come ahead of those
        // nested inside it.
        LoadSubscreenGlints(subscreen);
        pushChildren(subscreen);
    }
}

// Members are destroyed in reverse declaration order, which would drop both group members before
// m_glints; clearing here makes every glint go while its group still exists.
GlintManager::~GlintManager()
{
    // The glints take their controls and sprites away before the groups go.
    m_glints.clear();
}

void GlintManager::LoadSubscreenGlints(XMLNode<char>& subscreen)
{
    const std::string name = subscreen.GetName();
    SceneTools::ScenePlayer* scene = m_scenes->FindPlayer(name);
    // Each subscreen in the list needs its scene, with or without a glints file.
    if (scene == nullptr)
        QuestAbort(L"Glints: Cannot find subscreen scene '" + Wide(name) + L"'!");
    if (!subscreen.HasAttribute("glints_file"))
        return;
    // A name met twice in the subscreen tree reuses its group, so both files' glints end up in one
    // group.
    GlintGroup* group = FindGroup(name);
    if (group == nullptr)
    {
        m_subscreenGroups.push_back(std::make_unique<GlintGroup>(name, m_timings));
        group = m_subscreenGroups.back().get();
    }
    LoadGlints(*group, *scene, name, StringAttribute(subscreen, "scene_folder"),
               StringAttribute(subscreen, "glints_file"));
    // Names are searched among all glints loaded so far, earlier scenes included; a glint of a
    // scene loaded later is reported as missing.
    AttachGlintsToQuests(name);
}

void GlintManager::LoadGlints(GlintGroup& group, SceneTools::ScenePlayer& scene,
                              const std::string& sceneName, const std::string& folder,
                              const std::string& file)
{
    std::unique_ptr<XMLNode<char>> root;
    try
    {
        // The file manager refuses a path that climbs out of the base folder.
        GameTools::XMLParser().ParseFile("data\\scenes\\" + folder + "\\" + file, root);
    }
    catch (const ZephraEngine::FileError& error)
    {
        QuestAbort(error.GetMessageText());
    }
    // A file without an element holds no glints.
    if (root == nullptr)
        return;
    for (const auto* record : root->GetChildren())
    {
        XMLNode<char>& node = *record->node;
        if (!IsElement(node))
            continue;
        const std::string name = node.GetName();
        const std::string path = StringAttribute(node, "layer");
        // An empty path would name the scene's root, which is no layer.
        SceneTools::SceneLayer* layer = path.empty() ? nullptr : scene.GetLayer(path);
        if (layer == nullptr)
            QuestAbort(L"Glints of scene '" + Wide(sceneName) + L"': Cannot find parent layer '" +
                       Wide(path) + L"'");
        ZephraEngine::Vector2 offset;
        node.ReadVector2Attribute("offset", offset);
        // Each non-finite component is reset on its own: an infinite x with a y of 12 gives (0,
        // 12).
        if (!std::isfinite(offset.x) || !std::isfinite(offset.y))
        {
            // A position that is not a number would reach the GUI every frame.
            QuestError(L"Glint '" + Wide(name) + L"' of scene '" + Wide(sceneName) +
                       L"': offset '" + Wide(StringAttribute(node, "offset")) +
                       L"' is not finite, 0 is used");
            if (!std::isfinite(offset.x))
                offset.x = 0.0f;
            if (!std::isfinite(offset.y))
                offset.y = 0.0f;
        }
        // The group gets the object itself, which keeps its address as the vector of unique_ptr
        // grows.
        m_glints.push_back(std::make_unique<Glint>(name, group, *m_keeper, scene, *layer, offset));
        group.AddGlint(*m_glints.back());
    }
}

void GlintManager::AttachGlintsToQuests(const std::string& sceneName)
{
    // Null when the quest graph lists no quests for this scene; the glints then stay unlinked.
    const std::vector<QuestItem*>* quests = m_hints->GetQuestGraph().GetSceneQuests(sceneName);
    if (quests == nullptr)
        return;
    for (QuestItem* quest : *quests)
    {
        for (const std::string& name : quest->GetGlints())
        {
            // With duplicate glint names only the first loaded one is linked.
            if (Glint* glint = FindGlint(name))
                glint->AddQuest(*quest);
            else
                QuestError(L"Quest '" + Wide(quest->GetName()) +
                           L"': Cannot find attached glint '" + Wide(name) + L"'!");
        }
    }
}

void GlintManager::Update()
{
    const Subscreen* current = m_subscreens->GetCurrent();
    if (m_locationGroup)
    {
        // The location group runs only while no subscreen is on screen.
        m_locationGroup->SetActive(m_enabled && current == nullptr);
        m_locationGroup->Update();
    }
    for (const auto& group : m_subscreenGroups)
    {
        // Active only for the subscreen on screen, matched by name; every group still gets Update,
        // active or not.
        group->SetActive(m_enabled && current != nullptr && current->GetName() == group->GetName());
        group->Update();
    }
    for (const auto& glint : m_glints)
    {
        // A glint shows only when all five hold; solved quests hide it even when it is enabled and
        // its group active.
        const bool visible = glint->IsEnabled() && glint->GetGroup().IsActive() &&
                             !glint->AreQuestsSolved() && glint->IsLayerEnabled() &&
                             glint->IsPlaying();
        glint->GetSprite().GetControl()->SetVisible(visible);
        // Positions are refreshed for hidden glints as well.
        glint->UpdatePosition();
    }
}

void GlintManager::ToggleGlint(const std::string& name, bool on)
{
    if (Glint* glint = FindGlint(name))
        glint->SetEnabled(on);
    else
        QuestError(L"Cannot find glint '" + Wide(name) + L"' to toggle visibility!");
}

Glint* GlintManager::FindGlint(const std::string& name) const
{
    for (const auto& glint : m_glints)
    {
        if (glint->GetName() == name)
            return glint.get();
    }
    return nullptr;
}

GlintGroup* GlintManager::FindGroup(const std::string& name) const
{
    for (const auto& group : m_subscreenGroups)
    {
        if (group->GetName() == name)
            return group.get();
    }
    return nullptr;
}

} // namespace VovizUrozez
