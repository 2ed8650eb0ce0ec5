// make_demo_minigames <folder>
// Writes one content kit per minigame type into folder/<type>/, which the
// demo copies into its base folder: the location scene whose layer "host"
// opens the game, the scene's resource list (flat-coloured shaders and the
// game's texture packs), the level's minigame entry, the game's
// configuration, and data\demo.xml with the minigame's name, the help line
// and the variables the location's script would have set. The pictures and
// configurations are the minigame suites' own content.

#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/minigames/CirclesMiniGame.h"
#include "game/minigames/CircuitMinigame.h"
#include "game/minigames/ColonyOfAntsMinigame.h"
#include "game/minigames/ElementsBarrier.h"
#include "game/minigames/GearsMinigame.h"
#include "game/minigames/HoneyComb.h"
#include "game/minigames/KeyPairs.h"
#include "game/minigames/MirrorPuzzle.h"
#include "game/minigames/PlatformSwitcher.h"
#include "game/minigames/PlatformSwitcherConfig.h"
#include "game/minigames/SpidersChess.h"
#include "game/minigames/TreasuryMinigame.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/QuestFiles.h"
#include "tests/support/SceneXml.h"
#include "tests/support/ShaderDescriptionFiles.h"
#include "tests/support/TexturePackWriter.h"
#include "tests/support/minigames/CircuitContent.h"
#include "tests/support/minigames/ColonyOfAntsContent.h"
#include "tests/support/minigames/ContentKit.h"
#include "tests/support/minigames/ElementsBarrierContent.h"
#include "tests/support/minigames/GearsContent.h"
#include "tests/support/minigames/HoneyCombContent.h"
#include "tests/support/minigames/KeyPairsContent.h"
#include "tests/support/minigames/RotationContent.h"
#include "tests/support/minigames/SpidersChessContent.h"
#include "tests/support/minigames/SubDrawerContent.h"
#include "tests/support/minigames/SwitcherContent.h"
#include "tests/support/minigames/TreasuryContent.h"

namespace
{

using TestSupport::PackLayerSpec;
using TestSupport::Picture;
using TestSupport::XmlAttributes;

constexpr const char* kSceneFolder = "data/scenes/workshop/";
// Layers the game hangs its pictures on: children outside a layer are cut.
constexpr const char* kScreen = "1024 768";
constexpr std::uint32_t kHostColour = 0x202830;
// Areas the player clicks that the game draws nothing on.
constexpr std::uint32_t kButtonColour = 0x505A68;

// An element of the kit's XML files.
struct Element
{
    std::string name;
    XmlAttributes attributes;
    std::vector<Element> children;

    Element& Add(const std::string& childName, const XmlAttributes& childAttributes = {})
    {
        children.push_back({childName, childAttributes, {}});
        return children.back();
    }
    Element* Find(const std::string& childName)
    {
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (it->name == childName)
                return &*it;
        return nullptr;
    }
    std::string Text() const
    {
        std::string out = "<" + name;
        for (const auto& [key, value] : attributes)
        {
            out += " " + key + "=\"";
            for (const char c : value)
                out += c == '&'   ? "&amp;"
                       : c == '<' ? "&lt;"
                       : c == '"' ? "&quot;"
                                  : std::string(1, c);
            out += "\"";
        }
        if (children.empty())
            return out + "/>";
        out += ">";
        for (const Element& child : children)
            out += child.Text();
        return out + "</" + name + ">";
    }
};

struct FlatShader
{
    std::string name;
    std::uint32_t colour = 0;
    // 0 to 255; below 255 the shader blends.
    std::uint32_t alpha = 255;
    // Drawn in the colour instead of a flat square when given (alpha-blended).
    Picture picture = {};
};

struct Pack
{
    // The keeper's name and the file's base name.
    std::string name;
    std::string file;
    std::vector<PackLayerSpec> layers;
    std::vector<Picture> atlases;
};

struct Kit
{
    // The host's lower-left corner; it fills the 1024 x 768 screen but for
    // twice this margin.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    std::string type;
    std::string name;
    std::string help;
    XmlAttributes entry;
    std::vector<Element> entryChildren;
    std::vector<std::pair<std::string, XmlAttributes>> layers;
    std::vector<FlatShader> shaders;
    std::vector<Pack> packs;
    // Engine-relative paths ("/" separated) and their text.
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::pair<std::string, std::string>> variables;
};

void Write(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

std::string AsString(const TestSupport::Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

Picture Flat(std::uint32_t colour, std::uint32_t alpha)
{
    Picture picture;
    picture.width = 8;
    picture.height = 8;
    for (std::uint32_t i = 0; i < 64; ++i)
        picture.rgba.insert(picture.rgba.end(),
                            {static_cast<std::uint8_t>(colour >> 16),
                             static_cast<std::uint8_t>(colour >> 8),
                             static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(alpha)});
    return picture;
}

// The picture's alpha over a square of colour; alpha scales it.
Picture Tinted(Picture picture, std::uint32_t colour, std::uint32_t alpha)
{
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
    {
        picture.rgba[i] = static_cast<std::uint8_t>(colour >> 16);
        picture.rgba[i + 1] = static_cast<std::uint8_t>(colour >> 8);
        picture.rgba[i + 2] = static_cast<std::uint8_t>(colour);
        picture.rgba[i + 3] = static_cast<std::uint8_t>(picture.rgba[i + 3] * alpha / 255);
    }
    return picture;
}

// A gear of eight teeth in the lower-left corner of a square picture: drawn
// at 512 units, its centre lies at (pivot, pivot) and its rim at radius.
Picture GearPicture(float pivot, float radius)
{
    constexpr std::uint32_t kSide = 128;
    constexpr float kScale = static_cast<float>(kSide) / 512.0f;
    Picture picture;
    picture.width = kSide;
    picture.height = kSide;
    picture.rgba.assign(std::size_t(kSide) * kSide * 4, 0);
    for (std::uint32_t row = 0; row < kSide; ++row)
        for (std::uint32_t column = 0; column < kSide; ++column)
        {
            const float x = (static_cast<float>(column) + 0.5f) / kScale - pivot;
            const float y = (static_cast<float>(kSide - row) - 0.5f) / kScale - pivot;
            const float distance = std::sqrt(x * x + y * y);
            const bool tooth = std::sin(8.0f * std::atan2(y, x)) > 0.0f;
            const bool hub = distance < radius * 0.25f;
            if (!hub && distance < (tooth ? radius : radius * 0.8f))
                picture.At(column, row)[3] = 0xFF;
        }
    return picture;
}

// A disc of the given radius (a share of the side) at the centre of a
// square picture, clear around it: turning the picture leaves it in place.
Picture DiscPicture(float radius)
{
    constexpr std::uint32_t kSide = 64;
    Picture picture;
    picture.width = kSide;
    picture.height = kSide;
    picture.rgba.assign(std::size_t(kSide) * kSide * 4, 0);
    for (std::uint32_t row = 0; row < kSide; ++row)
        for (std::uint32_t column = 0; column < kSide; ++column)
        {
            const float x = (static_cast<float>(column) + 0.5f) / kSide - 0.5f;
            const float y = (static_cast<float>(row) + 0.5f) / kSide - 0.5f;
            if (x * x + y * y < radius * radius)
                picture.At(column, row)[3] = 0xFF;
        }
    return picture;
}

std::string Number(float value)
{
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// Layers by path ("room/door"); a missing parent is made bare, as the
// scene files of the suites do.
class Layers
{
public:
    Layers(float offsetX, float offsetY)
        : m_root{"layers", {{"offset", Number(offsetX) + " " + Number(offsetY)}}, {}}
    {
    }

    void Add(const std::string& path, const XmlAttributes& attributes)
    {
        Element* parent = &m_root;
        std::size_t start = 0;
        for (std::size_t slash = path.find('/'); slash != std::string::npos;
             slash = path.find('/', start))
        {
            const std::string name = path.substr(start, slash - start);
            Element* next = parent->Find(name);
            parent = next != nullptr ? next : &parent->Add(name);
            start = slash + 1;
        }
        parent->Add(path.substr(start), attributes);
    }
    Element& Root() { return m_root; }

private:
    Element m_root;
};

// Scene, script, resources, level entry and the kit's own files.
void WriteKit(const std::filesystem::path& folder, const Kit& kit)
{
    const std::filesystem::path base = folder / kit.type;
    std::filesystem::remove_all(base);
    const std::filesystem::path scenes = base / kSceneFolder;

    // Pictures: the host's background and each flat shader's, then packs.
    std::string resources = "<resources>\n";
    std::vector<FlatShader> shaders = {{"demo/host", kHostColour, 255}};
    shaders.insert(shaders.end(), kit.shaders.begin(), kit.shaders.end());
    for (std::size_t i = 0; i < shaders.size(); ++i)
    {
        const std::string texture = "flat_" + std::to_string(i);
        const bool drawn = !shaders[i].picture.rgba.empty();
        Write(scenes / (texture + ".png"),
              AsString(TestSupport::MakePng(
                  drawn ? Tinted(shaders[i].picture, shaders[i].colour, shaders[i].alpha)
                        : Flat(shaders[i].colour, shaders[i].alpha),
                  6)));
        resources += "  <shader name=\"" + shaders[i].name + "\" texture_name=\"" + texture + "\"" +
                     (drawn || shaders[i].alpha < 255 ? " alpha_blend=\"1\"" : "") + "/>\n";
    }
    for (const Pack& pack : kit.packs)
    {
        const std::filesystem::path packs = scenes / "packs";
        for (std::size_t i = 0; i < pack.atlases.size(); ++i)
            Write(packs / (pack.file + std::to_string(i) + ".tga"),
                  AsString(TestSupport::MakeTga(pack.atlases[i])));
        Write(packs / (pack.file + ".srf"),
              AsString(TestSupport::MakeZesrf(TestSupport::PackAtlasDescription(
                  pack.file, static_cast<std::uint16_t>(pack.atlases.size())))));
        Write(packs / (pack.file + ".gtp"), TestSupport::MakeTexturePack(pack.layers));
        resources += "  <texture_pack name=\"" + pack.name + "\" file_name=\"packs\\" + pack.file +
                     ".gtp\"/>\n";
    }
    Write(scenes / "resources.xml", resources + "</resources>\n");

    Layers layers(kit.offsetX, kit.offsetY);
    layers.Add("host", {{"shader", "demo/host"},
                        {"size", Number(1024.0f - 2.0f * kit.offsetX) + " " +
                                     Number(768.0f - 2.0f * kit.offsetY)},
                        {"color", "1 1 1 1"},
                        {"enabled", "0"},
                        {"mini_game_name", kit.name}});
    for (const auto& [path, attributes] : kit.layers)
        layers.Add(path, attributes);
    Element scene{"workshop", {}, {layers.Root()}};
    scene.Add("maps");
    scene.Add("scripts").Add("script", {{"file_name", "workshop.lua"}});
    Write(scenes / "workshop.xml", scene.Text());
    Write(scenes / "workshop.lua", "function ON_MINI_GAME_COMPLETE_" + kit.name +
                                       "(p)\n  Write('Minigame " + kit.name +
                                       ": complete')\nend\n");

    Element entry{kit.name, {{"type", kit.type}}, kit.entryChildren};
    entry.attributes.insert(entry.attributes.end(), kit.entry.begin(), kit.entry.end());
    Write(base / "data/levels/levels.xml",
          "<workshop><mini_games>" + entry.Text() + "</mini_games></workshop>\n");

    Element demo{"demo", {{"name", kit.name}, {"help", kit.help}}, {}};
    for (const auto& [name, value] : kit.variables)
        demo.Add("variable", {{"name", name}, {"value", value}});
    Write(base / "data/demo.xml", demo.Text());

    for (const auto& [path, text] : kit.files)
        Write(base / path, text);
    // The profile's hint system reads these: one place, whose one quest the
    // minigame's completion solves.
    for (const char* gameplay : {"se", "mn"})
    {
        const std::string name = gameplay;
        Write(base / "data/hint_system" / ("navigation_" + name + ".xml"),
              TestSupport::NavigationFile("<workshop map_location=\"workshop\"/>"));
        Write(base / "data/hint_system" / ("quest_" + name + ".xml"),
              TestSupport::QuestFile("q", "<workshop><q type=\"complete_mini_game\" "
                                          "mini_game_name=\"" +
                                              kit.name + "\"/></workshop>"));
    }
}

XmlAttributes Box(float x, float y, float width, float height)
{
    return {{"position", Number(x) + " " + Number(y)},
            {"size", Number(width) + " " + Number(height)}};
}

XmlAttributes Shaded(XmlAttributes attributes, const std::string& shader)
{
    attributes.emplace_back("shader", shader);
    attributes.emplace_back("color", "1 1 1 1");
    return attributes;
}

Kit Circles()
{
    namespace ContentKit = TestSupport::ContentKit;
    using Game = TheGame::CirclesMiniGame::Gameplay;
    Kit kit;
    // The kit's board is 800 x 600 units.
    kit.offsetX = 112.0f;
    kit.offsetY = 84.0f;
    kit.type = "workshop_sub_table_minigame";
    kit.name = "workshop_sub_table_minigame";
    kit.help = "click a ring's centre to turn it";
    kit.entry = {{"config_file_name", "data\\mini_games\\circles.xml"}};
    kit.shaders = {{Game::kGlowShader, 0xFFF2B2, 153}};
    kit.packs = {{Game::kTexturePack,
                  "circles_items",
                  ContentKit::CirclesPackLayers(),
                  {ContentKit::CirclesPackAtlas()}}};
    kit.files = {{"data/mini_games/circles.xml", ContentKit::SolvableCirclesConfig({0, 6, 2, 5})}};
    kit.variables = {{Game::kActivateVariable, "1"}, {Game::kUseChipVariable, "1"}};
    return kit;
}

Kit Circuit()
{
    using Game = TheGame::CircuitMinigame::Gameplay;
    Kit kit;
    kit.type = "second_floor_minigame";
    kit.name = "second_floor";
    kit.help = "click lamps to close a loop that fits every number";
    const std::string folder = Game::kShaderFolder;
    kit.shaders = {{folder + "lamp_horiz", 0x204060},
                   {folder + "lamp_vert", 0x204060},
                   {folder + "light_horiz", 0xF0E020},
                   {folder + "light_vert", 0xF0E020},
                   {folder + "green_0", 0x00C000}};
    for (int number = 0; number < 6; ++number)
        kit.shaders.push_back({folder + "red_" + std::to_string(number), 0xC00000});
    kit.layers = {{Game::kBackLayer, {{"size", kScreen}}},
                  {Game::kResetLayer, Shaded(Box(700, 20, 80, 40), "demo/button")}};
    kit.shaders.push_back({"demo/button", kButtonColour});
    kit.files = {
        {"data/mini_games/second_floor/field.xml", TestSupport::CircuitContent::TwoLevelField()}};
    return kit;
}

Kit Ants()
{
    namespace Content = TestSupport::ColonyOfAntsContent;
    using Game = TheGame::ColonyOfAntsMinigame::Gameplay;
    Kit kit;
    kit.type = "university_hallway_ants_minigame";
    kit.name = "hallway";
    kit.help = "lead the ant with the arrow keys or its arrow buttons";
    // The ant's pictures are mostly clear, so the arrow buttons around it show;
    // both discs have a radius of 14 units, drawn at 256 and 128 units.
    kit.shaders = {{Game::kStayingShader, 0xC09040, 255, DiscPicture(14.0f / 256.0f)},
                   {Game::kWalkingShader, 0xA060E0, 255, DiscPicture(14.0f / 128.0f)},
                   {"demo/fog", 0x101018, 230}};
    kit.packs = {{Game::kTexturePack, "ants_items", Content::PackLayers(), {Content::PackAtlas()}}};
    for (const char* layer : Game::kLayers)
    {
        const std::string name = layer;
        XmlAttributes attributes = {{"size", kScreen}};
        if (name.rfind("fog_part_", 0) == 0)
            attributes = Shaded(attributes, "demo/fog");
        kit.layers.emplace_back(name, attributes);
    }
    return kit;
}

Kit Gears()
{
    namespace Content = TestSupport::GearsContent;
    using Game = TheGame::GearsMinigame::Gameplay;
    Kit kit;
    kit.type = "gears_minigame";
    kit.name = "gears";
    kit.help = "drag the gears from the tray onto the pins to join the two main gears";
    const Picture gear = GearPicture(static_cast<float>(Content::Entry{}.pivot),
                                     static_cast<float>(Content::kRadius));
    kit.shaders = {{"gears_minigame/main_gear0", 0xC08020, 255, gear},
                   {"gears_minigame/main_gear1", 0x2080C0, 255, gear}};
    const std::uint32_t looks[] = {0x30A030, 0x60E060, 0x90F090, 0x000000};
    const char* parts[] = {"_normal", "_select", "_over", "_shadow"};
    for (int n = 0; n < 5; ++n)
        for (int part = 0; part < 4; ++part)
            kit.shaders.push_back({"gears_minigame/gear" + std::to_string(n) + parts[part],
                                   looks[part], part == 3 ? 96u : 255u, gear});
    kit.shaders.push_back({"demo/panel", 0x403828});
    kit.shaders.push_back({"demo/pin", 0xD0D0D0});
    kit.layers = {{Game::kHolderLayer, {{"size", kScreen}}},
                  {Game::kPanelLayer, Shaded(Box(0, 0, 800, Content::kPanelHeight), "demo/panel")}};
    for (int slot = 1; slot <= 5; ++slot)
    {
        const TestSupport::ContentKit::Point at = Content::TraySlot(slot);
        for (const char* kind : {"_01", "_02"})
            kit.layers.push_back({"gear_" + std::to_string(slot) + kind, Box(at.x, at.y, 100, 80)});
    }
    // Where the pins stand, under the gears.
    const Content::Config config = Content::SolvableConfig();
    for (std::size_t pin = 0; pin < config.pins.size(); ++pin)
        kit.layers.push_back(
            {"pin_" + std::to_string(pin),
             Shaded(Box(config.pins[pin].x - 4, config.pins[pin].y - 4, 8, 8), "demo/pin")});
    kit.entryChildren = {{"config", {{"config_file_name", Content::kConfigFile}}, {}}};
    kit.files = {{"data/mini_games/gears.xml", Content::ConfigText(config)}};
    return kit;
}

Kit HoneyComb()
{
    namespace Content = TestSupport::HoneyCombContent;
    using Game = TheGame::HoneyComb::Gameplay;
    Kit kit;
    kit.type = "honey_comb";
    kit.name = "honeycomb";
    kit.help = "click a neighbouring cell to slide; pass every free cell";
    kit.entry = {{"is_soft_reset", "1"}};
    kit.packs = {{Game::kPack, Content::kPackName, Content::PackLayers(), {Content::PackAtlas()}}};
    kit.layers = {{Game::kBoardLayer, {{"size", kScreen}}}};
    kit.variables = {{Game::kActivateVariable, "1"}};
    return kit;
}

Kit KeyPairs()
{
    namespace Content = TestSupport::KeyPairsContent;
    using Game = TheGame::KeyPairs::Gameplay;
    Kit kit;
    kit.type = "sewer_electroboard_key_pairs_minigame";
    kit.name = "electroboard";
    kit.help = "move the carriage with the arrow buttons and exchange fuses with the middle one";
    kit.packs = {
        {Game::kTexturePack, "key_pairs_items", Content::PackLayers(), {Content::PackAtlas()}}};
    for (const char* shader :
         {Game::kEmptyShader, Game::kRightShader, Game::kLeftShader, Game::kChangeShader})
        kit.shaders.push_back({shader, kButtonColour});
    kit.layers = {{Game::kAllPlacedLayer, {{"size", kScreen}}}};
    kit.variables = {{Game::kCanStartVariable, "1"}};
    return kit;
}

// The mirror pieces: a 7 x 3 grid of homes 100 apart, each piece starting
// 60 above its home; "pieceN" and its placed look "pieceN_1".
Kit Mirror()
{
    using Game = TheGame::MirrorPuzzle::Gameplay;
    constexpr std::uint32_t kSide = 32;
    const auto home = [](int piece)
    {
        return std::pair<float, float>{60.0f + static_cast<float>(piece % 7) * 100.0f,
                                       100.0f + static_cast<float>(piece / 7) * 150.0f};
    };
    Kit kit;
    kit.type = "mirror_puzzle";
    kit.name = "mirror_room_puzzle";
    kit.help = "drag each piece onto its place";
    std::vector<PackLayerSpec> layers;
    std::string layout = "<layout>";
    for (int i = 0; i < Game::kPieces; ++i)
    {
        const auto [x, y] = home(i);
        const std::string name = "piece" + std::to_string(i + 1);
        for (int look = 0; look < 2; ++look)
        {
            TestSupport::PackFrameSpec frame;
            frame.minU = static_cast<float>(look) * 0.5f;
            frame.maxU = frame.minU + 0.5f;
            frame.offsetX = x;
            frame.offsetY = y;
            frame.width = kSide;
            frame.height = kSide;
            layers.push_back({look == 0 ? name : name + "_1", 0.0f, {frame}});
        }
        layout +=
            "<p" + std::to_string(i) + " value=\"" + Number(x) + " " + Number(y + 60.0f) + "\"/>";
        // The picture behind shows where each piece belongs.
        kit.layers.push_back(
            {"home_" + std::to_string(i + 1), Shaded(Box(x, y, kSide, kSide), "demo/home")});
    }
    Picture atlas;
    atlas.width = 2 * kSide;
    atlas.height = kSide;
    for (std::uint32_t y = 0; y < atlas.height; ++y)
        for (std::uint32_t x = 0; x < atlas.width; ++x)
        {
            const std::uint32_t colour = x < kSide ? 0xC04040 : 0x40C040;
            atlas.rgba.insert(atlas.rgba.end(), {static_cast<std::uint8_t>(colour >> 16),
                                                 static_cast<std::uint8_t>(colour >> 8),
                                                 static_cast<std::uint8_t>(colour), 0xFF});
        }
    kit.packs = {{Game::kTexturePack, "mirror", layers, {atlas}}};
    kit.shaders = {{"demo/home", 0x3A4450}};
    kit.entryChildren = {
        {"config", {{"layout_file_name", "data\\mini_games\\mirror_layout.xml"}}, {}}};
    kit.files = {{"data/mini_games/mirror_layout.xml", layout + "</layout>"}};
    kit.variables = {{Game::kActivateVariable, "1"}};
    return kit;
}

Kit Rotation()
{
    namespace Content = TestSupport::RotationContent;
    Kit kit;
    kit.type = "rotation_puzzle_minigame";
    kit.name = "turned_pieces";
    kit.help = "drag the pieces to their places; a click turns a piece";
    kit.entry = {{"config_file_name", "data\\mini_games\\rotation.xml"}};
    kit.packs = {{Content::kPackName, "rotation", Content::PackLayers(), {Content::PackAtlas()}}};
    kit.files = {{"data/mini_games/rotation.xml", Content::Config(Content::Spec{})}};
    kit.variables = {{Content::kActivationVariable, "done"}};
    return kit;
}

Kit Switcher()
{
    namespace Content = TestSupport::SwitcherContent;
    using Game = TheGame::PlatformSwitcher::Gameplay;
    Kit kit;
    kit.type = "alley_platform_switcher_minigame";
    kit.name = "alley_switcher";
    kit.help = "walk from the start to the far side, spending each colour's steps";
    const std::string base = Game::kShaderBase;
    for (const char* colour : {"red", "green", "blue"})
    {
        const std::string name = colour;
        const std::uint32_t tint =
            name == "red" ? 0xC04040 : (name == "green" ? 0x40C040 : 0x4060E0);
        kit.shaders.push_back({base + name + "_n", tint});
        kit.shaders.push_back({base + name + "_s", tint | 0x303030});
        kit.shaders.push_back({base + name + "_p", tint | 0x606060});
    }
    kit.shaders.push_back({base + "line", Content::kLineColour});
    kit.shaders.push_back({Content::kLightShader, Content::kLightColour});
    kit.shaders.push_back({"demo/button", kButtonColour});
    for (auto [path, attributes] : Content::Layers())
    {
        if (path == "active_zone_go_back" || path == "reset_button")
            attributes = Shaded(attributes, "demo/button");
        kit.layers.emplace_back(path, attributes);
    }
    std::string file = TheGame::PlatformSwitcher::Configuration::kFile;
    for (char& character : file)
        character = character == '\\' ? '/' : character;
    kit.files = {{file, Content::Config()}};
    return kit;
}

Kit Chess()
{
    namespace Content = TestSupport::SpidersChessContent;
    using Game = TheGame::SpidersChess::Gameplay;
    Kit kit;
    kit.type = "basement_spiders_chess";
    kit.name = "basement_chess";
    kit.help = "move each spider to a slot of its colour without standing where the other attacks";
    kit.entry = {{"config_file_name", "data\\mini_games\\chess.xml"}};
    kit.packs = {{Game::kTexturePack, "chess", Content::PackLayers(), {Content::PackAtlas()}}};
    kit.files = {{"data/mini_games/chess.xml",
                  Content::Config({"G . 1", ". # .", "S 2 ."}, Content::kRook)}};
    kit.variables = {{Game::kActivateVariable, "done"}};
    return kit;
}

Kit Treasury()
{
    namespace Content = TestSupport::TreasuryContent;
    using Game = TheGame::TreasuryMinigame::Gameplay;
    Kit kit;
    kit.type = "treasury_minigame";
    kit.name = "treasury";
    kit.help = "drag the caps until no two links cross";
    kit.packs = {{Game::kTexturePack, "treasury", Content::PackLayers(8), {Content::PackAtlas()}}};
    kit.shaders = {{Game::kLineShader, 0x4080C0}, {Game::kGlowShader, 0xF04010}};
    kit.layers = {{Game::kHolderLayer, {{"size", kScreen}}}};
    kit.entryChildren = {{"config", {{"config_file_name", "data\\mini_games\\treasury.xml"}}, {}}};
    kit.files = {{"data/mini_games/treasury.xml",
                  Content::Config(Content::StarCaps(), Content::StarLinks())}};
    return kit;
}

Kit SubDrawer()
{
    namespace Content = TestSupport::SubDrawerContent;
    Kit kit;
    kit.type = "toms_office_drawer_minigame";
    kit.name = "toms_office_drawer";
    kit.help = "the six buttons turn the three rings; bring every piece home";
    kit.packs = {{Content::kPackName,
                  Content::kPackName,
                  Content::PackLayers(),
                  {TestSupport::PatternPicture(64, 64, 1)}}};
    for (const char* suffix : Content::kSuffixes)
        for (const std::string kind : {"pic_", "final_", "glow_"})
            kit.layers.push_back({"pics/" + kind + suffix,
                                  {{"texture_pack", Content::kPackName},
                                   {"texture_name", kind + suffix},
                                   {"color", "1 1 1 1"}}});
    kit.shaders = {{"demo/button", kButtonColour}};
    for (int number = 1; number <= 6; ++number)
    {
        const Content::Point centre = Content::ButtonCentre(number);
        kit.layers.push_back({"button_0" + std::to_string(number),
                              Shaded(Box(centre.x - 20, centre.y - 20, 40, 40), "demo/button")});
    }
    return kit;
}

// The tiles stand on the board at their homes, coloured by element; the
// amulets show, as the location's scene shows them before the game starts.
Kit Barrier()
{
    namespace Barrier = TheGame::ElementsBarrier;
    Kit kit;
    kit.type = "orsa_barrier_minigame";
    kit.name = "barrier";
    kit.help = "light the amulets' blocks with the whirligig; each turn turns a block of four";
    const std::uint32_t elementColours[] = {0xC05030, 0x3070D0, 0xD0D0E0, 0x70A040};
    for (int e = 0; e < 4; ++e)
    {
        kit.shaders.push_back({"demo/element_" + std::to_string(e), elementColours[e]});
        kit.shaders.push_back({"demo/light_" + std::to_string(e), 0xFFFFA0, 160});
    }
    kit.shaders.push_back({"demo/button", kButtonColour});
    kit.shaders.push_back({"demo/glow", 0xFFFF60, 128});
    std::map<std::string, int> tiles;
    for (int t = 0; t < Barrier::kSlots; ++t)
        tiles[Barrier::kTileLayers[t]] = t;
    for (auto [path, attributes] : TestSupport::ElementsBarrierContent::Layers())
    {
        const auto tile = tiles.find(path);
        if (tile != tiles.end())
        {
            const int t = tile->second;
            const std::string element = std::to_string(Barrier::kTileElements[t]);
            kit.layers.push_back({path.substr(0, path.find('/')),
                                  Box(static_cast<float>(t % 4) * 70.0f + 30.0f,
                                      static_cast<float>(t / 4) * 83.0f + 120.0f, 70, 83)});
            attributes = Shaded(attributes, "demo/element_" + element);
        }
        else if (path.find('/') != std::string::npos)
            attributes = Shaded(
                attributes,
                "demo/light_" +
                    std::to_string(Barrier::kTileElements[tiles[path.substr(0, path.rfind('/'))]]));
        else if (path.ends_with("_n"))
        {
            // The amulets' own alpha says they show.
            std::erase_if(attributes, [](const auto& pair) { return pair.first == "alpha"; });
            attributes = Shaded(attributes, "demo/button");
        }
        else
            attributes = Shaded(attributes, "demo/glow");
        kit.layers.emplace_back(path, attributes);
    }
    return kit;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: make_demo_minigames <folder>\n";
        return 2;
    }
    try
    {
        const std::filesystem::path folder = argv[1];
        for (const Kit& kit :
             {Circles(), Circuit(), Ants(), Gears(), HoneyComb(), KeyPairs(), Mirror(), Rotation(),
              Switcher(), Chess(), Treasury(), SubDrawer(), Barrier()})
            WriteKit(folder, kit);
        Write(folder / "stamp", "");
    }
    catch (const std::exception& error)
    {
        std::cerr << "make_demo_minigames: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
