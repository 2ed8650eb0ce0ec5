#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "quests/Group.h"
#include "tools/XMLNode.h"

namespace GUITools
{
class GUITextTool;
}

namespace VovizUrozez
{

struct SceneProgress;

// The hidden-object groups of one location scene, in list order, from the
// scene's items file.
class GroupManager
{
public:
    // The list position the tutorial group is moved to.
    static constexpr std::size_t kTutorialIndex = 10;
    // Longer names cannot be stored in a saved game.
    static constexpr std::size_t kMaxNameLength = 254;

    // An empty path gives no groups; a file that cannot be read and an item
    // without "group" are fatal.
    GroupManager(const std::string& itemsPath, const GUITools::GUITextTool& textTool,
                 const std::string& sceneName);
    virtual ~GroupManager();

    GroupManager(const GroupManager&) = delete;
    GroupManager& operator=(const GroupManager&) = delete;

    std::uint32_t CountUnfinishedGroups() const;
    // Each null when there is none.
    Group* FindFirstUnfinishedGroup() const;
    // One draw of the engine's generator, none without unfinished groups.
    Group* PickRandomUnfinishedGroup() const;
    Group* FindGroupOfItem(const std::string& itemName) const;
    Item* FindItem(const std::string& itemName) const;
    // Exchanges the named group with the one at kTutorialIndex.
    void PlaceTutorialItem(const std::string& groupName);
    void SaveToSceneInfo(SceneProgress& progress) const;
    // Reorders the list and sets the saved found flags; never clears one.
    void RestoreFromSceneInfo(const SceneProgress& progress);

    const std::vector<std::unique_ptr<Group>>& GetGroups() const { return m_groups; }
    const ZephraEngine::Color& GetDefaultColor() const { return m_defaultColor; }
    bool IsSingleGroupMode() const { return m_singleGroupMode; }

private:
    static constexpr std::size_t kNoGroup = SIZE_MAX;

    // The group's index in the list, where a new group is appended; name
    // lies in the document.
    std::size_t GetOrCreateGroup(std::string_view name);

    const GUITools::GUITextTool* m_textTool;
    std::string m_sceneName;
    std::unique_ptr<GameTools::XMLNode<char>> m_document;
    // Declared before the groups: their items live in it.
    ItemStorage m_itemStorage;
    // Only for finding a group while loading, so unordered; keyed by the
    // group's name in the document, to its index in the list.
    std::unordered_map<std::string_view, std::size_t> m_groupsByName;
    std::vector<std::unique_ptr<Group>> m_groups;
    ZephraEngine::Color m_defaultColor{0.25f, 0.25f, 0.25f, 1.0f};
    bool m_singleGroupMode = false;
};

} // namespace VovizUrozez
