/*
 * Tests how a loaded scene turns its maps into events: a layer's maps value names maps, each map
 * entry subscribes the layer to an event with an animation and an optional start offset, and
 * ScenePlayer::FireEvent plays the animation on matching layers. SceneEventManager owns the
 * events, matches names without regard to case, and can be shared by several players, dropping a
 * player's subscriptions when that player is destroyed.
 */
#include "scenes/SceneEvent.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/core/Random.h"
#include "engine/gui/GUIWindow.h"
#include "scenes/SceneAnimation.h"
#include "scenes/SceneAnimationDescription.h"
#include "scenes/SceneEventManager.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "tests/scenes/SceneTestSystem.h"

using namespace SceneTools;
using namespace TestSupport;

namespace
{

class SceneEventTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_system.Ok()); }

    // Requires m_player to hold a loaded scene with a layer at this path.
    const SceneAnimation& Animation(const std::string& path) const
    {
        return *m_player->GetLayer(path)->GetAnimation();
    }

    SceneTestSystem m_system;
    std::unique_ptr<ScenePlayer> m_player;
};

TEST_F(SceneEventTest, MapsValueSplitsAndEventNamesIgnoreCase)
{
    m_player = m_system.Load(SceneXml()
                                 .Layer("x", {{"maps", " a | b "}})
                                 .Layer("y", {{"maps", "|a|"}})
                                 .Animation("spin")
                                 .Animation("Wave")
                                 .Map("a", {{"Open", "spin"}})
                                 .Map("b", {{"OPEN", "Wave"}, {"close", "spin"}}));
    // Names are stored lowercased: 'Open' and 'OPEN' become one event 'open', and 'oPeN' still
    // finds it.
    const SceneEventManager& events = m_player->GetEvents();
    ASSERT_NE(nullptr, events.FindEvent("oPeN"));
    const SceneEvent& open = *events.FindEvent("open");
    EXPECT_EQ("open", open.GetName());
    // x subscribed through a and b, then y through a; "_init" came first.
    ASSERT_EQ(3u, open.GetSubscriptions().size());
    EXPECT_EQ("x", open.GetSubscriptions()[0].layer->GetPath());
    EXPECT_EQ("Wave", open.GetSubscriptions()[1].animation->GetName());
    EXPECT_EQ("y", open.GetSubscriptions()[2].layer->GetPath());
    // Three events in all: _init, open and close, each made once however many maps name it.
    EXPECT_EQ(3u, events.GetEvents().size());
    EXPECT_EQ("_init", events.GetEvents()[0]->GetName());
}

TEST_F(SceneEventTest, ContentErrorsAbort)
{
    struct Case
    {
        SceneXml scene;
        std::wstring message;
    };
    SceneXml base;
    base.Layer("x", {{"maps", "a"}}).Animation("spin");
    // Each scene fails its load with exactly this text: a missing maps node, a duplicated map, an
    // unknown map name, an entry without both an event and an animation, an unknown animation, or
    // a second animation with the same name.
    const std::vector<Case> cases = {
        {SceneXml().WithoutMaps(),
         L"Scene 'data\\scenes\\scene.xml': Does not contain 'maps' node!"},
        {SceneXml().Map("a", {}).Map("a", {}),
         L"Scene 'data\\scenes\\scene.xml': Map 'a' is duplicated!"},
        {SceneXml(base).Map("b", {}), L"Layer 'x': Cannot find map 'a'!"},
        // An empty name never finds the text between the maps.
        {SceneXml().Layer("x", {{"maps", "a||b"}}).Map("a", {}).Map("b", {}),
         L"Layer 'x': Cannot find map ''!"},
        {SceneXml(base).MapEntry("a", "s", {{"animation", "spin"}}), L"Wrong map!"},
        {SceneXml(base).MapEntry("a", "s", {{"event", "go"}}), L"Wrong map!"},
        {SceneXml(base).Map("a", {{"go", "jump"}}),
         L"Subscribing layer 'x': Unknown animation: jump"},
        {SceneXml(base).Animation("spin").Map("a", {}),
         L"Animation with name 'spin' already exist in scene!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scene.Text());
        EXPECT_EQ(c.message, m_system.LoadFailure(c.scene));
    }
    // A map whose other entries are fine still fails on its broken one.
    EXPECT_EQ(L"Wrong map!", m_system.LoadFailure(
                                 SceneXml(base).Map("a", {{"go", "spin"}}).MapEntry("a", "t", {})));
}

TEST_F(SceneEventTest, DuplicateEventAbortsWithTheTextAsItIs)
{
    SceneEventManager events;
    events.CreateEvent("Open");
    try
    {
        events.CreateEvent("OPEN");
        ADD_FAILURE();
    }
    catch (const ZephraEngine::FatalError& error)
    {
        // The name in the text is the lowercased one the first call stored, and the message is
        // compared exactly as produced.
        EXPECT_EQ(L"Duplicate event name error! Event with name 'openis already exist in scene!",
                  error.GetMessageText());
    }
}

TEST_F(SceneEventTest, StartOffsetsDrawnBeforeTheLayerFilter)
{
    // Offsets: '1 3' draws one random value between 1 and 3, '2' is fixed, and '2 0' comes out as
    // the fixed 2.
    m_player = m_system.Load(SceneXml()
                                 .Layer("x", {{"maps", "m"}})
                                 .Layer("y", {{"maps", "n"}})
                                 .Layer("z", {{"maps", "o"}})
                                 .Animation("spin")
                                 .Map("m", {{"go", "spin", "1 3"}})
                                 .Map("n", {{"go", "spin", "2"}})
                                 .Map("o", {{"go", "spin", "2 0"}}));
    ZephraEngine::SetRandomSeed(77);
    const float first = ZephraEngine::RandomBetween(1.0f, 3.0f);
    const float second = ZephraEngine::RandomBetween(1.0f, 3.0f);
    // The two draws from seed 77 differ, so the checks below can tell which draw x got.
    ASSERT_NE(first, second);

    ZephraEngine::SetRandomSeed(77);
    // x is filtered out but still draws; only x draws at all.
    m_player->FireEvent("go", "y", 0.5f);
    // Only y plays here, with offset 2 and start time 0.5; x and z stay at zero changes.
    EXPECT_EQ(0u, Animation("x").GetChangeCount());
    EXPECT_EQ(0u, Animation("z").GetChangeCount());
    EXPECT_EQ(2.0f, Animation("y").GetLastChange().startOffset);
    EXPECT_EQ(0.5f, Animation("y").GetLastChange().startTime);
    m_player->FireEvent("go");
    // Unfiltered, x receives the second draw from seed 77, which shows that the first went to the
    // filtered fire.
    EXPECT_EQ(second, Animation("x").GetLastChange().startOffset);
    EXPECT_LE(1.0f, second);
    EXPECT_GE(3.0f, second);
    EXPECT_EQ(2.0f, Animation("z").GetLastChange().startOffset);
    // Two draws from seed 77 in total, one in each fire, so the fixed offsets of y and z drew
    // nothing.
    EXPECT_EQ(ZephraEngine::GetRandomSeed(),
              []
              {
                  ZephraEngine::SetRandomSeed(77);
                  ZephraEngine::RandomBetween(1.0f, 3.0f);
                  ZephraEngine::RandomBetween(1.0f, 3.0f);
                  return ZephraEngine::GetRandomSeed();
              }());
}

TEST_F(SceneEventTest, FiringPlaysOnSubstringPathsAndShowsTheLayer)
{
    m_player = m_system.Load(SceneXml()
                                 .Layer("room")
                                 .Layer("room/door", {{"maps", "m"}})
                                 .Layer("room/gate", {{"maps", "m"}})
                                 .Layer("door_frame", {{"maps", "m"}})
                                 .Animation("swing")
                                 .Map("m", {{"knock", "swing"}}));
    for (const char* path : {"room/door", "room/gate", "door_frame"})
        m_player->GetLayer(path)->GetControl()->SetVisible(false);
    // 'Knock' matches 'knock', and the filter 'door' matches any path containing it: room/door and
    // door_frame play and become visible, while room/gate stays hidden and untouched.
    m_player->FireEvent("Knock", "door", 0.0f);
    for (const auto& [path, played] : std::vector<std::pair<std::string, bool>>{
             {"room/door", true}, {"door_frame", true}, {"room/gate", false}})
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(played ? 1u : 0u, Animation(path).GetChangeCount());
        EXPECT_EQ(played, m_player->GetLayer(path)->GetControl()->IsVisible());
    }
    EXPECT_EQ("swing", Animation("door_frame").GetLastChange().description->GetName());
}

TEST_F(SceneEventTest, SharedManagerAnimatesBothScenesAndForgetsADestroyedOne)
{
    SceneEventManager events;
    SceneXml scene;
    scene.Layer("a", {{"maps", "m"}}).Animation("spin").Map("m", {{"go", "spin"}});
    // Both players register into the same manager, so their _init and go events are shared and
    // counted once, giving 2.
    auto first = m_system.Load(scene, nullptr, &events);
    auto second = m_system.Load(scene, nullptr, &events);
    ASSERT_NE(nullptr, events.FindEvent("_init"));
    EXPECT_EQ(2u, events.GetEvents().size());

    // Firing from one player plays on the layers of both.
    second->FireEvent("go");
    EXPECT_EQ(1u, first->GetLayer("a")->GetAnimation()->GetChangeCount());
    EXPECT_EQ(1u, second->GetLayer("a")->GetAnimation()->GetChangeCount());

    first.reset();
    // Destroying the first player removes its subscriptions, leaving only the second player's
    // layer.
    ASSERT_EQ(1u, events.FindEvent("go")->GetSubscriptions().size());
    EXPECT_EQ(second->GetLayer("a"), events.FindEvent("go")->GetSubscriptions()[0].layer);
    // Would touch the freed layers under the address sanitizer otherwise.
    second->FireEvent("go");
    EXPECT_EQ(2u, second->GetLayer("a")->GetAnimation()->GetChangeCount());
    second.reset();
    // Destroying the last player empties the subscription list, while the event itself can still
    // be found.
    EXPECT_TRUE(events.FindEvent("go")->GetSubscriptions().empty());
}

} // namespace
