/*
 * Checks that the sample game's data loads as the game logic reads it. The data folders are copied
 * into the test system's resource folder, and the level record with place "harbour" is found in
 * levels.xml. From that record it reads the location and its nested close-ups, loads the scene and
 * the subscreens, builds the map with the hint system, and then draws one frame with the pointer
 * over the first location to check a pixel of its label. The order matters: resources are
 * registered and the log is cleared before the map is built, so the error check sees only what
 * building it logged.
 */
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/gui/GUIWindow.h"
#include "engine/resources/ShaderManager.h"
#include "quests/HintSystem.h"
#include "quests/LocationInfo.h"
#include "quests/Map.h"
#include "quests/SubscreenManager.h"
#include "scenes/SceneEventManager.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneVariableManager.h"
#include "tests/quests/QuestTestSupport.h"
#include "tests/scenes/SceneTestSystem.h"
#include "tools/DataKeeper.h"
#include "tools/GUITextTool.h"
#include "tools/XMLParser.h"

using namespace VovizUrozez;

namespace
{

// The sample game's first location, its close-ups and the map read as the
// game logic reads them.
TEST(SampleLocation, ItsCloseUpsAndMapLoad)
{
    TestSupport::SceneTestSystem system;
    ASSERT_TRUE(system.Ok());
    const std::filesystem::path data = system.Gui().Gui().Resources().Folder().Path() / "data";
    // copy creates each folder inside data, so data itself must exist first; recursive copies the
    // whole tree of each folder.
    std::filesystem::create_directories(data);
    for (const char* folder : {"levels", "scenes", "map", "hint_system", "texts", "ui"})
        std::filesystem::copy(std::filesystem::path(QM_SAMPLE_FOLDER) / "data" / folder,
                              data / folder, std::filesystem::copy_options::recursive);

    std::unique_ptr<GameTools::XMLNode<char>> levels;
    GameTools::XMLParser().ParseFile("data\\levels\\levels.xml", levels);
    // The harbour, beside the story's way, has the nested close-ups.
    GameTools::XMLNode<char>* harbour = nullptr;
    // Every record is checked, so if several have place "harbour" the last one wins.
    for (const auto* record : levels->GetChild("level")->GetChildren())
    {
        if (const char* place = record->node->GetAttribute("place");
            place != nullptr && std::string(place) == "harbour")
            harbour = record->node;
    }
    ASSERT_NE(nullptr, harbour);
    GameTools::XMLNode<char>& stage = *harbour;
    const LocationInfo location(stage);
    EXPECT_EQ("harbour", location.place);
    // The harbour has one subscreen, and "lid" is the first child nested under it.
    ASSERT_EQ(1u, location.subscreens.size());
    EXPECT_EQ("lid", location.subscreens[0]->children.at(0)->name);

    SceneTools::SceneVariableManager variables;
    SceneTools::SceneEventManager events;
    SceneTools::ScenePlayersGroup scenes(system.Keeper(), nullptr, nullptr, variables, events);
    SceneTools::ScenePlayer& street = scenes.AddScene(location.scenePath, nullptr, "harbour");
    EXPECT_NE(nullptr, street.GetLayer("lock"));
    // The subscreens come from the stage's subscreens node and attach to the street scene's layers
    // window.
    SubscreenManager subscreens(stage.GetChild("subscreens"), "data\\scenes\\", scenes,
                                street.GetLayers().GetLayersWindow());
    // The first LoadNext call returns false and the second returns true.
    EXPECT_FALSE(subscreens.LoadNext());
    EXPECT_TRUE(subscreens.LoadNext());
    subscreens.OpenSubscreen("crate");
    // Opening "lid" after "crate" makes the nested close-up the current one.
    subscreens.OpenSubscreen("lid");
    EXPECT_EQ("lid", subscreens.GetCurrent()->GetName());

    GUITools::GUITextTool texts;
    HintSystem hints(variables, "data\\hint_system\\navigation_se.xml",
                     "data\\hint_system\\quest_se.xml");
    const bool hintButton = true;
    // The map's Close button wears the interface's button, loaded before play.
    system.Keeper().AddResourceFile("data\\ui\\game_ui_resources_loaded.xml", true);
    system.Keeper().AddResourceFile("data\\map\\resources.xml", true);
    // Cleared after the resources are added, so FirstLine sees only lines logged while the map is
    // built.
    system.Log().Log().ClearFrameMessages();
    Map map(system.Keeper(), nullptr, L"se", texts, hints, hintButton, variables, nullptr);
    EXPECT_EQ(L"", FirstLine(system.Log(), ZephraEngine::MESSAGE_ERROR));
    // The map shows the story's places: the yard, then the shop.
    EXPECT_EQ(L"The Shop", map.GetLocations().at(1).title);
    variables.SetVar("_current_place", "yard");
    map.Open();
    EXPECT_EQ("10", variables.GetVar("_engine_map_per_scene_enter_availabled_scenes"));
    EXPECT_EQ("10", variables.GetVar("_engine_map_active_quests"));

    // Over the yard the scroll unrolls under its label: its dark paper just
    // below the title, in the middle, where every frame is open.
    system.MoveTo(280.0f, 410.0f);
    system.Frame();
    map.Update(false);
    system.EndFrame();
    ZephraEngine::ShaderManager::instance->Update();
    system.Draw();
    EXPECT_EQ(0, map.GetHoveredIndex());
    const ZephraEngine::Vector2 label = map.GetLocations()[0].labelWindow->GetAbsolutePosition();
    // The point is 50 and 97 units from the label window's absolute position; each colour channel
    // is compared with a tolerance of 4.
    const std::uint32_t pixel = system.At(label.x + 50.0f, label.y + 97.0f);
    EXPECT_NEAR(92, static_cast<int>(pixel >> 16), 4);
    EXPECT_NEAR(58, static_cast<int>(pixel >> 8 & 0xFF), 4);
    EXPECT_NEAR(34, static_cast<int>(pixel & 0xFF), 4);
}

} // namespace
