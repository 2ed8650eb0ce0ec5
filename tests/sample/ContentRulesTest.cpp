// The rules the shipped content keeps although the game would forgive it
// breaking them: the game mends these faults, the content never needs it.

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "sample/ContentManifest.h"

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

// A PNG's width and height: big-endian after the signature and the header
// chunk's length and type.
bool PngSize(const std::filesystem::path& file, std::uint32_t& width, std::uint32_t& height)
{
    unsigned char header[24] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return false;
    const auto at = [&header](int offset)
    {
        return std::uint32_t{header[offset]} << 24 | std::uint32_t{header[offset + 1]} << 16 |
               std::uint32_t{header[offset + 2]} << 8 | std::uint32_t{header[offset + 3]};
    };
    width = at(16);
    height = at(20);
    return true;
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
        ASSERT_TRUE(PngSize(kSample / path, width, height)) << path;
        EXPECT_TRUE(std::has_single_bit(width) && std::has_single_bit(height))
            << path << " is " << width << " x " << height;
    }
    EXPECT_GT(pictures, 20);
}
