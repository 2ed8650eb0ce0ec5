/*
 * Owns the close-ups of one location in build order, each with a window layer kLayerStep above the
 * one built before. m_current is the close-up that takes input. Closing it hands that role to its
 * parent, so the open close-ups form a chain up the parent links, which CloseAll walks. Update
 * fades every close-up, closes any whose controls were clicked, and reapplies the close-allowed
 * flag to the current one. SaveState and LoadState carry the current and parent names across a
 * save.
 */
#include "quests/SubscreenManager.h"

#include "quests/QuestLog.h"
#include "quests/SceneInfoBase.h"
#include "quests/SubscreenInfo.h"
#include "quests/SubscreenManagerState.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneScriptManager.h"

namespace VovizUrozez
{

SubscreenManager::SubscreenManager(GameTools::XMLNode<char>* subscreens,
                                   const std::string& baseFolder,
                                   SceneTools::ScenePlayersGroup& scenes,
                                   ZephraEngine::GUIWindow* parentWindow)
{
    // With no node the list stays empty, and LoadNext answers true on its first call.
    if (subscreens == nullptr)
        return;
    for (const auto* child : subscreens->GetChildren())
    {
        // Text runs come out of the parser as nodes without a name.
        if (child->node->GetName()[0] != '\0')
            Build(*child->node, baseFolder, nullptr, 0, scenes, parentWindow);
    }
}

SubscreenManager::~SubscreenManager() = default;

void SubscreenManager::Build(GameTools::XMLNode<char>& node, const std::string& baseFolder,
                             Subscreen* parent, int depth, SceneTools::ScenePlayersGroup& scenes,
                             ZephraEngine::GUIWindow* parentWindow)
{
    const std::string name = node.GetName();
    // The bound is SubscreenInfo's, so the manager and the level-list reader stop at the same
    // depth.
    if (depth >= SubscreenInfo::kMaxDepth)
        QuestAbort(L"Subscreen '" + Wide(name) + L"' is nested too deeply");
    // Both attributes are checked before either is read, so a missing one aborts with the entry's
    // name instead of building a path from an empty value.
    for (const char* required : {"scene_folder", "scene_file"})
    {
        if (!node.HasAttribute(required))
            SceneInfoBase::AbortMissingAttribute(node, required);
    }
    std::string folder;
    std::string file;
    node.ReadStringAttribute("scene_folder", folder);
    node.ReadStringAttribute("scene_file", file);
    // The counter runs through the whole pre-order walk. A parent built first gets 500, its child
    // 1000, and the parent's next sibling 1500, so a child always lies above its parent.
    m_layerCounter += kLayerStep;
    m_subscreens.push_back(std::make_unique<Subscreen>(
        name, baseFolder + folder + "\\" + file, parent, m_layerCounter, scenes, parentWindow));
    // The pointer is taken after push_back. Later pushes may move the unique_ptrs, but not the
    // Subscreen they own, so built stays valid while the children below are built.
    Subscreen* built = m_subscreens.back().get();
    for (const auto* child : node.GetChildren())
    {
        if (child->node->GetName()[0] != '\0')
            Build(*child->node, baseFolder, built, depth + 1, scenes, parentWindow);
    }
}

bool SubscreenManager::LoadNext()
{
    // One close-up per call spreads the start-up over several frames. Calls after the end change
    // nothing and keep returning true.
    if (m_loadIndex < m_subscreens.size())
    {
        // Play starts a stopped scene and leaves a started one alone.
        m_subscreens[m_loadIndex]->GetPlayer().Play();
        ++m_loadIndex;
    }
    return m_loadIndex >= m_subscreens.size();
}

void SubscreenManager::Update(bool inputBlocked)
{
    for (const auto& subscreen : m_subscreens)
    {
        subscreen->UpdateFade();
        // While input is blocked the fades still run, but no click is tested. CloseSubscreen
        // ignores a close-up that is not open.
        if (!inputBlocked && subscreen->IsCloseClicked())
            CloseSubscreen(*subscreen);
    }
    // This runs after the loop, so it overrides what SetOpen did during a close. When a child
    // closes while closing is not allowed, its parent becomes current and is frozen again in the
    // same frame.
    if (m_current != nullptr)
        m_current->SetControlsEnabled(m_closeAllowed);
}

Subscreen* SubscreenManager::FindSubscreen(const std::string& name) const
{
    for (const auto& subscreen : m_subscreens)
    {
        // The first close-up with the name wins; a later one with the same name cannot be found by
        // name.
        if (subscreen->GetName() == name)
            return subscreen.get();
    }
    return nullptr;
}

std::string SubscreenManager::GetSubscreenName(const SceneTools::ScenePlayer& player) const
{
    for (const auto& subscreen : m_subscreens)
    {
        // Matched by address, not by scene path, so only the exact player object of a close-up
        // gives its name.
        if (&subscreen->GetPlayer() == &player)
            return subscreen->GetName();
    }
    return {};
}

void SubscreenManager::CallIfDefined(const Subscreen& subscreen, const std::string& function)
{
    SceneTools::SceneScriptManager& scripts = subscreen.GetPlayer().GetScripts();
    // A scene without the handler is skipped silently, so ON_OPEN and ON_CLOSE are optional in
    // close-up scripts.
    if (scripts.HasFunction(function))
        scripts.CallFunction(function);
}

void SubscreenManager::OpenSubscreen(const std::string& name)
{
    Subscreen* subscreen = FindSubscreen(name);
    if (subscreen == nullptr)
        QuestAbort(L"Cannot open subscreen '" + Wide(name) +
                   L"'. Subscreen does not exist in levels.xml!");
    // The previous current close-up is not closed. Closing this one later returns the role to its
    // parent link, not to the one current before.
    m_current = subscreen;
    subscreen->SetOpen(true);
    CallIfDefined(*subscreen, "ON_OPEN");
}

void SubscreenManager::CloseSubscreen(Subscreen& subscreen)
{
    // Without this check a second close would run ON_CLOSE again and re-enable the parent's
    // controls once more.
    if (!subscreen.IsOpen())
        return;
    subscreen.SetOpen(false);
    CallIfDefined(subscreen, "ON_CLOSE");
    // Closing a close-up other than the current one leaves m_current unchanged.
    if (m_current == &subscreen)
        m_current = subscreen.GetParent();
}

void SubscreenManager::CloseAll()
{
    // The walk ends at the root of the chain, with m_current null. Open close-ups that are not on
    // this chain stay open.
    while (m_current != nullptr)
    {
        Subscreen& subscreen = *m_current;
        if (subscreen.IsOpen())
        {
            subscreen.SetOpen(false);
            CallIfDefined(subscreen, "ON_CLOSE");
        }
        m_current = subscreen.GetParent();
    }
}

void SubscreenManager::CallScriptFunction(const std::string& function)
{
    for (const auto& subscreen : m_subscreens)
        CallIfDefined(*subscreen, function);
}

void SubscreenManager::SaveState(SubscreenManagerState& state) const
{
    // A current close-up that is no longer open saves as none, so LoadState opens nothing for it.
    if (m_current != nullptr && m_current->IsOpen())
    {
        state.currentName = m_current->GetName();
        state.parentName =
            m_current->GetParent() != nullptr ? m_current->GetParent()->GetName() : "";
    }
    else
    {
        state.currentName.clear();
        state.parentName.clear();
    }
}

void SubscreenManager::LoadState(const SubscreenManagerState& state)
{
    // Both names are resolved into locals first, and m_current is set only after both lookups
    // succeed.
    Subscreen* current = nullptr;
    Subscreen* parent = nullptr;
    if (!state.currentName.empty())
    {
        current = FindSubscreen(state.currentName);
        if (current == nullptr)
        {
            QuestError(L"SubscreenManager::LoadState: Current scene does not contain subscreen '" +
                       Wide(state.currentName) + L"'!");
            return;
        }
    }
    if (!state.parentName.empty())
    {
        parent = FindSubscreen(state.parentName);
        if (parent == nullptr)
        {
            QuestError(L"SubscreenManager::LoadState: Current scene does not contain subscreen "
                       L"(parent) '" +
                       Wide(state.parentName) + L"'!");
            return;
        }
    }
    // A saved game must not end the program: both names are checked before
    // anything opens.
    if (current != nullptr)
    {
        // The child opens first; its SetOpen freezes the parent's close controls. Then the parent
        // opens. No ON_OPEN script runs on this path.
        m_current = current;
        current->SetOpen(true);
    }
    if (parent != nullptr)
        parent->SetOpen(true);
}

} // namespace VovizUrozez
