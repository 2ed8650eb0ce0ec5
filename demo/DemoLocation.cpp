/*
 * Assembles the sample's harbour location from the quest engine's parts. InstallSample copies the
 * sample's data folders. The constructor then loads sounds and resources, including the map
 * pictures and a generated unrolling scroll, starts a fresh profile, finds the harbour stage,
 * plays its scene, loads every close-up, registers the minigames its layers declare, and builds
 * the map and diary as hidden overlays. Each Update pauses the scenes while an overlay is open,
 * advances close-ups, minigames, map, diary and sounds, then routes a click; TourStep drives the
 * same parts at fixed frames.
 */
#include "demo/DemoLocation.h"

#include <filesystem>
#include <memory>

#include "compat/win32/FileSystem.h"
#include "demo/DemoMiniGamesFactory.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/RenderSystem.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "engine/resources/Image.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/Model.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/TextureManager.h"
#include "engine/resources/VertexBuffer.h"
#include "framework/ProfileBase.h"
#include "quests/Diary.h"
#include "quests/GameplayProgress.h"
#include "quests/Map.h"
#include "quests/MiniGameBase.h"
#include "quests/MiniGamesManager.h"
#include "quests/ProfileHOG.h"
#include "quests/Subscreen.h"
#include "quests/SubscreenManager.h"
#include "scenes/SceneEventManager.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneVariableManager.h"
#include "tools/DataKeeper.h"
#include "tools/GUITextTool.h"
#include "tools/SoundCatalogue.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

using namespace ZephraEngine;

namespace QuillmoraDemo
{

namespace
{

constexpr const char* kScenesFolder = "data\\scenes\\";
constexpr const char* kPlace = "harbour";
// One character per map place, in the map's order; LightMapPlaces lights a place whose character
// is '1'.
constexpr const char* kMarks = "_engine_map_per_scene_enter_availabled_scenes";
// Both the number of cells in the scroll's picture and the number of frames its shader plays.
constexpr std::uint32_t kScrollFrames = 16;
constexpr float kDimmedAlpha = 0.3f;
// Above the close-ups' window layers.
constexpr std::int32_t kOverlayLayer = 10000;

} // namespace

// Each listed subfolder is created and copied recursively, replacing existing files; the
// std::filesystem calls throw if a source folder is missing or a copy fails. Inside the loop,
// folder names the subfolder, not the parameter.
void DemoLocation::InstallSample(const std::wstring& folder, const std::string& sampleFolder)
{
    namespace fs = std::filesystem;
    const fs::path from = sampleFolder;
    const fs::path to = compat::NativePath(folder);
    for (const char* folder :
         {"levels", "scenes", "map", "diary", "inventory", "hint_system", "audio", "texts",
          "fonts/map_location_title", "fonts/menu_text", "ui/pictures"})
    {
        const fs::path target = to / "data" / folder;
        fs::create_directories(target);
        fs::copy(from / "data" / folder, target,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
}

namespace
{

// Frame k of the scroll is unrolled k + 1 sixteenths of its width from the
// middle out, so a longer title stops it further open.
std::unique_ptr<Image> MakeScrollNet(std::uint32_t cellWidth, std::uint32_t cellHeight)
{
    auto image = std::make_unique<Image>();
    // With 64 x 16 cells this is one 1024 x 16 strip of sixteen frames.
    image->Create(cellWidth * kScrollFrames, cellHeight, 32, true);
    for (std::uint32_t row = 0; row < cellHeight; ++row)
    {
        std::uint8_t* pixel = image->GetRow(row);
        for (std::uint32_t column = 0; column < cellWidth * kScrollFrames; ++column, pixel += 4)
        {
            // For cellWidth 64, frame 0 gives half 2 and a 4-pixel band at x 30 to 33, frame 7
            // gives half 16 and the band 16 to 47, and frame 15 gives half 32 and the whole cell.
            const std::uint32_t frame = column / cellWidth;
            const std::uint32_t half = cellWidth * (frame + 1) / kScrollFrames / 2;
            const std::uint32_t x = column % cellWidth;
            const bool inside = x + half >= cellWidth / 2 && x < cellWidth / 2 + half;
            // The rods are the band's outer 3 pixels on each side; at frame 15 they are x 0 to 2
            // and 61 to 63, and at frame 0 the whole narrow band is rod.
            const bool rod = x + half < cellWidth / 2 + 3 || x + 3 >= cellWidth / 2 + half;
            pixel[0] = rod ? 120 : 235;
            pixel[1] = rod ? 80 : 215;
            pixel[2] = rod ? 40 : 165;
            pixel[3] = inside ? 255 : 0;
        }
    }
    return image;
}

// The scroll's quad, centred across under the title.
std::unique_ptr<Model> MakeScrollModel()
{
    // Static, owned, coloured, transparent, depth set by its window.
    constexpr std::uint32_t kFlags = 0xC31;
    auto model = std::make_unique<Model>(4, nullptr, kFlags, 4, nullptr, false, true);
    const std::uint32_t strip[4] = {0, 1, 2, 3};
    model->GetIndexBuffer().SetIndices(4, strip);
    model->UpdatePrimitiveCount();
    struct Vertex
    {
        float x, y, z;
        float nx, ny, nz;
        std::uint32_t color;
        float u, v;
    };
    // Three position floats, three normal floats, one packed colour and two texture floats make
    // nine 4-byte fields; the assert stops a padded layout from mismatching the buffer.
    static_assert(sizeof(Vertex) == 36, "coloured vertices are 36 bytes");
    // The quad spans x -260 to 260 and y -8 to 44, 520 by 52 units, with u from 0 on the left to 1
    // on the right and v from 0 at the bottom to 1 at the top.
    auto* vertices = static_cast<Vertex*>(model->GetVertexBuffer().Lock(0, 4));
    // Lower right, upper right, lower left, upper left.
    vertices[0] = {260, -8, 0, 0, 0, 1, 0xFFFFFFFF, 1, 0};
    vertices[1] = {260, 44, 0, 0, 0, 1, 0xFFFFFFFF, 1, 1};
    vertices[2] = {-260, -8, 0, 0, 0, 1, 0xFFFFFFFF, 0, 0};
    vertices[3] = {-260, 44, 0, 0, 0, 1, 0xFFFFFFFF, 0, 1};
    model->GetVertexBuffer().Unlock();
    const BoundingBox local = model->GetLocalBox();
    model->GetBox().Set(local.localMin, local.localMax);
    return model;
}

} // namespace

DemoLocation::DemoLocation(const std::wstring& folder, ShaderManager& shaders) : m_shaders(shaders)
{
    m_sounds = std::make_unique<GameTools::SoundCatalogue>(1.0f, 1.0f, 1.0f, 1.0f);
    m_sounds->Load();
    m_keeper = std::make_unique<GameTools::DataKeeper>();
    m_keeper->AddResourceFile("data\\scenes\\common\\resources.xml", true);
    m_keeper->AddResourceFile("data\\diary\\resources.xml", true);
    // Items lying in the scenes are drawn with the bar's pictures.
    m_keeper->AddResourceFile("data\\inventory\\resources.xml", true);
    // The map's pictures must be in the keeper before the map is built below.
    AddMapResources();
    m_texts = std::make_unique<GUITools::GUITextTool>();

    // ProfileHOG keeps its files in a folder it does not make.
    compat::MakeFolder(folder + L"\\profiles");
    m_profile = std::make_unique<VovizUrozez::ProfileHOG>(
        folder + L"\\profiles", GameFramework::ProfileBase::kModeCreate, L"demo");
    // Create mode starts a fresh gameplay whose variables every part below shares.
    m_profile->Reset(GameFramework::ProfileBase::kModeCreate);
    VovizUrozez::GameplayProgress& gameplay = m_profile->GetCurrentGameplay();
    SceneTools::SceneVariableManager& variables = gameplay.GetVariables();

    GameTools::XMLParser().ParseFile("data\\levels\\levels.xml", m_levels);
    // The harbour, whose crate, lid and lock the tour knows; the story
    // itself starts elsewhere.
    GameTools::XMLNode<char>* harbour = nullptr;
    // Only the first level element's children are searched, and the first with place "harbour"
    // wins; without one the constructor throws before any scene exists.
    for (const auto* record : m_levels->GetChild("level")->GetChildren())
    {
        std::string name;
        record->node->ReadStringAttribute("place", name);
        if (name == kPlace)
        {
            harbour = record->node;
            break;
        }
    }
    if (harbour == nullptr)
        throw ZephraEngine::Error(L"The sample has no harbour stage");
    GameTools::XMLNode<char>& stage = *harbour;
    std::string place;
    stage.ReadStringAttribute("place", place);
    std::string sceneFolder;
    std::string sceneFile;
    stage.ReadStringAttribute("scene_folder", sceneFolder);
    stage.ReadStringAttribute("scene_file", sceneFile);
    variables.SetVar("_current_place", place);

    m_events = std::make_unique<SceneTools::SceneEventManager>();
    m_scenes = std::make_unique<SceneTools::ScenePlayersGroup>(
        *m_keeper, m_texts.get(), m_sounds.get(), variables, *m_events);
    // The path joins three parts, so scene_folder "a" and scene_file "b.xml" give
    // data\scenes\a\b.xml.
    m_location =
        &m_scenes->AddScene(kScenesFolder + sceneFolder + "\\" + sceneFile, nullptr, place);
    m_location->Play();
    // The close-ups come from the stage's subscreens node, and their windows sit under the
    // location's layers window.
    m_subscreens = std::make_unique<VovizUrozez::SubscreenManager>(
        stage.GetChild("subscreens"), kScenesFolder, *m_scenes,
        m_location->GetLayers().GetLayersWindow());
    // The game spreads this over its loading frames.
    while (!m_subscreens->LoadNext())
    {
    }
    m_factory = std::make_unique<DemoMiniGamesFactory>();
    // The stage node serves as the manager's configuration, and RegisterMiniGames needs both the
    // manager and the playing location.
    m_miniGames = std::make_unique<VovizUrozez::MiniGamesManager>(
        *m_keeper, *m_keeper, stage, *m_factory, variables, *m_scenes, m_sounds.get(),
        m_texts.get(), *m_profile);
    RegisterMiniGames();

    // Over the location and its close-ups.
    ZephraEngine::GUIWindow* overlayParent = m_location->GetLayers().GetLayersWindow();
    m_map = std::make_unique<VovizUrozez::Map>(*m_keeper, m_sounds.get(), gameplay.GetName(),
                                               *m_texts, *gameplay.GetHintSystem(), m_hintButton,
                                               variables, overlayParent);
    // The parent of the map's scene window is lifted above the close-ups; the map stays hidden
    // until ToggleMap shows it.
    m_map->GetPlayer().GetSceneWindow()->GetParent()->SetLayer(kOverlayLayer);
    m_map->GetPlayer().GetSceneWindow()->SetVisible(false);
    m_diary = std::make_unique<VovizUrozez::Diary>(
        "diary", "data\\diary\\scene.xml", "sounds/ui/book_open", "sounds/ui/book_close",
        overlayParent, m_texts.get(), *m_keeper, m_sounds.get(), variables);
    m_diary->GetWindow()->SetLayer(kOverlayLayer);
    m_diary->GetWindow()->SetVisible(false);
    MessageManager::instance->Write(L"Location '" + NarrowToWide(place) +
                                    L"': click the crate, the lock's bar; M map, D diary");
}

// Everything that uses the scenes goes before them, the profile before the keeper, the made
// textures after the keeper, and the sound catalogue last, since the scenes, minigames, map and
// diary were all given it.
DemoLocation::~DemoLocation()
{
    m_diary.reset();
    m_map.reset();
    m_miniGames.reset();
    m_subscreens.reset();
    m_scenes.reset();
    m_profile.reset();
    m_keeper.reset();
    for (Texture2D* texture : m_textures)
        m_shaders.GetTextureManager().ReleaseTexture(texture);
    m_sounds.reset();
}

SceneTools::SceneVariableManager& DemoLocation::Variables() const
{
    return m_profile->GetCurrentGameplay().GetVariables();
}

// Each place picture is registered as map/<name> from data\map\<name>; the button's net is 2 x 2
// cells playing 4 frames.
void DemoLocation::AddMapResources()
{
    // The map's paper and each place's own picture, and its Close button,
    // which wears the interface's button.
    for (const char* name : {"paper", "yard", "shop", "garden"})
    {
        ShaderDescriptor picture;
        picture.AddTexture(std::string("data\\map\\") + name, false, true);
        picture.SetBlending(true, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
        m_keeper->AddShader(std::string("map/") + name,
                            m_shaders.CreateShader(picture, 0, true, false));
    }
    ShaderDescriptor button;
    button.AddNetTexture(2, 2, "data\\ui\\pictures\\button", 4, 0.0f, false, true);
    button.SetBlending(true, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    m_keeper->AddShader("game_ui/button", m_shaders.CreateShader(button, 0, true, false));

    // The sample's scroll is one flat picture; the demo's unrolls.
    m_textures.push_back(m_shaders.GetTextureManager().CreateTexture(MakeScrollNet(64, 16),
                                                                     "demo_scroll", false, false));
    // The picture made above is registered as demo_scroll, which this shader looks up by name;
    // m_textures keeps it for the destructor.
    ShaderDescriptor scroll;
    scroll.AddNetTexture(kScrollFrames, 1, "demo_scroll", kScrollFrames, 0.0f, false, true);
    scroll.SetBlending(true, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    // Unfiltered, so the 3-pixel rods and band edges stay sharp when stretched over the 520-unit
    // quad.
    scroll.SetFiltered(false);
    m_keeper->AddShader("map/scroll", m_shaders.CreateShader(scroll, 0, true, false));
    m_keeper->AddModel("map/scroll", MakeScrollModel());
}

// Only layers with both attributes register; a click-area name with no matching layer is skipped
// without notice.
void DemoLocation::RegisterMiniGames()
{
    for (const auto& layer : m_location->GetLayers().GetLayers())
    {
        const char* name = layer->GetNode().GetAttribute("mini_game_name");
        const char* area = layer->GetNode().GetAttribute("mini_game_click_area_layer");
        if (name == nullptr || area == nullptr)
            continue;
        SceneTools::SceneLayer* clickArea = m_location->GetLayer(area);
        if (clickArea != nullptr)
            m_miniGames->RegisterMiniGame(*layer, *clickArea, *m_location, name);
    }
}

void DemoLocation::Update()
{
    // Read once before the updates, so every part below sees the same overlay state this frame.
    const bool overlay = m_map->IsOpen() || m_diary->IsOpen();
    m_scenes->SetPaused(overlay);
    m_scenes->Update();
    const VovizUrozez::Subscreen* shown = m_subscreens->GetCurrent();
    m_subscreens->Update(overlay);
    // A click that closed a close-up does not reach the scene below it.
    const bool closed = m_subscreens->GetCurrent() != shown;
    m_miniGames->Update(overlay, false, false);
    // A completed game has its layer control disabled, which closes it.
    if (m_miniGames->GetMiniGame() != nullptr && m_miniGames->GetMiniGame()->IsCompleted())
        m_miniGames->GetRunningConfig()->layer->GetControl()->SetEnabled(false);
    // Map and diary close through ToggleMap and ToggleDiary so their windows' visibility follows.
    m_map->Update(!m_map->IsOpen());
    if (m_map->IsCloseRequested())
        ToggleMap();
    m_diary->Update(!m_diary->IsOpen());
    if (m_diary->IsCloseRequested())
        ToggleDiary();
    m_sounds->Update();
    if (!overlay && !closed && Controls::instance->IsKeyPressedOnce("MOUSE1"))
        OnClick();
}

// Frame 40 enables every registered minigame layer and frame 50 completes whichever game is
// running; the map and diary each open and close ten frames apart.
void DemoLocation::TourStep(std::uint64_t frame)
{
    // Ten frames apart: each fade and sound has started before the next.
    switch (frame)
    {
    case 10:
        m_subscreens->OpenSubscreen("crate");
        break;
    case 20:
        m_subscreens->OpenSubscreen("lid");
        break;
    case 30:
        m_subscreens->CloseAll();
        break;
    case 40:
        for (const auto& config : m_miniGames->GetConfigs())
            config->layer->GetControl()->SetEnabled(true);
        break;
    case 50:
        if (m_miniGames->GetMiniGame() != nullptr)
            m_miniGames->GetMiniGame()->Complete(false);
        break;
    case 60:
    case 70:
        ToggleMap();
        break;
    case 80:
    case 90:
        ToggleDiary();
        break;
    default:
        break;
    }
}

// A hit layer with a subscreen attribute opens that close-up and ends the click; hit layers
// without it are passed over. Only if none opens, a registered game on this scene is opened when
// no game is running, its click area is hit and its completion variable is empty, e.g.
// "_complete_mini_game-lock" for a game named lock.
void DemoLocation::OnClick()
{
    // Only the top scene takes the click: the open close-up, else the
    // location.
    VovizUrozez::Subscreen* current = m_subscreens->GetCurrent();
    SceneTools::ScenePlayer& scene =
        current != nullptr && current->IsOpen() ? current->GetPlayer() : *m_location;
    for (const auto& layer : scene.GetLayers().GetLayers())
    {
        if (!scene.IsMouseClickedOnLayer(layer->GetPath()))
            continue;
        if (const char* subscreen = layer->GetNode().GetAttribute("subscreen"))
        {
            m_subscreens->OpenSubscreen(subscreen);
            return;
        }
    }
    for (const auto& config : m_miniGames->GetConfigs())
    {
        if (&scene == config->scenePlayer && m_miniGames->GetMiniGame() == nullptr &&
            scene.IsMouseClickedOnLayer(config->clickAreaLayer->GetPath()) &&
            Variables().GetVar("_complete_mini_game-" + config->name).empty())
        {
            config->layer->GetControl()->SetEnabled(true);
            return;
        }
    }
}

// Does nothing while the diary is open, and ToggleDiary likewise while the map is open, so through
// these toggles at most one overlay is open. Each opening relights the places.
void DemoLocation::ToggleMap()
{
    if (m_diary->IsOpen())
        return;
    if (m_map->IsOpen())
        m_map->Close();
    else
    {
        m_map->Open();
        LightMapPlaces();
    }
    m_map->GetPlayer().GetSceneWindow()->SetVisible(m_map->IsOpen());
}

void DemoLocation::ToggleDiary()
{
    if (m_map->IsOpen())
        return;
    if (m_diary->IsOpen())
        m_diary->Close();
    else
        m_diary->Open();
    m_diary->GetWindow()->SetVisible(m_diary->IsOpen());
}

void DemoLocation::LightMapPlaces()
{
    // With marks "101" and four places, places 0 and 2 are lit and 1 and 3 are dimmed to 0.3,
    // place 3 because the string is too short; an empty variable dims every place.
    const std::string marks = Variables().GetVar(kMarks);
    MessageManager::instance->Write(L"Map: reachable marks '" + NarrowToWide(marks) + L"'");
    const auto& places = m_map->GetLocations();
    for (std::size_t i = 0; i < places.size(); ++i)
    {
        const bool lit = i < marks.size() && marks[i] == '1';
        places[i].picture->GetControl()->SetAlpha(lit ? 1.0f : kDimmedAlpha);
    }
}

} // namespace QuillmoraDemo
