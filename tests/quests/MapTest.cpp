/*
 * Tests the quest map on an offscreen SceneTestSystem. The fixture writes what Map loads: a
 * sixteen-frame scroll shader and its quad model, a title font, location titles, navigation and
 * quest files for the HintSystem, and a map scene with its names file. Make builds a Map over
 * them, and Step runs one frame with Map::Update inside it. Tests read results back through
 * gameplay variables, the script's log, the hovered index, the scroll window and drawn pixels, and
 * check ScrollFrame, the bonus chapter's files, fatal content errors and the GUI pools.
 */
#include "quests/Map.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/AnimationControl.h"
#include "engine/resources/Model.h"
#include "engine/resources/Shader.h"
#include "engine/resources/ShaderManager.h"
#include "quests/HintSystem.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/quests/QuestTestSupport.h"
#include "tests/scenes/SceneTestSystem.h"
#include "tests/support/HiddenObjectXml.h"
#include "tests/support/LocationXml.h"
#include "tests/support/ModelFiles.h"
#include "tests/support/QuestFiles.h"
#include "tests/support/resources/GuiPictures.h"
#include "tools/DataKeeper.h"
#include "tools/GUITextTool.h"
#include "tools/Sprite2D.h"

using namespace VovizUrozez;
using namespace TestSupport;

namespace
{

// A power-of-two net: the engine pads a texture to one, which would move
// the cells of any other.
constexpr std::uint32_t kScrollFrames = 16;

class MapTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        // 0x808080 is read back later as a place's bare picture (kPicture).
        m_system.MakeFlatShader("flat", 0x808080);
        std::vector<std::uint32_t> frames;
        for (std::uint32_t i = 0; i < kScrollFrames; ++i)
            frames.push_back(0x100000 * (i + 1) / 2);
        const ZephraEngine::ShaderDescriptor description = RegisterFlatNet(
            ZephraEngine::ShaderManager::instance->GetTextureManager(), "map/scroll", frames);
        m_system.Keeper().AddShader(
            "map/scroll",
            ZephraEngine::ShaderManager::instance->CreateShader(description, 0, true, false));
        // 80 x 40 about the scroll's corner, its texture's colours as they are.
        const TestSupport::Bytes scroll = MakeZemlf(QuadZemlf(-40.0f, -10.0f, 40.0f, 30.0f));
        Write("data/map/scroll.zml", std::string(scroll.begin(), scroll.end()));
        m_system.Keeper().AddModel("map/scroll",
                                   ZephraEngine::Model::Load("data\\map\\scroll.zml", 0, false));
        // Letters and space only, enough for each title in texts.xml.
        m_system.Gui().LoadFont("map_location_title",
                                L"ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz");
        Write("data/texts/texts.xml",
              TextsXml({{"gameplay/map/location_titles/mA", "Hall"},
                        {"gameplay/map/location_titles/mB", "The long gallery"},
                        {"gameplay/map/location_titles/mC", "Cellar"}}));
        m_texts = std::make_unique<GUITools::GUITextTool>();
        // A leads to B, B to C while the condition quest q holds (v is
        // "1"); D is never reachable and E has no map place of the list. A
        // and C hold open quests.
        Write("data/hint_system/navigation_se.xml",
              NavigationFile("<A map_location=\"mA\"><B/></A><B map_location=\"mB\"><A/>"
                             "<C condition=\"q\"/></B><C map_location=\"mC\"/>"
                             "<D map_location=\"mD\"/><E map_location=\"elsewhere\"/>"));
        // Quest qa sits in A and qc in C, both as dialogs, which makes A and C the places with
        // open quests; D's condition quest q needs v='1'.
        const std::string dialog = " type=\"dialog\" dialog=\"d\"";
        Write("data/hint_system/quest_se.xml",
              QuestFile("qc", "<A><qa" + dialog + "/></A><C><qc" + dialog +
                                  "/></C><D><q "
                                  "type=\"condition\" condition=\"(v='1')\" "
                                  "highlight_layer=\"x\"/></D>"));
        m_hints = std::make_unique<HintSystem>(m_variables, "data\\hint_system\\navigation_se.xml",
                                               "data\\hint_system\\quest_se.xml");
        // Four places; tower, the fourth, gets mD, the name the navigation gives to D.
        WriteMap("", {"hall", "gallery", "cellar", "tower"});
        // Every test starts in A.
        m_variables.SetVar("_current_place", "A");
    }
    void TearDown() override { m_map.reset(); }

    void Write(const std::string& path, const std::string& text)
    {
        m_system.Gui().Gui().Resources().Folder().WriteFile(path, text);
    }
    // Keys take the names mA to mD in order, then m plus the key. A key given as missingPicture
    // stays in the names file but not in the scene, so Map meets a name without its layers;
    // skipLabel goes to MapScene. For example ("", {"hall", "gallery"}, "", "hall") writes only
    // gallery into the scene.
    void WriteMap(const std::string& suffix, const std::vector<std::string>& keys,
                  const std::string& skipLabel = "", const std::string& missingPicture = "")
    {
        std::vector<std::string> sceneKeys;
        for (const std::string& key : keys)
            if (key != missingPicture)
                sceneKeys.push_back(key);
        // The script logs 'map ON_OPEN' and 'map ON_CLOSE', which the tests look for.
        Write("data/map/map.lua", RecordingScript("map", {"ON_OPEN", "ON_CLOSE"}));
        m_system.Write(MapScene(sceneKeys, "map.lua", skipLabel),
                       "data\\map\\scene" + suffix + ".xml");
        const std::vector<std::string> names = {"mA", "mB", "mC", "mD"};
        std::vector<std::pair<std::string, std::string>> entries;
        for (std::size_t i = 0; i < keys.size(); ++i)
            entries.emplace_back(keys[i], i < names.size() ? names[i] : "m" + keys[i]);
        Write("data/map/scenes_names" + suffix + ".xml", MapNamesXml(entries));
    }
    // Replaces any earlier Map; the gameplay name picks the scene and names files, 'se' the plain
    // ones.
    Map& Make(const std::wstring& gameplay = L"se")
    {
        m_map = std::make_unique<Map>(m_system.Keeper(), nullptr, gameplay, *m_texts, *m_hints,
                                      m_hintButton, m_variables, nullptr);
        return *m_map;
    }
    // Map::Update runs inside the engine's frame, after Frame and before EndFrame.
    void Step()
    {
        m_system.Frame();
        m_map->Update(false);
        m_system.EndFrame();
    }
    std::string Var(const std::string& name) { return m_variables.GetVar(name); }

    SceneTestSystem m_system;
    SceneTools::SceneVariableManager m_variables;
    std::unique_ptr<GUITools::GUITextTool> m_texts;
    std::unique_ptr<HintSystem> m_hints;
    bool m_hintButton = true;
    std::unique_ptr<Map> m_map;
};

TEST_F(MapTest, MarksFollowReachabilityOverTime)
{
    Map& map = Make();
    EXPECT_EQ((std::vector<std::string>{"mA", "mB", "mC", "mD"}), map.GetLocationNames());
    EXPECT_EQ("closed", Var("_map_state"));
    const struct
    {
        const char* place;
        const char* v;
        const char* marks;
    } steps[] = {
        // A new gameplay knows only "1" and "0".
        {"A", "", "1100"},
        {"A", "1", "1110"},
        // Locked again: reachable before.
        {"A", "", "1120"},
        {"B", "", "1120"},
        {"C", "", "2210"},
        {"A", "1", "1110"},
    };
    // One mark per place in list order: 1 for reachable now or current, 2 for reachable before but
    // not now, 0 for never. At C, which has no way out, A and B fall to 2, giving 2210.
    for (const auto& step : steps)
    {
        SCOPED_TRACE(std::string(step.place) + " v=" + step.v);
        m_variables.SetVar("_current_place", step.place);
        m_variables.SetVar("v", step.v);
        map.UpdateLocations();
        EXPECT_EQ(step.marks, Var("_engine_map_per_scene_enter_availabled_scenes"));
    }
    // A shorter text than the list counts the missing places as never.
    m_variables.SetVar("_engine_map_per_scene_enter_availabled_scenes", "2");
    m_variables.SetVar("_current_place", "D");
    map.UpdateLocations();
    EXPECT_EQ("2001", Var("_engine_map_per_scene_enter_availabled_scenes"));
}

TEST_F(MapTest, OpeningReportsOpenQuestsAndTheCurrentPlace)
{
    Map& map = Make();
    m_variables.SetVar("v", "1");
    map.Open();
    EXPECT_TRUE(map.IsOpen());
    EXPECT_EQ("opened", Var("_map_state"));
    EXPECT_TRUE(HasLine(m_system.Log(), L"map ON_OPEN"));
    EXPECT_EQ("1110", Var("_engine_map_per_scene_enter_availabled_scenes"));
    EXPECT_EQ("1110", Var("_engine_map_availabled_scenes"));
    // A and C hold the dialog quests, B and D none.
    EXPECT_EQ("1010", Var("_engine_map_active_quests"));
    // Places are counted from 1: A is 1, and C below is 3.
    EXPECT_EQ("1", Var("_engine_map_current_place"));
    map.Open();

    // With the hint button off every place reads "0"; a place without a
    // map location of the list keeps the old current place.
    m_hintButton = false;
    // The change to m_hintButton reaches the existing Map, as the expectation below needs.
    m_variables.SetVar("_current_place", "C");
    map.UpdateVariables();
    EXPECT_EQ("0000", Var("_engine_map_active_quests"));
    EXPECT_EQ("3", Var("_engine_map_current_place"));
    m_variables.SetVar("_current_place", "E");
    map.UpdateVariables();
    EXPECT_EQ("3", Var("_engine_map_current_place"));

    map.Close();
    EXPECT_FALSE(map.IsOpen());
    EXPECT_EQ("closed", Var("_map_state"));
    EXPECT_TRUE(HasLine(m_system.Log(), L"map ON_CLOSE"));

    // The script's requests: closing lasts one update, travel stays.
    m_variables.SetVar("_map_close_button_pressed", "1");
    // Both requests are set before one Step: the close flag is cleared by that update and the
    // request is gone after the next, while the place to go to is kept.
    m_variables.SetVar("_map_go_to_place", "B");
    Step();
    EXPECT_TRUE(map.IsCloseRequested());
    EXPECT_EQ("", Var("_map_close_button_pressed"));
    Step();
    EXPECT_FALSE(map.IsCloseRequested());
    EXPECT_EQ("B", map.GetGoToPlace());
}

TEST_F(MapTest, PlacesSharingAMapNameAreMarkedTogether)
{
    m_system.Write(MapScene({"hall", "gallery", "porch"}, "map.lua", ""), "data\\map\\scene.xml");
    Write("data/map/scenes_names.xml",
          MapNamesXml({{"hall", "mA"}, {"gallery", "mB"}, {"porch", "mA"}}));
    // hall and porch both map to mA, so both are marked and both show A's quest: 111 and 101.
    Map& map = Make();
    map.Open();
    EXPECT_EQ("111", Var("_engine_map_per_scene_enter_availabled_scenes"));
    EXPECT_EQ("101", Var("_engine_map_active_quests"));
    // The last place of the name is the current one.
    EXPECT_EQ("3", Var("_engine_map_current_place"));
}

TEST_F(MapTest, TheScrollUnrollsUnderAHoveredPlace)
{
    Map& map = Make();
    ZephraEngine::GUIWindow& scroll = *map.GetScroll().GetControl();
    Step();
    EXPECT_FALSE(scroll.IsOwnVisible());
    EXPECT_EQ(-1, map.GetHoveredIndex());

    // (150, 350) lies over place 0 of this scene, and (300, 350) over place 1.
    m_system.MoveTo(150, 350);
    Step();
    EXPECT_EQ(0, map.GetHoveredIndex());
    EXPECT_TRUE(scroll.IsOwnVisible());
    EXPECT_EQ(map.GetLocations()[0].labelWindow, scroll.GetParent());
    EXPECT_EQ(500, scroll.GetLayer());
    ZephraEngine::GUITextLabel& title = map.GetTitleLabel();
    EXPECT_EQ(L"Hall", title.GetText());
    const ZephraEngine::Vector2 corner =
        scroll.GetAbsolutePosition() - map.GetLocations()[0].labelWindow->GetAbsolutePosition();
    EXPECT_FLOAT_EQ(50.0f, corner.x);
    EXPECT_FLOAT_EQ(90.0f, corner.y);
    const ZephraEngine::AnimationControl& animation = *map.GetScroll().GetAnimation();
    const ZephraEngine::BoundingBox& box = title.GetTextBox();
    EXPECT_FALSE(animation.playing);
    // The frame is the one ScrollFrame picks for the laid-out title's width, set without playing
    // the animation.
    EXPECT_EQ(Map::ScrollFrame(kScrollFrames, box.localMax.x - box.localMin.x),
              static_cast<std::int64_t>(animation.currentFrame));

    // Away and back: shown again, the title not laid out anew.
    title.SetText(L"marker");
    // The title now holds a marker text, which shows whether coming back lays the title out again.
    m_system.MoveTo(50, 50);
    Step();
    EXPECT_FALSE(scroll.IsOwnVisible());
    m_system.MoveTo(150, 350);
    Step();
    EXPECT_TRUE(scroll.IsOwnVisible());
    EXPECT_EQ(L"marker", title.GetText());

    m_system.MoveTo(300, 350);
    Step();
    EXPECT_EQ(1, map.GetHoveredIndex());
    EXPECT_EQ(L"The long gallery", title.GetText());
    EXPECT_EQ(map.GetLocations()[1].labelWindow, scroll.GetParent());
}

TEST_F(MapTest, AHoveredPlaceShowsTheScrollAtItsLabel)
{
    constexpr std::uint32_t kPicture = 0x808080;
    Map& map = Make();
    // A frame as the engine runs it: the screens, the shaders' frames, the
    // drawing.
    const auto show = [&](float x, float y)
    {
        m_system.MoveTo(x, y);
        Step();
        // The shader manager updates between Step and Draw, in the same order as the engine's
        // frame.
        ZephraEngine::ShaderManager::instance->Update();
        m_system.Draw();
    };
    // Inside the scroll's quad and below its title, left and right of the
    // middle: the place's picture unless the scroll is there.
    const auto scrollPixels = [&](std::size_t place)
    {
        const ZephraEngine::Vector2 label =
            map.GetLocations()[place].labelWindow->GetAbsolutePosition();
        // Points 30 and 70 units right of the label and 85 down: inside the scroll's quad when the
        // scroll is there.
        return std::vector<std::uint32_t>{m_system.At(label.x + 30.0f, label.y + 85.0f),
                                          m_system.At(label.x + 70.0f, label.y + 85.0f)};
    };
    // The frame the title's width picks, each frame its own red.
    const auto titleFrame = [&]
    {
        const ZephraEngine::BoundingBox& box = map.GetTitleLabel().GetTextBox();
        const std::int64_t frame = Map::ScrollFrame(kScrollFrames, box.localMax.x - box.localMin.x);
        // The same red formula as SetUp, so the frame ScrollFrame picks gives the colour expected.
        const std::uint32_t colour = 0x100000 * static_cast<std::uint32_t>(frame + 1) / 2;
        return std::vector<std::uint32_t>{colour, colour};
    };
    const std::vector<std::uint32_t> bare = {kPicture, kPicture};

    // Each place shows its scroll only while hovered; after the other place or empty space is
    // hovered, it is grey again.
    show(50, 50);
    EXPECT_EQ(bare, scrollPixels(0));
    show(150, 350);
    EXPECT_EQ(titleFrame(), scrollPixels(0));
    EXPECT_EQ(bare, scrollPixels(1));
    show(300, 350);
    EXPECT_EQ(bare, scrollPixels(0));
    EXPECT_EQ(titleFrame(), scrollPixels(1));
    show(50, 50);
    EXPECT_EQ(bare, scrollPixels(1));
}

TEST(MapScroll, FrameForTheTitleWidth)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // With 20 frames the rows step one frame per 25.6 units of width from frame 5: 100 gives 5 + 3
    // = 8, 255.9 gives 14, 256 gives 15, and 512 would give 25 but stops at 19. With 4 frames the
    // starting 5 already stops at 3.
    const struct
    {
        std::uint32_t frames;
        float width;
        std::int64_t frame;
    } rows[] = {
        {20, 0.0f, 5},
        {20, 100.0f, 8},
        {20, 255.9f, 14},
        {20, 256.0f, 15},
        // The last frame at most.
        {20, 512.0f, 19},
        {20, 5000.0f, 19},
        {4, 0.0f, 3},
        {1, 10.0f, 0},
        // A width that is no number, infinite or negative reads as 0.
        {20, nan, 5},
        {20, infinity, 5},
        {20, -infinity, 5},
        {20, -40.0f, 5},
        // No frames: nothing to set.
        {0, 100.0f, -1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.frames) + " " + std::to_string(row.width));
        EXPECT_EQ(row.frame, Map::ScrollFrame(row.frames, row.width));
    }
}

TEST_F(MapTest, TheBonusChapterTakesItsOwnFiles)
{
    // The mn chapter's map has two places, north and south, named mA and mB.
    WriteMap("_mn", {"north", "south"});
    Map& map = Make(L"mn");
    EXPECT_EQ("data\\map\\scene_mn.xml", map.GetPlayer().GetFileName());
    EXPECT_EQ((std::vector<std::string>{"mA", "mB"}), map.GetLocationNames());
    // Location 1's picture is the south slot's opened_picture layer of the mn scene.
    EXPECT_EQ(map.GetPlayer().GetLayer("root_container/south/slot/opened_picture"),
              map.GetLocations()[1].picture);
    m_map.reset();
    // A new Map for se reads the plain scene.xml again.
    EXPECT_EQ("data\\map\\scene.xml", Make(L"se").GetPlayer().GetFileName());
}

TEST_F(MapTest, ContentErrorsAreFatal)
{
    // gallery's scene_name_label is left out, so Map stops on the missing scroll parent.
    WriteMap("", {"hall", "gallery"}, "gallery");
    EXPECT_EQ(L"Map: Cannot find scroll parent layer "
              L"'root_container/gallery/slot/scene_name_label'",
              FatalText([&] { Make(); }));
    // hall is named but missing from the scene, so its opened_picture layer is not found.
    WriteMap("", {"hall", "gallery"}, "", "hall");
    EXPECT_EQ(L"Map: Cannot find layer for icon 'root_container/hall/slot/opened_picture'",
              FatalText([&] { Make(); }));
    WriteMap("", {"hall"});
    Map& map = Make();
    // Z is in no navigation file; UpdateLocations and Open both stop on it, and the failed Open
    // leaves the map closed.
    m_variables.SetVar("_current_place", "Z");
    EXPECT_EQ(L"Map: Cannot find location 'Z' in navigation graph!",
              FatalText([&] { map.UpdateLocations(); }));
    EXPECT_EQ(L"Map: Cannot find location 'Z' in navigation graph!",
              FatalText([&] { map.Open(); }));
    EXPECT_FALSE(map.IsOpen());
}

TEST_F(MapTest, DestroyingTheMapRestoresTheGuiPools)
{
    // Hovering changes the GUI pool sizes; destroying the Map must bring them back to where they
    // were before it was made.
    const auto before = m_system.PoolSizes();
    Make();
    m_system.MoveTo(150, 350);
    Step();
    EXPECT_NE(before, m_system.PoolSizes());
    m_map.reset();
    EXPECT_EQ(before, m_system.PoolSizes());
}

} // namespace
