/*
 * Runs a small hidden-object search on a shelf scene. The constructor writes the scene, items,
 * hints and text files, then builds a location entry like the one a level list would give. From
 * that it builds the scene group, item groups, hints, rapid-click detector, wrong-click crosses
 * and comments. Update advances the scenes and hands clicks to OnClick, which either marks an item
 * found or counts a miss and draws a cross. When the misses count as rapid, Update logs a random
 * comment and resets the detector. LogHint writes the circles of a random hint to the log.
 */
#include "demo/DemoSearch.h"

#include "demo/DemoContent.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/TextureManager.h"
#include "quests/CommentManager.h"
#include "quests/GroupManager.h"
#include "quests/HiddenObjectsHintManager.h"
#include "quests/LocationInfo.h"
#include "quests/RapidClickManager.h"
#include "quests/WrongClickCrosses.h"
#include "scenes/SceneEventManager.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneVariableManager.h"
#include "tools/DataKeeper.h"
#include "tools/GUITextTool.h"
#include "tools/XMLNode.h"

using namespace ZephraEngine;

namespace QuillmoraDemo
{

namespace
{

// One name ties together the location entry, its place attribute, the group manager, the hint
// lookup and the ho_items/demo_search text key.
constexpr const char* kPlace = "demo_search";
// Points at the rapid_clicks node in kTexts, which holds the entries a and b.
constexpr const char* kRapidComments = "gameplay/comments/rapid_clicks";

// Upper right of the 1024 x 768 screen: a shelf with three coins and a key.
constexpr const char* kScene = R"(<demo_search>
  <layers offset="690 400">
    <shelf shader="demo_search_wood" size="300 160" color="1 1 1 1">
      <coin_1 shader="demo_search_coin" position="30 100" size="24 24" color="1 1 1 1"/>
      <coin_2 shader="demo_search_coin" position="150 20" size="24 24" color="1 1 1 1"/>
      <coin_3 shader="demo_search_coin" position="250 110" size="24 24" color="1 1 1 1"/>
      <key shader="demo_search_key" position="90 40" size="40 16" color="1 1 1 1"/>
    </shelf>
  </layers>
  <animations/>
  <maps/>
</demo_search>
)";

// Each item names its group and its layer in the scene. coin_1 is the only one with a
// hint_position.
constexpr const char* kItems = R"(<items>
  <coin_1 group="coin" layer_full_name="shelf/coin_1" hint_position="732 512"/>
  <coin_2 group="coin" layer_full_name="shelf/coin_2"/>
  <coin_3 group="coin" layer_full_name="shelf/coin_3"/>
  <key group="key" layer_full_name="shelf/key"/>
</items>
)";

// The _collected- variables tested here are the ones OnClick sets to "1" when an item is found.
constexpr const char* kHints = R"(<hints>
  <coins condition="_collected-coin_1=''"><layer name="shelf/coin_1"/><layer name="shelf/coin_2"/></coins>
  <key condition="_collected-key=''"><layer name="shelf/key" radius="30"/></key>
  <shelf condition="''=''"><point position="840 480" radius="160"/></shelf>
</hints>
)";

// Only the coin's singular text: its label counts ("Coin x3").
constexpr const char* kTexts = R"(<texts language="C.UTF-8">
  <input_letters letters="abcdefghijklmnopqrstuvwxyz "/>
  <gameplay>
    <ho_items><demo_search><coin><_1 text="Coin"/></coin>
      <key><_1 text="Key"/><_0 text="Key found"/></key></demo_search></ho_items>
    <comments><rapid_clicks><a text="Easy, look before you click!"/>
      <b text="Clicking wildly will not help."/></rapid_clicks></comments>
  </gameplay>
</texts>
)";

} // namespace

DemoSearch::DemoSearch(const std::wstring& folder, ShaderManager& shaders)
    : m_shaders(shaders), m_keeper(std::make_unique<GameTools::DataKeeper>())
{
    // All four files are written before LocationInfo and GroupManager are built from them.
    WriteDemoText(folder + L"\\data\\scenes\\demo_search\\search.xml", kScene);
    WriteDemoText(folder + L"\\data\\scenes\\demo_search\\items.xml", kItems);
    WriteDemoText(folder + L"\\data\\scenes\\demo_search\\hints.xml", kHints);
    WriteDemoText(folder + L"\\data\\texts\\texts.xml", kTexts);
    // Blended, so the crosses fade.
    m_textures =
        AddFlatShaders(m_shaders, *m_keeper,
                       {{"demo_search_wood", {0.45f, 0.3f, 0.18f, 1.0f}},
                        {"demo_search_coin", {0.95f, 0.85f, 0.3f, 1.0f}},
                        {"demo_search_key", {0.6f, 0.65f, 0.7f, 1.0f}},
                        {VovizUrozez::WrongClickCrosses::kShaderName, {0.9f, 0.1f, 0.1f, 1.0f}}},
                       true);

    // The text tool is made before the scene group, the group manager and the comment manager,
    // which all take it.
    m_texts = std::make_unique<GUITools::GUITextTool>();
    m_variables = std::make_unique<SceneTools::SceneVariableManager>();
    m_events = std::make_unique<SceneTools::SceneEventManager>();
    m_scenes = std::make_unique<SceneTools::ScenePlayersGroup>(*m_keeper, m_texts.get(), nullptr,
                                                               *m_variables, *m_events);
    // The location's entry as the level list would give it.
    m_entry = std::make_unique<GameTools::XMLNode<char>>(kPlace, nullptr);
    m_entry->SetAttribute("scene_folder", "demo_search", false);
    m_entry->SetAttribute("scene_file", "search.xml", false);
    m_entry->SetAttribute("items_file", "items.xml", false);
    m_entry->SetAttribute("hints_file", "hints.xml", false);
    m_entry->SetAttribute("place", kPlace, false);
    m_location = std::make_unique<VovizUrozez::LocationInfo>(*m_entry);
    // The player reference AddScene returns is played straight away. This is the only scene, which
    // is why later code uses front().
    m_scenes->AddScene(m_location->scenePath, nullptr, m_location->place).Play();

    // Group labels come from kTexts. The coin group has only singular text, so its label carries
    // the count.
    m_groups = std::make_unique<VovizUrozez::GroupManager>(m_location->itemsPath, *m_texts, kPlace);
    m_hints = std::make_unique<VovizUrozez::HiddenObjectsHintManager>(*m_variables, *m_location,
                                                                      *m_scenes);
    m_rapidClicks = std::make_unique<VovizUrozez::RapidClickManager>(
        VovizUrozez::RapidClickSettings{true, 1.2f, 5});
    // The crosses are attached to the scene's window, so OnClick gives them positions relative to
    // it.
    m_crosses = std::make_unique<VovizUrozez::WrongClickCrosses>(
        *m_scenes->GetPlayers().front()->GetSceneWindow(), *m_keeper);
    m_comments = std::make_unique<VovizUrozez::CommentManager>(*m_texts);
    // Writes one line per group with its current label.
    for (const auto& group : m_groups->GetGroups())
        MessageManager::instance->Write(L"Search: find " + group->UpdateLabel());
}

DemoSearch::~DemoSearch()
{
    // The helpers are freed in reverse order of creation. Scenes go before the keeper, and the
    // shader textures are released last.
    m_comments.reset();
    m_crosses.reset();
    m_rapidClicks.reset();
    m_hints.reset();
    m_groups.reset();
    m_scenes.reset();
    m_keeper.reset();
    for (Texture2D* texture : m_textures)
        m_shaders.GetTextureManager().ReleaseTexture(texture);
}

void DemoSearch::Update()
{
    m_scenes->Update();
    // The click is handled after the scenes update, so hit testing sees this frame's layer
    // positions.
    if (Controls::instance->IsClicked())
        OnClick();
    m_rapidClicks->Update(false);
    if (m_rapidClicks->IsRapid())
    {
        MessageManager::instance->Write(L"Search comment: " +
                                        m_comments->GetRandomComment(kRapidComments));
        // Both are cleared so the next comment needs a new run of misses.
        m_rapidClicks->SetRapid(false);
        m_rapidClicks->ClearMisses();
    }
    // Runs every frame, whether or not there was a click.
    m_crosses->Update();
}

void DemoSearch::OnClick()
{
    const SceneTools::ScenePlayer& scene = *m_scenes->GetPlayers().front();
    const Vector2 cursor = GUIManager::instance->GetCursorPosition();
    // Null when the cursor is over no layer of the scene.
    const SceneTools::SceneLayer* layer = scene.GetLayers().GetLayerAtPoint(cursor);
    // Clicks away from the shelf are not part of the search.
    if (layer == nullptr)
        return;
    // Both lookups use the layer's name. group is only dereferenced on the found path, after item
    // is known to exist.
    VovizUrozez::Group* group = m_groups->FindGroupOfItem(layer->GetName());
    VovizUrozez::Item* item = m_groups->FindItem(layer->GetName());
    // Clicking an already found item, the shelf itself, or any other non-item layer falls through
    // and counts as a miss.
    if (item != nullptr && !item->IsFound())
    {
        item->SetFound(true);
        layer->GetControl()->SetVisible(false);
        // Sets the variable the hint conditions test, so hints for this item stop applying.
        m_variables->SetVar("_collected-" + item->GetName(), "1");
        MessageManager::instance->Write(L"Search: found '" + NarrowToWide(item->GetName()) +
                                        L"', " + group->UpdateLabel());
        return;
    }
    // A miss feeds the rapid-click detector and leaves a cross where the click landed.
    m_rapidClicks->RegisterMiss();
    const GUIWindow& window = *scene.GetSceneWindow();
    // The cursor is made relative to the scene window. With the window at 690, 400, a click at
    // 700, 410 puts a cross at 10, 10.
    m_crosses->Add(cursor - window.GetAbsolutePosition());
}

void DemoSearch::LogHint()
{
    // Null when no hint is available for the place; that case is logged as "none".
    const std::vector<VovizUrozez::HintPoint>* points = m_hints->GetRandomHint(kPlace);
    if (points == nullptr)
    {
        MessageManager::instance->Write(L"Search hint: none");
        return;
    }
    // Logs one line per point, giving its position, radius and layer name.
    for (const VovizUrozez::HintPoint& point : *points)
        MessageManager::instance->Write(L"Search hint: circle at " +
                                        NarrowToWide(FloatToString(point.position.x, 0)) + L", " +
                                        NarrowToWide(FloatToString(point.position.y, 0)) +
                                        L" radius " + NarrowToWide(FloatToString(point.radius, 1)) +
                                        L" ('" + NarrowToWide(point.name) + L"')");
}

} // namespace QuillmoraDemo
