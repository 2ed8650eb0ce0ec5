/*
 * Checks GroupManager from an items file through to labels: grouping in first-mention order, name
 * lookup, empty and broken files, the random pick of unfinished groups, tutorial placement at
 * index ten, saving and restoring progress, and count-based labels. The fixture writes the texts
 * file and builds a GUITextTool before any GroupManager is made, because the manager takes the
 * tool by reference; Load writes an empty texts file first when none exists. Each Load writes the
 * items file, clears the log, then builds a fresh manager from kItemsPath.
 */
#include "quests/GroupManager.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "quests/SceneProgress.h"
#include "tests/quests/QuestTestSupport.h"
#include "tests/scenes/SceneTestSystem.h"
#include "tests/support/HiddenObjectXml.h"
#include "tools/GUITextTool.h"

using namespace VovizUrozez;
using namespace TestSupport;

namespace
{

constexpr const char* kItemsPath = "data\\scenes\\room\\items.xml";
// Prefix of the label text keys, followed by the group name and "/_" with a count.
constexpr const char* kBase = "gameplay/ho_items/room/";

class GroupManagerTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_system.Ok()); }

    void WriteTexts(const std::vector<std::pair<std::string, std::string>>& texts)
    {
        m_system.Gui().Gui().Resources().Folder().WriteFile("data/texts/texts.xml",
                                                            TextsXml(texts));
        // The text tool is built after the file is written so that it reads the new texts.
        m_texts = std::make_unique<GUITools::GUITextTool>();
    }
    GroupManager& Load(const std::string& items)
    {
        if (m_texts == nullptr)
            WriteTexts({});
        m_system.Gui().Gui().Resources().Folder().WriteFile("data/scenes/room/items.xml", items);
        // Clearing the log first lets tests count only the messages of this load.
        m_system.Log().Log().ClearFrameMessages();
        m_manager = std::make_unique<GroupManager>(kItemsPath, *m_texts, "room");
        return *m_manager;
    }
    // "g0", "g1", ... with count items each, named "<group>_<j>".
    GroupManager& LoadGroups(std::size_t groups, std::size_t count = 1)
    {
        return Load(ItemsXml(groups, count));
    }
    std::vector<std::string> Order() const
    {
        std::vector<std::string> names;
        for (const auto& group : m_manager->GetGroups())
            names.push_back(group->GetName());
        return names;
    }
    // Marks every item of the group found, which makes the group finished.
    void FindAll(Group& group)
    {
        for (const auto& item : group.GetItems())
            item->SetFound(true);
    }

    SceneTestSystem m_system;
    std::unique_ptr<GUITools::GUITextTool> m_texts;
    std::unique_ptr<GroupManager> m_manager;
};

std::vector<std::string> ItemNames(const Group& group)
{
    std::vector<std::string> names;
    for (const auto& item : group.GetItems())
        names.push_back(item->GetName());
    return names;
}

std::vector<float> Components(const ZephraEngine::Color& color)
{
    return {color.r, color.g, color.b, color.a};
}

TEST_F(GroupManagerTest, ItemsFileGivesGroupsInFirstMentionOrder)
{
    // Two coin nodes name group money, and cup appears in both tea and money;
    // single_group_mode="2" must read as on.
    GroupManager& manager = Load(R"(<items default_color="0.1 0.2 0.3" single_group_mode="2">
  <cup group="tea" layer_full_name="table/cup" silhouette_name="cup_s" hint_position="10 20"/>
  <coin group="money" color="1 0 0 1" group_font="big"/>
  <pot group="tea" revert_color_condition="_tea_done"/>
  <coin group="money" color="0 1 0" group_font="small"/>
  <cup group="money"/>
</items>)");
    EXPECT_EQ((std::vector<std::string>{"tea", "money"}), Order());
    // Three numbers leave alpha 0.
    EXPECT_EQ((std::vector<float>{0.1f, 0.2f, 0.3f, 0.0f}), Components(manager.GetDefaultColor()));
    EXPECT_TRUE(manager.IsSingleGroupMode());

    const Group& tea = *manager.GetGroups()[0];
    EXPECT_EQ((std::vector<std::string>{"cup", "pot"}), ItemNames(tea));
    EXPECT_EQ("_tea_done", tea.GetRevertColorCondition());
    EXPECT_EQ("", tea.GetFont());
    // A group with no color attribute reports -1 in every component.
    EXPECT_EQ((std::vector<float>{-1, -1, -1, -1}), Components(tea.GetColor()));
    EXPECT_EQ((std::vector<float>{0.1f, 0.2f, 0.3f, 0.0f}), Components(tea.GetDefaultColor()));
    const Item& cup = *tea.GetItems()[0];
    EXPECT_EQ("table/cup", cup.GetLayerFullName());
    EXPECT_EQ("cup_s", cup.GetSilhouetteName());
    EXPECT_EQ(XY({10, 20}), XY(cup.GetHintPosition()));
    // The pot, with no hint_position, gets (0, 0).
    EXPECT_EQ(XY({0, 0}), XY(manager.GetGroups()[0]->GetItems()[1]->GetHintPosition()));

    // The second coin node makes no item but its group attributes apply;
    // the cup of "money" is an item of its own.
    const Group& money = *manager.GetGroups()[1];
    EXPECT_EQ((std::vector<std::string>{"coin", "cup"}), ItemNames(money));
    EXPECT_EQ("small", money.GetFont());
    EXPECT_EQ((std::vector<float>{0, 1, 0, 0}), Components(money.GetColor()));
    // The same item name in two groups still makes two separate items.
    EXPECT_NE(tea.GetItems()[0].get(), money.GetItems()[1].get());
    EXPECT_EQ(&tea, manager.FindGroupOfItem("cup"));
    EXPECT_EQ(cup.GetName(), manager.FindItem("cup")->GetName());
    EXPECT_EQ(nullptr, manager.FindItem("spoon"));
}

TEST_F(GroupManagerTest, GroupsOfAnySizeHoldEachNameOnce)
{
    // The sizes sit on each side of Group::kDirectSearchItems, so both ways of finding an item
    // within a group are exercised.
    for (const std::size_t count : {std::size_t{1}, Group::kDirectSearchItems,
                                    Group::kDirectSearchItems + 1, std::size_t{40}})
    {
        SCOPED_TRACE(count);
        std::string items = "<items>";
        // Every name is written twice; the group must keep it only once.
        for (std::size_t round = 0; round < 2; ++round)
            for (std::size_t i = 0; i < count; ++i)
                items += "<i" + std::to_string(i) + " group=\"g\"/>";
        const Group& group = *Load(items + "</items>").GetGroups()[0];
        ASSERT_EQ(count, group.GetItems().size());
        for (const auto& item : group.GetItems())
            EXPECT_EQ(item.get(), group.FindItem(item->GetName()));
        // The first name past the written ones is not found.
        EXPECT_EQ(nullptr, group.FindItem("i" + std::to_string(count)));
    }
}

TEST_F(GroupManagerTest, ItemsReachTheirGroupsInAnyOrder)
{
    // Grouped, going round in one order, leaving that order, at random.
    for (const std::string order : {"aaabbbccc", "abcabcabc", "abcacbbca", "cabbacacb"})
    {
        SCOPED_TRACE(order);
        std::string items = "<items>";
        std::vector<std::string> groups;
        std::vector<std::vector<std::string>> names;
        for (std::size_t i = 0; i < order.size(); ++i)
        {
            const std::string group(1, order[i]);
            const std::string name = "n" + std::to_string(i);
            items += "<" + name + " group=\"" + group + "\"/>";
            // The expected group order is built by first mention, with item names in file order
            // within each group.
            std::size_t at = 0;
            while (at < groups.size() && groups[at] != group)
                ++at;
            if (at == groups.size())
            {
                groups.push_back(group);
                names.emplace_back();
            }
            names[at].push_back(name);
        }
        Load(items + "</items>");
        EXPECT_EQ(groups, Order());
        for (std::size_t i = 0; i < groups.size(); ++i)
            EXPECT_EQ(names[i], ItemNames(*m_manager->GetGroups()[i])) << groups[i];
    }
}

TEST_F(GroupManagerTest, EmptyPathAndRootlessFilesGiveNoGroups)
{
    WriteTexts({});
    // A known seed shows, below, that no random draw is made when there are no groups.
    ZephraEngine::SetRandomSeed(7);
    const GroupManager none("", *m_texts, "room");
    EXPECT_TRUE(none.GetGroups().empty());
    // Without a file the default color is 0.25 grey with full alpha.
    EXPECT_EQ((std::vector<float>{0.25f, 0.25f, 0.25f, 1.0f}), Components(none.GetDefaultColor()));
    EXPECT_FALSE(none.IsSingleGroupMode());
    EXPECT_EQ(0u, none.CountUnfinishedGroups());
    EXPECT_EQ(nullptr, none.FindFirstUnfinishedGroup());
    EXPECT_EQ(nullptr, none.PickRandomUnfinishedGroup());
    EXPECT_EQ(7u, ZephraEngine::GetRandomSeed());

    // An empty file and one with only the declaration both have no root element, which is logged
    // as a warning rather than aborting.
    for (const std::string text : {"", "<?xml version=\"1.0\"?>"})
    {
        SCOPED_TRACE(text);
        EXPECT_TRUE(Load(text).GetGroups().empty());
        EXPECT_TRUE(HasLine(m_system.Log(),
                            L"Items file 'data\\scenes\\room\\items.xml' has no root element",
                            ZephraEngine::MESSAGE_WARNING));
    }
}

TEST_F(GroupManagerTest, ContentErrorsAbortOrAreLogged)
{
    // A node without a group attribute aborts the load.
    EXPECT_EQ(L"Group attribute not found in data\\scenes\\room\\items.xml file!",
              FatalText([&] { Load("<items><a group=\"g\"/><b/></items>"); }));
    // An items root with no children aborts nothing.
    EXPECT_EQ(L"(no fatal)", FatalText([&] { Load("<items/>"); }));
    // A file that cannot be read aborts with the file's own error.
    m_system.Gui().Gui().Resources().Folder().WriteFile("data/scenes/room/items.xml", "<items><a>");
    const std::wstring broken =
        FatalText([&] { GroupManager("data\\scenes\\room\\items.xml", *m_texts, "room"); });
    EXPECT_NE(L"(no fatal)", broken);
    EXPECT_NE(std::wstring::npos, broken.find(L"items.xml")) << broken;
    // A path that leads outside the data folders also aborts.
    EXPECT_NE(L"(no fatal)", FatalText([&] { GroupManager("..\\items.xml", *m_texts, "room"); }));

    // Names a saved game cannot store are reported, once each.
    const std::string longName(255, 'n');
    Load("<items><" + longName + " group=\"" + longName + "\"/><ok group=\"" + longName +
         "\"/></items>");
    const std::wstring line = L"Name longer than 254 bytes in 'data\\scenes\\room\\items.xml': '" +
                              std::wstring(255, L'n') + L"'";
    EXPECT_TRUE(HasLine(m_system.Log(), line, ZephraEngine::MESSAGE_ERROR));
    // Two errors: one for the item name and one for the group name, with no second report when
    // "ok" names the same group again.
    EXPECT_EQ(2u, CountLines(m_system.Log(), ZephraEngine::MESSAGE_ERROR));
    // 254 bytes is within the limit, so no error is logged.
    Load("<items><" + std::string(254, 'n') + " group=\"g\"/></items>");
    EXPECT_EQ(0u, CountLines(m_system.Log(), ZephraEngine::MESSAGE_ERROR));
}

TEST_F(GroupManagerTest, RandomPickCountsOnlyUnfinishedGroupsWithOneDraw)
{
    GroupManager& manager = LoadGroups(7, 2);
    // Groups 1, 4 and 6 stay unfinished, 4 with one of its two items found.
    for (std::size_t i : {0, 2, 3, 5})
        FindAll(*manager.GetGroups()[i]);
    // Half found is still unfinished.
    manager.GetGroups()[4]->GetItems()[0]->SetFound(true);
    EXPECT_EQ(3u, manager.CountUnfinishedGroups());
    EXPECT_EQ(manager.GetGroups()[1].get(), manager.FindFirstUnfinishedGroup());

    // A seed whose next draw is 2 modulo 3.
    std::uint32_t seed = 0;
    // The loop mirrors one step of the engine's generator, seed * 1664525 + 1013904223, taking
    // bits 16 to 30; a draw of 2 modulo 3 selects the third unfinished group, index 6.
    while (((seed * 1664525u + 1013904223u) >> 16 & 0x7fff) % 3 != 2)
        ++seed;
    ZephraEngine::SetRandomSeed(seed);
    EXPECT_EQ(manager.GetGroups()[6].get(), manager.PickRandomUnfinishedGroup());
    // The seed has advanced by exactly one step, so the pick drew once.
    EXPECT_EQ(seed * 1664525u + 1013904223u, ZephraEngine::GetRandomSeed());

    for (std::size_t i : {1, 4, 6})
        FindAll(*manager.GetGroups()[i]);
    ZephraEngine::SetRandomSeed(seed);
    // With every group finished, no draw is made and the seed stays as it was set.
    EXPECT_EQ(nullptr, manager.PickRandomUnfinishedGroup());
    EXPECT_EQ(nullptr, manager.FindFirstUnfinishedGroup());
    EXPECT_EQ(seed, ZephraEngine::GetRandomSeed());
}

TEST_F(GroupManagerTest, TutorialGroupTakesIndexTen)
{
    struct Case
    {
        std::size_t groups;
        std::string tutorial;
        std::size_t from; // where the tutorial group ends up coming from
    };
    const std::vector<Case> cases = {
        {14, "g2", 2}, {11, "g10", 10}, {10, "g2", 0}, {14, "G2", 0}, {14, "nothing", 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.groups) + " " + c.tutorial);
        LoadGroups(c.groups);
        std::vector<std::string> expected = Order();
        // A from of 0 means the order stays unchanged.
        if (c.from != 0)
            std::swap(expected[c.from], expected[10]);
        m_manager->PlaceTutorialItem(c.tutorial);
        EXPECT_EQ(expected, Order());
    }
}

TEST_F(GroupManagerTest, SavedProgressRestoresOrderAndFlagsOnAFreshManager)
{
    LoadGroups(12, 2);
    m_manager->PlaceTutorialItem("g3");
    m_manager->GetGroups()[0]->GetItems()[1]->SetFound(true);
    FindAll(*m_manager->GetGroups()[10]);
    SceneProgress progress;
    // Stale entries are there to show that saving replaces what the progress held.
    progress.groupOrder = {"stale"};
    progress.foundFlags = {{"stale", true}};
    m_manager->SaveToSceneInfo(progress);
    const std::vector<std::string> order = Order();
    EXPECT_EQ(order, progress.groupOrder);
    ASSERT_EQ(24u, progress.foundFlags.size());
    EXPECT_EQ((std::pair<std::string, bool>{"g0_1", true}), progress.foundFlags[1]);
    // After the tutorial swap g3 is tenth, the group marked found, so its first item is flag 10 *
    // 2 = 20.
    EXPECT_EQ((std::pair<std::string, bool>{"g3_0", true}), progress.foundFlags[20]);

    LoadGroups(12, 2);
    // A flag already set stays set; unknown names change nothing.
    m_manager->FindItem("g5_0")->SetFound(true);
    progress.groupOrder.push_back("gone");
    progress.foundFlags.emplace_back("gone", true);
    m_manager->RestoreFromSceneInfo(progress);
    EXPECT_EQ(order, Order());
    SceneProgress again;
    m_manager->SaveToSceneInfo(again);
    for (std::size_t i = 0; i < again.foundFlags.size(); ++i)
    {
        const auto& [name, found] = again.foundFlags[i];
        // Every restored flag matches the saved one, and g5_0, set before restoring, stays set
        // though it was saved unfound.
        EXPECT_EQ(progress.foundFlags[i].second || name == "g5_0", found) << name;
    }
}

TEST_F(GroupManagerTest, LabelsUseCountTextsOrTheSingularWithACount)
{
    WriteTexts({{std::string(kBase) + "coin/_1", "Coin"},
                {std::string(kBase) + "coin/_0", "Coin (found)"},
                {std::string(kBase) + "key/_1", "Key"},
                {std::string(kBase) + "gem/_1", "Gem"},
                {std::string(kBase) + "gem/_2", "Two gems"}});
    GroupManager& manager = Load(R"(<items>
  <coin group="coin"/><key group="key"/>
  <gem1 group="gem"/><gem2 group="gem"/><gem3 group="gem"/>
  <cup1 group="cup"/><cup2 group="cup"/><cup3 group="cup"/>
</items>)");
    Group& coin = *manager.GetGroups()[0];
    Group& key = *manager.GetGroups()[1];
    Group& gem = *manager.GetGroups()[2];
    // With one item left the "_1" text is used as it is.
    EXPECT_EQ(L"Coin", coin.UpdateLabel());
    coin.GetItems()[0]->SetFound(true);
    // With none left the "_0" text is used.
    EXPECT_EQ(L"Coin (found)", coin.UpdateLabel());
    key.GetItems()[0]->SetFound(true);
    // Key has no "_0" text, so once found it falls back to its "_1" text.
    EXPECT_EQ(L"Key", key.UpdateLabel());

    std::vector<std::wstring> labels{gem.UpdateLabel()};
    for (const auto& item : gem.GetItems())
    {
        item->SetFound(true);
        labels.push_back(gem.UpdateLabel());
    }
    // Gem has three items: 3 left has no "_3" text and gives the singular with x3, 2 left uses
    // "_2", 1 left gives "Gem x1", and none left, with no "_0", gives "Gem x3".
    EXPECT_EQ((std::vector<std::wstring>{L"Gem x3", L"Two gems", L"Gem x1", L"Gem x3"}), labels);

    // Missing texts are the text tool's to report.
    m_system.Log().Log().ClearFrameMessages();
    // Cup has no texts at all: the label is "***" with its count and the text tool logs one error.
    EXPECT_EQ(L"*** x3", manager.GetGroups()[3]->UpdateLabel());
    EXPECT_EQ(1u, CountLines(m_system.Log(), ZephraEngine::MESSAGE_ERROR));
    // An unchanged count does not ask again.
    EXPECT_EQ(L"*** x3", manager.GetGroups()[3]->UpdateLabel());
    EXPECT_EQ(1u, CountLines(m_system.Log(), ZephraEngine::MESSAGE_ERROR));
}

} // namespace
