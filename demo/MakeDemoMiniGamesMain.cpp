// make_demo_minigames <folder>
// Writes one content kit per minigame type into folder/<type>/, which the
// demo copies into its base folder: the location scene whose layer "host"
// opens the game, the scene's resource list (flat-coloured shaders and the
// game's texture packs), the level's minigame entry, the game's
// configuration, and data\demo.xml with the minigame's name, the help line
// and the variables the location's script would have set. The pictures and
// configurations are the minigame suites' own content.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>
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
#include "game/minigames/Spiders.h"
#include "game/minigames/SpidersChess.h"
#include "game/minigames/SubDrawer.h"
#include "game/minigames/TreasuryMinigame.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ModelFiles.h"
#include "tests/support/QuestFiles.h"
#include "tests/support/SceneXml.h"
#include "tests/support/ShaderDescriptionFiles.h"
#include "tests/support/TexturePackWriter.h"
#include "tests/support/ToolArguments.h"
#include "tests/support/minigames/CircuitContent.h"
#include "tests/support/minigames/ColonyOfAntsContent.h"
#include "tests/support/minigames/ContentKit.h"
#include "tests/support/minigames/ElementsBarrierContent.h"
#include "tests/support/minigames/GearsContent.h"
#include "tests/support/minigames/HoneyCombContent.h"
#include "tests/support/minigames/KeyPairsContent.h"
#include "tests/support/minigames/RotationContent.h"
#include "tests/support/minigames/RunesContent.h"
#include "tests/support/minigames/SpidersChessContent.h"
#include "tests/support/minigames/SpidersContent.h"
#include "tests/support/minigames/SubDrawerContent.h"
#include "tests/support/minigames/SwitcherContent.h"
#include "tests/support/minigames/TreasuryContent.h"

namespace
{

using TestSupport::PackLayerSpec;
using TestSupport::Picture;
using TestSupport::XmlAttributes;

// Each kit's scene, script, resources.xml, flat textures, packs and models go under this folder,
// which WriteKit joins to every scene path.
constexpr const char* kSceneFolder = "data/scenes/workshop/";
// Layers the game hangs its pictures on: children outside a layer are cut.
constexpr const char* kScreen = "1024 768";
// WriteKit always puts the host layer's flat background first, as shader demo/host, ahead of every
// kit's own shaders.
constexpr std::uint32_t kHostColour = 0x202830;
// Areas the player clicks that the game draws nothing on.
constexpr std::uint32_t kButtonColour = 0x505A68;

// An element of the kit's XML files.
struct Element
{
    // Attributes are kept and written in the order they were added, so Shaded's shader and color
    // always come after position and size.
    std::string name;
    XmlAttributes attributes;
    std::vector<Element> children;

    // Returns a reference to the new child so calls chain, as in
    // scene.Add("scripts").Add("script", ...). The reference is only valid until the next
    // push_back on this same children vector, which may reallocate it.
    Element& Add(const std::string& childName, const XmlAttributes& childAttributes = {})
    {
        children.push_back({childName, childAttributes, {}});
        return children.back();
    }
    // Searches from the last child back, so the latest of several children with the same name
    // wins. Returns null when none matches. The pointer has the same lifetime limit as Add's
    // reference.
    Element* Find(const std::string& childName)
    {
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (it->name == childName)
                return &*it;
        return nullptr;
    }
    // Serialises recursively with no whitespace and no declaration. Values escape only &, < and ",
    // and names are written as they stand. A childless element closes itself, for example <script
    // file_name="workshop.lua"/>.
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

// One shader line of resources.xml plus the texture WriteKit paints for it. The texture comes from
// frames if there are any, else from picture if it has pixels, else it is an 8 x 8 flat square.
struct FlatShader
{
    std::string name;
    // Read as 0xRRGGBB: each helper takes the low three bytes, so a top byte is dropped.
    std::uint32_t colour = 0;
    // 0 to 255; below 255 the shader blends.
    std::uint32_t alpha = 255;
    // Drawn in the colour instead of a flat square when given (alpha-blended).
    Picture picture = {};
    // When given, the shader's frames instead: a net of flat squares in
    // these colours, standing still on the first.
    std::vector<std::uint32_t> frames = {};
};

struct ModelFile
{
    // The keeper's name and the file's base name.
    std::string name;
    std::string file;
    TestSupport::Bytes bytes;
};

struct Pack
{
    // The keeper's name and the file's base name.
    std::string name;
    std::string file;
    std::vector<PackLayerSpec> layers;
    std::vector<Picture> atlases;
};

// Everything WriteKit needs for one minigame. Each builder below fills one Kit, and main writes
// them in turn.
struct Kit
{
    // The host's lower-left corner; it fills the 1024 x 768 screen but for
    // twice this margin.
    float offsetX = 0.0f;
    // With both offsets at zero the host covers the whole 1024 x 768 screen.
    float offsetY = 0.0f;
    // Names the kit's folder and is the level entry's type attribute.
    std::string type;
    // Used as the level entry's tag, the host's mini_game_name, the suffix of the completion
    // callback, the quest's target, and demo.xml's name.
    std::string name;
    std::string help;
    // Extra attributes of the level entry, appended after type in this order.
    XmlAttributes entry;
    std::vector<Element> entryChildren;
    // Paths handed to Layers::Add after the host layer, in this order, so a parent named in an
    // earlier path is reused.
    std::vector<std::pair<std::string, XmlAttributes>> layers;
    std::vector<FlatShader> shaders;
    std::vector<Pack> packs;
    std::vector<ModelFile> models;
    // Engine-relative paths ("/" separated) and their text.
    std::vector<std::pair<std::string, std::string>> files;
    // Written into demo.xml as variable elements, in this order.
    std::vector<std::pair<std::string, std::string>> variables;
};

// Creates any missing parent folders and writes the bytes in binary mode, replacing an existing
// file. A failed open or write throws, and main reports the error and returns 1.
void Write(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

// A byte-for-byte copy, so Write can take the PNG, TGA and model bytes.
std::string AsString(const TestSupport::Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Pixels are RGBA in row order. For example, colour 0xAABBCC with alpha 255 gives all 64 pixels
// the bytes AA, BB, CC, FF.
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

// Flat squares side by side, one per colour.
Picture FlatNet(const std::vector<std::uint32_t>& colours)
{
    // Column x takes colour x / 8, so three colours make a 24 x 8 picture. An empty list makes a
    // zero-width picture.
    Picture picture;
    picture.width = 8 * static_cast<std::uint32_t>(colours.size());
    picture.height = 8;
    for (std::uint32_t y = 0; y < picture.height; ++y)
        for (std::uint32_t x = 0; x < picture.width; ++x)
        {
            const std::uint32_t colour = colours[x / 8];
            picture.rgba.insert(picture.rgba.end(), {static_cast<std::uint8_t>(colour >> 16),
                                                     static_cast<std::uint8_t>(colour >> 8),
                                                     static_cast<std::uint8_t>(colour), 0xFF});
        }
    return picture;
}

// The picture's alpha over a square of colour; alpha scales it.
Picture Tinted(Picture picture, std::uint32_t colour, std::uint32_t alpha)
{
    // Every pixel takes the colour, and only the alpha survives, scaled with integer division. For
    // example, alpha 153 turns 255 into 153 and 128 into 76.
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
    // kScale is 0.25 pixels per unit, so the 128-pixel side covers 512 units.
    constexpr std::uint32_t kSide = 128;
    constexpr float kScale = static_cast<float>(kSide) / 512.0f;
    Picture picture;
    picture.width = kSide;
    picture.height = kSide;
    picture.rgba.assign(std::size_t(kSide) * kSide * 4, 0);
    for (std::uint32_t row = 0; row < kSide; ++row)
        for (std::uint32_t column = 0; column < kSide; ++column)
        {
            // Pixel centres measured in units from the pivot. y counts up from the bottom row: row
            // 127 gives 0.5 / 0.25 = 2 units, minus pivot.
            const float x = (static_cast<float>(column) + 0.5f) / kScale - pivot;
            const float y = (static_cast<float>(kSide - row) - 0.5f) / kScale - pivot;
            const float distance = std::sqrt(x * x + y * y);
            // sin(8θ) is positive over half of each of eight equal sectors. Those halves are the
            // teeth and reach the full radius; between them the rim stops at 0.8 of it.
            const bool tooth = std::sin(8.0f * std::atan2(y, x)) > 0.0f;
            // The hub, inside a quarter of the radius, stays clear, so the gear is a ring.
            const bool hub = distance < radius * 0.25f;
            // Only alpha is set, so the gear's pixels stay black until WriteKit's Tinted paints
            // them in the shader's colour.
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
            // Coordinates are shares of the side measured from the centre, from -0.5 to 0.5. A
            // radius of 14/256, about 0.055, covers about 3.5 pixels each way on the 64-pixel
            // side.
            const float x = (static_cast<float>(column) + 0.5f) / kSide - 0.5f;
            const float y = (static_cast<float>(row) + 0.5f) / kSide - 0.5f;
            if (x * x + y * y < radius * radius)
                picture.At(column, row)[3] = 0xFF;
        }
    return picture;
}

// Writes a float without trailing zeros. to_string gives six decimals, so 112.0f goes
// "112.000000", then "112.", then "112"; 0.5f gives "0.5" and 0.0f gives "0".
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
    // The root element carries the kit's offset as "x y", in Number's short form.
    Layers(float offsetX, float offsetY)
        : m_root{"layers", {{"offset", Number(offsetX) + " " + Number(offsetY)}}, {}}
    {
    }

    // Walks every slash-separated name before the last one, reusing the latest child of that name
    // or adding a bare one, then adds the leaf with the attributes. For example, "pics/pic_a" on
    // an empty root makes pics, then pic_a inside it. A path with no slash lands on the root.
    // Repeating a leaf path adds a second element.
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

// The engine pads a texture to powers of two and reads a frame's texture
// coordinates in the padded picture: an atlas narrower than that shows its
// neighbours' pixels. Atlases are widened to the next power of two here and
// the frames' u scaled to match (only where the height is one already).
void PadAtlases(Pack& pack)
{
    // The index i is matched against each frame's textureIndex, so atlases are padded where they
    // stand and the indices stay valid.
    for (std::size_t i = 0; i < pack.atlases.size(); ++i)
    {
        Picture& atlas = pack.atlases[i];
        const std::uint32_t width = std::bit_ceil(atlas.width);
        // Skipped when the width is already a power of two, or when the height is not one; in that
        // case the frames keep their u values.
        if (width == atlas.width || std::bit_ceil(atlas.height) != atlas.height)
            continue;
        Picture padded;
        padded.width = width;
        padded.height = atlas.height;
        padded.rgba.assign(std::size_t(width) * atlas.height * 4, 0);
        for (std::uint32_t y = 0; y < atlas.height; ++y)
            std::copy_n(atlas.At(0, y), std::size_t(atlas.width) * 4, padded.At(0, y));
        // For example, a 224-wide atlas padded to 256 gives a scale of 0.875, so a frame's u range
        // 0.5 to 1 becomes 0.4375 to 0.875.
        const float scale = static_cast<float>(atlas.width) / static_cast<float>(width);
        for (PackLayerSpec& layer : pack.layers)
            for (TestSupport::PackFrameSpec& frame : layer.frames)
                if (frame.textureIndex == i)
                {
                    frame.minU *= scale;
                    frame.maxU *= scale;
                }
        // The padded picture replaces the atlas at the same index, so the frames' textureIndex
        // still points at it.
        atlas = std::move(padded);
    }
}

// Scene, script, resources, level entry and the kit's own files.
void WriteKit(const std::filesystem::path& folder, const Kit& kit)
{
    const std::filesystem::path base = folder / kit.type;
    // The kit's whole folder is cleared first, so files left by an earlier run of the same type do
    // not remain.
    std::filesystem::remove_all(base);
    const std::filesystem::path scenes = base / kSceneFolder;

    // Pictures: the host's background and each flat shader's, then packs.
    std::string resources = "<resources>\n";
    // demo/host is always flat_0, so the kit's shader n gets the texture flat_(n+1).
    std::vector<FlatShader> shaders = {{"demo/host", kHostColour, 255}};
    shaders.insert(shaders.end(), kit.shaders.begin(), kit.shaders.end());
    for (std::size_t i = 0; i < shaders.size(); ++i)
    {
        const std::string texture = "flat_" + std::to_string(i);
        // A picture counts as given only when it has pixels; the default Picture is empty.
        const bool drawn = !shaders[i].picture.rgba.empty();
        const std::vector<std::uint32_t>& frames = shaders[i].frames;
        // Frames take priority over a picture, and a picture over the flat square. All three are
        // written as PNG under the texture's name.
        Write(scenes / (texture + ".png"),
              AsString(TestSupport::MakePng(
                  !frames.empty() ? FlatNet(frames)
                  : drawn         ? Tinted(shaders[i].picture, shaders[i].colour, shaders[i].alpha)
                                  : Flat(shaders[i].colour, shaders[i].alpha),
                  6)));
        // Frames become a net of N by 1 with N frames at animation speed 0, so the shader stands
        // still on its first frame.
        const std::string net = std::to_string(frames.size());
        // A drawn picture, or any alpha under 255, adds alpha_blend. An opaque flat square does
        // not.
        resources += "  <shader name=\"" + shaders[i].name + "\" texture_name=\"" + texture + "\"" +
                     (drawn || shaders[i].alpha < 255 ? " alpha_blend=\"1\"" : "") +
                     (frames.empty() ? ""
                                     : " net_size=\"" + net + " 1\" frame_count=\"" + net +
                                           "\" animation_speed=\"0\"") +
                     "/>\n";
    }
    for (const ModelFile& model : kit.models)
    {
        // The model files go under models/, while resources.xml names them with a backslash path
        // relative to the scene folder.
        Write(scenes / "models" / (model.file + ".zml"), AsString(model.bytes));
        resources +=
            "  <model name=\"" + model.name + "\" file_name=\"models\\" + model.file + ".zml\"/>\n";
    }
    // The pack is copied so that PadAtlases can widen it and rescale its frames without changing
    // kit.
    for (Pack pack : kit.packs)
    {
        PadAtlases(pack);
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
    // resources.xml is written only after every texture, model and pack file above it.
    Write(scenes / "resources.xml", resources + "</resources>\n");

    // The host is sized to leave a margin of the offset on each side. Circles' offset of 112, 84
    // gives 1024 − 224 = 800 by 768 − 168 = 600.
    Layers layers(kit.offsetX, kit.offsetY);
    layers.Add("host", {{"shader", "demo/host"},
                        {"size", Number(1024.0f - 2.0f * kit.offsetX) + " " +
                                     Number(768.0f - 2.0f * kit.offsetY)},
                        {"color", "1 1 1 1"},
                        {"enabled", "0"},
                        {"mini_game_name", kit.name}});
    for (const auto& [path, attributes] : kit.layers)
        layers.Add(path, attributes);
    // The layers root is copied into the scene here, after every layer has been added.
    Element scene{"workshop", {}, {layers.Root()}};
    scene.Add("maps");
    scene.Add("scripts").Add("script", {{"file_name", "workshop.lua"}});
    Write(scenes / "workshop.xml", scene.Text());
    // The callback's name is ON_MINI_GAME_COMPLETE_ joined to kit.name, so the name has to fit a
    // Lua function name. The callback calls Write with "Minigame <name>: complete".
    Write(scenes / "workshop.lua", "function ON_MINI_GAME_COMPLETE_" + kit.name +
                                       "(p)\n  Write('Minigame " + kit.name +
                                       ": complete')\nend\n");

    // The entry's attributes are type first, then kit.entry's in order; its children come from
    // kit.entryChildren.
    Element entry{kit.name, {{"type", kit.type}}, kit.entryChildren};
    entry.attributes.insert(entry.attributes.end(), kit.entry.begin(), kit.entry.end());
    Write(base / "data/levels/levels.xml",
          "<workshop><mini_games>" + entry.Text() + "</mini_games></workshop>\n");

    // demo.xml carries the name and help line, with one variable child for each of kit.variables.
    Element demo{"demo", {{"name", kit.name}, {"help", kit.help}}, {}};
    for (const auto& [name, value] : kit.variables)
        demo.Add("variable", {{"name", name}, {"value", value}});
    Write(base / "data/demo.xml", demo.Text());

    // The kit's own files are written last, so one at the same path as an earlier file replaces
    // it.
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

// Position and size attributes in Number's short form, position first.
XmlAttributes Box(float x, float y, float width, float height)
{
    return {{"position", Number(x) + " " + Number(y)},
            {"size", Number(width) + " " + Number(height)}};
}

// Appends shader and an opaque white color. A list that already has a shader gets a second shader
// attribute.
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
    // The glow is an 8 x 8 flat square blended at alpha 153, since no picture or frames are given.
    kit.shaders = {{Game::kGlowShader, 0xFFF2B2, 153}};
    kit.packs = {{Game::kTexturePack,
                  "circles_items",
                  ContentKit::CirclesPackLayers(),
                  {ContentKit::CirclesPackAtlas()}}};
    // Only this file's path is written; the entry's config_file_name gives the same path with
    // backslashes.
    kit.files = {{"data/mini_games/circles.xml", ContentKit::SolvableCirclesConfig({0, 6, 2, 5})}};
    // Both variables are set to "1" in demo.xml.
    kit.variables = {{Game::kActivateVariable, "1"}, {Game::kUseChipVariable, "1"}};
    return kit;
}

Kit Circuit()
{
    using Game = TheGame::CircuitMinigame::Gameplay;
    Kit kit;
    // Circuit leaves both offsets at zero, so its host covers the whole screen.
    kit.type = "second_floor_minigame";
    kit.name = "second_floor";
    kit.help = "click lamps to close a loop that fits every number";
    const std::string folder = Game::kShaderFolder;
    // Lamp and light shaders in horizontal and vertical forms, all under the game's shader folder.
    kit.shaders = {{folder + "lamp_horiz", 0x204060},
                   {folder + "lamp_vert", 0x204060},
                   {folder + "light_horiz", 0xF0E020},
                   {folder + "light_vert", 0xF0E020},
                   {folder + "green_0", 0x00C000}};
    // One red shader for each number from 0 to 5, all the same colour.
    for (int number = 0; number < 6; ++number)
        kit.shaders.push_back({folder + "red_" + std::to_string(number), 0xC00000});
    // The back layer fills the screen. The reset layer is an 80 x 40 button at 700, 20, drawn with
    // demo/button, which is added to the shaders on the next line.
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
    // Every game layer fills the screen; rfind(prefix, 0) == 0 is a prefix test, so only layers
    // beginning with fog_part_ get the fog shader.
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
    // One gear picture, its pivot and rim taken from the gears content, is shared by every gear
    // shader and tinted per shader in WriteKit.
    const Picture gear = GearPicture(static_cast<float>(Content::Entry{}.pivot),
                                     static_cast<float>(Content::kRadius));
    kit.shaders = {{"gears_minigame/main_gear0", 0xC08020, 255, gear},
                   {"gears_minigame/main_gear1", 0x2080C0, 255, gear}};
    // Each of the five tray gears gets four shaders, _normal, _select, _over and _shadow, in these
    // colours. Only _shadow blends, at alpha 96, making 5 x 4 = 20 shaders.
    const std::uint32_t looks[] = {0x30A030, 0x60E060, 0x90F090, 0x000000};
    const char* parts[] = {"_normal", "_select", "_over", "_shadow"};
    for (int n = 0; n < 5; ++n)
        for (int part = 0; part < 4; ++part)
            kit.shaders.push_back({"gears_minigame/gear" + std::to_string(n) + parts[part],
                                   looks[part], part == 3 ? 96u : 255u, gear});
    kit.shaders.push_back({"demo/panel", 0x403828});
    kit.shaders.push_back({"demo/pin", 0xD0D0D0});
    // The holder fills the screen, and the panel is a strip 800 wide and kPanelHeight high at the
    // origin.
    kit.layers = {{Game::kHolderLayer, {{"size", kScreen}}},
                  {Game::kPanelLayer, Shaded(Box(0, 0, 800, Content::kPanelHeight), "demo/panel")}};
    // Each tray slot from 1 to 5 gets two layers, _01 and _02, as 100 x 80 boxes at the slot's
    // point.
    for (int slot = 1; slot <= 5; ++slot)
    {
        const TestSupport::ContentKit::Point at = Content::TraySlot(slot);
        for (const char* kind : {"_01", "_02"})
            kit.layers.push_back({"gear_" + std::to_string(slot) + kind, Box(at.x, at.y, 100, 80)});
    }
    // Where the pins stand, under the gears.
    const Content::Config config = Content::SolvableConfig();
    // Each pin is drawn as an 8 x 8 square centred on the pin: the corner lies 4 below and 4 left
    // of it.
    for (std::size_t pin = 0; pin < config.pins.size(); ++pin)
        kit.layers.push_back(
            {"pin_" + std::to_string(pin),
             Shaded(Box(config.pins[pin].x - 4, config.pins[pin].y - 4, 8, 8), "demo/pin")});
    kit.entryChildren = {{"config", {{"config_file_name", Content::kConfigFile}}, {}}};
    // The configuration file is written from the same config whose pins are drawn above, so the
    // drawn pins match the game's.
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
    // The pack uses the content kit's name for both the keeper name and the file.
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
    // All four button shaders are flat squares in the button colour.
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
    // Each look is a 32 x 32 square, and the atlas holds the two looks side by side.
    constexpr std::uint32_t kSide = 32;
    // Homes fill rows of seven. For example, piece 9 is in column 9 % 7 = 2 and row 1, which gives
    // 260, 250.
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
            // Look 0 takes u from 0 to 0.5 and look 1 from 0.5 to 1 of the 64 x 32 atlas, which is
            // already a power of two and so is not padded.
            frame.minU = static_cast<float>(look) * 0.5f;
            frame.maxU = frame.minU + 0.5f;
            frame.offsetX = x;
            frame.offsetY = y;
            frame.width = kSide;
            frame.height = kSide;
            // Each frame is placed at the piece's home; the layer is named pieceN for look 0 and
            // pieceN_1 for look 1.
            layers.push_back({look == 0 ? name : name + "_1", 0.0f, {frame}});
        }
        // Each layout element pN gives piece N's start, with y raised by 60. Piece 0's home at 60,
        // 100 gives a start of 60, 160.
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
            // The left half, look 0, and the right half, look 1, are each a single opaque colour.
            const std::uint32_t colour = x < kSide ? 0xC04040 : 0x40C040;
            atlas.rgba.insert(atlas.rgba.end(), {static_cast<std::uint8_t>(colour >> 16),
                                                 static_cast<std::uint8_t>(colour >> 8),
                                                 static_cast<std::uint8_t>(colour), 0xFF});
        }
    // The pack is built here from the frames above, not taken from a content kit.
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
    // The pieces start turned, so a click has something to do.
    Content::Spec spec;
    for (int i = 0; i < Content::kPieces; ++i)
        spec.pieces[static_cast<std::size_t>(i)].startRotation = std::to_string((i + 1) % 4);
    kit.files = {{"data/mini_games/rotation.xml", Content::Config(spec)}};
    // Where each piece belongs, under it.
    kit.shaders = {{"demo/home", 0x3A4450}};
    for (int i = 0; i < Content::kPieces; ++i)
    {
        const Content::Point at = Content::RightPlace(i);
        // Each home box is 4 units larger than the image on every side, centred under the piece's
        // right place.
        kit.layers.push_back({"home_" + std::to_string(i),
                              Shaded(Box(at.x - 4.0f, at.y - 4.0f, Content::kImageWidth + 8.0f,
                                         Content::kImageHeight + 8.0f),
                                     "demo/home")});
    }
    // The activation variable is set to "done", not "1".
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
    // Each colour gets three shaders: _n in its tint, and _s and _p lightened by OR-ing with
    // 0x303030 and 0x606060. For example, 0xC04040 becomes 0xF07070 and 0xE06060.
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
    // Each pair is copied, so the two named click areas can be re-shaded before they are stored.
    for (auto [path, attributes] : Content::Layers())
    {
        if (path == "active_zone_go_back" || path == "reset_button")
            attributes = Shaded(attributes, "demo/button");
        kit.layers.emplace_back(path, attributes);
    }
    // The game's configuration path uses backslashes. kit.files holds "/" separated paths, so each
    // backslash is turned into a slash before the file is written.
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
    // Cells are separated by spaces. The board below looks only at #, which is locked, and at 1
    // and 2, which are slots; Config reads the whole grid.
    const std::vector<std::string> rows = {"G . 1", ". # .", "S 2 ."};
    kit.files = {{"data/mini_games/chess.xml", Content::Config(rows, Content::kRook)}};
    kit.variables = {{Game::kActivateVariable, "done"}};
    // The board under the game's own window, which stands at the origin:
    // row r (file order) at 64 r up, slots tinted by their spider's colour.
    kit.shaders = {{"demo/cell_light", 0x6A6458},
                   {"demo/cell_dark", 0x4A463E},
                   {"demo/cell_locked", 0x181818},
                   {"demo/slot_1", Content::kGoldColour, 110},
                   {"demo/slot_2", Content::kSilverColour, 110}};
    for (std::size_t row = 0; row < rows.size(); ++row)
    {
        std::istringstream cells(rows[row]);
        std::string cell;
        // Columns are counted from the tokens in the row, so the layout depends only on their
        // order, not on their spacing.
        for (int column = 0; cells >> cell; ++column)
        {
            const std::string name = "cell_" + std::to_string(row) + "_" + std::to_string(column);
            // Every cell is a square kCellSide wide, at column and row times the side, with no
            // offset.
            const XmlAttributes box = Box(static_cast<float>(column) * Content::kCellSide,
                                          static_cast<float>(row) * Content::kCellSide,
                                          Content::kCellSide, Content::kCellSide);
            // Cells where row + column is even are light, giving a checkerboard; locked cells
            // override this.
            const bool light = (static_cast<int>(row) + column) % 2 == 0;
            kit.layers.push_back({name, Shaded(box, cell == "#" ? "demo/cell_locked"
                                                    : light     ? "demo/cell_light"
                                                                : "demo/cell_dark")});
            // A slot cell gets a second layer on the same box, tinted by its number's shader.
            if (cell == "1" || cell == "2")
                kit.layers.push_back({name + "_slot", Shaded(box, "demo/slot_" + cell)});
        }
    }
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
    // PackLayers gets 8 as it stands; the atlas comes from the treasury content.
    kit.packs = {{Game::kTexturePack, "treasury", Content::PackLayers(8), {Content::PackAtlas()}}};
    kit.shaders = {{Game::kLineShader, 0x4080C0}, {Game::kGlowShader, 0xF04010}};
    kit.layers = {{Game::kHolderLayer, {{"size", kScreen}}}};
    kit.entryChildren = {{"config", {{"config_file_name", "data\\mini_games\\treasury.xml"}}, {}}};
    // The caps and links both come from the content kit's star set, in the file named by the
    // entry's config child.
    kit.files = {{"data/mini_games/treasury.xml",
                  Content::Config(Content::StarCaps(), Content::StarLinks())}};
    return kit;
}

// The drawer's seven slots: three equilateral triangles, the rings, joined
// at slots 2 and 3. Each piece layer's frame f shows the piece where the
// rings' frame ranges put it, turning round its ring's centre between two
// slots, so every piece uses the same places.
constexpr float kDrawerSide = 32.0f;
// DrawerFramePlace indexes these by the ring table's slot numbers, and SubDrawer places a slot's
// colour layer here.
constexpr std::array<std::pair<float, float>, 7> kDrawerSlots = {{{600.0f, 404.0f},
                                                                  {660.0f, 300.0f},
                                                                  {540.0f, 300.0f},
                                                                  {420.0f, 300.0f},
                                                                  {480.0f, 404.0f},
                                                                  {360.0f, 404.0f},
                                                                  {300.0f, 300.0f}}};

// Finds where a piece stands on a given frame. The first ring entry whose forward range holds the
// frame decides. The piece turns on a circle round the ring's centre, from that entry's slot
// towards the slot whose range starts where this one ends.
std::pair<float, float> DrawerFramePlace(std::uint32_t frame)
{
    namespace Drawer = TheGame::SubDrawer;
    for (const Drawer::RingRow& ring : Drawer::kRingTable)
    {
        float centreX = 0.0f;
        float centreY = 0.0f;
        for (const Drawer::RingEntry& entry : ring.entries)
        {
            // Each entry adds a third of its slot, so with three entries the centre is the
            // centroid of the ring's slots.
            centreX += kDrawerSlots[static_cast<std::size_t>(entry.slot)].first / 3.0f;
            centreY += kDrawerSlots[static_cast<std::size_t>(entry.slot)].second / 3.0f;
        }
        for (const Drawer::RingEntry& from : ring.entries)
        {
            if (frame < from.forward[0] || frame > from.forward[1])
                continue;
            // The slot whose rest frame ends this range.
            const Drawer::RingEntry* to = &from;
            // The destination is the last entry whose forward or backward range starts where
            // from's forward range ends. If none does, to stays from, the turn is zero and the
            // piece rests on from's slot.
            for (const Drawer::RingEntry& entry : ring.entries)
                if (entry.forward[0] == from.forward[1] || entry.backward[0] == from.forward[1])
                    to = &entry;
            const auto [fromX, fromY] = kDrawerSlots[static_cast<std::size_t>(from.slot)];
            const auto [toX, toY] = kDrawerSlots[static_cast<std::size_t>(to->slot)];
            const float start = std::atan2(fromY - centreY, fromX - centreX);
            float turn = std::atan2(toY - centreY, toX - centreX) - start;
            // The turn is wrapped into −π to π so the piece takes the shorter way round. For
            // example, a step of 240° becomes −120°.
            if (turn > std::numbers::pi_v<float>)
                turn -= 2.0f * std::numbers::pi_v<float>;
            if (turn < -std::numbers::pi_v<float>)
                turn += 2.0f * std::numbers::pi_v<float>;
            // t runs from 0 at forward[0] to 1 at forward[1], and moves the angle evenly between
            // them.
            const float t = static_cast<float>(frame - from.forward[0]) /
                            static_cast<float>(from.forward[1] - from.forward[0]);
            const float radius = std::hypot(fromX - centreX, fromY - centreY);
            return {centreX + radius * std::cos(start + turn * t),
                    centreY + radius * std::sin(start + turn * t)};
        }
    }
    // A frame in no ring's range places the piece on slot 0.
    return kDrawerSlots[0];
}

std::uint32_t PieceColour(int piece)
{
    // piece must lie between 0 and 6; slot n's colour layer uses the same index.
    constexpr std::uint32_t kColours[7] = {0xD04040, 0xD09030, 0xD0D040, 0x40B040,
                                           0x40B0C0, 0x4060D0, 0xA050C0};
    return kColours[piece];
}

Kit SubDrawer()
{
    namespace Content = TestSupport::SubDrawerContent;
    namespace Drawer = TheGame::SubDrawer;
    Kit kit;
    kit.type = "toms_office_drawer_minigame";
    kit.name = "toms_office_drawer";
    kit.help = "the six buttons turn the three rings; bring each piece onto its own colour";
    // One row of cells: per piece, the piece, its placed look (lighter, with
    // a white rim) and its glow (a rim alone).
    constexpr std::uint32_t kCell = 32;
    // Three cells per piece: its plain look, its placed look, and its glow.
    constexpr std::uint32_t kCells = Drawer::kPieces * 3;
    Picture atlas;
    atlas.width = kCell * kCells;
    atlas.height = kCell;
    atlas.rgba.assign(std::size_t(atlas.width) * atlas.height * 4, 0);
    for (std::uint32_t y = 0; y < atlas.height; ++y)
        for (std::uint32_t x = 0; x < atlas.width; ++x)
        {
            // Cell c holds piece c / 3, in kind c % 3. For example, x = 100 is in cell 3, which is
            // piece 1's plain look.
            const std::uint32_t cell = x / kCell;
            const std::uint32_t kind = cell % 3;
            // The rim is the outer 3 pixels on each side of a 32-pixel cell.
            const bool rim = x % kCell < 3 || x % kCell >= kCell - 3 || y < 3 || y >= kCell - 3;
            std::uint32_t colour = PieceColour(static_cast<int>(cell / 3));
            // The placed look is the piece colour lightened by OR-ing with 0x404040, inside a
            // white rim. The glow is a single light colour, made clear inside the rim by the alpha
            // below.
            if (kind == 1)
                colour = rim ? 0xFFFFFF : colour | 0x404040;
            else if (kind == 2)
                colour = 0xFFFFA0;
            std::uint8_t* pixel = atlas.At(x, y);
            pixel[0] = static_cast<std::uint8_t>(colour >> 16);
            pixel[1] = static_cast<std::uint8_t>(colour >> 8);
            pixel[2] = static_cast<std::uint8_t>(colour);
            pixel[3] = kind == 2 && !rim ? 0x00 : 0xFF;
        }
    std::vector<PackLayerSpec> layers;
    const char* kinds[3] = {"pic_", "final_", "glow_"};
    for (int piece = 0; piece < Drawer::kPieces; ++piece)
        for (std::uint32_t kind = 0; kind < 3; ++kind)
        {
            // Layer names are pic_, final_ or glow_ followed by the piece table's suffix for that
            // piece.
            PackLayerSpec layer{std::string(kinds[kind]) +
                                    Drawer::kPieceTable[static_cast<std::size_t>(piece)].suffix,
                                0.0f,
                                {}};
            const auto cell = static_cast<float>(static_cast<std::uint32_t>(piece) * 3 + kind);
            // Every one of kFrames frames shows the same cell at the place DrawerFramePlace gives.
            // The place is moved back by half of kDrawerSide, so the 32 x 32 cell is centred on
            // it.
            for (std::uint32_t frame = 0; frame < Content::kFrames; ++frame)
            {
                const auto [x, y] = DrawerFramePlace(frame);
                TestSupport::PackFrameSpec spec;
                // When kCells × 32 is not a power of two, PadAtlases in WriteKit widens the atlas
                // and scales these u values to match.
                spec.minU = cell / kCells;
                spec.maxU = (cell + 1.0f) / kCells;
                spec.offsetX = x - kDrawerSide / 2.0f;
                spec.offsetY = y - kDrawerSide / 2.0f;
                spec.width = kCell;
                spec.height = kCell;
                layer.frames.push_back(spec);
            }
            layers.push_back(layer);
        }
    // The content kit's pack name serves as both the keeper name and the file name.
    kit.packs = {{Content::kPackName, Content::kPackName, layers, {atlas}}};
    // Behind each slot, the colour of the piece it wants.
    for (int slot = 0; slot < Drawer::kPieces; ++slot)
    {
        const std::string shader = "demo/slot_" + std::to_string(slot);
        // The slot's tint blends at alpha 96 in the colour of the piece with the same index.
        kit.shaders.push_back({shader, PieceColour(slot), 96});
        const auto [x, y] = kDrawerSlots[static_cast<std::size_t>(slot)];
        // A 52 x 52 box centred on the slot, 26 units each way.
        kit.layers.push_back(
            {"slot_" + std::to_string(slot), Shaded(Box(x - 26.0f, y - 26.0f, 52, 52), shader)});
    }
    // Each piece layer under pics/ draws its look from the pack by texture name, in the order the
    // content kit lists the suffixes.
    for (const char* suffix : Content::kSuffixes)
        for (const std::string kind : {"pic_", "final_", "glow_"})
            kit.layers.push_back({"pics/" + kind + suffix,
                                  {{"texture_pack", Content::kPackName},
                                   {"texture_name", kind + suffix},
                                   // The placed look and the glow fade in at the end.
                                   {"color", kind == "pic_" ? "1 1 1 1" : "1 1 1 0"}}});
    kit.shaders.push_back({"demo/button", kButtonColour});
    for (int number = 1; number <= 6; ++number)
    {
        // Each of the six buttons is a 40 x 40 box centred on ButtonCentre of its number, named
        // button_01 to button_06.
        const Content::Point centre = Content::ButtonCentre(number);
        kit.layers.push_back({"button_0" + std::to_string(number),
                              Shaded(Box(centre.x - 20, centre.y - 20, 40, 40), "demo/button")});
    }
    return kit;
}

// The dots, strokes and tools as the runes suite draws them; the chalks,
// the rag and the rune buttons shown in their own colours. The dots are
// compared with the cursor unconverted, so the floor lies at the origin.
Kit Runes()
{
    namespace Content = TestSupport::RunesContent;
    Kit kit;
    kit.type = "orsas_room_minigame";
    kit.name = "orsas_room";
    kit.help = "take a chalk and join the dots into the three runes; the rag wipes a stroke";
    // The content kit's own shaders are added first, each as a flat square in its colour.
    for (const auto& [name, colour] : Content::Shaders())
        kit.shaders.push_back({name, colour});
    // Each tool's colour is read from this map, and the map's keys double as layer names in the
    // loop below.
    const std::map<std::string, std::uint32_t> tools = {
        {"chalk_red", Content::StrokeColour(3, false)},
        {"chalk_blue", Content::StrokeColour(1, false)},
        {"chalk_green", Content::StrokeColour(2, false)},
        {"tryapka", 0x806040}};
    for (const auto& [name, colour] : tools)
        kit.shaders.push_back({"demo/" + name, colour});
    kit.shaders.push_back({"demo/button", kButtonColour});
    kit.shaders.push_back({"demo/rune", 0xF0E0A0});
    for (auto [path, attributes] : Content::Layers())
    {
        // Records whether the content kit already gave the layer a shader, before any is appended.
        const bool shaded = std::any_of(attributes.begin(), attributes.end(),
                                        [](const auto& pair) { return pair.first == "shader"; });
        // Tools get their own demo shader. Layers beginning with rune_ or rglow_ get demo/rune,
        // except those beginning with rune_selection, which look like buttons. Click areas
        // beginning with active_zone become buttons only when they have no shader yet.
        if (tools.contains(path))
            attributes.emplace_back("shader", "demo/" + path);
        else if (path.rfind("rune_", 0) == 0 || path.rfind("rglow_", 0) == 0)
            attributes.emplace_back("shader", path.rfind("rune_selection", 0) == 0 ? "demo/button"
                                                                                   : "demo/rune");
        else if (!shaded && path.rfind("active_zone", 0) == 0)
            attributes.emplace_back("shader", "demo/button");
        kit.layers.emplace_back(path, attributes);
    }
    return kit;
}

// The rocks stand on moving quads in their baskets' columns, the tongs to
// the right; the click areas below (tongs ring, turn a basket, take or put)
// are drawn as buttons.
Kit Rocks()
{
    namespace Content = TestSupport::SpidersContent;
    using Game = TheGame::Spiders::Gameplay;
    Kit kit;
    kit.type = "doors_minigame";
    kit.name = "doors";
    kit.help = "turn the tongs and the baskets; take and put rocks until each basket holds its own";
    // Both models are moving quads, given as many frames as the place and tongs content ask for,
    // and written as .zml files.
    kit.models = {{Content::kPlaceModel, "rock_place",
                   TestSupport::MakeZemlf(Content::MovingQuad(Content::kPlaceFrames))},
                  {Content::kTongsModel, "rock_tongs",
                   TestSupport::MakeZemlf(Content::MovingQuad(Content::kTongsFrames))}};
    // The fifteen rock shaders each get a net of frames in that rock's colours, standing still on
    // the first.
    for (int rock = 0; rock < 15; ++rock)
    {
        const auto looks = Content::RockColours(rock);
        kit.shaders.push_back(
            {Content::kRockShaders[rock], 0, 255, {}, {looks.begin(), looks.end()}});
    }
    kit.shaders.push_back({Content::kTongsShader, 0, 255, {}, Content::TongsColours()});
    kit.shaders.push_back({Content::kGlowShader, 0, 255, {}, Content::GlowColours()});
    kit.shaders.push_back({"demo/button", kButtonColour});
    for (auto [path, attributes] : Content::Layers())
    {
        // Selection and click areas beginning with selection_ or active_zone_ are drawn as
        // buttons.
        if (path.rfind("selection_", 0) == 0 || path.rfind("active_zone_", 0) == 0)
            attributes = Shaded(attributes, "demo/button");
        kit.layers.emplace_back(path, attributes);
    }
    // The start variable is set to "start".
    kit.variables = {{Game::kStartVariable, "start"}};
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
    // Each of the four elements gets a flat colour shader and a light shader that blends at alpha
    // 160.
    for (int e = 0; e < 4; ++e)
    {
        kit.shaders.push_back({"demo/element_" + std::to_string(e), elementColours[e]});
        kit.shaders.push_back({"demo/light_" + std::to_string(e), 0xFFFFA0, 160});
    }
    kit.shaders.push_back({"demo/button", kButtonColour});
    kit.shaders.push_back({"demo/glow", 0xFFFF60, 128});
    std::map<std::string, int> tiles;
    // Maps each tile layer's path to its slot index, so the loop below can find a tile and its
    // element.
    for (int t = 0; t < Barrier::kSlots; ++t)
        tiles[Barrier::kTileLayers[t]] = t;
    for (auto [path, attributes] : TestSupport::ElementsBarrierContent::Layers())
    {
        // For a tile, a box layer named by the path's first part is added first, at column t % 4
        // and row t / 4 of a 70 x 83 grid from 30, 120. For example, t = 5 is placed at 100, 203.
        // The tile is then shaded by its element.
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
            // Layers ending in _n lose their alpha attribute and are drawn as buttons; every other
            // top-level layer is drawn as a glow.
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
    TestSupport::ToolArguments arguments(
        "make_demo_minigames", "Usage: make_demo_minigames <folder>\n"
                               "Writes one content kit per minigame type into folder/<type>/.\n"
                               "  -h, --help  show this text\n");
    // When Parse returns a status, the run ends at once with that code; otherwise Operands holds
    // the folder.
    if (const std::optional<int> status = arguments.Parse(argc, argv, 1, 1))
        return *status;
    try
    {
        const std::filesystem::path folder = arguments.Operands()[0];
        // The braced list builds every kit before the first one is written, and kits are written
        // in the listed order. Any exception stops the rest and returns 1.
        for (const Kit& kit :
             {Circles(), Circuit(), Ants(), Gears(), HoneyComb(), KeyPairs(), Mirror(), Rotation(),
              Switcher(), Chess(), Treasury(), SubDrawer(), Barrier(), Runes(), Rocks()})
            WriteKit(folder, kit);
        // The empty stamp file is written only after every kit has been written without error.
        Write(folder / "stamp", "");
    }
    catch (const std::exception& error)
    {
        std::cerr << "make_demo_minigames: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
