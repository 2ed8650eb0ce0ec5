/*
 * Checks that HiddenObjectsHintManager reads one hints file for each scene of a location, nested
 * subscreens included, turns each hint node into points with a position, radius and name, and
 * picks entries by their conditions. The fixture writes scene, hints and location XML into the
 * test system's resource folder and parses the location entry. It fills the players group only
 * once, then builds a fresh manager on every Load. Queries read the shared variable manager, so a
 * test can set a variable between calls without reloading.
 */
#include "quests/HiddenObjectsHintManager.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "quests/LocationInfo.h"
#include "scenes/SceneEventManager.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneVariableManager.h"
#include "tests/quests/QuestTestSupport.h"
#include "tests/scenes/SceneTestSystem.h"
#include "tools/XMLParser.h"

using namespace VovizUrozez;
using namespace TestSupport;

namespace
{

// The room location with the close-up "desk" and, inside it, "drawer".
constexpr const char* kLocation = R"(<room scene_folder="room" scene_file="room.xml"
    hints_file="hints.xml" place="room">
  <subscreens>
    <desk scene_folder="desk" scene_file="desk.xml" hints_file="hints.xml">
      <drawer scene_folder="drawer" scene_file="drawer.xml" hints_file="hints.xml"/>
    </desk>
  </subscreens>
</room>)";

// The three entries hold while "lamp" is "on", empty or "broken". Only the first has every kind of
// point: a layer, a fixed point, a nested layer with its own radius, and a node with only a
// radius.
constexpr const char* kRoomHints = R"(<hints>
  <lit condition="lamp='on'">
    <layer name="lamp"/>
    <point position="10 20" radius="30"/>
    <layer name="shelf/box" radius="5"/>
    <anything radius="7"/>
  </lit>
  <dark condition="lamp=''"><point position="512 384"/></dark>
  <never condition="lamp='broken'"><point position="1 1"/></never>
</hints>)";

class HiddenObjectsHintManagerTest : public testing::Test
{
protected:
    // Every test needs the scene test system to start, so a failed start stops the test here
    // rather than at a later file write.
    void SetUp() override { ASSERT_TRUE(m_system.Ok()); }

    void WriteFile(const std::string& path, const std::string& text)
    {
        m_system.Gui().Gui().Resources().Folder().WriteFile(path, text);
    }
    // Writes the scenes and hints (an empty text writes no file), loads
    // the location's scenes into the group and builds the manager.
    HiddenObjectsHintManager& Load(const std::string& roomHints,
                                   const std::string& subscreenHints = "<hints/>",
                                   const std::string& location = kLocation)
    {
        // The room scene gives the layers the hints name: lamp is 100 x 50 at (200, 300), and
        // shelf/box is 30 x 40 at (5, 6) under shelf at (10, 10).
        m_system.Write(SceneXml("room")
                           .Layer("lamp", {{"position", "200 300"}, {"size", "100 50"}})
                           .Layer("shelf", {{"position", "10 10"}})
                           .Layer("shelf/box", {{"position", "5 6"}, {"size", "30 40"}}),
                       "data\\scenes\\room\\room.xml");
        // Both subscreens get the same scene, with a 10 x 10 "lid" layer at the origin, and the
        // same hints text.
        for (const std::string name : {"desk", "drawer"})
        {
            m_system.Write(SceneXml(name).Layer("lid", {{"size", "10 10"}}),
                           "data\\scenes\\" + name + "\\" + name + ".xml");
            if (!subscreenHints.empty())
                WriteFile("data/scenes/" + name + "/hints.xml", subscreenHints);
        }
        if (!roomHints.empty())
            WriteFile("data/scenes/room/hints.xml", roomHints);
        WriteFile("data/levels/room.xml", location);
        GameTools::XMLParser().ParseFile("data\\levels\\room.xml", m_entry);
        m_info = std::make_unique<LocationInfo>(*m_entry);
        // The group is filled only on the first Load, so later calls reuse the room, desk and
        // drawer scenes. A location with another place, such as attic, then names a scene the
        // group does not hold.
        if (m_group.GetPlayers().empty())
        {
            m_group.AddScene(m_info->scenePath, nullptr, m_info->place);
            m_group.AddScene("data\\scenes\\desk\\desk.xml", nullptr, "desk");
            m_group.AddScene("data\\scenes\\drawer\\drawer.xml", nullptr, "drawer");
        }
        // Clearing the log here leaves only the messages of this manager's build, such as the
        // missing-root warning.
        m_system.Log().Log().ClearFrameMessages();
        m_hints = std::make_unique<HiddenObjectsHintManager>(m_variables, *m_info, m_group);
        return *m_hints;
    }
    std::wstring LoadFailure(const std::string& roomHints)
    {
        return FatalText([&] { Load(roomHints); });
    }
    std::vector<std::string> Available(const std::string& scene)
    {
        std::vector<const HintEntry*> entries;
        // Gathers the entries of the scene whose condition holds under the current variables, then
        // reduces them to their condition strings, which the checks use as names.
        m_hints->SelectAvaliableHints(scene, entries);
        std::vector<std::string> conditions;
        for (const HintEntry* entry : entries)
            conditions.push_back(entry->condition);
        return conditions;
    }

    SceneTestSystem m_system;
    SceneTools::SceneVariableManager m_variables;
    SceneTools::SceneEventManager m_events;
    // Declared after m_system, m_variables and m_events, so those members already exist when the
    // group is constructed with them.
    SceneTools::ScenePlayersGroup m_group{m_system.Keeper(), nullptr, nullptr, m_variables,
                                          m_events};
    std::unique_ptr<GameTools::XMLNode<char>> m_entry;
    std::unique_ptr<LocationInfo> m_info;
    std::unique_ptr<HiddenObjectsHintManager> m_hints;
};

TEST_F(HiddenObjectsHintManagerTest, PointsFromLayersCoordinatesAndRadii)
{
    Load(kRoomHints);
    const std::vector<HintEntry>& room = m_hints->GetHints().at("room");
    ASSERT_EQ(3u, room.size());
    const std::vector<HintPoint>& points = room[0].points;
    ASSERT_EQ(4u, points.size());
    // The centre of the 100 x 50 layer at (200, 300), half its diagonal + 10.
    EXPECT_EQ(XY({250, 325}), XY(points[0].position));
    // Worked: the 100 x 50 diagonal is sqrt(12500) ≈ 111.8034, half of it is 55.9017, and adding
    // 10 gives 65.9017.
    EXPECT_NEAR(65.9017f, points[0].radius, 1e-4f);
    EXPECT_EQ("lamp", points[0].name);
    EXPECT_EQ(XY({10, 20}), XY(points[1].position));
    EXPECT_EQ(30.0f, points[1].radius);
    // A fixed point is named by its coordinates, printed with four decimals.
    EXPECT_EQ("10.0000 20.0000", points[1].name);
    // A nested layer counts its parents' offset; "radius" wins.
    EXPECT_EQ(XY({30, 36}), XY(points[2].position));
    EXPECT_EQ(5.0f, points[2].radius);
    EXPECT_EQ("shelf/box", points[2].name);
    // A node with only a radius gets the origin and an empty name.
    EXPECT_EQ(XY({0, 0}), XY(points[3].position));
    EXPECT_EQ(7.0f, points[3].radius);
    EXPECT_EQ("", points[3].name);
    // The dark entry's point has no radius attribute, so its radius reads as 0.
    EXPECT_EQ("512.0000 384.0000", room[1].points[0].name);
    EXPECT_EQ(0.0f, room[1].points[0].radius);
}

TEST_F(HiddenObjectsHintManagerTest, NestedSubscreensHaveListsOfTheirOwn)
{
    Load(kRoomHints, R"(<hints><open condition="''=''"><layer name="lid"/></open></hints>)");
    std::vector<std::string> scenes;
    for (const auto& [scene, entries] : m_hints->GetHints())
    {
        scenes.push_back(scene);
        EXPECT_FALSE(entries.empty()) << scene;
    }
    // The test expects the scene keys in this order, and each nested subscreen, drawer included,
    // has a list keyed by its own name.
    EXPECT_EQ((std::vector<std::string>{"desk", "drawer", "room"}), scenes);
    // The drawer's lid is 10 x 10 at the origin, so its centre is (5, 5).
    EXPECT_EQ(XY({5, 5}), XY(m_hints->GetHints().at("drawer")[0].points[0].position));
}

TEST_F(HiddenObjectsHintManagerTest, ConditionsSelectEntriesAndDrawsFollowTheirCount)
{
    Load(kRoomHints);
    // "lamp" was never set: it reads as the empty string.
    EXPECT_EQ((std::vector<std::string>{"lamp=''"}), Available("room"));
    // Setting the variable switches the room from the dark entry to the lit one; the broken entry
    // holds in neither state.
    m_variables.GetOrCreateVar("lamp") = "on";
    EXPECT_EQ((std::vector<std::string>{"lamp='on'"}), Available("room"));

    struct Case
    {
        std::string lamp;
        std::uint32_t draws;
        bool none;
    };
    // The drawer's three entries hold while "lamp" is "on", its one entry
    // while it is "off", none otherwise.
    Load(kRoomHints, R"(<hints>
  <a condition="lamp='on'"><point position="1 0"/></a>
  <b condition="lamp='on'|lamp='off'"><point position="2 0"/></b>
  <c condition="lamp='on'"><point position="3 0"/></c>
</hints>)");
    for (const Case& c : {Case{"on", 2, false}, Case{"off", 0, false}, Case{"broken", 0, true}})
    {
        SCOPED_TRACE(c.lamp);
        m_variables.GetOrCreateVar("lamp") = c.lamp;
        // Reseeding before each call makes the final seed predictable: it must advance exactly
        // c.draws steps of the same linear congruential update. Three open entries cost two draws,
        // while a single open entry or none costs no draw.
        ZephraEngine::SetRandomSeed(99);
        std::uint32_t expectedSeed = 99;
        for (std::uint32_t i = 0; i < c.draws; ++i)
            expectedSeed = expectedSeed * 1664525u + 1013904223u;
        const std::vector<HintPoint>* points = m_hints->GetRandomHint("drawer");
        EXPECT_EQ(c.none, points == nullptr);
        EXPECT_EQ(expectedSeed, ZephraEngine::GetRandomSeed());
        // While the lamp is "off" only b holds, so the hint must be b's single point.
        if (c.lamp == "off")
        {
            EXPECT_EQ(XY({2, 0}), XY(points->at(0).position));
        }
    }
}

TEST_F(HiddenObjectsHintManagerTest, ContentErrorsAbort)
{
    const std::wstring where = L"Error in hints.xml file 'data\\scenes\\\\room\\hints.xml': ";
    struct Case
    {
        std::string hints;
        std::wstring message;
    };
    // An empty layer name fails like a missing one, and a name absent from the room scene fails
    // the layer lookup.
    const std::vector<Case> cases = {
        {"<hints><a/></hints>", where + L"Cannot find condition attribute!"},
        {"<hints><a condition=\"\"><layer/></a></hints>",
         where + L"layer node does not contain attribute with name of layer!"},
        {"<hints><a condition=\"\"><layer name=\"\"/></a></hints>",
         where + L"layer node does not contain attribute with name of layer!"},
        {"<hints><a condition=\"\"><layer name=\"box\"/></a></hints>",
         where + L"Cannot find layer 'box'!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hints);
        EXPECT_EQ(c.message, LoadFailure(c.hints));
    }
    // A missing hints file aborts with the file's own error.
    const std::wstring missing = LoadFailure("");
    EXPECT_NE(std::wstring::npos, missing.find(L"hints.xml")) << missing;

    Load(kRoomHints);
    // Asking for hints of a scene that has no list is fatal, and the message names the scene.
    EXPECT_EQ(L"HiddenObjectsHintManager::SelectAvaliableHints: Cannot find scene 'attic'!",
              FatalText([&] { m_hints->GetRandomHint("attic"); }));
    // A scene the players group does not hold.
    const std::string attic = R"(<attic scene_folder="room" scene_file="room.xml"
        hints_file="hints.xml" place="attic"/>)";
    // The attic entry reuses room's files, but its place is not in the group the first Load
    // filled, so building the manager fails.
    EXPECT_EQ(where + L"Cannot find scene 'attic'!",
              FatalText([&] { Load(kRoomHints, "<hints/>", attic); }));
}

TEST_F(HiddenObjectsHintManagerTest, RootlessFileGivesAnEmptyListAndAWarning)
{
    // A file holding only an XML declaration has no root element. The manager warns instead of
    // aborting and keeps an empty list for the room.
    Load("<?xml version=\"1.0\"?>");
    EXPECT_TRUE(HasLine(m_system.Log(),
                        L"Hints file 'data\\scenes\\\\room\\hints.xml' has no root element",
                        ZephraEngine::MESSAGE_WARNING));
    EXPECT_TRUE(m_hints->GetHints().at("room").empty());
    // With no entries, GetRandomHint returns nullptr rather than failing.
    EXPECT_EQ(nullptr, m_hints->GetRandomHint("room"));
}

} // namespace
