/*
 * Checks how GlintManager builds glints and groups from a location and its nested subscreens. The
 * location's glints file lies under data/scenes/room, and each subscreen's file lies in its own
 * folder. The tests cover load order, one group per subscreen name, how quests attach to glints by
 * name, the fatal messages for bad content, the parsing of non-finite offsets, toggling by name,
 * and giving back controls and sprites on destroy. GlintTestSystem builds and steps the manager,
 * with Location and Subscreen entries describing the scene tree.
 */
#include "quests/GlintManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MessageManager.h"
#include "engine/gui/GUIWindow.h"
#include "quests/Glint.h"
#include "quests/GlintGroup.h"
#include "quests/QuestItem.h"
#include "quests/QuestLog.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "tests/quests/GlintTestSystem.h"
#include "tests/quests/QuestTestSupport.h"
#include "tools/Sprite2D.h"
#include "tools/SpriteManager.h"

using namespace VovizUrozez;
using namespace TestSupport;

namespace
{

class GlintManagerTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_glints.Ok()); }

    // Subscreen glints files lie in their own folders.
    void WriteSubscreenGlints(const std::string& name, const std::vector<LevelEntry>& glints)
    {
        m_glints.WriteFile("data/scenes/" + name + "/glints.xml", GlintsXml(glints));
    }
    // The names keep the list's order, so tests can compare order as well as contents.
    std::vector<std::string> Names(const std::vector<Glint*>& glints)
    {
        std::vector<std::string> names;
        for (const Glint* glint : glints)
            names.push_back(glint->GetName());
        return names;
    }
    std::vector<std::string> QuestNames(const std::string& glint)
    {
        std::vector<std::string> names;
        for (const QuestItem* quest : m_glints.Get(glint).GetQuests())
            names.push_back(quest->GetName());
        return names;
    }

    GlintTestSystem m_glints;
};

TEST_F(GlintManagerTest, LoadsTheLocationAndNestedSubscreensInOrder)
{
    m_glints.WriteGlints("glints.xml",
                         {GlintEntry("g1", "frame/inner/chest"), GlintEntry("g2", "lamp")});
    WriteSubscreenGlints("desk", {GlintEntry("d1", "picture")});
    WriteSubscreenGlints("drawer", {GlintEntry("r1", "picture"), GlintEntry("r2", "vorlenik")});
    // A repeated subscreen adds to the group it made before.
    m_glints.WriteFile("data/scenes/desk/more.xml", GlintsXml({GlintEntry("d2", "close_button")}));
    // The location has two glints. Desk holds a nested drawer, safe has no glints file, and desk
    // comes again with a second file.
    GlintManager& manager = m_glints.Build(GlintTestSystem::Location(
        "glints.xml",
        {GlintTestSystem::Subscreen("desk", "glints.xml",
                                    {GlintTestSystem::Subscreen("drawer", "glints.xml")}),
         GlintTestSystem::Subscreen("safe", ""), GlintTestSystem::Subscreen("desk", "more.xml")}));

    std::vector<std::string> all;
    for (const auto& glint : manager.GetGlints())
        all.push_back(glint->GetName());
    // The order follows loading, depth first: the location, then desk, then the drawer inside
    // desk, and then the repeated desk's d2 at the end.
    EXPECT_EQ((std::vector<std::string>{"g1", "g2", "d1", "r1", "r2", "d2"}), all);
    ASSERT_NE(nullptr, manager.GetLocationGroup());
    // The location group has an empty name, yet FindGroup("") finds nothing, so only subscreen
    // groups are found by name.
    EXPECT_EQ("", manager.GetLocationGroup()->GetName());
    EXPECT_EQ((std::vector<std::string>{"g1", "g2"}),
              Names(manager.GetLocationGroup()->GetGlints()));
    // Safe, with no file, makes no group, and the repeated desk reuses its group, which leaves
    // two.
    ASSERT_EQ(2u, manager.GetSubscreenGroups().size());
    EXPECT_EQ(manager.GetSubscreenGroups()[0].get(), manager.FindGroup("desk"));
    EXPECT_EQ(manager.GetSubscreenGroups()[1].get(), manager.FindGroup("drawer"));
    EXPECT_EQ(nullptr, manager.FindGroup("safe"));
    EXPECT_EQ(nullptr, manager.FindGroup(""));
    EXPECT_EQ((std::vector<std::string>{"d1", "d2"}),
              Names(manager.FindGroup("desk")->GetGlints()));
    EXPECT_EQ((std::vector<std::string>{"r1", "r2"}),
              Names(manager.FindGroup("drawer")->GetGlints()));

    const Glint& r1 = m_glints.Get("r1");
    EXPECT_EQ(manager.FindGroup("drawer"), &r1.GetGroup());
    EXPECT_EQ("drawer", r1.GetScene().GetName());
    EXPECT_EQ("picture", r1.GetLayer().GetPath());
    // A glint's sprite control is parented to its own scene's window, not the location's.
    EXPECT_EQ(r1.GetScene().GetSceneWindow(), r1.GetSprite().GetControl()->GetParent());
    EXPECT_TRUE(r1.IsEnabled());
    EXPECT_FALSE(r1.IsPlaying());
    EXPECT_FALSE(m_glints.IsShown("r1"));
    const ZephraEngine::Vector2 size = r1.GetSprite().GetControl()->GetSize();
    EXPECT_EQ(64.0f, size.x);
    EXPECT_EQ(64.0f, size.y);
    // A valid build logs no warnings.
    EXPECT_EQ(0u, CountLines(m_glints.System().Log(), ZephraEngine::MESSAGE_WARNING));
}

TEST_F(GlintManagerTest, LocationWithoutGlintsFileHasOnlySubscreenGroups)
{
    WriteSubscreenGlints("safe", {GlintEntry("s1", "picture")});
    GlintManager& manager = m_glints.Build(
        GlintTestSystem::Location("", {GlintTestSystem::Subscreen("safe", "glints.xml")}));
    // An empty file name for the location gives no location group.
    EXPECT_EQ(nullptr, manager.GetLocationGroup());
    ASSERT_EQ(1u, manager.GetSubscreenGroups().size());
    // Without a location group the update starts with the subscreens.
    m_glints.Step();
    // A step with no location group still updates the subscreen glint without failing.
    EXPECT_EQ(1u, manager.GetGlints().size());
}

TEST_F(GlintManagerTest, EmptyFilesAndTextRunsGiveNoGlints)
{
    // The cases are an empty file, a declaration alone, and a text run inside the root. Each gives
    // no glints and no warning, but still makes the location group.
    for (const std::string& text : {std::string(), std::string("<?xml version=\"1.0\"?>"),
                                    std::string("<glints>\n  text\n</glints>")})
    {
        SCOPED_TRACE(text);
        m_glints.WriteFile("data/scenes/room/glints.xml", text);
        m_glints.System().Log().Log().ClearFrameMessages();
        GlintManager& manager = m_glints.Build(GlintTestSystem::Location("glints.xml"));
        EXPECT_TRUE(manager.GetGlints().empty());
        ASSERT_NE(nullptr, manager.GetLocationGroup());
        EXPECT_EQ(0u, CountLines(m_glints.System().Log(), ZephraEngine::MESSAGE_WARNING));
    }
}

TEST_F(GlintManagerTest, QuestsAttachToGlintsOfTheirSceneAndOfScenesLoadedBefore)
{
    // room loads first, then desk, then drawer: desk's quest reaches room's
    // glint, room's quest cannot reach desk's.
    m_glints.SetQuests("<room><qa type=\"dialog\" dialog=\"d\" glints=\"g1|d1\"/>"
                       "<qb type=\"dialog\" dialog=\"d\" glints=\"g1|twin\"/></room>"
                       "<desk><qc type=\"dialog\" dialog=\"d\" glints=\"d1|g2|twin\"/></desk>");
    m_glints.WriteGlints("glints.xml", {GlintEntry("g1", "lamp"), GlintEntry("g2", "lamp"),
                                        GlintEntry("twin", "lamp")});
    WriteSubscreenGlints("desk", {GlintEntry("d1", "picture"), GlintEntry("twin", "picture")});
    m_glints.System().Log().Log().ClearFrameMessages();
    GlintManager& manager = m_glints.Build(GlintTestSystem::Location(
        "glints.xml", {GlintTestSystem::Subscreen("desk", "glints.xml")}));

    // qa in room names d1, which desk loads later, so the build logs an error for it and goes on.
    EXPECT_TRUE(HasLine(m_glints.System().Log(), L"Quest 'qa': Cannot find attached glint 'd1'!",
                        ZephraEngine::MESSAGE_ERROR));
    EXPECT_EQ(1u, CountLines(m_glints.System().Log(), ZephraEngine::MESSAGE_WARNING));
    // The quests a glint holds follow the order the quests are declared in.
    EXPECT_EQ((std::vector<std::string>{"qa", "qb"}), QuestNames("g1"));
    EXPECT_EQ((std::vector<std::string>{"qc"}), QuestNames("g2"));
    EXPECT_EQ((std::vector<std::string>{"qc"}), QuestNames("d1"));
    // Two glints of one name: the first loaded takes both quests.
    EXPECT_EQ(manager.GetGlints()[2].get(), manager.FindGlint("twin"));
    EXPECT_EQ((std::vector<std::string>{"qb", "qc"}), QuestNames("twin"));
    EXPECT_TRUE(manager.GetGlints()[4]->GetQuests().empty());
    EXPECT_EQ(nullptr, manager.FindGlint("nothing"));
}

TEST_F(GlintManagerTest, ContentFaultsAreFatal)
{
    m_glints.WriteGlints("glints.xml", {GlintEntry("g1", "lamp")});
    m_glints.WriteGlints("no_layer.xml", {GlintEntry("g1", "lamp"), GlintEntry("g2", "attic")});
    m_glints.WriteGlints("empty_layer.xml", {GlintEntry("g1", "")});
    m_glints.WriteFile("data/scenes/room/absent_layer.xml",
                       "<glints><g1 offset=\"1 1\"/></glints>");
    m_glints.WriteFile("data/scenes/room/bad.xml", "<glints><g1 layer=\"lamp\"></glints>");
    WriteSubscreenGlints("desk", {GlintEntry("d1", "lid")});

    struct Case
    {
        const char* what;
        LevelEntry location;
        std::wstring message;
        // The file manager's messages name the file by its full path: only
        // these parts are checked.
        std::wstring end = {};
    };
    LevelEntry noPlace = GlintTestSystem::Location("glints.xml");
    // Erasing the first attribute removes the location scene name, which the message then reports
    // as empty.
    noPlace.attributes.erase(noPlace.attributes.begin());
    LevelEntry otherPlace = GlintTestSystem::Location("glints.xml");
    otherPlace.attributes[0].second = "attic";
    LevelEntry climbing = GlintTestSystem::Location("glints.xml");
    // The second attribute is the folder joined under data\scenes, which the climbing path would
    // leave.
    climbing.attributes[1].second = "..\\..\\..\\room";
    const std::vector<Case> cases = {
        {"no place", noPlace, L"Glints: Cannot find location scene ''!"},
        {"unknown place", otherPlace, L"Glints: Cannot find location scene 'attic'!"},
        {"unknown subscreen",
         GlintTestSystem::Location(
             "", {GlintTestSystem::Subscreen("desk", ""), GlintTestSystem::Subscreen("attic", "")}),
         L"Glints: Cannot find subscreen scene 'attic'!"},
        {"nested unknown subscreen",
         GlintTestSystem::Location(
             "", {GlintTestSystem::Subscreen("desk", "", {GlintTestSystem::Subscreen("box", "")})}),
         L"Glints: Cannot find subscreen scene 'box'!"},
        {"unknown layer", GlintTestSystem::Location("no_layer.xml"),
         L"Glints of scene 'room': Cannot find parent layer 'attic'"},
        {"empty layer", GlintTestSystem::Location("empty_layer.xml"),
         L"Glints of scene 'room': Cannot find parent layer ''"},
        {"absent layer", GlintTestSystem::Location("absent_layer.xml"),
         L"Glints of scene 'room': Cannot find parent layer ''"},
        {"subscreen layer",
         GlintTestSystem::Location("", {GlintTestSystem::Subscreen("desk", "glints.xml")}),
         L"Glints of scene 'desk': Cannot find parent layer 'lid'"},
        {"missing file", GlintTestSystem::Location("missing.xml"), L"Failed to open '",
         L"/data/scenes/room/missing.xml' file"},
        {"malformed file", GlintTestSystem::Location("bad.xml"), L"XML format error in file '",
         L"/data/scenes/room/bad.xml' at position 27: Start-end tags mismatch"},
        {"climbing path", climbing,
         L"Refused path 'data\\scenes\\..\\..\\..\\room\\glints.xml': it leaves the data "
         L"folder"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // BuildFailure returns the fatal message the build raised.
        const std::wstring message = m_glints.BuildFailure(c.location);
        // A case without an end is compared whole; the others are checked by prefix and suffix
        // because the full path varies.
        if (c.end.empty())
        {
            EXPECT_EQ(c.message, message);
            continue;
        }
        EXPECT_TRUE(message.starts_with(c.message)) << message;
        EXPECT_TRUE(message.ends_with(c.end)) << message;
    }
}

TEST_F(GlintManagerTest, NonFiniteOffsetReadsZeroWithAnErrorLine)
{
    m_glints.WriteGlints("glints.xml",
                         {GlintEntry("g1", "lamp", "nan 3"), GlintEntry("g2", "lamp", "4 1e99"),
                          GlintEntry("g3", "lamp", "-inf inf")});
    m_glints.Build(GlintTestSystem::Location("glints.xml"));
    struct Case
    {
        const char* glint;
        const char* text;
        float x;
        float y;
    };
    for (const Case& c : {Case{"g1", "nan 3", 0.0f, 3.0f}, Case{"g2", "4 1e99", 4.0f, 0.0f},
                          Case{"g3", "-inf inf", 0.0f, 0.0f}})
    {
        SCOPED_TRACE(c.glint);
        // Each component is checked on its own: NaN, a value too large for a float such as 1e99,
        // and infinities read as 0, while finite parts stay. Each bad offset logs one error naming
        // the glint, the scene and the original text.
        EXPECT_EQ(c.x, m_glints.Get(c.glint).GetOffset().x);
        EXPECT_EQ(c.y, m_glints.Get(c.glint).GetOffset().y);
        EXPECT_TRUE(HasLine(m_glints.System().Log(),
                            L"Glint '" + Wide(c.glint) + L"' of scene 'room': offset '" +
                                Wide(c.text) + L"' is not finite, 0 is used",
                            ZephraEngine::MESSAGE_ERROR));
    }
}

TEST_F(GlintManagerTest, ToggleReachesTheFirstOfTheName)
{
    m_glints.WriteGlints("glints.xml", {GlintEntry("twin", "lamp"), GlintEntry("twin", "cart")});
    GlintManager& manager = m_glints.Build(GlintTestSystem::Location("glints.xml"));
    // Toggling by name reaches only the first glint of that name, and disabling it twice leaves it
    // disabled.
    manager.ToggleGlint("twin", false);
    EXPECT_FALSE(manager.GetGlints()[0]->IsEnabled());
    EXPECT_TRUE(manager.GetGlints()[1]->IsEnabled());
    manager.ToggleGlint("twin", false);
    EXPECT_FALSE(manager.GetGlints()[0]->IsEnabled());
    manager.ToggleGlint("twin", true);
    EXPECT_TRUE(manager.GetGlints()[0]->IsEnabled());

    m_glints.System().Log().Log().ClearFrameMessages();
    // An unknown name logs an error and changes nothing, without a fatal.
    manager.ToggleGlint("ghost", true);
    EXPECT_TRUE(HasLine(m_glints.System().Log(), L"Cannot find glint 'ghost' to toggle visibility!",
                        ZephraEngine::MESSAGE_ERROR));
}

TEST_F(GlintManagerTest, DestroyingTheManagerGivesBackItsControlsAndSprites)
{
    // The pool sizes and the sprite count are taken before the build, so teardown must return to
    // them exactly.
    const auto pools = m_glints.System().PoolSizes();
    const std::size_t sprites = GameTools::SpriteManager::instance->GetSprites().GetList().size();
    m_glints.WriteGlints("glints.xml", {GlintEntry("g1", "lamp"), GlintEntry("g2", "cart")});
    WriteSubscreenGlints("desk", {GlintEntry("d1", "picture")});
    m_glints.Build(GlintTestSystem::Location("glints.xml",
                                             {GlintTestSystem::Subscreen("desk", "glints.xml")}));
    // Three glints add three controls to the first pool and three sprites.
    EXPECT_EQ(pools[0] + 3, m_glints.System().PoolSizes()[0]);
    EXPECT_EQ(sprites + 3, GameTools::SpriteManager::instance->GetSprites().GetList().size());
    // The step runs before Destroy, so cleanup is checked after the glints have been updated once.
    m_glints.Step();
    m_glints.Destroy();
    EXPECT_EQ(pools, m_glints.System().PoolSizes());
    EXPECT_EQ(sprites, GameTools::SpriteManager::instance->GetSprites().GetList().size());
}

} // namespace
