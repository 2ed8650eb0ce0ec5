#include "sample/SampleContent.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <pugixml.hpp>

#include "sample/ContentTemplate.h"
#include "sample/LayerPlace.h"
#include "sample/SampleButtons.h"
#include "sample/SampleCanvas.h"
#include "sample/SampleClicksContent.h"
#include "sample/SampleDialogsContent.h"
#include "sample/SampleExtrasContent.h"
#include "sample/SampleFiles.h"
#include "sample/SampleGuideContent.h"
#include "sample/SampleHintsContent.h"
#include "sample/SampleHudContent.h"
#include "sample/SampleInterfaceContent.h"
#include "sample/SampleInventoryContent.h"
#include "sample/SampleLayerEffectsContent.h"
#include "sample/SampleMenuContent.h"
#include "sample/SampleOptionsContent.h"
#include "sample/SampleScoreContent.h"
#include "sample/SampleSearchContent.h"
#include "sample/SampleSounds.h"
#include "sample/SampleYardContent.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ModelFiles.h"
#include "tests/support/fonts/FontMaker.h"
#include "tests/support/video/TheoraVideoWriter.h"

namespace SampleContent
{
namespace
{

constexpr std::uint32_t kLogoHeight = 768;
constexpr std::uint32_t kLogoTextureHeight = 1024;
// Must match net_size and frame_count of the map's scroll shader.
constexpr std::uint32_t kScrollFrames = 16;
constexpr std::uint32_t kScrollColumns = 4;

// Text and bytes alike.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    WriteText(path, bytes);
}
using SampleContent::WriteBytes;

// A lit lantern at the given scale (1 is 160 wide, 240 high) hanging from
// its ring, its top at (x, top).
void DrawLantern(SampleCanvas& canvas, double x, double top, double scale)
{
    cairo_t* context = canvas.Context();
    cairo_save(context);
    cairo_translate(context, x, top);
    cairo_scale(context, scale, scale);
    const Colour gold = Bytes(200, 170, 90);
    canvas.SetColour(gold);
    cairo_set_line_width(context, 10);
    cairo_new_sub_path(context);
    cairo_arc(context, 0, 24, 18, 3.14159, 0);
    cairo_stroke(context);
    canvas.FillPolygon({{-70, 80}, {70, 80}, {40, 40}, {-40, 40}}, gold);
    canvas.FramedPanel(-55, 80, 110, 130, 14, 10, Bytes(255, 225, 140), gold);
    canvas.Glow(0, 150, 45, Bytes(255, 255, 220));
    canvas.FillPolygon({{0, 105}, {22, 150}, {0, 180}, {-22, 150}}, Bytes(250, 140, 40));
    canvas.FillRectangle(-75, 210, 150, 24, gold);
    cairo_restore(context);
}

// The names the logos show: the maker's, as the game's loader names its
// folder, and the game's title, as its texts name it.
constexpr const char* kMakerName = "Ternwick Games";
constexpr const char* kGameTitle = "Quillmora";
constexpr const char* kEditionName = "Vostrand Marnith Edition";

// The maker's logo: two lit lanterns flanking a cream name plate with the
// maker's name on a night-blue field, "presents" below, the frame red along
// the top, green along the bottom and gold at the sides, so an upside-down
// or cropped screen shows: 1024 x 768 as the logo screen shows it, in the
// lowest rows of a 1024 x 1024 picture (textures are powers of two), which
// the logo window's 0.75 scale of v shows.
TestSupport::Picture LogoPicture()
{
    SampleCanvas canvas(1024, kLogoHeight);
    canvas.FillRectangle(0, 0, 1024, kLogoHeight, Bytes(20, 30, 80));
    for (const double x : {300.0, 724.0})
    {
        canvas.Glow(x, 220, 150, Bytes(255, 210, 120, 120));
        DrawLantern(canvas, x, 90, 0.9);
    }
    canvas.FramedPanel(160, 344, 704, 80, 16, 6, Bytes(230, 230, 230), Bytes(200, 170, 90));
    canvas.CentredText(512, 400, 50, kMakerName, Bytes(30, 40, 90), true);
    canvas.CentredText(512, 500, 30, "presents", Bytes(230, 210, 160), false);
    canvas.FillRectangle(0, 0, 24, kLogoHeight, Bytes(200, 170, 90));
    canvas.FillRectangle(1000, 0, 24, kLogoHeight, Bytes(200, 170, 90));
    canvas.FillRectangle(0, 0, 1024, 24, Bytes(210, 70, 60));
    canvas.FillRectangle(0, kLogoHeight - 24, 1024, 24, Bytes(70, 190, 90));
    const TestSupport::Picture shown = canvas.Picture();
    TestSupport::Picture texture;
    texture.width = shown.width;
    texture.height = kLogoTextureHeight;
    texture.rgba.assign(std::size_t(texture.width) * texture.height * 4, 0);
    for (std::size_t i = 3; i < texture.rgba.size(); i += 4)
        texture.rgba[i] = 255;
    std::copy(shown.rgba.begin(), shown.rgba.end(),
              texture.rgba.end() - static_cast<std::ptrdiff_t>(shown.rgba.size()));
    return texture;
}

void WriteFont(const std::filesystem::path& folder, const std::string& name,
               const std::string& face, std::uint32_t pixels)
{
    TestSupport::FontMakerOptions options;
    options.face = face;
    options.pixels = pixels;
    const TestSupport::MadeFont font = TestSupport::MakeFont(options);
    TestSupport::WriteFontFolder(font, folder / "data" / "fonts" / name,
                                 "data\\fonts\\" + name + "\\font");
}

// The game's logo, three seconds: the lantern's light swells over the
// title while the edition's name comes up under it.
TestSupport::GeneratedVideo LogoVideo()
{
    TestSupport::VideoSpec spec;
    spec.width = 320;
    spec.height = 240;
    spec.fps = 25;
    spec.frames = 75;
    spec.keyInterval = 25;
    spec.content = [](std::uint32_t frame, TestSupport::YuvFrame& picture)
    {
        SampleCanvas canvas(picture.width, picture.height);
        canvas.FillVerticalGradient(Bytes(20, 30, 80), Bytes(10, 15, 45));
        const double light = static_cast<double>(frame) / 74.0;
        canvas.Glow(160, 90, 40 + 60 * light, Bytes(255, 210, 120, 200));
        DrawLantern(canvas, 160, 22, 0.35);
        canvas.CentredText(160, 150, 40, kGameTitle, Bytes(255, 215, 120), true, 1.5);
        canvas.CentredText(160, 182, 15, kEditionName,
                           Bytes(230, 220, 200, static_cast<int>(60 + 195 * light)), false);
        canvas.CentredText(160, 212, 12, kMakerName, Bytes(180, 190, 220), false);
        canvas.StrokeRectangle(4, 4, picture.width - 8.0, picture.height - 8.0, 8,
                               Bytes(200, 170, 90));
        canvas.ToYuv(picture);
    };
    return TestSupport::MakeTheoraVideo(spec);
}

// Several writers add to the same sections ("comments" from the clicks, the
// dialogs and the yard, say): the file keeps one of each, at every depth.
// An element with attributes is a text, never merged.
void MergeSections(pugi::xml_node node)
{
    for (pugi::xml_node section = node.first_child(); section; section = section.next_sibling())
    {
        if (section.type() != pugi::node_element || section.first_attribute())
            continue;
        pugi::xml_node later = section.next_sibling(section.name());
        while (later)
        {
            const pugi::xml_node next = later.next_sibling(section.name());
            if (!later.first_attribute())
            {
                while (const pugi::xml_node child = later.first_child())
                    section.append_move(child);
                node.remove_child(later);
            }
            later = next;
        }
        MergeSections(section);
    }
}

} // namespace

std::string TextsXml(bool testWorld)
{
    // The titles of the places beside the story, the lock's banner, the
    // harbour's dialogs and comments.
    std::string harbour;
    if (testWorld)
        harbour = ContentTemplate::Sample("game/texts_harbour.xml.in")
                      .Fill({{"harbour_dialogs", HarbourDialogsTexts()},
                             {"harbour_hud", HarbourHudTexts()}});
    const std::string texts = ContentTemplate::Sample("game/texts.xml.in")
                                  .Fill({{"inventory", InventoryTexts()},
                                         {"hud", HudTexts()},
                                         {"search", SearchTexts()},
                                         {"dialogs", DialogsTexts()},
                                         {"clicks", ClicksTexts()},
                                         {"hints", HintTexts()},
                                         {"yard", YardTexts()},
                                         {"harbour", harbour},
                                         {"extras", ExtrasTexts()}});
    pugi::xml_document document;
    if (!document.load_string(texts.c_str(), pugi::parse_default | pugi::parse_declaration))
        throw std::runtime_error("game/texts.xml.in: the filled texts are no XML");
    MergeSections(document.document_element());
    std::ostringstream merged;
    document.save(merged, "  ");
    return merged.str();
}

std::string LevelsXml(bool testWorld)
{
    const std::string harbour =
        testWorld ? ContentTemplate::Sample("game/levels_harbour.xml").Fill() : std::string();
    return ContentTemplate::Sample("game/levels.xml.in")
        .Fill({{"yard", YardStage()}, {"harbour", harbour}, {"shop", SearchStage()}});
}

std::string AudioXml()
{
    return ContentTemplate::Sample("game/audio.xml.in").Fill({{"list", AudioListXml()}});
}

std::string PlaylistsXml(bool testWorld)
{
    const std::string harbour =
        testWorld ? ContentTemplate::Sample("game/playlists_harbour.xml").Fill() : std::string();
    return ContentTemplate::Sample("game/playlists.xml.in").Fill({{"harbour", harbour}});
}

namespace
{

// A square of one opaque colour.
TestSupport::Picture FlatPicture(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                 std::uint8_t alpha = 255)
{
    TestSupport::Picture picture;
    picture.width = 16;
    picture.height = 16;
    picture.rgba.resize(std::size_t(16) * 16 * 4);
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
    {
        picture.rgba[i] = red;
        picture.rgba[i + 1] = green;
        picture.rgba[i + 2] = blue;
        picture.rgba[i + 3] = alpha;
    }
    return picture;
}

// Where the bonus story's and the test world's layers lie, by scene; a
// close-up's picture takes its shader from the close-up's name.
struct SceneLayer
{
    const char* scene;
    LayerPlace place;
};

constexpr SceneLayer kSceneLayers[] = {
    {"garden", {"back", "location/back", 0, 0, 1024, 768}},
    {"harbour", {"back", "location/back", 0, 0, 1024, 768}},
    {"harbour", {"crate", "location/crate", 150, 120, 200, 150}},
    {"harbour", {"lock", "location/lock", 700, 300, 120, 120}},
    // The lock's lower edge: the minigame opens from there only.
    {"harbour", {"lock_area", "location/lock", 700, 300, 120, 20}},
    {"harbour", {"door", "location/door", 880, 120, 100, 220}},
    {"harbour", {"chest", "location/crate", 420, 110, 120, 80}},
    {"harbour", {"well", "location/lid", 600, 80, 80, 80}},
    {"lighthouse", {"back", "location/lid", 0, 0, 1024, 768}},
    {"lighthouse", {"door", "location/door", 60, 120, 100, 220}},
    {"closeup", {"vorlenik", "location/darkening", 0, 0, 1024, 768}},
    {"closeup", {"picture", nullptr, 262, 184, 500, 400}},
    {"closeup", {"close_button", "location/close", 702, 524, 60, 60}},
    {"crate", {"lid_spot", "location/lid", 400, 300, 100, 60}},
    {"crate", {"key", "inventory/key", 300, 300, 64, 64}},
};

ContentTemplate::Values SceneValues(const std::string& scene)
{
    ContentTemplate::Values values;
    for (const SceneLayer& layer : kSceneLayers)
        if (scene == layer.scene)
            layer.place.AddTo(values);
    return values;
}

// The root is named after the close-up: the location's group lists the scene
// under it, and the glints and hints find it by that name.
std::string SubscreenSceneXml(const std::string& name, const std::string& inner)
{
    ContentTemplate::Values values = SceneValues("closeup");
    values["name"] = name;
    values["inner"] = inner;
    return ContentTemplate::Sample("harbour/subscreen.xml.in").Fill(values);
}

std::string RecordingLua(const std::string& name)
{
    return ContentTemplate::Sample("harbour/recording.lua.in").Fill({{"name", name}});
}

// show(p) and hide(p) for a book or map that the code opens and closes.
std::string ShowWhileOpenScript(const std::string& layer, const std::string& stateVariable)
{
    return ContentTemplate::Sample("common/show_while_open.lua.in")
        .Fill({{"layer", layer}, {"state", stateVariable}});
}

// What every location may use: a plain back, a door, and the close-ups'
// darkening around and close button; with the test world the harbour's
// crate, lid and lock. And the bonus story's placeholder stage.
void WriteCommonScenes(const std::filesystem::path& data, bool testWorld)
{
    const std::filesystem::path scenes = data / "scenes";
    const struct
    {
        const char* name;
        TestSupport::Picture picture;
        bool harbour;
        const char* extra;
    } pictures[] = {
        {"back", FlatPicture(40, 70, 110), false, ""},
        {"crate", FlatPicture(150, 100, 50), true, ""},
        {"lid", FlatPicture(190, 150, 80), true, ""},
        {"lock", FlatPicture(200, 200, 60), true, ""},
        {"darkening", FlatPicture(0, 0, 0, 160), false, " alpha_blend=\"1\""},
        {"door", FlatPicture(90, 50, 30), false, ""},
    };
    std::vector<ContentTemplate::Values> shaders;
    for (const auto& [name, picture, harbour, extra] : pictures)
    {
        if (harbour && !testWorld)
            continue;
        WriteBytes(scenes / "common" / (std::string(name) + ".png"),
                   TestSupport::MakePng(picture, 6));
        shaders.push_back({{"name", name}, {"extra", extra}});
    }
    // A close-up's close button: a light cross on red.
    const ButtonFace closeFace{ButtonShape::Cross, {0.78, 0.24, 0.2}, {0.96, 0.9, 0.82}, 3.0};
    WriteBytes(scenes / "common" / "close.png",
               TestSupport::MakePng(ButtonNet(64, 64, closeFace), 6));
    WriteBytes(scenes / "common" / "resources.xml",
               ContentTemplate::Sample("common/resources.xml.in")
                   .Fill({{"close", ButtonShaderXml("close", "close")},
                          {"search", SearchCommonResourcesXml()},
                          {"glints", GlintResources()}},
                         {{"shaders", shaders}}));
    WriteBytes(scenes / "garden" / "garden.xml",
               ContentTemplate::Sample("common/garden.xml.in").Fill(SceneValues("garden")));
}

// The harbour beside the story: a crate that opens a close-up holding a
// second close-up, and a lock that opens a minigame while its layer is
// enabled. The close-ups are darkened around, and close on that darkness or
// their button. Its door leads to the lighthouse and back.
void WriteHarbour(const std::filesystem::path& data)
{
    const std::filesystem::path scenes = data / "scenes";
    ContentTemplate::Values values = SceneValues("harbour");
    values["piece"] = PuzzlePieceLayers();
    values["shop_door"] = SearchDoorLayer();
    WriteBytes(scenes / "harbour" / "harbour.xml",
               ContentTemplate::Sample("harbour/harbour.xml.in").Fill(values));
    // The stage's own list: what Play loads before the game logic starts.
    WriteBytes(scenes / "harbour" / "sky.png", TestSupport::MakePng(FlatPicture(150, 190, 230), 6));
    WriteBytes(scenes / "harbour" / "sea.png", TestSupport::MakePng(FlatPicture(30, 80, 140), 6));
    WriteBytes(scenes / "harbour" / "pier.png", TestSupport::MakePng(FlatPicture(120, 90, 60), 6));
    WriteBytes(scenes / "harbour" / "resources.xml",
               ContentTemplate::Sample("harbour/resources.xml").Fill());
    // The location plays through the play commands alone.
    WriteBytes(scenes / "harbour" / "harbour.lua",
               ContentTemplate::Sample("harbour/harbour.lua.in")
                   .Fill({{"piece", PuzzlePieceScript()},
                          {"shop_door", SearchDoorScript()},
                          {"dialogs", HarbourDialogsScript()}}));
    WriteBytes(
        scenes / "lighthouse" / "lighthouse.xml",
        ContentTemplate::Sample("harbour/lighthouse.xml.in").Fill(SceneValues("lighthouse")));
    WriteBytes(scenes / "lighthouse" / "lighthouse.lua",
               ContentTemplate::Sample("harbour/lighthouse.lua").Fill());
    WriteBytes(scenes / "crate" / "crate.xml",
               SubscreenSceneXml("crate", ContentTemplate::Sample("harbour/crate_inside.xml.in")
                                              .Fill(SceneValues("crate"))));
    WriteBytes(scenes / "crate" / "crate.lua", RecordingLua("crate"));
    WriteBytes(scenes / "lid" / "lid.xml", SubscreenSceneXml("lid", ""));
    WriteBytes(scenes / "lid" / "lid.lua", RecordingLua("lid"));
}

// The title scroll's frames, kScrollColumns a row: frame k is unrolled k + 1
// parts of kScrollFrames of its width from the middle out, a rod at each
// end, so a longer title stops it further open. Dark paper, where the game
// writes the title in white; the cells wide enough that the rods stay crisp
// stretched across the map, and a clear margin so no cell shows its
// neighbour's edge.
TestSupport::Picture ScrollNet()
{
    constexpr std::uint32_t kCellWidth = 128;
    constexpr std::uint32_t kCellHeight = 32;
    constexpr double kMargin = 2.0;
    constexpr double kRod = 6.0;
    const Colour paper = Bytes(92, 58, 34);
    const Colour edge = Bytes(205, 165, 90);
    const Colour rod = Bytes(60, 36, 20);
    SampleCanvas canvas(kCellWidth * kScrollColumns, kCellHeight * kScrollFrames / kScrollColumns);
    for (std::uint32_t frame = 0; frame < kScrollFrames; ++frame)
    {
        const double x = (frame % kScrollColumns) * kCellWidth;
        const double y = (frame / kScrollColumns) * kCellHeight;
        const double half =
            std::min(kCellWidth / 2.0 - kMargin, kCellWidth / 2.0 * (frame + 1) / kScrollFrames);
        const double left = x + kCellWidth / 2.0 - half;
        canvas.FillRectangle(left, y + 5, 2 * half, kCellHeight - 10, paper);
        canvas.FillRectangle(left, y + 5, 2 * half, 2, edge);
        canvas.FillRectangle(left, y + kCellHeight - 7, 2 * half, 2, edge);
        for (const double end : {left, left + 2 * half - kRod})
        {
            canvas.FramedPanel(end, y + kMargin, kRod, kCellHeight - 2 * kMargin, 2, 1, rod, edge);
        }
    }
    return canvas.Picture();
}

// The map's pictures and the diary's cover are 256 square (textures are
// powers of two) and drawn in the units of the rectangle they are shown in.
constexpr std::uint32_t kSquare = 256;
constexpr double kThumbWidth = 200.0;
constexpr double kThumbHeight = 150.0;

void ShowAs(SampleCanvas& canvas, double width, double height)
{
    cairo_scale(canvas.Context(), canvas.GetWidth() / width, canvas.GetHeight() / height);
}

void Frame(SampleCanvas& canvas, double width, double height)
{
    canvas.StrokeRectangle(2, 2, width - 4, height - 4, 4, Bytes(120, 80, 40));
}

// The yard on the map: the lanterns lit over the brick wall at night, the
// moon, the chest and the door in the wall.
TestSupport::Picture YardThumbnail()
{
    SampleCanvas canvas(kSquare, kSquare);
    ShowAs(canvas, kThumbWidth, kThumbHeight);
    canvas.FillRectangle(0, 0, kThumbWidth, 95, Bytes(35, 35, 80));
    canvas.FillRectangle(0, 60, kThumbWidth, 35, Bytes(90, 70, 110));
    canvas.FillCircle(160, 28, 13, Bytes(245, 240, 205));
    for (int row = 0; row < 4; ++row)
        for (int column = -1; column < 11; ++column)
            canvas.FillRectangle(column * 20 + (row % 2) * 10 + 1, 88 + row * 9, 18, 7,
                                 Bytes(150, 80, 60));
    canvas.FillRectangle(0, 124, kThumbWidth, 26, Bytes(95, 90, 85));
    canvas.FillRectangle(168, 55, 24, 70, Bytes(90, 60, 35));
    canvas.FillRectangle(110, 112, 40, 20, Bytes(120, 80, 45));
    canvas.FillCircle(130, 116, 4, Bytes(220, 180, 60));
    cairo_t* context = canvas.Context();
    canvas.SetColour(Bytes(40, 40, 40));
    cairo_set_line_width(context, 1.5);
    cairo_move_to(context, 20, 40);
    cairo_curve_to(context, 60, 48, 100, 48, 140, 40);
    cairo_stroke(context);
    for (const double x : {45.0, 80.0, 115.0})
    {
        canvas.Glow(x, 54, 16, Bytes(255, 220, 120, 200));
        canvas.FillRectangle(x - 5, 46, 10, 14, Bytes(255, 215, 110));
        canvas.StrokeRectangle(x - 5, 46, 10, 14, 1.5, Bytes(40, 40, 40));
    }
    Frame(canvas, kThumbWidth, kThumbHeight);
    return canvas.Picture();
}

// The shop on the map: striped wallpaper, a cabinet of jars either side of
// the lamp, and the counter.
TestSupport::Picture ShopThumbnail()
{
    SampleCanvas canvas(kSquare, kSquare);
    ShowAs(canvas, kThumbWidth, kThumbHeight);
    canvas.FillRectangle(0, 0, kThumbWidth, kThumbHeight, Bytes(45, 90, 75));
    for (int stripe = 0; stripe < 10; ++stripe)
        canvas.FillRectangle(stripe * 20 + 8, 0, 6, kThumbHeight, Bytes(35, 75, 62));
    const Colour jars[] = {Bytes(80, 115, 180), Bytes(90, 155, 90), Bytes(180, 140, 75),
                           Bytes(140, 70, 60)};
    for (const double left : {14.0, 126.0})
    {
        canvas.FillRectangle(left, 30, 60, 90, Bytes(90, 55, 30));
        for (int shelf = 0; shelf < 3; ++shelf)
        {
            const double y = 52 + shelf * 28;
            canvas.FillRectangle(left, y, 60, 4, Bytes(150, 100, 55));
            for (int jar = 0; jar < 3; ++jar)
                canvas.FillRectangle(left + 6 + jar * 18, y - 14, 11, 14,
                                     jars[(shelf + jar + static_cast<int>(left)) % 4]);
        }
    }
    canvas.Glow(100, 40, 30, Bytes(255, 220, 130, 170));
    canvas.FillPolygon({{92, 34}, {108, 34}, {114, 44}, {86, 44}}, Bytes(40, 80, 55));
    canvas.FillRectangle(99, 0, 2, 34, Bytes(30, 30, 30));
    canvas.FillRectangle(0, 120, kThumbWidth, 30, Bytes(130, 85, 45));
    canvas.FillRectangle(0, 120, kThumbWidth, 5, Bytes(170, 120, 65));
    Frame(canvas, kThumbWidth, kThumbHeight);
    return canvas.Picture();
}

// The bonus story's garden on the map: a hedge, a path and flowers.
TestSupport::Picture GardenThumbnail()
{
    SampleCanvas canvas(kSquare, kSquare);
    ShowAs(canvas, kThumbWidth, kThumbHeight);
    canvas.FillRectangle(0, 0, kThumbWidth, 70, Bytes(160, 200, 235));
    canvas.FillRectangle(0, 50, kThumbWidth, 40, Bytes(50, 110, 55));
    canvas.FillRectangle(0, 90, kThumbWidth, 60, Bytes(95, 165, 85));
    canvas.FillPolygon({{88, 150}, {112, 150}, {104, 90}, {96, 90}}, Bytes(200, 180, 140));
    const Colour flowers[] = {Bytes(230, 80, 90), Bytes(250, 210, 70), Bytes(240, 240, 245)};
    for (int i = 0; i < 14; ++i)
        canvas.FillCircle(12 + i * 13.5, 110 + (i * 7) % 30, 4, flowers[i % 3]);
    Frame(canvas, kThumbWidth, kThumbHeight);
    return canvas.Picture();
}

// Where the map's layers lie: like the diary's book, between the
// interface's corner panels and above the bar, so its frame cuts none of
// them.
constexpr int kMapWidth = 644;
constexpr int kMapHeight = 520;
constexpr LayerPlace kMapLayers[] = {
    {"paper", nullptr, 190, 170, kMapWidth, kMapHeight},
    {"heading", nullptr, 190, 616, kMapWidth, 50},
    {"close_button", "game_ui/button", 442, 196, 140, 44},
};
constexpr int kPlaceGap = 144;

// The map's paper: parchment with a darker edge.
TestSupport::Picture MapPaper()
{
    SampleCanvas canvas(kSquare, kSquare);
    ShowAs(canvas, kMapWidth, kMapHeight);
    canvas.FramedPanel(0, 0, kMapWidth, kMapHeight, 18, 8, Bytes(236, 222, 180),
                       Bytes(150, 110, 60));
    return canvas.Picture();
}

// Both gameplays' map on its paper: one slot per place, its own picture
// (lit by the script while the place can be reached), its name beneath and
// a label above that the hovered title's scroll hangs under; Close below.
void WriteMap(const std::filesystem::path& data)
{
    const std::filesystem::path map = data / "map";
    WriteBytes(map / "paper.png", TestSupport::MakePng(MapPaper(), 6));
    WriteBytes(map / "yard.png", TestSupport::MakePng(YardThumbnail(), 6));
    WriteBytes(map / "shop.png", TestSupport::MakePng(ShopThumbnail(), 6));
    WriteBytes(map / "garden.png", TestSupport::MakePng(GardenThumbnail(), 6));
    WriteBytes(map / "scroll.png", TestSupport::MakePng(ScrollNet(), 6));
    // Centred across under the title; the game unrolls it by the title's
    // width, so half open it still lies on the paper over the yard.
    WriteBytes(map / "scroll.zml",
               TestSupport::MakeZemlf(TestSupport::QuadZemlf(-200.0f, -8.0f, 200.0f, 44.0f)));
    WriteBytes(map / "resources.xml", ContentTemplate::Sample("map/resources.xml").Fill());
    const auto write = [&](const std::string& scene, const std::string& script,
                           const std::vector<std::string>& keys)
    {
        std::vector<ContentTemplate::Values> places;
        std::vector<ContentTemplate::Values> marks;
        const int span = static_cast<int>(keys.size()) * (200 + kPlaceGap) - kPlaceGap;
        for (std::size_t i = 0; i < keys.size(); ++i)
        {
            const int x = 512 - span / 2 + static_cast<int>(i) * (200 + kPlaceGap);
            // The scroll hangs 50 right of the label: over the picture's middle.
            places.push_back(
                {{"name", keys[i]}, {"x", std::to_string(x)}, {"label_x", std::to_string(x + 50)}});
            marks.push_back({{"name", keys[i]}, {"index", std::to_string(i + 1)}});
        }
        ContentTemplate::Values values = PlaceValues(kMapLayers);
        values["script"] = script;
        WriteBytes(map / scene,
                   ContentTemplate::Sample("map/scene.xml.in").Fill(values, {{"places", places}}));
        WriteBytes(map / script, ContentTemplate::Sample("map/map.lua.in")
                                     .Fill({{"show_while_open",
                                             ShowWhileOpenScript("root_container", "_map_state")}},
                                           {{"places", marks}}));
    };
    write("scene.xml", "map.lua", {"yard", "shop"});
    write("scene_mn.xml", "map_mn.lua", {"garden"});
    WriteBytes(map / "scenes_names.xml", ContentTemplate::Sample("map/scenes_names.xml").Fill());
    WriteBytes(map / "scenes_names_mn.xml",
               ContentTemplate::Sample("map/scenes_names_mn.xml").Fill());
}

// The diary's book: its cover, two pages, the heading over the places,
// the chosen place's entry and Close. It lies between the interface's
// corner panels and above the bar, so none of their controls is cut.
constexpr LayerPlace kDiaryLayers[] = {
    {"cover", "diary/cover", 190, 84, 644, 640},
    {"left_page", "diary/page", 206, 100, 296, 608},
    {"right_page", "diary/page", 522, 100, 296, 608},
    {"heading", nullptr, 206, 644, 296, 50},
    {"entry_title", nullptr, 532, 644, 276, 50},
    {"entry_text", nullptr, 542, 180, 256, 440},
    {"close_button", "game_ui/button", 668, 116, 140, 44},
};

// Leather with a darker spine down the middle.
TestSupport::Picture DiaryCover()
{
    const LayerPlace& cover = kDiaryLayers[0];
    SampleCanvas canvas(kSquare, kSquare);
    ShowAs(canvas, cover.width, cover.height);
    canvas.FramedPanel(0, 0, cover.width, cover.height, 16, 6, Bytes(110, 40, 30),
                       Bytes(70, 25, 20));
    canvas.FillRectangle((cover.width - 20) / 2.0, 0, 20, cover.height, Bytes(75, 28, 22));
    return canvas.Picture();
}

// The diary: a book whose left page lists the story's places and whose
// right page shows the chosen one's entry.
void WriteDiary(const std::filesystem::path& data)
{
    const std::filesystem::path diary = data / "diary";
    WriteBytes(diary / "page.png", TestSupport::MakePng(FlatPicture(235, 225, 200), 6));
    WriteBytes(diary / "cover.png", TestSupport::MakePng(DiaryCover(), 6));
    WriteBytes(diary / "resources.xml", ContentTemplate::Sample("diary/resources.xml").Fill());
    std::vector<ContentTemplate::Values> entries;
    for (const std::string& name : DiaryEntries())
        entries.push_back({{"name", name}});
    ContentTemplate::Values values = PlaceValues(kDiaryLayers);
    values["places"] = DiaryPlaces();
    WriteBytes(diary / "scene.xml",
               ContentTemplate::Sample("diary/scene.xml.in").Fill(values, {{"entries", entries}}));
    // The code only opens and closes the book: the scene shows it while open.
    WriteBytes(diary / "diary.lua",
               ContentTemplate::Sample("diary/diary.lua.in")
                   .Fill({{"show_while_open", ShowWhileOpenScript("book", "_diary_state-diary")}},
                         {{"entries", entries}}));
}

// The hint system's graphs of both gameplays. In the test world the way
// from the harbour to the lighthouse opens once the lock's minigame is
// solved.
void WriteQuests(const std::filesystem::path& data, bool testWorld)
{
    const std::filesystem::path hints = data / "hint_system";
    const std::string harbourQuests = testWorld
                                          ? ContentTemplate::Sample("quests/quests_harbour.xml.in")
                                                .Fill({{"hint_quests", HintQuests()}})
                                          : std::string();
    WriteBytes(hints / "quest_se.xml", ContentTemplate::Sample("quests/quest_se.xml.in")
                                           .Fill({{"final_quest", kYardFinalQuest},
                                                  {"yard", YardQuests(testWorld)},
                                                  {"harbour", harbourQuests}}));
    const std::string harbourPlaces =
        testWorld ? ContentTemplate::Sample("quests/navigation_harbour.xml").Fill() : std::string();
    WriteBytes(hints / "navigation_se.xml",
               ContentTemplate::Sample("quests/navigation_se.xml.in")
                   .Fill({{"harbour", harbourPlaces},
                          {"shop", SearchNavigation()},
                          {"hints", testWorld ? HintNavigation() : std::string()},
                          {"yard", YardNavigation()}}));
    WriteBytes(hints / "quest_mn.xml", ContentTemplate::Sample("quests/quest_mn.xml").Fill());
    WriteBytes(hints / "navigation_mn.xml",
               ContentTemplate::Sample("quests/navigation_mn.xml").Fill());
}

} // namespace

void WriteSampleContent(const std::filesystem::path& folder, const std::string& fontFace,
                        const ContentOptions& options)
{
    const bool testWorld = options.testWorld;
    WriteBytes(folder / "data" / "texts" / "texts.xml", TextsXml(testWorld));
    WriteBytes(folder / "data" / "levels" / "levels.xml", LevelsXml(testWorld));
    WriteBytes(folder / "data" / "audio" / "audio.xml", AudioXml());
    WriteBytes(folder / "data" / "audio" / "playlists.xml", PlaylistsXml(testWorld));

    WriteSampleSounds(folder);

    WriteFont(folder, "credits_title", fontFace, 32);
    WriteFont(folder, "credits_line", fontFace, 22);
    // Fixed width for the console's columns; the story's place names in serif.
    WriteFont(folder, "console", TestSupport::kMonoFontFace, 16);
    // The game writes the hovered place's title at 0.6 of its font's size.
    WriteFont(folder, "map_location_title", TestSupport::kSerifFontFace, 40);
    WriteFont(folder, "place_name", TestSupport::kSerifFontFace, 24);

    WriteCommonScenes(folder / "data", testWorld);
    if (testWorld)
        WriteHarbour(folder / "data");
    WriteMap(folder / "data");
    WriteDiary(folder / "data");
    WriteQuests(folder / "data", testWorld);

    // No texture information: every picture is read at load.
    WriteBytes(folder / "data" / "textures.tsf", TestSupport::MakeTsf({}));
    WriteBytes(folder / "logos" / "0_logo_big.jpg", TestSupport::MakeJpeg(LogoPicture()));
    const TestSupport::GeneratedVideo video = LogoVideo();
    WriteBytes(folder / "logos" / "1_logo_big.ogv", video.file);
    WriteBytes(folder / "logos" / "1_logo_big.vkf", TestSupport::MakeVideoIndex(video.keyFrames));
    WriteInterfaceContent(folder, {GuideLayers(), OptionsWindowLayers("game_ui", "veil", true)},
                          GuideButtonLayer());
    WriteOptionsContent(folder);
    WriteGuideContent(folder);
    WriteMainMenuContent(folder, fontFace, options.skipMenus);
    WriteExtrasContent(folder);
    WriteLayerEffectsContent(folder, testWorld);
    // After the menu content, which leaves an empty item catalogue.
    WriteInventoryContent(folder, fontFace);
    WriteHudContent(folder, fontFace);
    WriteSearchContent(folder);
    WriteScoreContent(folder, testWorld);
    WriteYardContent(folder);
}

} // namespace SampleContent
