/*
 * Tests how scene layers are loaded and how the layer container behaves. The tests load scenes
 * written with SceneXml through SceneTestSystem, and in one case from raw XML. They cover depths
 * and GUI layers, tree order and attributes, and duplicate paths and abort messages. They also
 * cover hover lists, hit tests with masks and external selection, slider text, and per-layer time
 * over a large layer count. Frame() starts the player and runs one engine frame with the scene's
 * Update between the system's Frame and EndFrame. m_player is replaced or reset between loads
 * inside a test.
 */
#include "scenes/SceneLayer.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUIWindow.h"
#include "scenes/SceneEventManager.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneScriptManager.h"
#include "tests/scenes/SceneTestSystem.h"
#include "tools/Sprite2D.h"

using namespace SceneTools;
using namespace TestSupport;

namespace
{

class SceneLayerTest : public testing::Test
{
protected:
    // Every test stops here if the test system failed to set up.
    void SetUp() override { ASSERT_TRUE(m_system.Ok()); }

    // Looks up a layer by path, and the expectation names any path that is missing.
    SceneLayer& At(const std::string& path)
    {
        SceneLayer* layer = m_player->GetLayer(path);
        EXPECT_NE(nullptr, layer) << path;
        return *layer;
    }

    // Lists the paths of the layers under the cursor, in the container's order, so duplicates and
    // order can both be compared.
    std::vector<std::string> UnderCursor() const
    {
        std::vector<std::string> paths;
        for (const SceneLayer* layer : m_player->GetLayers().GetUnderCursor())
            paths.push_back(layer->GetPath());
        return paths;
    }

    // One engine frame with the scene's update, the scene running.
    void Frame()
    {
        // Play is called before each frame so that Update advances the scene.
        m_player->Play();
        m_system.Frame();
        m_player->Update();
        m_system.EndFrame();
    }

    SceneTestSystem m_system;
    std::unique_ptr<ScenePlayer> m_player;
};

TEST_F(SceneLayerTest, DepthsCountElderSubtreesAndExtraHeight)
{
    struct Case
    {
        std::string extraHeight; // on b; empty: none
        std::int32_t depthB;
        std::int32_t topWindow;
    };
    const std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // b's depth is 4 plus its extra_height, and the top window's layer is 3 above b. For example,
    // "10" gives 14 and 17, and "-10" gives -6 and -3. Both values clamp at the int32 maximum
    // instead of wrapping.
    const std::vector<Case> cases = {
        {"", 4, 7},
        {"10", 14, 17},
        // Counted in 64 bits and clamped: neither b nor c wraps.
        {"2147483647", kMax, kMax},
        {"99999999999", kMax, kMax},
        {"-10", -6, -3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.extraHeight);
        SceneXml scene;
        scene.Layer("a").Layer("a/a1").Layer("a/a2");
        // An empty string leaves the attribute out entirely, rather than setting it to an empty
        // value.
        if (c.extraHeight.empty())
            scene.Layer("b");
        else
            scene.Layer("b", {{"extra_height", c.extraHeight}});
        scene.Layer("c");
        m_player = m_system.Load(scene);
        EXPECT_EQ(1, At("a").GetDepth());
        EXPECT_EQ(1, At("a/a1").GetDepth());
        EXPECT_EQ(2, At("a/a2").GetDepth());
        EXPECT_EQ(c.depthB, At("b").GetDepth());
        // The control's GUI layer is the layer depth itself.
        EXPECT_EQ(c.depthB, At("b").GetControl()->GetLayer());
        EXPECT_LE(c.depthB, At("c").GetDepth());
        EXPECT_EQ(c.topWindow, m_player->GetLayers().GetTopWindow()->GetLayer());
        // The player is released before the next case loads its own scene.
        m_player.reset();
    }
}

TEST_F(SceneLayerTest, EmptyTreeHasNoLayersAndTopWindowAtTwo)
{
    // The only attribute is an offset on the layers element, and no layers are defined.
    m_player = m_system.Load(SceneXml().LayersAttribute("offset", "30 40"));
    const SceneLayerContainer& layers = m_player->GetLayers();
    EXPECT_TRUE(layers.GetLayers().empty());
    EXPECT_EQ(2, layers.GetTopWindow()->GetLayer());
    // The top window sits back at the scene window's origin.
    EXPECT_EQ(30.0f, layers.GetLayersWindow()->GetPosition().x);
    EXPECT_EQ(-40.0f, layers.GetTopWindow()->GetPosition().y);
    Frame();
    EXPECT_FALSE(layers.IsHovered());
    // With nothing hovered, the hovered cursor is an empty string.
    EXPECT_EQ("", m_player->GetHoveredLayerCursor());
}

TEST_F(SceneLayerTest, TreeOrderParentsAndAttributes)
{
    // Note that gate uses "true", while door uses "1".
    m_player = m_system.Load(
        SceneXml()
            .Layer(
                "room",
                {{"cursor", "hand"}, {"click_offset", "3 4"}, {"click_offset_type", "bottomleft"}})
            .Layer("room/door", {{"camera_ignored", "1"}, {"click_offset_type", "left"}})
            .Layer("gate", {{"camera_ignored", "true"}}));
    const auto& layers = m_player->GetLayers().GetLayers();
    ASSERT_EQ(3u, layers.size());
    // Layers are stored depth first: room, then room/door, then gate.
    EXPECT_EQ("room/door", layers[1]->GetPath());
    EXPECT_EQ("door", layers[1]->GetName());
    // GetName is the last path segment, but the sprite is named with the full path.
    EXPECT_EQ("room/door", layers[1]->GetSprite()->GetName());
    EXPECT_EQ(layers[0]->GetControl(), layers[1]->GetControl()->GetParent());
    EXPECT_EQ(m_player->GetLayers().GetLayersWindow(), layers[0]->GetControl()->GetParent());
    EXPECT_EQ("hand", layers[0]->GetCursor());
    EXPECT_EQ(3.0f, layers[0]->GetClickOffset().x);
    EXPECT_EQ(SceneLayer::CLICK_OFFSET_BOTTOM_LEFT, layers[0]->GetClickOffsetType());
    // door's "left" click-offset type reads back as CENTER.
    EXPECT_EQ(SceneLayer::CLICK_OFFSET_CENTER, layers[1]->GetClickOffsetType());
    EXPECT_TRUE(layers[1]->IsCameraIgnored());
    // gate's "true" does not mark it as camera-ignored.
    EXPECT_FALSE(layers[2]->IsCameraIgnored());

    std::vector<SceneLayer*> found;
    // FindLayersByName matches the last segment and returns how many layers it found.
    EXPECT_EQ(1u, m_player->GetLayers().FindLayersByName("door", found));
    EXPECT_EQ(layers[1].get(), found[0]);

    // Ignored layers keep the GUI camera.
    m_player->GetLayers().SetCamera(nullptr);
    EXPECT_EQ(nullptr, layers[0]->GetControl()->GetCamera());
    EXPECT_EQ(ZephraEngine::GUIManager::instance->GetCamera(),
              layers[1]->GetControl()->GetCamera());
}

TEST_F(SceneLayerTest, DuplicatePathAbortsOnceNamingTheFile)
{
    // "a/b" and "c/b" share only a last segment, so the load succeeds; "(no abort)" is what
    // LoadFailure reports then.
    EXPECT_EQ(L"(no abort)", m_system.LoadFailure(SceneXml().Layer("a/b").Layer("c/b")));
    m_player.reset();
    // The log is cleared so that only the second load's abort lines are counted.
    m_system.Log().Log().ClearFrameMessages();
    EXPECT_EQ(L"Scene 'data\\scenes\\scene.xml': Error loading: Duplicate layer found 'a/b'!",
              m_system.LoadFailure(SceneXml().Layer("a/b").Layer("a/b")));
    std::size_t aborts = 0;
    for (const auto& line : m_system.Log().Log().GetFrameMessages())
        aborts += line.text.find(L"PROGRAM ABORTING") != std::wstring::npos;
    EXPECT_EQ(1u, aborts);
}

TEST_F(SceneLayerTest, TextBetweenElementsIsSkipped)
{
    // Text nodes have no name: none may become a layer, a map, a
    // subscription, an animation or a script entry.
    m_system.Gui().Gui().Resources().Folder().WriteFile(
        "data/scenes/scene.xml",
        "<scene><layers>text<a maps=\"m\">inner<b/></a>tail</layers>"
        "<animations>x<spin/>y</animations>"
        "<maps>z<m>w<s event=\"go\" animation=\"spin\"/>v</m></maps>"
        "<scripts>u<s file_name=\"a.lua\">t<i file_name=\"b.lua\"/></s></scripts></scene>");
    for (const char* script : {"data/scenes/a.lua", "data/scenes/b.lua"})
        m_system.Gui().Gui().Resources().Folder().WriteFile(script, "");
    // The player is built directly because the scene file was written by hand rather than through
    // SceneXml.
    m_player = std::make_unique<ScenePlayer>(kScenePlayerFile, m_system.Keeper(), nullptr, nullptr,
                                             nullptr, nullptr, nullptr, false);
    const auto& layers = m_player->GetLayers().GetLayers();
    ASSERT_EQ(2u, layers.size());
    EXPECT_EQ("a/b", layers[1]->GetPath());
    // With only a and a/b loaded, the top window sits at 4, two above the empty tree's 2.
    EXPECT_EQ(4, m_player->GetLayers().GetTopWindow()->GetLayer());
    EXPECT_EQ(1u, m_player->GetEvents().FindEvent("go")->GetSubscriptions().size());
    ASSERT_EQ(1u, m_player->GetScripts().GetScripts().size());
    EXPECT_EQ(1u, m_player->GetScripts().GetScripts()[0].includes.size());
}

TEST_F(SceneLayerTest, ContentAbortsPassUnwrapped)
{
    struct Case
    {
        SceneXml scene;
        std::wstring message;
    };
    // These messages reach LoadFailure without the "Scene ...: Error loading:" prefix that the
    // duplicate-path abort carries.
    const std::vector<Case> cases = {
        {SceneXml("room").WithoutLayers(),
         L"(SceneLayerContainer::LoadLayers): node 'roomdoesn't have child 'layers'"},
        {SceneXml().Layer("a", {{"external_selection", "nope"}}),
         L"Layer 'a': Cannot set selection layer with name 'nope'!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scene.Text());
        EXPECT_EQ(c.message, m_system.LoadFailure(c.scene));
    }
}

TEST_F(SceneLayerTest, UnderCursorIsTopFirstWithSelectionStandIns)
{
    // hot is the mouse area of sel; sel also hovers itself. The stand-in
    // holds whether sel comes before or after the layer it selects through.
    const XmlAttributes sel = {{"size", "50 50"},
                               {"position", "10 10"},
                               {"external_selection", "hot"},
                               {"cursor", "take"}};
    const XmlAttributes hot = {{"size", "50 50"}, {"position", "200 200"}};
    const XmlAttributes back = {{"size", "400 400"}, {"cursor", "arrow"}};
    const XmlAttributes front = {{"size", "50 50"}, {"position", "200 200"}};
    struct Case
    {
        float x;
        float y;
        std::vector<std::string> under;
    };
    // Both orders list the same layers.
    const std::vector<Case> cases = {
        {300, 100, {"back"}},
        {20, 20, {"back"}}, // sel hovers through hot only
        // sel stands in for hot, and hovers through hot itself: twice.
        {210, 210, {"front", "sel", "sel", "back"}},
        {500, 500, {}},
    };
    // sel comes before hot in the first scene and after it in the second; the same cases run
    // against both.
    const SceneXml scenes[] = {
        SceneXml().Layer("back", back).Layer("sel", sel).Layer("hot", hot).Layer("front", front),
        SceneXml().Layer("back", back).Layer("hot", hot).Layer("sel", sel).Layer("front", front),
    };
    for (const SceneXml& scene : scenes)
    {
        m_player = m_system.Load(scene);
        ASSERT_NE(nullptr, m_player);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
            m_system.MoveTo(c.x, c.y);
            Frame();
            EXPECT_EQ(c.under, UnderCursor());
            EXPECT_EQ(!c.under.empty(), m_player->GetLayers().IsHovered());
        }
        // The selection link is checked in both directions: sel's selection control is hot's
        // control, and hot's selecting layer is sel.
        EXPECT_EQ(At("hot").GetControl(), At("sel").GetSelectionControl());
        EXPECT_EQ(&At("sel"), At("hot").GetSelectingLayer());
        m_player.reset();
    }
}

TEST_F(SceneLayerTest, LayerAtPointHonoursMaskVisibilityAndSelection)
{
    PackFrameSpec bits;
    bits.width = 8;
    bits.height = 2;
    // Row 0 (the bottom): x = 0 and 2 are opaque.
    bits.mask = std::string("\x05\x00", 2);
    m_system.MakePack("hits", {{"bits", 0, {bits}}}, 8, 2);
    m_player = m_system.Load(
        SceneXml()
            .Layer("back", {{"size", "400 400"}})
            .Layer("mask",
                   {{"texture_pack", "hits"}, {"texture_name", "bits"}, {"position", "100 100"}})
            .Layer("picker",
                   {{"size", "10 10"}, {"position", "300 300"}, {"external_selection", "zone"}})
            .Layer("zone", {{"size", "10 10"}, {"position", "350 350"}}));
    struct Case
    {
        float x;
        float y;
        std::string layer;
    };
    // The picker's own square at (305, 305) returns back: sel-style layers are found through their
    // zone. (450, 10) lies outside back's 400 by 400 area and finds nothing.
    const std::vector<Case> cases = {
        {100.5f, 100.5f, "mask"}, {101.5f, 100.5f, "back"}, {102.5f, 100.5f, "mask"},
        {355.0f, 355.0f, "zone"}, {305.0f, 305.0f, "back"}, {450.0f, 10.0f, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x));
        SceneLayer* layer = m_player->GetLayers().GetLayerAtPoint({c.x, c.y});
        EXPECT_EQ(c.layer, layer != nullptr ? layer->GetPath() : "");
    }
    // A hidden zone hides itself and the picker it detects the mouse for.
    At("zone").GetControl()->SetVisible(false);
    // Once zone is hidden, the hit test falls through both zone and picker to back.
    EXPECT_EQ("back", m_player->GetLayers().GetLayerAtPoint({355, 355})->GetPath());
    // The pack sprite's mask also decides its hover.
    m_system.MoveTo(101.5f, 100.5f);
    Frame();
    EXPECT_EQ((std::vector<std::string>{"back"}), UnderCursor());
}

TEST_F(SceneLayerTest, SliderTicksAsTextAndUnknownSliderAborts)
{
    m_player = m_system.Load(
        SceneXml().Layer("volume", {{"type", "slider"}, {"size", "100 10"}}).Layer("plain"));
    // The cast relies on the "slider" type creating a GUISlider control.
    auto* slider = static_cast<ZephraEngine::GUISlider*>(At("volume").GetControl());
    slider->SetTickCount(5);
    slider->SetTick(3);
    EXPECT_EQ("3", m_player->GetSliderTickStr("volume"));
    EXPECT_EQ("5", m_player->GetSliderTickCountStr("volume"));
    // A layer that is not a slider and a path that does not exist both throw the same FatalError
    // text.
    for (const std::string path : {"plain", "nothing"})
    {
        try
        {
            m_player->GetSliderTickCountStr(path);
            ADD_FAILURE() << path;
        }
        catch (const ZephraEngine::FatalError& error)
        {
            EXPECT_EQ(L"SceneLayerContainer::GetSliderTick: Cannot find slider '" +
                          std::wstring(path.begin(), path.end()) + L"'!",
                      error.GetMessageText());
        }
    }
}

// Every layer's time moves each frame, and an animation played after the
// layers had settled runs wherever its layer sits, here on either side of
// each 64-layer boundary of the container's bookkeeping.
TEST_F(SceneLayerTest, AllTimesMoveAndSettledLayersAnimateAgainWhenPlayed)
{
    // 130 layers cross the 64 and 128 boundaries, and the played indexes sit on both sides of
    // each.
    constexpr int kLayers = 130;
    SceneXml scene;
    for (int i = 0; i < kLayers; ++i)
        scene.Layer("l" + std::to_string(i));
    scene.Animation("fade", {{"fade", {{"time", "1"}, {"alpha", "0 1"}}}});
    m_player = m_system.Load(scene);
    Frame();
    // Two frames with no animation let every layer settle before the fades are played.
    Frame();
    const std::vector<int> played = {0, 62, 63, 64, 65, 127, 128, 129};
    for (int index : played)
        m_player->PlayAnimationOnLayer("fade", "l" + std::to_string(index));
    Frame();

    const float time = At("l0").GetLayerTime();
    // Three frames of 0.02 s each give a layer time of 0.06.
    EXPECT_NEAR(0.06f, time, 1e-6f);
    std::size_t next = 0;
    for (int i = 0; i < kLayers; ++i)
    {
        SCOPED_TRACE(i);
        SceneLayer& layer = At("l" + std::to_string(i));
        EXPECT_EQ(time, layer.GetLayerTime());
        // played is sorted, so one index walks it alongside i.
        const bool isPlayed = next < played.size() && played[next] == i;
        next += isPlayed ? 1 : 0;
        // Played layers show one 0.02 s step of a one-second fade from 0 to 1. All other layers
        // keep an alpha of 1.
        EXPECT_NEAR(isPlayed ? 0.02f : 1.0f, layer.GetSprite()->GetColor().a, 1e-5f);
    }
}

} // namespace
