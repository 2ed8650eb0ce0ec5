#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "quests/LocationInfo.h"
#include "tests/quests/QuestTestSupport.h"
#include "tests/support/QuestXml.h"
#include "tools/XMLParser.h"

using namespace VovizUrozez;

namespace
{

std::unique_ptr<GameTools::XMLNode<char>> Parse(const std::string& xml)
{
    TestSupport::QuestXml files;
    std::unique_ptr<GameTools::XMLNode<char>> root;
    GameTools::XMLParser().ParseFile(files.WriteQuests(xml), root);
    return root;
}

TEST(SceneInfo, LocationPathsAndNestedSubscreens)
{
    auto node = Parse(R"(<hall scene_folder="f" scene_file="s.xml" items_file="i.xml"
        hints_file="h.xml" place="hall">
  <subscreens><desk scene_folder="d" scene_file="d.xml"><drawer scene_folder="r"
      scene_file="r.xml"><box scene_folder="b" scene_file="b.xml"/></drawer></desk>
    <safe scene_folder="s" scene_file="s.xml" glints_file="g.xml"/></subscreens>
</hall>)");
    const LocationInfo location(*node);
    EXPECT_EQ("f", location.sceneFolder);
    EXPECT_EQ("data\\scenes\\\\f\\s.xml", location.scenePath);
    EXPECT_EQ("data\\scenes\\f\\i.xml", location.itemsPath);
    EXPECT_EQ("data\\scenes\\\\f\\h.xml", location.hintsPath);
    EXPECT_EQ("", location.glintsPath);
    EXPECT_EQ("hall", location.place);
    ASSERT_EQ(2u, location.subscreens.size());
    const SubscreenInfo& desk = *location.subscreens[0];
    EXPECT_EQ("desk", desk.name);
    ASSERT_EQ(1u, desk.children.size());
    EXPECT_EQ("drawer", desk.children[0]->name);
    ASSERT_EQ(1u, desk.children[0]->children.size());
    EXPECT_EQ("data\\scenes\\\\b\\b.xml", desk.children[0]->children[0]->scenePath);
    EXPECT_EQ("data\\scenes\\\\s\\g.xml", location.subscreens[1]->glintsPath);
    EXPECT_TRUE(location.subscreens[1]->children.empty());

    EXPECT_TRUE(LocationInfo(*Parse(R"(<a scene_folder="f" scene_file="s" place="p"/>)"))
                    .subscreens.empty());
}

TEST(SceneInfo, MissingAttributesAndDeepNestingAbort)
{
    EXPECT_EQ(L"Scene entry 'a' has no 'scene_folder' attribute",
              FatalText([] { LocationInfo(*Parse(R"(<a scene_file="s" place="p"/>)")); }));
    EXPECT_EQ(L"Scene entry 'a' has no 'scene_file' attribute",
              FatalText([] { LocationInfo(*Parse(R"(<a scene_folder="f" place="p"/>)")); }));
    EXPECT_EQ(L"Scene entry 'a' has no 'place' attribute",
              FatalText([] { LocationInfo(*Parse(R"(<a scene_folder="f" scene_file="s"/>)")); }));

    std::string nested;
    for (int i = 0; i <= SubscreenInfo::kMaxDepth; ++i)
        nested += "<s scene_folder=\"f\" scene_file=\"s\">";
    for (int i = 0; i <= SubscreenInfo::kMaxDepth; ++i)
        nested += "</s>";
    EXPECT_EQ(L"Subscreen 's' is nested too deeply",
              FatalText([&] { SubscreenInfo(*Parse(nested)); }));
}

} // namespace
