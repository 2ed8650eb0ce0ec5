#include "quests/DropZone.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/GUIWindow.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "tests/quests/QuestTestSupport.h"
#include "tests/scenes/SceneTestSystem.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"

using namespace VovizUrozez;
using namespace TestSupport;
using ZephraEngine::Vector2;

namespace
{

TEST(SplitAcceptedItems, CleansTrimsAndSplits)
{
    struct Case
    {
        std::string value;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {" key | hook ", {"key", "hook"}},
        {"|key|", {"key"}},
        {"||key||", {"key"}},
        {"a||b", {"a", "", "b"}},
        {"\tro pe\r\n|\x7F"
         "chain\x01",
         {"rope", "chain"}},
        // UTF-8 bytes stay.
        {"cl\xC3\xA9|\xE9\x8D\xB5", {"cl\xC3\xA9", "\xE9\x8D\xB5"}},
        {"", {}},
        // Separators alone leave one empty name, which no item has.
        {" | | ", {""}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.names, SplitAcceptedItems(c.value));
    }
}

class DropZoneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        m_system.MakeFlatShader("flat", 0xFFFFFF);
    }

    // The zone "lock" (100 x 100 at (300, 300)) under the layer "door",
    // then the given layers above it.
    DropZone& Load(const std::vector<std::pair<std::string, XmlAttributes>>& above = {},
                   XmlAttributes zone = {{"position", "300 300"}, {"size", "100 100"}})
    {
        zone.emplace_back("accepts_items", "key|Hook");
        SceneXml scene;
        scene.Layer("door", {{"size", "800 600"}}).Layer("door/lock", zone);
        for (const auto& [path, attributes] : above)
            scene.Layer(path, attributes);
        m_player = m_system.Load(scene);
        m_zone = std::make_unique<DropZone>(*m_player->GetLayer("door/lock"));
        return *m_zone;
    }
    // The carried item's model: a quad of that size at that corner.
    bool Inside(Vector2 corner, Vector2 size = {64, 64})
    {
        const GameTools::Sprite2D item(m_system.Keeper().GetShader("flat"), corner, size, {1, 1});
        return DropZone::IsItemInside(item, *m_zone, m_player->GetLayers());
    }

    SceneTestSystem m_system;
    std::unique_ptr<SceneTools::ScenePlayer> m_player;
    std::unique_ptr<DropZone> m_zone;
};

TEST_F(DropZoneTest, ReadsTheLayerAndAcceptsExactNames)
{
    DropZone& zone = Load();
    EXPECT_EQ("lock", zone.GetName());
    EXPECT_EQ("door/lock", zone.GetPath());
    EXPECT_EQ(m_player->GetLayer("door/lock"), &zone.GetLayer());
    EXPECT_TRUE(zone.AcceptsItem("key"));
    EXPECT_TRUE(zone.AcceptsItem("Hook"));
    EXPECT_FALSE(zone.AcceptsItem("hook"));
    EXPECT_FALSE(zone.AcceptsItem(""));
    // The spelling of the message is kept, without a separator.
    EXPECT_EQ(L"Drop zone xml has no 'accept_items' attribute"
              L"door",
              FatalText([&] { DropZone{*m_player->GetLayer("door")}; }));
}

TEST_F(DropZoneTest, RectanglesAndVisibilityComeFirst)
{
    Load();
    struct Case
    {
        Vector2 corner;
        bool inside;
    };
    // The item box is 64 x 64; the zone spans 300 to 400 on both axes.
    const std::vector<Case> cases = {
        {{250, 250}, true},
        {{340, 340}, true},
        // Touching edges pass the rectangle test; the search then finds the
        // zone near the item, which it only does right of and above the
        // item's lower-left corner.
        {{236, 300}, true},
        {{300, 236}, true},
        {{400, 400}, false},
        // A gap, however small, does not.
        {{235.99f, 300}, false},
        {{400.01f, 350}, false},
        {{600, 100}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.corner.x) + " " + std::to_string(c.corner.y));
        EXPECT_EQ(c.inside, Inside(c.corner));
    }
    // A hidden zone, or one under a hidden parent, takes nothing.
    m_player->GetLayer("door/lock")->GetControl()->SetVisible(false);
    EXPECT_FALSE(Inside({340, 340}));
    m_player->GetLayer("door/lock")->GetControl()->SetVisible(true);
    m_player->GetLayer("door")->GetControl()->SetVisible(false);
    EXPECT_FALSE(Inside({340, 340}));
}

TEST_F(DropZoneTest, OnlyPointsWhereTheZoneIsOnTopCount)
{
    // Covered everywhere near the item.
    Load({{"cover", {{"position", "290 290"}, {"size", "120 120"}}}});
    EXPECT_FALSE(Inside({340, 340}));
    // A hidden cover hides nothing.
    m_player->GetLayer("cover")->GetControl()->SetVisible(false);
    EXPECT_TRUE(Inside({340, 340}));

    // Covered but for a strip at the right: points in the strip count.
    Load({{"cover", {{"position", "290 290"}, {"size", "100 120"}}}});
    EXPECT_TRUE(Inside({340, 340}));
}

TEST_F(DropZoneTest, TransparentMaskPixelsDoNotCount)
{
    // Two 64 x 64 frames: one all transparent, one all opaque.
    PackFrameSpec clear;
    clear.width = 64;
    clear.height = 64;
    clear.mask = std::string(64 * 8, '\0');
    PackFrameSpec solid = clear;
    solid.mask = std::string(64 * 8, '\xFF');
    m_system.MakePack("masks", {{"clear", 0, {clear}}, {"solid", 0, {solid}}}, 128, 64);
    for (const auto& [frame, inside] : {std::pair{"clear", false}, std::pair{"solid", true}})
    {
        SCOPED_TRACE(frame);
        Load({}, {{"texture_pack", "masks"}, {"texture_name", frame}, {"position", "300 300"}});
        EXPECT_EQ(inside, Inside({300, 300}));
    }
}

} // namespace
