/*
 * Tests InventoryItemInfo as built from an inventory.xml written into a temporary data folder. The
 * fixture's Parse writes the text and parses it into m_root; Item then clears the log so that only
 * the warnings and errors of the info it builds are counted. The tests cover the fields read from
 * an item node, totals counted over parts, icon choice by count and by condition, content faults
 * that abort with a set text, names too long to save, and the drop-zone rules for applying items,
 * marking zones used, pending zones and use sounds.
 */
#include "quests/InventoryItemInfo.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scenes/SceneVariableManager.h"
#include "tests/quests/QuestTestSupport.h"
#include "tests/support/InventoryFiles.h"
#include "tests/support/QuestXml.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

using namespace VovizUrozez;
using namespace TestSupport;
using GameTools::XMLNode;
using ZephraEngine::MESSAGE_ERROR;
using ZephraEngine::MESSAGE_WARNING;

namespace
{

class InventoryItemInfoTest : public testing::Test
{
protected:
    XMLNode<char>& Parse(const std::string& xml)
    {
        m_files.Dir().WriteFile("data/inventory/inventory.xml", xml);
        GameTools::XMLParser parser;
        // The parser reads the path relative to the data folder the fixture set up, and fills
        // m_root in place of any earlier tree.
        parser.ParseFile("data\\inventory\\inventory.xml", m_root);
        return *m_root;
    }
    std::unique_ptr<InventoryItemInfo> Item(const std::string& name,
                                            const std::string& xml = InventoryXml())
    {
        XMLNode<char>& root = Parse(xml);
        // Messages from parsing are dropped here, so counts in the tests see only what the
        // constructor logs.
        m_log.Log().ClearFrameMessages();
        // The named child must exist; every name passed in here is one the XML defines.
        return std::make_unique<InventoryItemInfo>(nullptr, *root.GetChild(name.c_str()));
    }
    std::wstring BuildFatal(const std::string& item)
    {
        XMLNode<char>& root = Parse(InventoryXmlWith(item));
        // The constructor runs inside FatalText, which returns the text of the fatal message it
        // raises.
        return FatalText([&] { InventoryItemInfo info(nullptr, *root.GetChild("x")); });
    }
    std::vector<std::string> Pending(const InventoryItemInfo& info)
    {
        // The "stale" entry shows that GetPendingZones replaces the vector's contents instead of
        // appending to them.
        std::vector<std::string> zones{"stale"};
        info.GetPendingZones(zones);
        return zones;
    }

    ScopedLog m_log;
    QuestXml m_files;
    std::unique_ptr<XMLNode<char>> m_root;
    SceneTools::SceneVariableManager m_variables;
};

} // namespace

TEST_F(InventoryItemInfoTest, FieldsAndDefaults)
{
    const auto key = Item("key");
    EXPECT_EQ("key", key->GetName());
    EXPECT_EQ("key", key->GetIconShader());
    EXPECT_EQ("key_big", key->GetBigShader());
    EXPECT_EQ(10.0f, key->GetIconAnimationSpeed());
    EXPECT_EQ(10.0f, key->GetBigItemAnimationSpeed());
    EXPECT_EQ("inventory/models/default_animation", key->GetModel());
    EXPECT_EQ(std::pair(4.0f, 6.0f), std::pair(key->GetOffsetPoint().x, key->GetOffsetPoint().y));
    EXPECT_EQ("sounds/key", key->GetSound());
    // The key lists three drop zones in file order; the first carries a condition and an animated
    // application, the second no sound.
    ASSERT_EQ(3u, key->GetDropZones().size());
    EXPECT_TRUE(key->GetDropZones()[0].animatedApplication);
    EXPECT_EQ("door='shut'", key->GetDropZones()[0].condition);
    EXPECT_EQ("", key->GetDropZones()[1].sound);

    const auto lamp = Item("lamp");
    EXPECT_EQ(5.0f, lamp->GetIconAnimationSpeed());
    EXPECT_EQ(20.0f, lamp->GetBigItemAnimationSpeed());
    EXPECT_EQ("models/other", lamp->GetModel());
    EXPECT_EQ(std::pair(0.0f, 0.0f), std::pair(lamp->GetOffsetPoint().x, lamp->GetOffsetPoint().y));
    // The lamp declares no drop zones and no display name.
    EXPECT_TRUE(lamp->GetDropZones().empty());
    EXPECT_TRUE(lamp->GetDisplayName().empty());
}

TEST_F(InventoryItemInfoTest, TotalsCountTheParts)
{
    const struct
    {
        const char* item;
        std::int32_t total;
        std::size_t warnings;
    } rows[] = {
        {"amulet", 3, 0},
        {"key", 1, 0},
        // Empty: it would never be shown nor counted.
        {"coin", 1, 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.item);
        const auto info = Item(row.item);
        // The amulet's three parts give a total of 3, and an item without parts counts as 1.
        EXPECT_EQ(row.total, info->GetTotalCount());
        // Only the coin, whose parts node is empty, raises a warning.
        EXPECT_EQ(row.warnings, CountLines(m_log, MESSAGE_WARNING));
    }
    EXPECT_TRUE(HasLine(m_log,
                        L"Item 'coin' in inventory.xml has an empty 'parts' node; it counts as "
                        L"one piece",
                        MESSAGE_WARNING));
    const auto amulet = Item("amulet");
    // The parts map is keyed by part name.
    EXPECT_EQ("amulet_b", amulet->GetParts().at("amulet_b"));
}

TEST_F(InventoryItemInfoTest, IconsByCountAndByCondition)
{
    const auto amulet = Item("amulet");
    const struct
    {
        std::int32_t count;
        const char* icon;
    } counts[] = {{1, "amulet_1"}, {2, "amulet_2"}, {3, "amulet_3"}, {4, "amulet"}, {0, "amulet"}};
    for (const auto& row : counts)
    {
        SCOPED_TRACE(row.count);
        // Counts 1 to 3 have their own icons; 4 and 0 fall back to the item's own shader.
        EXPECT_EQ(row.icon, amulet->GetIconName(m_variables, row.count));
    }
    // Count 4 logs a warning that it has no icon.
    EXPECT_TRUE(
        HasLine(m_log, L"Item 'amulet' in inventory.xml has no icon for count 4", MESSAGE_WARNING));

    const auto lamp = Item("lamp");
    // Conditions are tried in byte order, not file order: "a='1'" first.
    const struct
    {
        const char* a;
        const char* b;
        const char* icon;
    } conditions[] = {
        {"", "", "lamp"}, {"1", "", "lamp_a"}, {"", "1", "lamp_b"}, {"1", "1", "lamp_a"}};
    for (const auto& row : conditions)
    {
        SCOPED_TRACE(std::string(row.a) + "/" + row.b);
        m_variables.SetVar("a", row.a);
        m_variables.SetVar("b", row.b);
        // When both variables are set, "lamp_a" wins, since "a='1'" is tried first.
        EXPECT_EQ(row.icon, lamp->GetIconName(m_variables, 1));
    }
}

TEST_F(InventoryItemInfoTest, ContentFaultsAbortWithTheirText)
{
    const struct
    {
        std::string item;
        std::wstring message;
    } rows[] = {
        {"<x shader=\"s\"><icon><i shader=\"a\"/></icon><icon_by_condition/></x>",
         L"Item 'x' in inventory.xml contains both 'icon' and 'icon_by_condition' nodes!"},
        {"<x/>", L"Item 'x' in inventory.xml: 'x' has no 'shader' attribute!"},
        {"<x shader=\"s\"><parts><p1 shader=\"a\"/><p2/></parts></x>",
         L"Item 'x' in inventory.xml: 'p2' has no 'shader' attribute!"},
        {"<x shader=\"s\"><icon><one count=\"1\"/></icon></x>",
         L"Item 'x' in inventory.xml: 'one' has no 'shader' attribute!"},
        {"<x shader=\"s\"><icon_by_condition><c condition=\"a\"/></icon_by_condition></x>",
         L"Item 'x' in inventory.xml: 'c' has no 'shader' attribute!"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.item);
        // Each malformed item aborts with a text naming the item and, for a missing shader, the
        // exact node that lacks it.
        EXPECT_EQ(row.message, BuildFatal(row.item));
    }
}

TEST_F(InventoryItemInfoTest, NamesTooLongToSaveAreContentErrors)
{
    // 254 bytes is the longest name allowed; 255 is one byte over.
    const std::string longest(254, 'n');
    const std::string over(255, 'o');
    const auto fine =
        Item(longest, InventoryXmlWith("<" + longest + " shader=\"s\"><parts><" + longest +
                                       " shader=\"s\"/></parts></" + longest + ">"));
    // A name of 254 bytes, used for both the item and its part, logs no error.
    EXPECT_EQ(0u, CountLines(m_log, MESSAGE_ERROR));

    const auto item = Item("x", InventoryXmlWith("<x shader=\"s\"><drop_zones><" + over +
                                                 "/></drop_zones><parts><" + over +
                                                 " shader=\"s\"/></parts></x>"));
    // The over-long name appears twice, as a drop zone and as a part, and each use logs its own
    // error.
    EXPECT_EQ(2u, CountLines(m_log, MESSAGE_ERROR));
    EXPECT_TRUE(HasLine(m_log,
                        L"Item 'x' in inventory.xml: the name '" + std::wstring(255, L'o') +
                            L"' is longer than 254 bytes",
                        MESSAGE_ERROR));
    // Play goes on with the entry as read.
    EXPECT_EQ(1, item->GetTotalCount());
    // The over-long zone name is kept unchanged.
    EXPECT_EQ(over, item->GetDropZones().at(0).zoneName);
}

TEST_F(InventoryItemInfoTest, CanApplyToAsksTheFirstEntryOfTheZone)
{
    const auto key = Item("key");
    const auto lamp = Item("lamp");
    const struct
    {
        const InventoryItemInfo* item;
        const char* zone;
        const char* door;
        bool allowed;
    } rows[] = {
        {key.get(), "shelf", "", true},     // not listed: the zone's own list decides
        {key.get(), "chest", "", true},     // listed without a condition
        {key.get(), "lock", "open", false}, // the first "lock" decides, not the second
        {key.get(), "lock", "shut", true},  {lamp.get(), "lock", "", true}, // no entries at all
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.zone) + " door=" + row.door);
        // The door variable decides the key's two "lock" entries.
        m_variables.SetVar("door", row.door);
        EXPECT_EQ(row.allowed, row.item->CanApplyTo(row.zone, m_variables));
    }
}

TEST_F(InventoryItemInfoTest, MarkingZonesUsedAndPending)
{
    const auto key = Item("key");
    bool animated = true;
    // Marking "lock" marks both of its entries.
    key->MarkZoneUsed("lock", animated);
    // Both "lock" entries are used; the last one's flag wins.
    EXPECT_FALSE(animated);
    EXPECT_FALSE(key->AreAllZonesUsed());
    // "shelf" is also still unused, yet only "chest" is reported as pending.
    EXPECT_EQ(std::vector<std::string>{"chest"}, Pending(*key));

    animated = true;
    key->MarkZoneUsed("shelf", animated);
    // Marking "shelf" leaves the flag as it was, true.
    EXPECT_TRUE(animated);
    key->MarkZoneUsed("chest", animated);
    EXPECT_TRUE(key->AreAllZonesUsed());
    EXPECT_TRUE(Pending(*key).empty());

    key->SetPendingZones({"chest"});
    EXPECT_EQ(std::vector<std::string>{"chest"}, Pending(*key));
    // Setting pending zones does not touch the used flags, so all zones still count as used.
    EXPECT_TRUE(key->AreAllZonesUsed());

    key->SetPendingZones({"nope", "lock", "lock", ""});
    // Unknown and empty names are dropped, while a repeated known zone is kept each time.
    EXPECT_EQ((std::vector<std::string>{"lock", "lock"}), Pending(*key));
    // An empty list clears whatever was pending.
    key->SetPendingZones({});
    EXPECT_TRUE(Pending(*key).empty());

    const auto lamp = Item("lamp");
    lamp->MarkZoneUsed("anything", animated);
    // An item without drop zones counts as having used them all, whatever name is marked.
    EXPECT_TRUE(lamp->AreAllZonesUsed());
}

TEST_F(InventoryItemInfoTest, UseSoundOfTheFirstEntry)
{
    const auto key = Item("key");
    // The first "lock" entry's sound is the one returned.
    EXPECT_EQ("sounds/unlock", key->GetUseSound("lock"));
    // A zone that is listed without a sound, or not listed at all, gives an empty sound.
    EXPECT_EQ("", key->GetUseSound("chest"));
    EXPECT_EQ("", key->GetUseSound("shelf"));
}
