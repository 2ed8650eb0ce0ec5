// The rules the shipped content keeps although the game would forgive it
// breaking them: the game mends these faults, the content never needs it.

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/core/Color.h"
#include "engine/resources/Image.h"
#include "game/shell/GameHandlerGameStrategy.h"
#include "game/shell/GameHandlerProfiles.h"
#include "quests/Map.h"
#include "sample/ContentLint.h"
#include "sample/ContentManifest.h"
#include "tests/support/ScopedServices.h"

namespace
{

const std::filesystem::path kSample(QM_SAMPLE_FOLDER);

pugi::xml_document Load(const std::filesystem::path& file)
{
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_file(file.c_str());
    EXPECT_TRUE(result) << file << ": " << result.description();
    return document;
}

// A path as the content writes it ("data\scenes\yard") below the sample.
std::filesystem::path Native(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return kSample / path;
}

// Every close-up of the stages, nested ones too.
void CollectCloseUps(const pugi::xml_node& subscreens, std::vector<pugi::xml_node>& closeUps)
{
    for (const pugi::xml_node& closeUp : subscreens.children())
    {
        closeUps.push_back(closeUp);
        CollectCloseUps(closeUp, closeUps);
    }
}

std::vector<std::string> GeneratedPaths()
{
    return SampleContent::ContentManifest::Read(kSample).Paths();
}

struct ShaderEntry
{
    std::string list;
    std::string netSize;
    int frames = 1;
    std::string texture;
};

// Every shader of every resource list by its full name (the groups' element
// names before it); a name may come from more than one list.
void CollectShaders(const std::string& list, const pugi::xml_node& node, const std::string& prefix,
                    std::multimap<std::string, ShaderEntry>& shaders)
{
    const std::string name = node.attribute("name").value();
    if (!name.empty())
    {
        if (std::string(node.name()) == "shader")
            shaders.insert(
                {prefix + name,
                 {list, node.attribute("net_size").value(), node.attribute("frame_count").as_int(1),
                  node.attribute("texture_name").value()}});
        return;
    }
    const std::string inner =
        std::string(node.name()) == "resources" ? prefix : prefix + node.name() + "/";
    for (const pugi::xml_node& child : node.children())
        if (child.type() == pugi::node_element)
            CollectShaders(list, child, inner, shaders);
}

// The resource lists' shaders and every other XML file of the content.
void ReadShadersAndScenes(std::multimap<std::string, ShaderEntry>& shaders,
                          std::vector<pugi::xml_document>& scenes)
{
    for (const std::string& path : GeneratedPaths())
    {
        if (!path.ends_with(".xml"))
            continue;
        pugi::xml_document document = Load(kSample / path);
        const pugi::xml_node root = document.document_element();
        if (std::string(root.name()) == "resources")
            CollectShaders(path, root, "", shaders);
        else
            scenes.push_back(std::move(document));
    }
}

// A shader's picture as the engine reads it: from the list's folder, or from
// the base folder after a leading "\\".
std::string ShaderPicture(const ShaderEntry& shader)
{
    std::string picture = shader.texture + ".png";
    if (picture.starts_with('\\'))
        picture.erase(0, 1);
    else
        picture.insert(0, shader.list.substr(0, shader.list.rfind('/') + 1));
    std::replace(picture.begin(), picture.end(), '/', '\\');
    return picture;
}

// A shader's picture cut into its net's cells, frame n in column n % columns
// and row n / columns from the top.
struct ShaderNet
{
    ZephraEngine::Image image;
    int columns = 1;
    int rows = 1;

    bool Load(const ShaderEntry& shader)
    {
        std::sscanf(shader.netSize.c_str(), "%d %d", &columns, &rows);
        return image.Load(ShaderPicture(shader), true) && image.GetBytesPerPixel() == 4;
    }
    std::uint32_t CellWidth() const { return image.GetWidth() / columns; }
    std::uint32_t CellHeight() const { return image.GetHeight() / rows; }
    // RGBA at (x, y) from the cell's top left; the rows lie bottom up, as the
    // textures take them.
    const std::uint8_t* At(int frame, std::uint32_t x, std::uint32_t y) const
    {
        const std::uint32_t row = CellHeight() * (frame / columns) + y;
        return image.GetRow(image.GetHeight() - 1 - row) +
               std::size_t(CellWidth() * (frame % columns) + x) * 4;
    }
};

// The shader names of the layers of the given type below node.
void CollectControlShaders(const pugi::xml_node& node, const std::string& type,
                           std::set<std::string>& shaders)
{
    for (const pugi::xml_node& child : node.children())
    {
        if (child.attribute("type").value() == type)
            shaders.insert(child.attribute("shader").value());
        CollectControlShaders(child, type, shaders);
    }
}

// The share of the pixels in which two cells of a net of the given columns
// and rows differ clearly.
double CellDifference(const ZephraEngine::Image& image, int columns, int rows, int first,
                      int second)
{
    const std::uint32_t width = image.GetWidth() / columns;
    const std::uint32_t height = image.GetHeight() / rows;
    const std::uint32_t bytes = image.GetBytesPerPixel();
    std::uint32_t different = 0;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
        {
            const std::uint8_t* a = image.GetRow(y + height * (first / columns)) +
                                    std::size_t(x + width * (first % columns)) * bytes;
            const std::uint8_t* b = image.GetRow(y + height * (second / columns)) +
                                    std::size_t(x + width * (second % columns)) * bytes;
            for (std::uint32_t channel = 0; channel < bytes; ++channel)
                if (std::abs(int{a[channel]} - int{b[channel]}) > 8)
                {
                    ++different;
                    break;
                }
        }
    return static_cast<double>(different) / (double(width) * height);
}

// The controls (buttons, check boxes, sliders) below layers that lie on the
// 1024 x 768 screen as the scene loads: positions add up from the root.
void CollectControlsInSight(const pugi::xml_node& layers, float x, float y, const std::string& path,
                            std::vector<std::string>& found)
{
    for (const pugi::xml_node& layer : layers.children())
    {
        float left = 0.0f;
        float bottom = 0.0f;
        std::sscanf(layer.attribute("position").value(), "%f %f", &left, &bottom);
        left += x;
        bottom += y;
        const std::string name = path + layer.name();
        const std::string type = layer.attribute("type").value();
        const bool inSight = left < 1024.0f && bottom < 768.0f;
        if ((type == "button" || type == "check_box" || type == "slider") && inSight)
            found.push_back(name);
        CollectControlsInSight(layer, left, bottom, name + "/", found);
    }
}

} // namespace

TEST(ContentRulesTest, BothLevelsStartOnAStageOfTheirOwn)
{
    const pugi::xml_document levels = Load(kSample / "data/levels/levels.xml");
    std::vector<pugi::xml_node> list;
    for (const pugi::xml_node& level : levels.child("levels").children("level"))
        list.push_back(level);
    // The story and the bonus story: a list of one level would leave the
    // bonus story without a start.
    ASSERT_EQ(2u, list.size());
    for (const pugi::xml_node& level : list)
    {
        const std::string start = level.attribute("start_place").value();
        EXPECT_TRUE(level.find_child_by_attribute("stage", "place", start.c_str()))
            << "no stage for the start place '" << start << "'";
    }
}

TEST(ContentRulesTest, EveryCloseUpClosesOnItsButtonAndItsDarkening)
{
    const pugi::xml_document levels = Load(kSample / "data/levels/levels.xml");
    std::vector<pugi::xml_node> closeUps;
    for (const pugi::xml_node& level : levels.child("levels").children("level"))
        for (const pugi::xml_node& stage : level.children("stage"))
            CollectCloseUps(stage.child("subscreens"), closeUps);
    ASSERT_FALSE(closeUps.empty());
    for (const pugi::xml_node& closeUp : closeUps)
    {
        SCOPED_TRACE(closeUp.name());
        const pugi::xml_document scene =
            Load(Native(std::string("data/scenes/") + closeUp.attribute("scene_folder").value() +
                        "/" + closeUp.attribute("scene_file").value()));
        const pugi::xml_node layers = scene.document_element().child("layers");
        EXPECT_STREQ("button", layers.child("close_button").attribute("type").value());
        EXPECT_TRUE(layers.child("vorlenik"));
    }
}

// The interface scene stays loaded over the logos, the menu and play: a
// control of it in sight from the start would show over every one of them.
// Its scripts bring in what a screen shows.
TEST(ContentRulesTest, NoControlOfTheInterfaceIsInSightUntilItsScriptBringsItIn)
{
    const pugi::xml_document scene = Load(kSample / "data/ui/gui_loaded.xml");
    const pugi::xml_node layers = scene.document_element().child("layers");
    ASSERT_TRUE(layers);
    std::vector<std::string> found;
    CollectControlsInSight(layers, 0.0f, 0.0f, "", found);
    EXPECT_EQ(std::vector<std::string>(), found);
}

TEST(ContentRulesTest, EveryQuestNamesTheLayerItsHintRings)
{
    int quests = 0;
    for (const char* file : {"data/hint_system/quest_se.xml", "data/hint_system/quest_mn.xml"})
    {
        const pugi::xml_document graph = Load(kSample / file);
        for (const pugi::xml_node& scene : graph.child("quests").children())
            for (const pugi::xml_node& quest : scene.children())
            {
                ++quests;
                EXPECT_STRNE("", quest.attribute("highlight_layer").value())
                    << file << ": " << scene.name() << "/" << quest.name();
            }
    }
    EXPECT_GT(quests, 2);
}

TEST(ContentRulesTest, EveryLowerCaseFileAndEverySceneWithMapsAndScriptsAsSource)
{
    const std::vector<std::string> paths = GeneratedPaths();
    ASSERT_GT(paths.size(), 100u);
    int scenes = 0;
    int scripts = 0;
    for (const std::string& path : paths)
    {
        SCOPED_TRACE(path);
        EXPECT_TRUE(std::none_of(path.begin(), path.end(),
                                 [](unsigned char c) { return std::isupper(c) != 0; }));
        const std::string extension = std::filesystem::path(path).extension().string();
        EXPECT_NE(".luc", extension);
        if (extension == ".lua")
        {
            ++scripts;
            // A compiled chunk starts with ESC.
            std::ifstream in(kSample / path, std::ios::binary);
            EXPECT_NE('\x1b', in.get());
        }
        else if (extension == ".xml")
        {
            const pugi::xml_document document = Load(kSample / path);
            if (document.document_element().child("layers"))
            {
                ++scenes;
                EXPECT_TRUE(document.document_element().child("maps"));
            }
        }
    }
    EXPECT_GT(scenes, 5);
    EXPECT_GT(scripts, 5);
}

// Textures are powers of two on every card the game runs on; only the
// pictures shown outside the game's textures (logo, guide, extras) are not.
TEST(ContentRulesTest, EveryPictureOfTheDataIsAPowerOfTwoOnEachSide)
{
    int pictures = 0;
    for (const std::string& path : GeneratedPaths())
    {
        if (!path.starts_with("data/") || !path.ends_with(".png"))
            continue;
        ++pictures;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::ifstream in(kSample / path, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        ASSERT_TRUE(SampleContent::ContentLint::PictureSize(bytes, width, height)) << path;
        EXPECT_TRUE(std::has_single_bit(width) && std::has_single_bit(height))
            << path << " is " << width << " x " << height;
    }
    EXPECT_GT(pictures, 20);
}

// A button shows hover, pressed and disabled only from a net of four looks,
// a check box the same unchecked and checked from a net of eight; a plain
// picture would leave it looking the same whatever the player does. A
// check box's tick is small beside its face, so fewer of its pixels differ.
TEST(ContentRulesTest, EveryButtonAndCheckBoxShowsItsLooksFromANet)
{
    TestSupport::ScopedLog log;
    TestSupport::ScopedFileManager files(QM_SAMPLE_FOLDER, false);
    const struct
    {
        std::string type;
        const char* netSize;
        int columns;
        int rows;
        double difference;
        std::size_t atLeast;
    } controls[] = {
        {"button", "2 2", 2, 2, 0.05, 10},
        {"check_box", "4 2", 4, 2, 0.01, 2},
    };
    std::multimap<std::string, ShaderEntry> shaders;
    std::vector<pugi::xml_document> scenes;
    ReadShadersAndScenes(shaders, scenes);
    for (const auto& control : controls)
    {
        SCOPED_TRACE(control.type);
        std::set<std::string> controlShaders;
        for (const pugi::xml_document& scene : scenes)
            CollectControlShaders(scene.document_element().child("layers"), control.type,
                                  controlShaders);
        ASSERT_GE(controlShaders.size(), control.atLeast);
        const int looks = control.columns * control.rows;
        for (const std::string& name : controlShaders)
        {
            SCOPED_TRACE(name);
            const auto [begin, end] = shaders.equal_range(name);
            EXPECT_NE(begin, end) << "no resource list has the shader";
            for (auto entry = begin; entry != end; ++entry)
            {
                const ShaderEntry& shader = entry->second;
                SCOPED_TRACE(shader.list);
                EXPECT_EQ(control.netSize, shader.netSize);
                EXPECT_EQ(looks, shader.frames);
                const std::string picture = ShaderPicture(shader);
                ZephraEngine::Image image;
                ASSERT_TRUE(image.Load(picture, true)) << picture;
                for (int first = 0; first < looks; ++first)
                    for (int second = first + 1; second < looks; ++second)
                        EXPECT_LT(control.difference, CellDifference(image, control.columns,
                                                                     control.rows, first, second))
                            << "looks " << first << " and " << second << " of " << picture;
            }
        }
    }
}

// A slider's track is its picture stretched to the slider's size: a picture
// drawn for the other direction smears its ends along the whole track.
TEST(ContentRulesTest, EverySlidersTrackIsDrawnForItsDirection)
{
    TestSupport::ScopedLog log;
    TestSupport::ScopedFileManager files(QM_SAMPLE_FOLDER, false);
    std::multimap<std::string, ShaderEntry> shaders;
    std::vector<pugi::xml_document> scenes;
    ReadShadersAndScenes(shaders, scenes);
    std::vector<std::pair<std::string, pugi::xml_node>> sliders;
    const std::function<void(const pugi::xml_node&)> collect = [&](const pugi::xml_node& node)
    {
        for (const pugi::xml_node& child : node.children())
        {
            if (std::string(child.attribute("type").value()) == "slider")
                sliders.emplace_back(child.attribute("shader").value(), child);
            collect(child);
        }
    };
    for (const pugi::xml_document& scene : scenes)
        collect(scene.document_element().child("layers"));
    ASSERT_GE(sliders.size(), 9u);
    for (const auto& [name, slider] : sliders)
    {
        SCOPED_TRACE(std::string(slider.name()) + " (" + name + ")");
        float width = 0.0f;
        float height = 0.0f;
        ASSERT_EQ(2, std::sscanf(slider.attribute("size").value(), "%f %f", &width, &height));
        const auto [begin, end] = shaders.equal_range(name);
        ASSERT_NE(begin, end) << "no resource list has the shader";
        for (auto entry = begin; entry != end; ++entry)
        {
            const ShaderEntry& shader = entry->second;
            ShaderNet net;
            ASSERT_TRUE(net.Load(shader)) << ShaderPicture(shader);
            const double stretch = (width / height) / (double(net.CellWidth()) / net.CellHeight());
            EXPECT_LT(0.25, stretch) << shader.list;
            EXPECT_GT(4.0, stretch) << shader.list;
        }
    }
}

namespace
{

// The relative luminance of an sRGB colour, and the contrast of two.
double Luminance(double red, double green, double blue)
{
    const auto linear = [](double channel)
    { return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

double Contrast(double first, double second)
{
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

} // namespace

// The game colours the players' names itself; each must read on the line it
// is written on: another player's on the plain look, the one under the
// mouse on the hover look, the current player's on the disabled look (its
// line takes no click). The middle of a line, where the name lies, over the
// near-black panel.
TEST(ContentRulesTest, ThePlayersNamesReadOnTheirLines)
{
    TestSupport::ScopedLog log;
    TestSupport::ScopedFileManager files(QM_SAMPLE_FOLDER, false);
    std::multimap<std::string, ShaderEntry> shaders;
    std::vector<pugi::xml_document> scenes;
    ReadShadersAndScenes(shaders, scenes);
    const pugi::xml_document menu = Load(kSample / "data/ui/main_menu_loaded_mn.xml");
    std::set<std::string> lines;
    CollectControlShaders(
        menu.document_element().select_node("layers/window_profiles/controls/window_users").node(),
        "button", lines);
    ASSERT_EQ(1u, lines.size());
    const auto [begin, end] = shaders.equal_range(*lines.begin());
    ASSERT_NE(begin, end);
    ShaderNet net;
    ASSERT_TRUE(net.Load(begin->second));
    ASSERT_EQ(2, net.columns);
    using Profiles = TheGame::GameHandlerProfiles;
    const struct
    {
        const char* name;
        int look;
        ZephraEngine::Color text;
    } names[] = {
        {"another player", 0, Profiles::kOtherColor},
        {"under the mouse", 1, Profiles::kHoverColor},
        {"the current player", 3, Profiles::kCurrentColor},
    };
    const std::uint32_t width = net.CellWidth();
    const std::uint32_t height = net.CellHeight();
    for (const auto& name : names)
    {
        SCOPED_TRACE(name.name);
        double sum[3] = {};
        std::uint32_t count = 0;
        for (std::uint32_t y = height / 4; y < height * 3 / 4; ++y)
            for (std::uint32_t x = width / 10; x < width * 9 / 10; ++x, ++count)
            {
                const std::uint8_t* pixel = net.At(name.look, x, y);
                for (int channel = 0; channel < 3; ++channel)
                    sum[channel] += pixel[channel] / 255.0 * (pixel[3] / 255.0);
            }
        const double line[3] = {sum[0] / count, sum[1] / count, sum[2] / count};
        const double text[3] = {name.text.r, name.text.g, name.text.b};
        double shown[3];
        for (int channel = 0; channel < 3; ++channel)
            shown[channel] = name.text.a * text[channel] + (1.0 - name.text.a) * line[channel];
        // Three to one: large text, as the list's names are.
        EXPECT_LT(3.0, Contrast(Luminance(line[0], line[1], line[2]),
                                Luminance(shown[0], shown[1], shown[2])));
    }
}

// A screenshot of the guide shown large lies over the page: nothing of the
// page (its screenshots and its text) may show beside it.
TEST(ContentRulesTest, AnEnlargedScreenshotCoversTheGuidesPage)
{
    const pugi::xml_document scene = Load(kSample / "data/ui/gui_loaded.xml");
    const pugi::xml_node page = scene.select_node("//window_strategy/inner_menu").node();
    ASSERT_TRUE(page);
    using Guide = TheGame::GameHandlerGameStrategy;
    const float left = Guide::kEnlargedPosition.x;
    const float bottom = Guide::kEnlargedPosition.y;
    const float right = left + Guide::kEnlargedSize.x;
    const float top = bottom + Guide::kEnlargedSize.y;
    int checked = 0;
    for (const pugi::xml_node& layer : page.children())
    {
        const std::string name = layer.name();
        if (!name.starts_with("icon_") && !name.starts_with("common_text"))
            continue;
        SCOPED_TRACE(name);
        ++checked;
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        ASSERT_EQ(2, std::sscanf(layer.attribute("position").value(), "%f %f", &x, &y));
        ASSERT_EQ(2, std::sscanf(layer.attribute("size").value(), "%f %f", &width, &height));
        EXPECT_LE(left, x);
        EXPECT_LE(bottom, y);
        EXPECT_GE(right, x + width);
        EXPECT_GE(top, y + height);
    }
    EXPECT_EQ(6, checked);
}

// The game writes the hovered place's title on the map in white, at a share
// of its font's size, on the scroll's paper: it must be large enough to read
// and stand out from the paper however far the scroll is open.
TEST(ContentRulesTest, TheMapsTitleReadsOnItsScroll)
{
    TestSupport::ScopedLog log;
    TestSupport::ScopedFileManager files(QM_SAMPLE_FOLDER, false);
    const pugi::xml_document font = Load(kSample / "data/fonts/map_location_title/font.xml");
    EXPECT_LE(20.0, font.document_element().attribute("size").as_double() *
                        VovizUrozez::Map::kTitleFontSize);

    std::multimap<std::string, ShaderEntry> shaders;
    std::vector<pugi::xml_document> scenes;
    ReadShadersAndScenes(shaders, scenes);
    const auto [begin, end] = shaders.equal_range("map/scroll");
    ASSERT_NE(begin, end);
    const ShaderEntry& scroll = begin->second;
    ShaderNet net;
    ASSERT_TRUE(net.Load(scroll));
    const double white = Luminance(1.0, 1.0, 1.0);
    for (int frame = 0; frame < scroll.frames; ++frame)
    {
        SCOPED_TRACE(frame);
        // The middle of the cell: unrolled in every frame.
        const std::uint8_t* pixel = net.At(frame, net.CellWidth() / 2, net.CellHeight() / 2);
        ASSERT_EQ(255, pixel[3]);
        EXPECT_LT(4.5,
                  Contrast(white, Luminance(pixel[0] / 255.0, pixel[1] / 255.0, pixel[2] / 255.0)));
    }
}
