/*
 * Reads a scene's items file into groups of items and answers queries over them. The parsed
 * document stays in m_document because the group table's keys point into it. Groups appear in the
 * list in the order their names first occur, and each item node is added to its group; a repeated
 * item name adds no item. PlaceTutorialItem and RestoreFromSceneInfo can reorder the list after
 * loading, and the unfinished-group queries walk it in that order.
 */
#include "quests/GroupManager.h"

#include <utility>

#include "engine/core/Error.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "quests/ItemNode.h"
#include "quests/QuestLog.h"
#include "quests/SceneProgress.h"
#include "tools/XMLParser.h"

namespace VovizUrozez
{

namespace
{

bool IsUnfinished(const Group& group)
{
    // A group without items counts as finished.
    return group.CountRemainingItems() > 0;
}

void CheckNameLength(const std::string& name, const std::string& path)
{
    // Only logged; loading goes on with the long name.
    if (name.size() > GroupManager::kMaxNameLength)
        QuestError(L"Name longer than 254 bytes in '" + Wide(path) + L"': '" + Wide(name) + L"'");
}

} // namespace

GroupManager::GroupManager(const std::string& itemsPath, const GUITools::GUITextTool& textTool,
                           const std::string& sceneName)
    : m_textTool(&textTool), m_sceneName(sceneName)
{
    if (itemsPath.empty())
        return;
    try
    {
        GameTools::XMLParser().ParseFile(itemsPath, m_document);
    }
    catch (const ZephraEngine::FileError& error)
    {
        QuestAbort(error.GetMessageText());
    }
    if (m_document == nullptr)
    {
        QuestWarning(L"Items file '" + Wide(itemsPath) + L"' has no root element");
        return;
    }
    if (const char* color = m_document->GetAttribute("default_color"); color != nullptr)
        ZephraEngine::ParseColor(m_defaultColor, color);
    m_document->ReadBoolAttribute("single_group_mode", m_singleGroupMode);

    // The child count includes nameless text runs, so it is an upper bound on the item nodes.
    m_itemStorage.Reserve(m_document->GetChildren().size());
    // For each group, the group named next after its last node: items
    // files list a group's items together or go round the groups in one
    // order, and then the table is seldom needed.
    std::vector<std::size_t> following;
    std::size_t last = kNoGroup;
    for (const auto* child : m_document->GetChildren())
    {
        // Text runs come out of the parser as nodes without a name.
        if (child->name[0] == '\0')
            continue;
        const ItemNode node(*child->node);
        if (node.group == nullptr)
            QuestAbort(L"Group attribute not found in " + Wide(itemsPath) + L" file!");
        // For groups named A, B, A, B in turn: B is new and becomes following[A]; A is found
        // through the table and becomes following[B]; the last B matches following[A] without a
        // table look-up.
        std::size_t index = last;
        if (last == kNoGroup || !ItemNode::SameName(m_groups[last]->GetName(), node.groupName))
        {
            index = last != kNoGroup ? following[last] : kNoGroup;
            if (index == kNoGroup ||
                !ItemNode::SameName(m_groups[index]->GetName(), node.groupName))
            {
                const std::size_t groups = m_groups.size();
                index = GetOrCreateGroup(node.groupName);
                // A grown list means the group is new; only then is its name checked and a
                // following slot added, keeping following as long as m_groups.
                if (m_groups.size() != groups)
                {
                    CheckNameLength(m_groups[index]->GetName(), itemsPath);
                    following.push_back(kNoGroup);
                }
                if (last != kNoGroup)
                    following[last] = index;
            }
        }
        last = index;
        // Null for a repeated item name, which is not checked again.
        if (const Item* item = m_groups[index]->AddItem(node, m_itemStorage); item != nullptr)
            CheckNameLength(item->GetName(), itemsPath);
    }
}

GroupManager::~GroupManager() = default;

std::size_t GroupManager::GetOrCreateGroup(std::string_view name)
{
    // One look-up: the key is the name in the document, which the manager
    // keeps as long as the table.
    const auto [found, added] = m_groupsByName.try_emplace(name, m_groups.size());
    if (added)
        m_groups.push_back(
            std::make_unique<Group>(m_defaultColor, m_sceneName, std::string(name), *m_textTool));
    return found->second;
}

std::uint32_t GroupManager::CountUnfinishedGroups() const
{
    std::uint32_t count = 0;
    for (const auto& group : m_groups)
    {
        if (IsUnfinished(*group))
            ++count;
    }
    return count;
}

Group* GroupManager::FindFirstUnfinishedGroup() const
{
    for (const auto& group : m_groups)
    {
        if (IsUnfinished(*group))
            return group.get();
    }
    return nullptr;
}

Group* GroupManager::PickRandomUnfinishedGroup() const
{
    const std::uint32_t count = CountUnfinishedGroups();
    if (count == 0)
        return nullptr;
    // An index among unfinished groups only: with unfinished groups at positions 1, 4 and 6 and a
    // draw of 2, positions 1 and 4 are skipped and 6 is returned.
    std::uint32_t skip = ZephraEngine::RandomBelow(count);
    for (const auto& group : m_groups)
    {
        if (!IsUnfinished(*group))
            continue;
        if (skip == 0)
            return group.get();
        --skip;
    }
    return nullptr;
}

Group* GroupManager::FindGroupOfItem(const std::string& itemName) const
{
    for (const auto& group : m_groups)
    {
        if (group->FindItem(itemName) != nullptr)
            return group.get();
    }
    return nullptr;
}

Item* GroupManager::FindItem(const std::string& itemName) const
{
    const Group* group = FindGroupOfItem(itemName);
    // Searches twice, once for the group and once for the item, which comes from the first group
    // in list order holding the name.
    return group != nullptr ? group->FindItem(itemName) : nullptr;
}

void GroupManager::PlaceTutorialItem(const std::string& groupName)
{
    // Needs at least 11 groups; a name not in the list changes nothing.
    if (m_groups.size() <= kTutorialIndex)
        return;
    for (std::size_t i = 0; i < m_groups.size(); ++i)
    {
        if (m_groups[i]->GetName() == groupName)
        {
            std::swap(m_groups[i], m_groups[kTutorialIndex]);
            return;
        }
    }
}

void GroupManager::SaveToSceneInfo(SceneProgress& progress) const
{
    // Both lists are rebuilt in the current list order, with one flag for each item of every
    // group.
    progress.groupOrder.clear();
    progress.foundFlags.clear();
    for (const auto& group : m_groups)
    {
        progress.groupOrder.push_back(group->GetName());
        for (const auto& item : group->GetItems())
            progress.foundFlags.emplace_back(item->GetName(), item->IsFound());
    }
}

void GroupManager::RestoreFromSceneInfo(const SceneProgress& progress)
{
    for (std::size_t i = 0; i < progress.groupOrder.size() && i < m_groups.size(); ++i)
    {
        for (std::size_t j = 0; j < m_groups.size(); ++j)
        {
            if (m_groups[j]->GetName() == progress.groupOrder[i])
            {
                // Each saved name is moved into its saved position: [A, B, C] with saved order C,
                // A becomes [C, B, A] and then [C, A, B]. A name not in the list leaves position i
                // as it is.
                std::swap(m_groups[i], m_groups[j]);
                break;
            }
        }
    }
    for (const auto& [name, found] : progress.foundFlags)
    {
        if (!found)
            continue;
        // Names that the file no longer holds are skipped.
        if (Item* item = FindItem(name); item != nullptr)
            item->SetFound(true);
    }
}

} // namespace VovizUrozez
