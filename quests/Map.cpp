/*
 * Runs the map as its own scene player over the game's variable store. It keeps one name and one
 * MapLocation per element of the names file, both in file order, so index i is map place i
 * throughout. Open recomputes reachability from the navigation graph, writes per-place mark
 * strings into script variables and then calls the script's ON_OPEN. Update forwards the input
 * state, reports close presses and moves the title scroll under a hovered place. Map places are
 * tied to navigation locations through chains that IndexPlaces builds.
 */
#include "quests/Map.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "engine/core/Error.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/AnimationControl.h"
#include "quests/HintSystem.h"
#include "quests/LocationNode.h"
#include "quests/NavigationGraph.h"
#include "quests/QuestContentNames.h"
#include "quests/QuestGraph.h"
#include "quests/QuestLog.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneScriptManager.h"
#include "scenes/SceneServices.h"
#include "scenes/SceneVariableManager.h"
#include "tools/DataKeeper.h"
#include "tools/GUITextTool.h"
#include "tools/Sprite2D.h"
#include "tools/XMLParser.h"

using ZephraEngine::Vector2;

namespace VovizUrozez
{

namespace
{

// Script variables written by the map: marks of reachable places, their copy taken at Open, the
// open-quest marks and the current place number.
constexpr const char* kAvailableNow = "_engine_map_per_scene_enter_availabled_scenes";
constexpr const char* kAvailableOnOpen = "_engine_map_availabled_scenes";
constexpr const char* kActiveQuests = "_engine_map_active_quests";
constexpr const char* kCurrentPlace = "_engine_map_current_place";
constexpr float kScrollFps = 100.0f;
constexpr std::int32_t kScrollLayer = 500;
const Vector2 kScrollPosition{50.0f, 90.0f};
const Vector2 kTitleSize{490.0f, 29.0f};
const Vector2 kTitlePosition{-245.0f, 7.0f};
// Centred across and down.
constexpr std::uint32_t kTitleAlignment = 3;
// The title width that unrolls the whole scroll.
constexpr float kScrollWidth = 512.0f;
// Frames added past the width-proportional frame in ScrollFrame.
constexpr float kScrollSpareFrames = 5.0f;

bool IsElement(const GameTools::XMLNode<char>& node)
{
    // Nodes with an empty name are skipped when reading location entries.
    return node.GetName()[0] != '\0';
}

} // namespace

struct Map::Reachable
{
    LocationNode* current = nullptr;
    std::vector<LocationNode*> nodes;
};

Map::Map(GameTools::DataKeeper& keeper, GameTools::SoundCatalogue* sounds,
         const std::wstring& gameplay, GUITools::GUITextTool& textTool, HintSystem& hints,
         const bool& hintButtonEnabled, SceneTools::SceneVariableManager& variables,
         ZephraEngine::GUIWindow* parentWindow)
    : m_keeper(&keeper), m_sounds(sounds), m_hints(&hints), m_hintButtonEnabled(&hintButtonEnabled),
      m_variables(&variables)
{
    // The window comes first because the player is built into it. The player comes before
    // LoadLocations, which looks up its layers, and the scroll is made last since it hangs under
    // the player's layers window.
    m_window = ZephraEngine::GUIManager::instance->CreateEmptyGUIWindow(parentWindow);
    m_player = std::make_unique<SceneTools::ScenePlayer>(
        SceneFile(gameplay), keeper, m_window, &textTool, sounds, &variables, nullptr, false);
    m_player->Play();
    LoadLocations(NamesFile(gameplay), textTool);
    m_state = &variables.GetOrCreateVar("_map_state");
    m_closePressed = &variables.GetOrCreateVar("_map_close_button_pressed");
    m_goToPlace = &variables.GetOrCreateVar("_map_go_to_place");
    *m_state = "closed";
    CreateScroll();
}

Map::~Map()
{
    // Teardown runs in the reverse order of construction. The label is only destroyed while the
    // GUI manager still exists.
    m_player.reset();
    m_scroll.reset();
    if (ZephraEngine::GUIManager::instance != nullptr)
        ZephraEngine::GUIManager::instance->DestroyGUITextLabel(m_title);
    SceneTools::ReleaseGUIWindow(m_window);
}

std::string Map::SceneFile(const std::wstring& gameplay)
{
    return gameplay == L"mn" ? "data\\map\\scene_mn.xml" : "data\\map\\scene.xml";
}

std::string Map::NamesFile(const std::wstring& gameplay)
{
    return gameplay == L"mn" ? "data\\map\\scenes_names_mn.xml" : "data\\map\\scenes_names.xml";
}

void Map::LoadLocations(const std::string& namesFile, GUITools::GUITextTool& textTool)
{
    std::unique_ptr<GameTools::XMLNode<char>> root;
    try
    {
        GameTools::XMLParser().ParseFile(namesFile, root);
    }
    catch (const ZephraEngine::FileError& error)
    {
        // A file that cannot be read is fatal; a parse that yields no root leaves the map without
        // places.
        QuestAbort(error.GetMessageText());
    }
    if (root == nullptr)
        return;
    for (const auto* record : root->GetChildren())
    {
        GameTools::XMLNode<char>& element = *record->node;
        if (!IsElement(element))
            continue;
        const std::string key = element.GetName();
        std::string name;
        element.ReadStringAttribute("name", name);
        // Names and locations are pushed together, keeping the two lists index-aligned.
        m_names.push_back(name);

        MapLocation location;
        const std::string picture = "root_container/" + key + "/slot/opened_picture";
        location.picture = m_player->GetLayer(picture);
        if (location.picture == nullptr)
            QuestAbort(L"Map: Cannot find layer for icon '" + Wide(picture) + L"'");
        const std::string label = "root_container/" + key + "/slot/scene_name_label";
        const SceneTools::SceneLayer* labelLayer = m_player->GetLayer(label);
        if (labelLayer == nullptr)
            QuestAbort(L"Map: Cannot find scroll parent layer '" + Wide(label) + L"'");
        location.labelWindow = labelLayer->GetControl();
        // The title text is looked up once here, by the location's name.
        location.title = textTool.GetText("gameplay/map/location_titles/" + name);
        m_locations.push_back(std::move(location));
    }
}

void Map::CreateScroll()
{
    m_scroll = std::make_unique<GameTools::Sprite2D>(Vector2{0.0f, 0.0f},
                                                     m_keeper->GetModel(Content::kMapScroll),
                                                     m_keeper->GetShader(Content::kMapScroll));
    ZephraEngine::GUIWindow* scrollWindow = m_scroll->GetControl();
    scrollWindow->SetParent(m_player->GetLayers().GetLayersWindow());
    // The scroll starts hidden and looping; ShowTitle later freezes it on one frame.
    if (ZephraEngine::AnimationControl* animation = m_scroll->GetAnimation())
    {
        animation->loop = true;
        animation->playing = true;
        animation->finished = false;
        animation->speed = kScrollFps;
    }
    scrollWindow->SetVisible(false);

    ZephraEngine::GUIManager& gui = *ZephraEngine::GUIManager::instance;
    m_title = gui.CreateGUITextLabel({0.0f, 0.0f}, {0.0f, 0.0f}, scrollWindow);
    m_title->SetFont(Content::kMapLocationTitleFont, m_title->GetBaseStyle());
    m_title->SetInscribable(false);
    m_title->SetMultilined(false);
    m_title->SetAlignment(kTitleAlignment);
}

void Map::Update(bool inputBlocked)
{
    m_player->SetPaused(inputBlocked);
    m_player->GetSceneWindow()->SetEnabled(!inputBlocked);
    // The script's flag is read and cleared each update, so one press is reported for one update
    // only.
    m_closeRequested = !m_closePressed->empty();
    m_closePressed->clear();
    m_player->Update();

    bool overLocation = false;
    for (std::size_t i = 0; i < m_locations.size(); ++i)
    {
        // When several pictures report the mouse, the last one in list order becomes the hovered
        // place.
        if (!m_locations[i].picture->IsMouseOver())
            continue;
        overLocation = true;
        // The title is laid out once per place; coming back to the same
        // place only shows the scroll again.
        if (static_cast<std::int32_t>(i) != m_hovered)
        {
            ShowTitle(m_locations[i]);
            m_hovered = static_cast<std::int32_t>(i);
        }
    }
    m_scroll->GetControl()->SetVisible(overLocation);
}

std::int64_t Map::ScrollFrame(std::uint32_t frameCount, float width)
{
    if (frameCount == 0)
        return -1;
    // A non-finite or negative width counts as zero, which still unrolls kScrollSpareFrames
    // frames.
    if (!std::isfinite(width) || width < 0.0f)
        width = 0.0f;
    const float count = static_cast<float>(frameCount);
    // With 40 frames, a 256-wide title gives floor(40*256/512)+5 = 25. A 512-wide title gives 45,
    // clamped to frame 39, and a 3-frame scroll stops at frame 2.
    const float unrolled = std::floor(count * width / kScrollWidth) + kScrollSpareFrames;
    // The last frame at most: min(c, ...) would name one past it.
    return static_cast<std::int64_t>(std::min(count - 1.0f, unrolled));
}

void Map::ShowTitle(const MapLocation& location)
{
    ZephraEngine::GUIWindow* scrollWindow = m_scroll->GetControl();
    // The scroll is moved under the hovered place's label window each time, at a fixed layer.
    scrollWindow->SetParent(location.labelWindow);
    m_scroll->SetPosition(kScrollPosition);
    scrollWindow->SetLayer(kScrollLayer);
    scrollWindow->SetVisible(true);

    // The text is set before the box is measured, because the stop frame follows the laid-out text
    // width.
    m_title->SetText(location.title);
    m_title->SetFontSize(m_title->GetBaseStyle(), kTitleFontSize);
    m_title->SetSize(kTitleSize);
    m_title->SetPosition(kTitlePosition);

    ZephraEngine::AnimationControl* animation = m_scroll->GetAnimation();
    if (animation == nullptr)
        return;
    const ZephraEngine::BoundingBox& box = m_title->GetTextBox();
    const std::int64_t frame =
        ScrollFrame(animation->GetFrameCount(), box.localMax.x - box.localMin.x);
    if (frame < 0)
        return;
    // The looping animation is frozen: time, current frame and next frame all name the stop frame,
    // and blend is cleared.
    animation->playing = false;
    animation->finished = true;
    animation->time = static_cast<float>(frame);
    animation->currentFrame = static_cast<std::uint32_t>(frame);
    animation->nextFrame = animation->currentFrame;
    animation->blend = 0.0f;
}

void Map::Open()
{
    if (m_open)
        return;
    // Locations are updated before variables because UpdateVariables copies the fresh
    // kAvailableNow marks into kAvailableOnOpen.
    UpdateLocations();
    UpdateVariables();
    // m_open is set before ON_OPEN runs, so a script call back into Open returns at once.
    m_open = true;
    if (m_player->GetScripts().HasFunction("ON_OPEN"))
        m_player->GetScripts().CallFunction("ON_OPEN");
    *m_state = "opened";
}

void Map::Close()
{
    if (!m_open)
        return;
    // Cleared before ON_CLOSE runs, so a nested Close returns at once.
    m_open = false;
    if (m_player->GetScripts().HasFunction("ON_CLOSE"))
        m_player->GetScripts().CallFunction("ON_CLOSE");
    *m_state = "closed";
}

void Map::FindReachable(Reachable& reachable)
{
    const std::string current = m_variables->GetVar("_current_place");
    NavigationGraph& navigation = m_hints->GetNavigationGraph();
    reachable.current = navigation.GetLocation(current);
    if (reachable.current == nullptr)
        QuestAbort(L"Map: Cannot find location '" + Wide(current) + L"' in navigation graph!");
    // Availability is refreshed before the reachability search, which starts from the current
    // place.
    m_hints->GetQuestGraph().UpdateAvailability();
    navigation.FindReachable(reachable.current, reachable.nodes);
    // The place index is rebuilt only when a different graph is used or its location count has
    // changed.
    if (&navigation != m_indexedGraph || m_firstPlace.size() != navigation.GetLocations().size())
        IndexPlaces(navigation);
}

void Map::IndexPlaces(const NavigationGraph& navigation)
{
    // Each later place of a name is chained after the earlier ones.
    std::unordered_map<std::string_view, std::int32_t> first;
    m_nextPlace.assign(m_names.size(), -1);
    // Walking the names from the end makes each chain ascend. For names a, b, a, place 0 gets next
    // 2, and a's first place becomes 0.
    for (std::size_t i = m_names.size(); i > 0; --i)
    {
        const auto place = static_cast<std::int32_t>(i - 1);
        const auto [slot, added] = first.emplace(m_names[i - 1], place);
        if (!added)
        {
            m_nextPlace[i - 1] = slot->second;
            slot->second = place;
        }
    }
    m_firstPlace.assign(navigation.GetLocations().size(), -1);
    // Locations whose map name matches no place keep -1; locations sharing a map name share its
    // chain.
    for (const auto& [name, node] : navigation.GetLocations())
    {
        const auto found = first.find(node->GetMapLocation());
        if (found != first.end())
            m_firstPlace[node->GetIndex()] = found->second;
    }
    m_indexedGraph = &navigation;
}

void Map::UpdateLocations()
{
    Reachable reachable;
    FindReachable(reachable);
    const std::string previous = m_variables->GetVar(kAvailableNow);
    std::string marks(m_names.size(), '0');
    for (const LocationNode* node : reachable.nodes)
    {
        // Every place of each reachable location's map name is marked '1'.
        for (std::int32_t place = m_firstPlace[node->GetIndex()]; place >= 0;
             place = m_nextPlace[place])
            marks[place] = '1';
    }
    // A place not reachable now that was '1' or '2' before becomes '2'; places past the end of the
    // previous string stay '0'. Previous "120" with only place 2 reachable gives "221".
    for (std::size_t i = 0; i < marks.size() && i < previous.size(); ++i)
    {
        if (marks[i] != '1' && (previous[i] == '1' || previous[i] == '2'))
            marks[i] = '2';
    }
    m_variables->SetVar(kAvailableNow, marks);
}

void Map::UpdateVariables()
{
    Reachable reachable;
    FindReachable(reachable);
    std::string marks(m_names.size(), '0');
    // Without the hint button every active-quest mark stays '0'.
    if (*m_hintButtonEnabled)
    {
        const QuestGraph& quests = m_hints->GetQuestGraph();
        for (const LocationNode* node : reachable.nodes)
        {
            // A location without a map place marks nothing; one whose
            // places are marked has nothing to add.
            const std::int32_t first = m_firstPlace[node->GetIndex()];
            // All places of a name are marked together, so a first place already at '1' means its
            // whole chain is done.
            if (first < 0 || marks[first] == '1' || !quests.HasActiveQuests(node->GetName()))
                continue;
            for (std::int32_t place = first; place >= 0; place = m_nextPlace[place])
                marks[place] = '1';
        }
    }

    // Each place of the current location's name is written in turn, so the variable ends with the
    // highest one, counted from 1: places 0 and 2 leave "3". A location with no place leaves the
    // variable as it was.
    for (std::int32_t place = m_firstPlace[reachable.current->GetIndex()]; place >= 0;
         place = m_nextPlace[place])
        m_variables->SetVar(kCurrentPlace, std::to_string(place + 1));
    m_variables->SetVar(kAvailableOnOpen, m_variables->GetVar(kAvailableNow));
    m_variables->SetVar(kActiveQuests, marks);
}

} // namespace VovizUrozez
